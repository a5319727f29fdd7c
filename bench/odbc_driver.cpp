// Reading 33,000 rows of 4 columns through the ODBC driver manager and the
// program's desktop-file driver, as the data link reads them (catalogue,
// SELECT, every value bound as 128 bytes of text, fetch to the end): from a
// csv file, an Excel workbook and a FoxPro table. Each should take well
// under 0.25 s.
#include <benchmark/benchmark.h>
#include <sql.h>
#include <sqlext.h>
#include <stdlib.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Times a full read of one table through the ODBC C API, in three file formats. A temporary folder
// holds both the driver registrations and the data files, and it must exist before the environment
// handle, because the driver manager finds its drivers through ODBCSYSINI. Each benchmark makes
// its table once and then hands a connection string and a table name to a common loop. A timed
// pass connects, asks the catalogue for the columns, selects them, fetches to the end and
// disconnects.
constexpr int kRows = 33000;

struct Folder {
  std::string path;
  Folder() {
    char tmpl[] = "/tmp/zwbench-odbc.XXXXXX";
    path = mkdtemp(tmpl);
    // One driver library is registered under three names. The DRIVER={...} part of each connection
    // string has to match one of these section names.
    std::ofstream ini(path + "/odbcinst.ini");
    for (const char* name : {"Microsoft Text Driver (*.txt; *.csv)", "Microsoft Excel Driver (*.xls)",
                             "Microsoft Visual FoxPro Driver"})
      ini << "[" << name << "]\nDriver=" << ZW_ODBC_DRIVER_PATH << "\n\n";
    ini.close();
    setenv("ODBCSYSINI", path.c_str(), 1);
  }
  ~Folder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

Folder& Data() {
  static Folder f;
  return f;
}

SQLHENV Env() {
  static SQLHENV env = [] {
    // Called for its side effect: the folder and ODBCSYSINI are set up before the first ODBC call.
    Data();
    SQLHENV e;
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &e);
    // The version must be set before a connection handle is allocated, or the driver manager
    // refuses the allocation.
    SQLSetEnvAttr(e, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), SQL_IS_INTEGER);
    return e;
  }();
  return env;
}

std::string Code(int i) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%05d", i);
  return buf;
}

// On failure the connection handle is already freed and st is left unset, so Close may be called
// only after a true result.
bool Connect(const std::string& cs, SQLHDBC& dbc, SQLHSTMT& st) {
  SQLAllocHandle(SQL_HANDLE_DBC, Env(), &dbc);
  SQLCHAR out[2048];
  SQLSMALLINT len;
  if (!SQL_SUCCEEDED(SQLDriverConnect(dbc, nullptr, (SQLCHAR*)cs.c_str(), SQL_NTS, out, sizeof out, &len,
                                      SQL_DRIVER_NOPROMPT))) {
    SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    return false;
  }
  SQLAllocHandle(SQL_HANDLE_STMT, dbc, &st);
  return true;
}

void Close(SQLHDBC dbc, SQLHSTMT st) {
  // The order matters: a connection handle can be freed only once it is disconnected.
  SQLFreeHandle(SQL_HANDLE_STMT, st);
  SQLDisconnect(dbc);
  SQLFreeHandle(SQL_HANDLE_DBC, dbc);
}

// The export's way: CREATE TABLE and one INSERT per row.
void WriteThroughDriver(const std::string& cs, const std::string& table, const std::string& types) {
  SQLHDBC dbc;
  SQLHSTMT st;
  if (!Connect(cs, dbc, st)) return;
  std::string create = "CREATE TABLE [" + table + "] (" + types + ")";
  SQLExecDirect(st, (SQLCHAR*)create.c_str(), SQL_NTS);
  for (int i = 0; i < kRows; ++i) {
    std::string sql = "INSERT INTO [" + table + "] VALUES ('" + Code(i) + "', 'Unit " + std::to_string(i) +
                      "', 'Territory " + std::to_string(i % 97) + "', 'Region " + std::to_string(i % 7) + "')";
    SQLExecDirect(st, (SQLCHAR*)sql.c_str(), SQL_NTS);
  }
  Close(dbc, st);
}

// One read as CDataLink::Open and FetchNext do it; returns the rows read.
long ReadAll(const std::string& cs, const std::string& table) {
  SQLHDBC dbc;
  SQLHSTMT st;
  if (!Connect(cs, dbc, st)) return -1;
  std::vector<std::string> names;
  SQLColumns(st, nullptr, 0, nullptr, 0, (SQLCHAR*)table.c_str(), SQL_NTS, nullptr, 0);
  char name[128];
  SQLSMALLINT type;
  SQLLEN ni, ti;
  // Columns 4 and 5 of the SQLColumns result are the column's name and its data type.
  SQLBindCol(st, 4, SQL_C_CHAR, name, sizeof name, &ni);
  SQLBindCol(st, 5, SQL_C_SSHORT, &type, 0, &ti);
  while (SQLFetch(st) == SQL_SUCCESS) names.push_back(name);
  // The statement is used again for the SELECT, so the cursor must be closed and the bindings
  // dropped. Otherwise column 5 would stay bound to type, past the four columns of the SELECT.
  SQLFreeStmt(st, SQL_UNBIND);
  SQLFreeStmt(st, SQL_CLOSE);
  std::string sql = "SELECT ";
  // For the csv file this gives SELECT "Code","Name","Territory","Region" FROM "units.csv".
  for (size_t i = 0; i < names.size(); ++i) sql += (i ? ",\"" : "\"") + names[i] + "\"";
  sql += " FROM \"" + table + "\"";
  long rows = 0;
  if (SQL_SUCCEEDED(SQLExecDirect(st, (SQLCHAR*)sql.c_str(), SQL_NTS))) {
    // Both vectors get their full size before binding, since the driver keeps the addresses and
    // writes to them at each fetch.
    std::vector<std::array<char, 128>> values(names.size());
    std::vector<SQLLEN> lengths(names.size());
    for (size_t i = 0; i < names.size(); ++i)
      SQLBindCol(st, static_cast<SQLUSMALLINT>(i + 1), SQL_C_CHAR, values[i].data(), 128, &lengths[i]);
    for (SQLRETURN rc; (rc = SQLFetch(st)) == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO;) ++rows;
  }
  Close(dbc, st);
  return rows;
}

void Run(benchmark::State& state, const std::string& cs, const std::string& table) {
  long rows = 0;
  for (auto _ : state) rows = ReadAll(cs, table);
  // A failed connection gives -1 and a refused SELECT gives 0, so a table that was not made is
  // reported here too.
  if (rows != kRows) state.SkipWithError(("read " + std::to_string(rows) + " rows").c_str());
  state.counters["rows"] = static_cast<double>(rows);
}

void BM_ReadCsv(benchmark::State& state) {
  // The library may call this function several times while it settles the iteration count; the
  // static makes the file only at the first call, outside the timed loop.
  static bool made = [] {
    std::ofstream f(Data().path + "/units.csv", std::ios::binary);
    f << "\"Code\",\"Name\",\"Territory\",\"Region\"\r\n";
    for (int i = 0; i < kRows; ++i)
      f << "\"" << Code(i) << "\",\"Unit " << i << "\",\"Territory " << i % 97 << "\",\"Region " << i % 7
        << "\"\r\n";
    return true;
  }();
  (void)made;
  Run(state, "DRIVER={Microsoft Text Driver (*.txt; *.csv)};DefaultDir=" + Data().path, "units.csv");
}
BENCHMARK(BM_ReadCsv)->Unit(benchmark::kMillisecond);

void BM_ReadXls(benchmark::State& state) {
  std::string cs = "DRIVER={Microsoft Excel Driver (*.xls)};DBQ=" + Data().path + "/units.xls;DefaultDir=" +
                   Data().path + ";FIL=excel 5.0;";
  static bool made = [&] {
    WriteThroughDriver(cs, "Zonewright Export", "[Code] text(12), [Name] text(20), [Territory] text(20), [Region] text(20)");
    return true;
  }();
  (void)made;
  // The sheet is created as Zonewright Export but read under the name the catalogue gives it, with
  // a dollar sign and quotes.
  Run(state, cs, "'Zonewright Export$'");
}
BENCHMARK(BM_ReadXls)->Unit(benchmark::kMillisecond);

void BM_ReadDbf(benchmark::State& state) {
  std::string target = Data().path + "/units.dbf";
  std::string cs = "DRIVER={Microsoft Visual FoxPro Driver};SourceType=DBF;SourceDB=" + target + ";";
  static bool made = [&] {
    WriteThroughDriver(cs, target, "[CODE] c(12), [NAME] c(20), [TERRITORY] c(20), [REGION] c(20)");
    return true;
  }();
  (void)made;
  // The table is created by its full path but read by its base name.
  Run(state, cs, "units");
}
BENCHMARK(BM_ReadDbf)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
