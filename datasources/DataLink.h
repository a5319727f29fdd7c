// An open link to one outside table, read row by row as text: text and csv
// files, Excel workbooks, Access databases and FoxPro tables through the
// ODBC driver manager, dBase files and MapInfo tables through CDBaseFile,
// the sibling product's databases through CQuillbase.
// Failures are shown to the user here (diagnostics, then a message of the
// string table) and close the link; nothing is thrown.
#pragma once

#include "datasources/Odbc.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "datasources/DBaseFile.h"
#include "datasources/LinkRecords.h"
#include "datasources/Quillbase.h"

class CDataLink {
 public:
  CDataLink() = default;
  ~CDataLink();
  CDataLink(const CDataLink&) = delete;
  CDataLink& operator=(const CDataLink&) = delete;

  // The file dialog, then Open; false when cancelled or not opened.
  bool ChooseSource();
  // Opens the source named by SourceType, Path, FileName, FileTitle and
  // Table (Table may be empty for Excel and Access: the user picks one).
  bool Open();
  // Leaves the link rewound before its first record.
  int CountRecords();
  // 0 or 1 with a row in Values; 100 at the end or when reading failed.
  int16_t FetchNext();
  void Rewind();
  // Releases the handles or the reader; catalogue and values stay.
  void Close();
  // Fills Driver, ConnectAttributes, TableTypes and for some types Table;
  // false for a MapInfo table that is not native or a path no driver takes.
  bool BuildConnectString();
  // Builds an alignment from the rows (datasources/ImportAlignment.cpp):
  // column indexes of the geocode and the territory, the layer slot whose
  // units the geocodes name, and the district and region columns or -1.
  // Counts first, so the link may stand anywhere; it stays open.
  void ImportAlignment(int32_t geocodeColumn, int32_t layer, int32_t territoryColumn, int32_t districtColumn,
                       int32_t regionColumn);

  // The file-type entry of the Open dialog (1-based) and the chosen name
  // give the source type; SOURCE_NONE for an extension no source reads.
  static DataSourceType TypeForChoice(int filterIndex, const std::string& fileName);
  // Allocates the program's one ODBC environment (Program().OdbcEnv), for
  // the first connection of the run.
  void PrepareEnvironment();

  LinkValue* Values = nullptr;
  LinkColumn* Columns = nullptr;
  SQLHDBC Connection = nullptr;
  SQLHSTMT Statement = nullptr;
  int16_t LastReturn = 0;
  int32_t ColumnCount = 0;
  int32_t RecordCount = 0;
  DataSourceType SourceType = SOURCE_NONE;
  std::string Driver;
  std::string Catalog;
  std::string Table;
  std::string ConnectAttributes;
  std::string TableTypes;
  std::string FileName;   // name with extension, no folder
  std::string FileTitle;  // name without extension
  std::string Path;
  std::unique_ptr<CDBaseFile> DBaseReader;
  std::unique_ptr<CQuillbase> QuillbaseReader;

 private:
  void AddConnectAttribute(const std::string& text);
  bool ChooseTable();
  int CountColumns();
  bool ReadColumns();
  bool ExecuteSelect();
  void ShowDiagnostics(SQLSMALLINT handleType);
  // True when the step failed: diagnostics, message `messageId`, link closed.
  bool CheckReturn(unsigned messageId, SQLSMALLINT handleType, SQLRETURN result);

  bool IsNative() const { return SourceType == SOURCE_DBASE || SourceType == SOURCE_MAPINFO; }
  bool OpenNative();
  bool OpenQuillbase();
  bool OpenOdbc();
  bool MapInfoIsNative() const;
  void FetchNative();
  void FetchQuillbase();
  void ReplaceColumns(int count);
  void ReplaceValues();

  // The drivers' length indicators beside Values, bound as SQLLEN.
  std::vector<SQLLEN> indicators_;
  bool readSinceSelect_ = false;
};
