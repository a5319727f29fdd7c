// The export through ODBC: an Excel workbook, an Access database (a copy of
// the empty "basedb.mdb" installed with the program) or a FoxPro free
// table, made with CREATE TABLE and one INSERT per record. The table is
// made in a new file beside the target and renamed over it at the end, so
// a target that cannot be made keeps the file it replaces.
#include "datasources/Odbc.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstring>

#include "datasources/DataLink.h"
#include "datasources/ExportOptionsDlg.h"
#include "datasources/OdbcDiagnostics.h"
#include "document/DocumentFiles.h"
#include "document/ProgramContext.h"
#include "platform/AppFolders.h"
#include "platform/File.h"

namespace {

constexpr unsigned kDriverRefusedTarget = 10171;
constexpr unsigned kStoppedAtDatabaseError = 10172;
constexpr const char* kAccessTemplate = "basedb.mdb";

// A connection of the export's own, released on every way out.
class ExportConnection {
 public:
  ExportConnection() = default;
  ~ExportConnection() { Disconnect(); }
  ExportConnection(const ExportConnection&) = delete;
  ExportConnection& operator=(const ExportConnection&) = delete;

  // The driver's connection, read-write, with a statement; false after a
  // refusal, with the handle that refused left for its diagnostics.
  bool Open(const std::string& driver, const std::string& attributes, bool readWrite) {
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, Program().OdbcEnv, &dbc))) {
      dbc = nullptr;
      return false;
    }
    std::string connect = "DRIVER={" + driver + "};" + attributes;
    SQLCHAR out[2048];
    SQLSMALLINT outLength = 0;
    if (!SQL_SUCCEEDED(SQLDriverConnect(dbc, nullptr, reinterpret_cast<SQLCHAR*>(connect.data()), SQL_NTS, out,
                                        sizeof out, &outLength, SQL_DRIVER_NOPROMPT)))
      return false;
    connected_ = true;
    if (readWrite && !SQL_SUCCEEDED(SQLSetConnectAttr(dbc, SQL_ATTR_ACCESS_MODE,
                                                      reinterpret_cast<SQLPOINTER>(SQL_MODE_READ_WRITE),
                                                      SQL_IS_INTEGER)))
      return false;
    if (SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt))) return true;
    stmt = nullptr;
    return false;
  }
  // True when the statement ran; else its diagnostics are shown.
  bool Execute(std::string& sql) {
    if (SQL_SUCCEEDED(SQLExecDirect(stmt, reinterpret_cast<SQLCHAR*>(sql.data()), SQL_NTS))) return true;
    ShowOdbcDiagnostics(SQL_HANDLE_STMT, stmt);
    return false;
  }
  void ShowConnectionDiagnostics() const { ShowOdbcDiagnostics(SQL_HANDLE_DBC, dbc); }
  // The drivers write what they hold at the disconnect: anything but a
  // plain success means the file may not be whole (shown to the user).
  bool Disconnect() {
    bool whole = true;
    if (stmt) SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    stmt = nullptr;
    if (dbc && connected_ && SQLDisconnect(dbc) != SQL_SUCCESS) {
      ShowConnectionDiagnostics();
      whole = false;
    }
    connected_ = false;
    if (dbc) SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    dbc = nullptr;
    return whole;
  }

  SQLHDBC dbc = nullptr;
  SQLHSTMT stmt = nullptr;

 private:
  bool connected_ = false;
};

// A bracketed name: level names are the user's, and ']' would end it early.
std::string Bracketed(const std::string& name) {
  std::string out = "[";
  for (char c : name) {
    if (c == ']') out += ']';
    out += c;
  }
  return out + "]";
}

// A value in single quotes; an apostrophe inside becomes a hyphen.
void AppendQuotedValue(std::string& sql, const std::string& value) {
  sql += '\'';
  for (char c : value) sql += c == '\'' ? '-' : c;
  sql += '\'';
}

// The link's driver name and attributes for a file (it connects nothing).
bool LinkAttributes(CDataLink& link, DataSourceType type, const std::string& path) {
  link.SourceType = type;
  link.Path = path;
  link.FileName = zw::FileNameOf(path);
  link.FileTitle = link.FileName.substr(0, link.FileName.rfind('.'));
  if (!link.BuildConnectString()) return false;
  if (!Program().OdbcEnv) link.PrepareEnvironment();
  return Program().OdbcEnv != nullptr;
}

// A free name beside the target, with the extension the driver wants.
std::string TemporaryBeside(const std::string& target, const std::string& extension) {
  std::string path = zw::FolderOf(target) + ".zwexport-XXXXXX" + extension;
  const int fd = ::mkstemps(path.data(), static_cast<int>(extension.size()));
  if (fd < 0) return std::string();
  ::close(fd);
  // The drivers make the file themselves.
  ::unlink(path.c_str());
  return path;
}

}  // namespace

bool CExportOptionsDlg::AccessExportAvailable() {
  const std::string base = zw::ProgramFolder() + kAccessTemplate;
  // The driver takes the path up to a ';' and the link refuses a '}'.
  if (!zw::File::Exists(base) || base.find_first_of(";}") != std::string::npos) return false;
  CDataLink link;
  if (!LinkAttributes(link, SOURCE_ACCESS, base)) return false;
  ExportConnection connection;
  if (!connection.Open(link.Driver, link.ConnectAttributes, false)) return false;
  SQLCHAR answer[8] = {};
  SQLSMALLINT length = 0;
  const SQLRETURN result = SQLGetInfo(connection.dbc, SQL_DATA_SOURCE_READ_ONLY, answer, sizeof answer, &length);
  return SQL_SUCCEEDED(result) && std::strcmp(reinterpret_cast<char*>(answer), "N") == 0;
}

bool CExportOptionsDlg::WriteOdbcExport(int format) {
  const DataSourceType type = format == kExcel ? SOURCE_EXCEL : format == kAccess ? SOURCE_ACCESS : SOURCE_FOXPRO;
  const std::string extension = format == kExcel ? ".xls" : format == kAccess ? ".mdb" : ".dbf";
  const std::string temporary = TemporaryBeside(OutputPath, extension);
  if (temporary.empty() ||
      (format == kAccess && !zw::File::Copy(zw::ProgramFolder() + kAccessTemplate, temporary))) {
    ShowWriteFailure(OutputPath);
    return false;
  }
  struct Leftover {
    const std::string& path;
    bool keep = false;
    ~Leftover() {
      if (!keep) ::unlink(path.c_str());
    }
  } leftover{temporary};
  CDataLink link;
  if (!LinkAttributes(link, type, temporary)) return false;

  const std::vector<std::string> names = ColumnNames(format);
  const std::string table =
      format == kFoxPro ? Bracketed(temporary) + " FREE" : Bracketed(Program().Product() + " Export");
  std::string sql = "CREATE TABLE " + table + " (";
  for (size_t c = 0; c < names.size(); ++c) {
    if (c > 0) sql += ", ";
    sql += Bracketed(names[c]);
    sql += format == kFoxPro ? (c == 0 ? " c(12)" : " c(20)") : (c == 0 ? " text(12)" : " text(20)");
  }
  sql += ")";
  ExportConnection connection;
  if (!connection.Open(link.Driver, link.ConnectAttributes, true)) {
    connection.ShowConnectionDiagnostics();
    zw::docfile::ShowFileMessage(kDriverRefusedTarget, OutputPath);
    return false;
  }
  if (!connection.Execute(sql)) {
    connection.Disconnect();
    zw::docfile::ShowFileMessage(kDriverRefusedTarget, OutputPath);
    return false;
  }
  const std::string insert = "INSERT INTO " + (format == kFoxPro ? Bracketed(temporary) : table) + " VALUES (";
  const bool inserted = ForEachRecord(false, [&](const ExportRecord& record) {
    sql = insert;
    for (size_t c = 0; c < names.size(); ++c) {
      if (c > 0) sql += ", ";
      AppendQuotedValue(sql, record.values[c]);
    }
    sql += ")";
    return connection.Execute(sql);
  });
  // The rows inserted before an error stay: they go to the target too.
  if (!connection.Disconnect() || !zw::File::Rename(temporary, OutputPath)) {
    ShowWriteFailure(OutputPath);
    return false;
  }
  leftover.keep = true;
  if (!inserted) {
    zw::docfile::ShowFileMessage(kStoppedAtDatabaseError, OutputPath);
    return false;
  }
  return true;
}
