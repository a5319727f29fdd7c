// Reading 33,000 rows of 4 columns through the data link (CDataLink: open,
// catalogue, SELECT, every value as text, fetch to the end, close): from a
// csv file, an Excel workbook and a FoxPro table through the driver manager
// and the program's desktop-file driver, and from a dBase file through the
// program's own reader, and from a Quillbase database (its 31 columns, each
// row's territory and region found by parent links). Each should take well
// under 0.25 s.
#include <benchmark/benchmark.h>
#include <sql.h>
#include <sqlext.h>
#include <stdlib.h>

#include <array>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "datasources/DataLink.h"
#include "datasources/QuillbaseFormat.h"

namespace {

// Shared by the code that writes the sources and by Run, which fails a benchmark that reads any
// other number of rows.
constexpr int kRows = 33000;

// A temporary folder for the sources, which also holds an odbcinst.ini that registers the
// program's driver under three Microsoft driver names. Those names must match the DRIVER={...}
// parts of the connection strings below.
struct Folder {
  std::string path;
  Folder() {
    // mkdtemp replaces the X's in place, so this has to be a writable array and not a string
    // literal.
    char tmpl[] = "/tmp/zwbench-odbc.XXXXXX";
    path = mkdtemp(tmpl);
    std::ofstream ini(path + "/odbcinst.ini");
    for (const char* name : {"Microsoft Text Driver (*.txt; *.csv)", "Microsoft Excel Driver (*.xls)",
                             "Microsoft Visual FoxPro Driver"})
      ini << "[" << name << "]\nDriver=" << ZW_ODBC_DRIVER_PATH << "\n\n";
    ini.close();
    // unixODBC looks for odbcinst.ini in this folder, so the variable must be set before the
    // driver manager is first used; Env() sees to that by calling Data() first.
    setenv("ODBCSYSINI", path.c_str(), 1);
  }
  ~Folder() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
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
    Data();
    SQLHENV e;
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &e);
    // The version has to be declared before a connection handle is allocated, or the driver
    // manager refuses the allocation.
    SQLSetEnvAttr(e, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), SQL_IS_INTEGER);
    return e;
  }();
  return env;
}

// Zero-padded to five digits, so 7 gives "00007"; the highest row, 32999, still fits.
std::string Code(int i) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%05d", i);
  return buf;
}

// On success the caller owns both handles and passes them to Close. On failure the connection
// handle is already freed and st is left unset, so Close must not be called.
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

// ODBC requires this order: a connection handle can be freed only once it is disconnected.
void Close(SQLHDBC dbc, SQLHSTMT st) {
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
    // Row 100 becomes '00100', 'Unit 100', 'Territory 3', 'Region 2', from 100 % 97 and 100 % 7.
    std::string sql = "INSERT INTO [" + table + "] VALUES ('" + Code(i) + "', 'Unit " + std::to_string(i) +
                      "', 'Territory " + std::to_string(i % 97) + "', 'Region " + std::to_string(i % 7) + "')";
    SQLExecDirect(st, (SQLCHAR*)sql.c_str(), SQL_NTS);
  }
  Close(dbc, st);
}

// One read through the link; returns the rows read.
long ReadThroughLink(DataSourceType type, const std::string& path, const std::string& table) {
  CDataLink link;
  link.SourceType = type;
  link.Path = path;
  link.FileName = path.substr(path.rfind('/') + 1);
  link.FileTitle = link.FileName.substr(0, link.FileName.rfind('.'));
  link.Table = table;
  if (!link.Open()) return -1;
  long rows = 0;
  // 0 and 1 are ODBC's success and success with information, and both count as a row. Any other
  // code ends the loop, an error included, so a failed read shows up as a short count.
  for (int16_t rc; (rc = link.FetchNext()) == 0 || rc == 1;) ++rows;
  link.Close();
  return rows;
}

// The count of the last iteration is checked after the timing, so a source that could not be
// opened (-1) or was only partly written is reported as an error instead of as a fast read.
void Run(benchmark::State& state, DataSourceType type, const std::string& path, const std::string& table = "") {
  long rows = 0;
  for (auto _ : state) rows = ReadThroughLink(type, path, table);
  if (rows != kRows) state.SkipWithError(("read " + std::to_string(rows) + " rows").c_str());
  state.counters["rows"] = static_cast<double>(rows);
}

void BM_ReadCsv(benchmark::State& state) {
  // The library may call this function several times while it settles the number of iterations;
  // the static makes the file once, outside the timed loop.
  static bool made = [] {
    std::ofstream f(Data().path + "/units.csv", std::ios::binary);
    f << "\"Code\",\"Name\",\"Territory\",\"Region\"\r\n";
    for (int i = 0; i < kRows; ++i)
      f << "\"" << Code(i) << "\",\"Unit " << i << "\",\"Territory " << i % 97 << "\",\"Region " << i % 7
        << "\"\r\n";
    return true;
  }();
  (void)made;
  Run(state, SOURCE_TEXT, Data().path + "/units.csv");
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
  Run(state, SOURCE_EXCEL, Data().path + "/units.xls");  // its one sheet, taken without the list
}
BENCHMARK(BM_ReadXls)->Unit(benchmark::kMillisecond);

// A FoxPro free table written by the driver, as the export writes one.
const std::string& FoxProTable() {
  static const std::string target = [] {
    const std::string path = Data().path + "/units.dbf";
    // The full path serves both as SourceDB and as the table name in the CREATE and INSERT
    // statements.
    WriteThroughDriver("DRIVER={Microsoft Visual FoxPro Driver};SourceType=DBF;SourceDB=" + path + ";", path,
                       "[CODE] c(12), [NAME] c(20), [TERRITORY] c(20), [REGION] c(20)");
    std::ofstream(Data().path + "/units.dbc") << "";
    return path;
  }();
  return target;
}

void BM_ReadFoxPro(benchmark::State& state) {
  // Called only to have the files made: the link is given units.dbc, while the function returns
  // the path of units.dbf.
  FoxProTable();
  Run(state, SOURCE_FOXPRO, Data().path + "/units.dbc");
}
BENCHMARK(BM_ReadFoxPro)->Unit(benchmark::kMillisecond);

void BM_ReadDbf(benchmark::State& state) {
  Run(state, SOURCE_DBASE, FoxProTable());
}
BENCHMARK(BM_ReadDbf)->Unit(benchmark::kMillisecond);

// 7 regions over 97 territories over the units, the units' chain in order.
const std::string& QuillbaseDatabase() {
  static const std::string target = [] {
    // Record numbers double as indexes into the vector: regions come first, then territories 7
    // further on, then units 97 after those. The vector therefore ends at the last unit, kUnits +
    // kRows - 1.
    constexpr uint32_t kRegions = kQuillbaseFirstRecord, kTerritories = kRegions + 7, kUnits = kTerritories + 97;
    std::vector<QuillbaseRecord> records(kUnits + kRows);
    auto name = [&](uint32_t n, const std::string& code, const std::string& text) {
      std::snprintf(records[n].Code, sizeof records[n].Code, "%s", code.c_str());
      std::snprintf(records[n].Name, sizeof records[n].Name, "%s", text.c_str());
    };
    for (uint32_t r = 0; r < 7; ++r) name(kRegions + r, "R" + std::to_string(r), "Region " + std::to_string(r));
    for (uint32_t t = 0; t < 97; ++t) {
      name(kTerritories + t, "T" + std::to_string(t), "Territory " + std::to_string(t));
      // The region follows from the territory here, not from the row: unit 100 lies in territory 3
      // and so in region 3, where the other sources give it region 2.
      records[kTerritories + t].Parent = kRegions + t % 7;
    }
    for (uint32_t i = 0; i < kRows; ++i) {
      QuillbaseRecord& unit = records[kUnits + i];
      name(kUnits + i, Code(static_cast<int>(i)), "Unit " + std::to_string(i));
      unit.Parent = kTerritories + i % 97;
      unit.Next = kUnits + i + 1;
      unit.Values[0] = static_cast<float>(i) / 4;
    }
    // This replaces the units.dbc that FoxProTable() leaves in the same folder. The FoxPro
    // benchmark is registered earlier and so has finished with it by then; keep that order.
    const std::string path = Data().path + "/units.dbc";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(records.data()), static_cast<std::streamsize>(records.size() * sizeof records[0]));
    // The companion file is zero bytes except for three 32-bit numbers at fixed offsets: the
    // stamp, the record number of the first unit and the count of units.
    std::string companion(kQuillbaseCompanionSize, '\0');
    const uint32_t numbers[][2] = {{kQuillbaseStampOffset, kQuillbaseStamp},
                                   {kQuillbaseFirstOffset, kUnits},
                                   {kQuillbaseCountOffset, kRows}};
    for (const auto& [offset, value] : numbers) std::memcpy(companion.data() + offset, &value, sizeof value);
    std::ofstream(Data().path + "/units.dbb", std::ios::binary).write(companion.data(), static_cast<std::streamsize>(companion.size()));
    return path;
  }();
  return target;
}

void BM_ReadQuillbase(benchmark::State& state) {
  Run(state, SOURCE_QUILLBASE, QuillbaseDatabase());
}
BENCHMARK(BM_ReadQuillbase)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
