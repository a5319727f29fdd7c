// The driver's model of a desktop-file data source: tables of text values
// read from (and written to) csv files, dBase/FoxPro tables and Excel
// workbooks. No ODBC types here except the SQL type codes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zwodbc {

// One error or warning for the diagnostics of a handle.
struct Diag {
  std::string state;  // five characters
  std::string message;
};

// A failure while reading or writing a source: the SQLSTATE and its text.
struct Error {
  std::string state;
  std::string message;
};

struct Cell {
  std::string text;
  bool null = true;
  bool number = false;  // an INSERT's unquoted numeric literal
};

struct Column {
  std::string name;
  int16_t sqlType = 12;  // SQL_VARCHAR
  int32_t size = 255;    // COLUMN_SIZE
  int16_t decimals = 0;
};

struct Table {
  std::vector<Column> columns;
  std::vector<std::vector<Cell>> rows;  // each row holds columns.size() cells
};

struct TableEntry {
  std::string name;
  std::string type;  // "TABLE" or "SYSTEM TABLE"
};

// A column as CREATE TABLE gives it: name, type word, length and decimals.
struct ColumnDef {
  std::string name;
  std::string type;  // lower-cased type word: c, char, text, n, numeric ...
  int length = -1;
  int decimals = -1;
};

// One kind of desktop source, opened on a connection's attributes.
class Source {
 public:
  virtual ~Source() = default;
  virtual bool readOnly() const = 0;
  virtual const char* dbmsName() const = 0;
  virtual bool listTables(std::vector<TableEntry>& out, Error& err) = 0;
  // Reads a whole table; false with 42S02 when there is none of that name.
  virtual bool load(const std::string& name, Table& out, Error& err) = 0;
  virtual bool create(const std::string& name, const std::vector<ColumnDef>& cols, Error& err);
  virtual bool insert(const std::string& name, const std::vector<Cell>& values, Error& err);
  // Writes what is still pending (at disconnect and at commit).
  virtual bool flush(Error& err);
};

enum class Kind { Text, Excel, FoxPro };

// Makes the source for a kind of driver from the connection attributes
// (keys upper-cased). Null with err set when the source cannot be opened.
std::unique_ptr<Source> openSource(Kind kind, const std::vector<std::pair<std::string, std::string>>& attrs,
                                   Error& err);

// Windows-1252 <-> UTF-8 / UTF-16.
std::string utf8ToCp1252(const std::string& s);
std::u16string cp1252ToUtf16(const std::string& s);
// %.15g in the C locale.
std::string formatNumber(double v);
bool equalsNoCase(const std::string& a, const std::string& b);
std::string lower(std::string s);
// A table name that may be used as a file name in the folder: no '/', no
// "..", no NUL, not empty.
bool safeFileName(const std::string& name);

}  // namespace zwodbc
