// What the whole program shares with the document model and the map view:
// the open document's path, the product's name, the settings that change
// what editing does, and how far start-up has come. The application object
// is this context (CZonewrightApp derives from it), so its members read as
// they always did; the layers below it reach the same object through
// Program(). Without an application (the document model's own tests) a
// context of its own stands in.
#pragma once

#include <sql.h>

#include <cstdint>
#include <string>

namespace zw {
class File;
}

class CProgramContext {
 public:
  CProgramContext() = default;
  virtual ~CProgramContext() = default;
  CProgramContext(const CProgramContext&) = default;
  CProgramContext& operator=(const CProgramContext&) = default;

  // Shows message `id` from the string table with the level names and the
  // product name put in place of its tokens; caption "%s Error #%d".
  void ShowError(unsigned id);
  // The message text ShowError shows, tokens replaced (no box).
  std::string FormatError(unsigned id) const;
  // Puts the names of levels 3, 4 and 5 in place of every "-3-", "-4-" and
  // "-5-" and the product name in place of the first "-P-"; inserted names
  // are taken as typed, tokens inside them stay.
  std::string ReplaceMessageTokens(const std::string& message) const;
  // The product's name, string 101 until start-up has read it.
  std::string Product() const;

  // The recent-file list the application keeps; a saved document joins it.
  virtual void AddToRecentFiles(const std::string& path) { (void)path; }
  // Opens a side file a document names. The application also looks beside
  // the document and in the program folder and finally asks the user; the
  // stand-in opens the file where it is named.
  virtual bool OpenLocatingFile(zw::File& file, const std::string& path, unsigned flags);

  std::string Section = "Corvane Edition";  // the settings section
  std::string ProductName;     // string 101
  std::string DocPath;         // path of the open document; empty when untitled
  int32_t AlignmentLayer = -1; // layer chosen for the next document (wizard)
  int32_t LevelCount[6] = {-1, -1, -1, -1, -1, -1};  // requested hierarchy counts
  int32_t SymbolDrawOrder = 1234;
  int32_t AutoPointGeoAlign = 1;
  int32_t AutoAccountAlign = 1;
  bool Started = false;        // start-up has finished
  bool NewDocument = false;    // the next document comes from File New
  bool NoDocument = true;
  bool WizardRunning = false;
  bool AskHierarchySetup = true;
  // The one ODBC environment of the process: allocated by the first link
  // that needs it and never released.
  SQLHENV OdbcEnv = nullptr;
};

// The program's context: the application object once the program has one.
CProgramContext& Program();
// The application object registers itself; null puts the stand-in back.
void SetProgramContext(CProgramContext* context);

// The standard message of a refused reservation or commitment: the load stops.
void ShowOutOfMemory();
