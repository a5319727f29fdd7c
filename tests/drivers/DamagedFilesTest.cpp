// Damaged files of every kind the driver reads: bytes changed at random in
// a good table or workbook, and files cut at every length. Each read gives
// rows, cut values or an error, never a crash (run under AddressSanitizer
// too: -DZW_ASAN=ON).
#include <random>

#include "tests/support/OdbcSession.h"

namespace zw::test {
namespace {

// Reads everything the link would read: the catalogue of each listed table
// and all of its rows.
void ReadEverything(OdbcSession& db, const std::vector<std::string>& tables) {
  for (const std::string& t : tables) {
    // The column list itself is thrown away. The call is there to send the damaged header through
    // the catalogue code, which is a separate request from the SELECT below.
    auto cols = db.Columns(t);
    // A refused SELECT is an accepted outcome for a damaged file, so rows are fetched only when
    // the statement succeeded.
    if (SQL_SUCCEEDED(db.Exec("SELECT * FROM \"" + t + "\""))) db.FetchAll();
  }
}

// Overwrites randomly chosen bytes and keeps the length. Positions are drawn independently, so one
// may come up twice or receive the value it already had; changes is therefore an upper bound. The
// input must not be empty, because size() - 1 would wrap around.
std::string Mutate(const std::string& good, std::mt19937& rng, int changes) {
  std::string bad = good;
  std::uniform_int_distribution<size_t> at(0, bad.size() - 1);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int k = 0; k < changes; ++k) bad[at(rng)] = static_cast<char>(byte(rng));
  return bad;
}

TEST(DamagedFiles, FoxProTablesChangedAtRandom) {
  TempDir dir;
  std::string target = dir.File("good.dbf");
  {
    // The writing session lives in its own block so that it is gone before the file is read back
    // as the good copy.
    OdbcSession w;
    ASSERT_TRUE(SQL_SUCCEEDED(w.Connect(kFoxProDriver, "SourceType=DBF;SourceDB=" + target + ";")));
    ASSERT_EQ(w.Exec("CREATE TABLE [" + target + "] FREE ([CODE] c(12), [NAME] c(20), [N] n(8,2))"), SQL_SUCCESS);
    for (int i = 0; i < 40; ++i)
      ASSERT_EQ(w.Exec("INSERT INTO [good] VALUES ('" + std::to_string(i) + "', 'name', " + std::to_string(i) + ")"),
                SQL_SUCCESS);
  }
  std::string good = ReadFile(target);
  // A fixed seed repeats the same damage on each run with the same standard library, so a failing
  // round can be reproduced.
  std::mt19937 rng(4101);
  OdbcSession db;
  ASSERT_TRUE(SQL_SUCCEEDED(db.Connect(kFoxProDriver, "SourceType=DBF;SourceDB=" + dir.Path() + ";")));
  // Each round damages a fresh copy of the good bytes, with 1 to 8 changes; the damage does not
  // add up from round to round.
  for (int round = 0; round < 400; ++round) {
    WriteFile(dir.File("bad.dbf"), Mutate(good, rng, 1 + round % 8));
    ReadEverything(db, {"bad"});
  }
  // Cuts at 0, 7, 14 and so on, which covers the empty file and ends inside the header, the
  // descriptors and the records.
  for (size_t len = 0; len < good.size(); len += 7) {
    WriteFile(dir.File("bad.dbf"), good.substr(0, len));
    ReadEverything(db, {"bad"});
  }
}

TEST(DamagedFiles, WorkbooksChangedAtRandom) {
  TempDir dir;
  std::string book = dir.File("good.xls");
  {
    OdbcSession w;
    ASSERT_TRUE(SQL_SUCCEEDED(w.Connect(kExcelDriver, "DBQ=" + book + ";")));
    ASSERT_EQ(w.Exec("CREATE TABLE [A Sheet] ([Code] text(12), [Name] text(20))"), SQL_SUCCESS);
    ASSERT_EQ(w.Exec("CREATE TABLE [Other] ([X] text(12))"), SQL_SUCCESS);
    for (int i = 0; i < 300; ++i) {
      ASSERT_EQ(w.Exec("INSERT INTO [A Sheet] VALUES ('" + std::to_string(i) + "', 'name " + std::to_string(i) + "')"),
                SQL_SUCCESS);
      ASSERT_EQ(w.Exec("INSERT INTO [Other] VALUES (" + std::to_string(i) + ".5)"), SQL_SUCCESS);
    }
  }
  std::string good = ReadFile(book);
  std::mt19937 rng(4110);
  for (int round = 0; round < 300; ++round) {
    std::string bad = dir.File("bad" + std::to_string(round % 4) + ".xls");
    // Rounds ending in 9 cut the workbook instead of changing bytes: round 9 keeps 9/97 of it,
    // round 109 keeps 12/97. The other rounds change 1 to 6 bytes.
    WriteFile(bad, round % 10 == 9 ? good.substr(0, good.size() * (round % 97) / 97) : Mutate(good, rng, 1 + round % 6));
    OdbcSession db;
    // Connecting must succeed even for a damaged workbook; errors are allowed only from the
    // catalogue and the reads that follow.
    ASSERT_TRUE(SQL_SUCCEEDED(db.Connect(kExcelDriver, "DBQ=" + bad + ";")));
    std::vector<std::string> names;
    // Sheet names come from the damaged file itself, so a workbook that lists no sheets is not
    // read any further.
    for (auto& [name, type] : db.Tables(nullptr)) names.push_back(name);
    ReadEverything(db, names);
  }
}

TEST(DamagedFiles, CsvFilesChangedAtRandom) {
  TempDir dir;
  std::string good = "a,b,\"c\"\r\n";
  // Each row holds a quoted field with a comma, a doubled quote and a line break, so one changed
  // quote can shift where all later fields and rows begin.
  for (int i = 0; i < 200; ++i) good += std::to_string(i) + ",\"x,\"\"y\r\nz\",w\r\n";
  std::mt19937 rng(4120);
  OdbcSession db;
  ASSERT_TRUE(SQL_SUCCEEDED(db.Connect(kTextDriver, "DefaultDir=" + dir.Path())));
  for (int round = 0; round < 300; ++round) {
    WriteFile(dir.File("bad.csv"), Mutate(good, rng, 1 + round % 10));
    ReadEverything(db, {"bad.csv"});
  }
}

}  // namespace
}  // namespace zw::test
