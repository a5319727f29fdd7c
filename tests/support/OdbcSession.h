// The driver through the real unixODBC driver manager: a test's own
// odbcinst.ini registering the built driver under the program's driver
// names, ODBCSYSINI pointing at it before the first ODBC call, and small
// helpers that call ODBC as the program's data link does.
#pragma once

#include <gtest/gtest.h>
#include <sql.h>
#include <sqlext.h>
#include <stdlib.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/TestEnvironment.h"

namespace zw::test {

// The function-local statics make the first call create the folder, write the file and set the
// environment; later calls only return the path. The folder lasts until the program ends, so
// several sessions can share it.
inline const std::string& OdbcIniFolder() {
  static zw::test::TempDir dir;
  static bool written = [] {
    std::ofstream ini(dir.File("odbcinst.ini"));
    ini << "[ODBC]\nTrace=No\n\n";
    for (const char* name : {"Microsoft Text Driver (*.txt; *.csv)", "Microsoft Excel Driver (*.xls)",
                             "Microsoft Visual FoxPro Driver"})
      ini << "[" << name << "]\nDriver=" << ZW_ODBC_DRIVER_PATH << "\n\n";
    // Closed here so that the whole text is on disk before the driver manager reads it.
    ini.close();
    setenv("ODBCSYSINI", dir.Path().c_str(), 1);
    setenv("ODBCINI", dir.File("odbc.ini").c_str(), 1);
    return true;
  }();
  (void)written;
  return dir.Path();
}

// These must match the section names written above letter for letter, since the driver manager
// finds the driver by its section.
inline const char* kTextDriver = "Microsoft Text Driver (*.txt; *.csv)";
inline const char* kExcelDriver = "Microsoft Excel Driver (*.xls)";
inline const char* kFoxProDriver = "Microsoft Visual FoxPro Driver";

using Row = std::vector<std::optional<std::string>>;

// Holds one environment with at most one connection and one statement on it. Connect opens the
// two, the query helpers share the statement, and Disconnect releases them. Call Disconnect before
// connecting again, because Connect overwrites both handles.
class OdbcSession {
 public:
  // A session on the drivers this header registers, or, with `ownDrivers`
  // false, on those the test program has registered already.
  explicit OdbcSession(bool ownDrivers = true) {
    // Has to come before the first handle is allocated, since the driver manager takes its folder
    // from the environment variables.
    if (ownDrivers) OdbcIniFolder();
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
    // ODBC requires the version to be set before a connection is allocated. Integer attributes
    // travel in the pointer argument itself.
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), SQL_IS_INTEGER);
    SQLSetEnvAttr(env, SQL_ATTR_CONNECTION_POOLING, reinterpret_cast<SQLPOINTER>(SQL_CP_ONE_PER_HENV),
                  SQL_IS_INTEGER);
  }
  ~OdbcSession() {
    // An environment cannot be freed while a connection on it is still allocated.
    Disconnect();
    SQLFreeHandle(SQL_HANDLE_ENV, env);
  }

  // "DRIVER={driver};attributes", as CDataLink::Open builds it.
  SQLRETURN Connect(const std::string& driver, const std::string& attributes) {
    SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
    // The braces keep a driver name whole: "Microsoft Text Driver (*.txt; *.csv)" contains a
    // semicolon, which would otherwise end the DRIVER attribute.
    std::string cs = "DRIVER={" + driver + "};" + attributes;
    SQLCHAR out[2048];
    SQLSMALLINT outLen = 0;
    SQLRETURN rc = SQLDriverConnect(dbc, nullptr, (SQLCHAR*)cs.c_str(), SQL_NTS, out, sizeof out, &outLen,
                                    SQL_DRIVER_NOPROMPT);
    if (!SQL_SUCCEEDED(rc)) {
      // Diagnostics belong to the handle, so they are read before it is freed.
      lastState = State(SQL_HANDLE_DBC, dbc);
      SQLFreeHandle(SQL_HANDLE_DBC, dbc);
      dbc = SQL_NULL_HDBC;
      return rc;
    }
    SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt);
    return rc;
  }

  // Releases the statement before the connection it belongs to. The null checks allow repeated
  // calls and a call after a failed Connect; with no connection open it returns SQL_SUCCESS.
  SQLRETURN Disconnect() {
    SQLRETURN rc = SQL_SUCCESS;
    if (stmt) {
      SQLFreeStmt(stmt, SQL_RESET_PARAMS);
      SQLFreeStmt(stmt, SQL_CLOSE);
      SQLFreeHandle(SQL_HANDLE_STMT, stmt);
      stmt = SQL_NULL_HSTMT;
    }
    if (dbc) {
      rc = SQLDisconnect(dbc);
      if (rc != SQL_SUCCESS) lastState = State(SQL_HANDLE_DBC, dbc);
      SQLFreeHandle(SQL_HANDLE_DBC, dbc);
      dbc = SQL_NULL_HDBC;
    }
    return rc;
  }

  // Reads only the first diagnostic record of the handle. With no record the result is an empty
  // string and lastMessage is cleared; a long message is cut to fit the 512-byte buffer.
  std::string State(SQLSMALLINT type, SQLHANDLE h) {
    SQLCHAR state[6] = {0};
    SQLINTEGER native = 0;
    SQLCHAR message[512];
    SQLSMALLINT len = 0;
    lastMessage.clear();
    if (SQL_SUCCEEDED(SQLGetDiagRec(type, h, 1, state, &native, message, sizeof message, &len)))
      lastMessage = reinterpret_cast<char*>(message);
    return reinterpret_cast<char*>(state);
  }
  std::string StmtState() { return lastState = State(SQL_HANDLE_STMT, stmt); }

  SQLRETURN Exec(const std::string& sql) {
    // Closes a cursor left open by an earlier query, since executing over it would fail with an
    // invalid cursor state.
    SQLFreeStmt(stmt, SQL_CLOSE);
    SQLRETURN rc = SQLExecDirect(stmt, (SQLCHAR*)sql.c_str(), SQL_NTS);
    // Also true for SQL_SUCCESS_WITH_INFO and SQL_NO_DATA, so their diagnostics are kept as well.
    if (rc != SQL_SUCCESS) StmtState();
    return rc;
  }

  // Every row of the open result, each value bound as the link binds it:
  // SQL_C_CHAR into 128 bytes with an SQLLEN indicator.
  std::vector<Row> FetchAll(std::vector<SQLRETURN>* returns = nullptr, std::vector<std::vector<SQLLEN>>* lengths = nullptr) {
    SQLSMALLINT n = 0;
    SQLNumResultCols(stmt, &n);
    // Both vectors get their full size before binding and are not resized afterwards, because the
    // driver writes to these addresses on every fetch.
    std::vector<std::array<char, 128>> buf(n);
    std::vector<SQLLEN> ind(n);
    for (SQLSMALLINT i = 0; i < n; ++i) SQLBindCol(stmt, i + 1, SQL_C_CHAR, buf[i].data(), 128, &ind[i]);
    std::vector<Row> rows;
    for (;;) {
      // Overwrites the previous row's text, so an old value cannot pass for a new one.
      for (auto& b : buf) b.fill('\x7f');
      SQLRETURN rc = SQLFetch(stmt);
      // SQL_SUCCESS_WITH_INFO still counts as a row. A value of 200 characters, for example, is
      // cut to 127 and a terminator, and the return code passed out through `returns` shows it.
      // After an error the rows read so far are still returned.
      if (rc == SQL_NO_DATA || rc == SQL_ERROR) {
        if (rc == SQL_ERROR) StmtState();
        break;
      }
      if (returns) returns->push_back(rc);
      if (lengths) lengths->push_back(ind);
      Row row;
      for (SQLSMALLINT i = 0; i < n; ++i)
        row.push_back(ind[i] == SQL_NULL_DATA ? std::nullopt : std::optional<std::string>(buf[i].data()));
      rows.push_back(row);
      // Stops a result that never ends, once 10,000,001 rows are held.
      if (rows.size() > 10000000) break;
    }
    // The bound buffers are locals, so the statement must let go of them before they are
    // destroyed.
    SQLFreeStmt(stmt, SQL_UNBIND);
    SQLFreeStmt(stmt, SQL_CLOSE);
    return rows;
  }

  // An empty result can mean no rows or a failed statement; call Exec and FetchAll separately
  // where the difference matters.
  std::vector<Row> Select(const std::string& sql) {
    if (!SQL_SUCCEEDED(Exec(sql))) return {};
    return FetchAll();
  }

  // SQLColumns as CDataLink::ReadColumns reads it: COLUMN_NAME (4) and
  // DATA_TYPE (5, SQL_C_SSHORT).
  std::vector<std::pair<std::string, SQLSMALLINT>> Columns(const std::string& table) {
    std::vector<std::pair<std::string, SQLSMALLINT>> out;
    SQLFreeStmt(stmt, SQL_CLOSE);
    // The null catalog, schema and column arguments set no restriction. The table name is a search
    // pattern in ODBC, so "_" matches any single character and "%" any run of them.
    SQLRETURN rc = SQLColumns(stmt, nullptr, 0, nullptr, 0, (SQLCHAR*)table.c_str(), SQL_NTS, nullptr, 0);
    if (!SQL_SUCCEEDED(rc)) {
      StmtState();
      return out;
    }
    char name[128];
    SQLSMALLINT type = 0;
    SQLLEN nameInd = 0, typeInd = 0;
    SQLBindCol(stmt, 4, SQL_C_CHAR, name, sizeof name, &nameInd);
    // The buffer length may be 0, as ODBC ignores it for fixed-size types.
    SQLBindCol(stmt, 5, SQL_C_SSHORT, &type, 0, &typeInd);
    while (SQLFetch(stmt) == SQL_SUCCESS) out.emplace_back(name, type);
    SQLFreeStmt(stmt, SQL_UNBIND);
    SQLFreeStmt(stmt, SQL_CLOSE);
    return out;
  }

  // SQLTables as CDataLink::ChooseTable lists them: TABLE_NAME (3).
  std::vector<std::pair<std::string, std::string>> Tables(const char* types) {
    std::vector<std::pair<std::string, std::string>> out;
    SQLFreeStmt(stmt, SQL_CLOSE);
    // A null `types` goes with length 0 and lists tables of every type.
    SQLRETURN rc = SQLTables(stmt, nullptr, 0, nullptr, 0, nullptr, 0, (SQLCHAR*)types, types ? SQL_NTS : 0);
    if (!SQL_SUCCEEDED(rc)) {
      StmtState();
      return out;
    }
    char name[128], type[128];
    SQLLEN nameInd = 0, typeInd = 0;
    SQLBindCol(stmt, 3, SQL_C_CHAR, name, sizeof name, &nameInd);
    SQLBindCol(stmt, 4, SQL_C_CHAR, type, sizeof type, &typeInd);
    while (SQLFetch(stmt) == SQL_SUCCESS) out.emplace_back(name, type);
    SQLFreeStmt(stmt, SQL_UNBIND);
    SQLFreeStmt(stmt, SQL_CLOSE);
    return out;
  }

  SQLHENV env = SQL_NULL_HENV;
  SQLHDBC dbc = SQL_NULL_HDBC;
  SQLHSTMT stmt = SQL_NULL_HSTMT;
  // lastState keeps the latest recorded state and is not cleared by a later success, so look at
  // the return code first. lastMessage is replaced by each call of State.
  std::string lastState, lastMessage;
};

// Replaces what the file held; binary mode writes line ends exactly as given.
inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream f(path, std::ios::binary);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened reads as an empty string.
inline std::string ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// Builds an expected row to compare with a fetched one; std::nullopt stands for NULL, which
// differs from an empty string.
inline Row R(std::initializer_list<std::optional<std::string>> v) { return Row(v); }

}  // namespace zw::test
