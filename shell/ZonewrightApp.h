// The application object: settings read at start-up, the program folder,
// product texts, the document path and the start-up state. One global
// instance, `theApp`, lives for the whole run.
#pragma once

#include <cstdint>
#include <string>

class CZonewrightApp {
 public:
  CZonewrightApp();

  // Shows message `id` from the string table with the level names and the
  // product name put in place of its tokens; caption "%s Error #%d".
  void ShowError(unsigned id);
  // The message text ShowError shows, tokens replaced (no box).
  std::string FormatError(unsigned id) const;
  // Puts the names of levels 3, 4 and 5 in place of every "-3-", "-4-" and
  // "-5-" and the product name in place of the first "-P-"; inserted names
  // are taken as typed, tokens inside them stay.
  std::string ReplaceMessageTokens(const std::string& message) const;

  // Re-reads the program folder and product texts (tests change them).
  void InitFolders();

  std::string AppDir;          // program folder, ends with '/'
  std::string UserDir;         // writable user folder, ends with '/'
  std::string Section = "Corvane Edition";
  std::string ProductName;     // string 101
  std::string DocPath;         // path of the open document; empty when untitled
  int32_t AlignmentLayer = -1; // layer chosen for the next document (wizard)
  int32_t SymbolDrawOrder = 1234;
  int32_t AutoPointGeoAlign = 1;
  int32_t AutoAccountAlign = 1;
  bool NoDocument = true;
  bool Hidden = false;         // started with /Embedding or /Automation
  void* OdbcEnv = nullptr;     // the one ODBC environment handle
};

extern CZonewrightApp theApp;

// The standard message of a refused reservation or commitment: the load stops.
void ShowOutOfMemory();
