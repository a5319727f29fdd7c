// The ODBC 3 entry points of the desktop-file driver, as the unixODBC
// driver manager calls them.
#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Sql.h"
#include "Store.h"

using namespace zwodbc;

namespace {

// Each kind of handle carries its own value here. check() compares it before casting, so a
// connection passed where a statement is expected is answered with SQL_INVALID_HANDLE instead of
// being read as the wrong struct.
enum : uint32_t { kEnvMagic = 0x5A57454E, kDbcMagic = 0x5A574443, kStmtMagic = 0x5A575354 };

// What a statement without rows says when asked about its columns.
constexpr const char* kNoResultSet = "The statement has no result set to describe";

// What environments, connections and statements have in common: the kind marker and the diagnostic
// records that SQLGetDiagRec and SQLGetDiagField read. Entry points call clear() first, so the
// records describe the latest call on that handle; the two diagnostic calls leave them in place so
// they can be read repeatedly.
struct Handle {
  uint32_t magic;
  std::vector<Diag> diags;
  explicit Handle(uint32_t m) : magic(m) {}
  void clear() { diags.clear(); }
  // Adds a record and hands back SQL_ERROR, so that a failing path can record and return in one
  // statement. warn() below only records; its caller chooses the return code.
  SQLRETURN error(const std::string& state, const std::string& message) {
    diags.push_back({state, message});
    return SQL_ERROR;
  }
  void warn(const std::string& state, const std::string& message) { diags.push_back({state, message}); }
};

struct Env : Handle {
  Env() : Handle(kEnvMagic) {}
  SQLINTEGER version = SQL_OV_ODBC3;
};

// A connection. A null source means not connected: SQLDriverConnect fills it and SQLDisconnect
// empties it, and statements can be allocated only in between. The kind is set when a connect
// succeeds and steers SQLEndTran and a few SQLGetInfo answers.
struct Dbc : Handle {
  explicit Dbc(Env* e) : Handle(kDbcMagic), env(e) {}
  Env* env;
  std::unique_ptr<Source> source;
  Kind kind = Kind::Text;
  std::string connectString;
  SQLUINTEGER accessMode = SQL_MODE_READ_WRITE;
  SQLUINTEGER autocommit = SQL_AUTOCOMMIT_ON;
  SQLUINTEGER loginTimeout = 0;
  bool readOnlyAttr = false;
  int statements = 0;
};

// One application buffer, kept by SQLBindCol and written by SQLFetch. The pointers belong to the
// application and must stay valid for as long as the column is bound. A null ptr marks an unbound
// column, which SQLFetch skips.
struct Binding {
  SQLSMALLINT ctype = 0;
  SQLPOINTER ptr = nullptr;
  SQLLEN length = 0;
  SQLLEN* ind = nullptr;
};

// A stand-alone block whose address SQLGetStmtAttr gives out as a descriptor handle. It does not
// derive from Handle and holds no diagnostics, so anyHandle has no case for it.
struct Descriptor {
  uint32_t magic = 0x5A574453;
};

// A statement and its single cursor. Rows are held whole in table; columns and map run in parallel
// and give, for each result column, its description and its position in the table's rows. For a
// table A, B, C, selecting C then A gives map {2, 0}. Both must change together, since SQLFetch
// and SQLGetData use one index for the two.
struct Stmt : Handle {
  explicit Stmt(Dbc* d) : Handle(kStmtMagic), dbc(d) {}
  Dbc* dbc;
  std::shared_ptr<Table> table;  // the result's source
  std::vector<Column> columns;   // the result's columns
  std::vector<int> map;          // result column -> table column
  bool open = false;             // a result set is there
  // The current row, counted from 0. It is -1 before the first fetch and equals the number of rows
  // once the end was reached; SQLGetData refuses both positions.
  long row = -1;
  // Stays -1 after a SELECT, is 0 after a CREATE and 1 after an INSERT. closeCursor() leaves it
  // alone; execute() resets it.
  SQLLEN rowCount = -1;
  std::vector<Binding> bindings;
  // The column SQLGetData is reading and how far it got. Column 0 means none, as result columns
  // count from 1. The offset counts bytes for narrow text and 16-bit units for wide text; for a
  // null, a number or an empty string it is just a mark that the value has been read.
  int getDataColumn = 0;
  size_t getDataOffset = 0;
  std::string prepared;
  bool hasPrepared = false;
  SQLULEN* rowsFetched = nullptr;
  SQLUSMALLINT* rowStatus = nullptr;
  SQLULEN maxLength = 0;
  Descriptor desc[4];
  // Drops the result set only. Bindings, the prepared text and the attribute pointers survive, so
  // an application can bind once and execute the same statement again.
  void closeCursor() {
    open = false;
    table.reset();
    columns.clear();
    map.clear();
    row = -1;
    getDataColumn = 0;
    getDataOffset = 0;
  }
};

const char* prefix(const Handle* h) {
  (void)h;
  return "[Zonewright][Desktop File Driver]";
}

// Turns an opaque handle into a T, or null when it is null or of another kind. The marker is read
// through Handle before the kind is known, so Handle must sit at the very start of each derived
// struct: a base placed before it, or a virtual method in a derived struct alone, would shift it
// and break the test.
template <class T>
T* check(SQLHANDLE h, uint32_t magic) {
  auto* p = static_cast<Handle*>(h);
  if (!p || p->magic != magic) return nullptr;
  return static_cast<T*>(p);
}

// Builds a string from an ODBC text argument. SQL_NTS means the text ends at its zero byte;
// otherwise the length counts and no terminator is needed. A null pointer or another negative
// length gives an empty string, which callers treat as an argument left out.
std::string text(const SQLCHAR* s, SQLINTEGER len) {
  if (!s) return {};
  if (len == SQL_NTS) return std::string(reinterpret_cast<const char*>(s));
  if (len < 0) return {};
  return std::string(reinterpret_cast<const char*>(s), static_cast<size_t>(len));
}

// Copies a string into an output buffer; true when it had to be cut.
template <class LenT>
bool copyOut(const std::string& s, SQLPOINTER buf, SQLLEN buflen, LenT* outlen) {
  // The full length is reported even when the text is cut, so the caller can size a second buffer.
  // "TABLE_NAME" into 5 bytes writes "TABL" and a terminator, reports 10 and returns true.
  if (outlen) *outlen = static_cast<LenT>(s.size());
  // Without a buffer the call only asks for the length, which does not count as a cut.
  if (!buf) return false;
  if (buflen <= 0) return !s.empty();
  // One byte of the buffer is kept for the terminator. The test above guarantees at least 1 here,
  // so the subtraction cannot go below zero.
  size_t n = std::min<size_t>(s.size(), static_cast<size_t>(buflen - 1));
  std::memcpy(buf, s.data(), n);
  static_cast<char*>(buf)[n] = '\0';
  return n < s.size();
}

// ------------------------------------------------------- connect string ----

std::vector<std::pair<std::string, std::string>> parseAttributes(const std::string& s) {
  // Splits KEY=value;KEY=value into pairs in their written order, repeated keys included. Keys are
  // trimmed and put in upper case so callers can compare them directly. Values lose their outer
  // blanks unless they stand in braces.
  std::vector<std::pair<std::string, std::string>> out;
  size_t p = 0;
  while (p < s.size()) {
    size_t eq = s.find('=', p);
    size_t semi = s.find(';', p);
    // A piece without an equals sign before its semicolon is skipped; if it is the last piece, the
    // scan ends. Without this test its text would become part of the next key.
    if (eq == std::string::npos || (semi != std::string::npos && semi < eq)) {
      if (semi == std::string::npos) break;
      p = semi + 1;
      continue;
    }
    std::string key = s.substr(p, eq - p);
    key.erase(0, key.find_first_not_of(" \t"));
    // For a key of blanks only, find_last_not_of answers npos, and adding 1 wraps to 0, so the
    // whole key is erased. The value trimming further down relies on the same wrap.
    key.erase(key.find_last_not_of(" \t") + 1);
    for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    p = eq + 1;
    while (p < s.size() && (s[p] == ' ' || s[p] == '\t')) ++p;
    std::string value;
    // A braced value may contain semicolons and blanks, and a doubled closing brace stands for
    // one: {a;b}}c} gives a;b}c. If the closing brace is absent, the value runs to the end of the
    // string.
    if (p < s.size() && s[p] == '{') {
      ++p;
      while (p < s.size()) {
        if (s[p] == '}') {
          if (p + 1 < s.size() && s[p + 1] == '}') {
            value += '}';
            p += 2;
            continue;
          }
          ++p;
          break;
        }
        value += s[p++];
      }
      // Anything between the closing brace and the next semicolon is dropped.
      size_t next = s.find(';', p);
      p = next == std::string::npos ? s.size() : next + 1;
    } else {
      size_t next = s.find(';', p);
      value = s.substr(p, next == std::string::npos ? std::string::npos : next - p);
      value.erase(value.find_last_not_of(" \t") + 1);
      p = next == std::string::npos ? s.size() : next + 1;
    }
    out.emplace_back(key, value);
  }
  return out;
}

// --------------------------------------------------------------- results ----

std::shared_ptr<Table> catalogTable(std::initializer_list<std::pair<const char*, int16_t>> cols) {
  // An empty table with the given columns, to which SQLTables and SQLColumns add rows. Being an
  // ordinary Table, it is fetched, described and converted by the same code as a query result.
  auto t = std::make_shared<Table>();
  for (auto& [n, type] : cols) {
    Column c;
    c.name = n;
    c.sqlType = type;
    // Sizes by type: 128 for names and other text, 5 digits for a SMALLINT and 10 for an INTEGER,
    // which are the decimal precisions of 16-bit and 32-bit integers.
    c.size = type == SQL_VARCHAR ? 128 : (type == SQL_SMALLINT ? 5 : 10);
    t->columns.push_back(c);
  }
  return t;
}

// Cells hold text whatever the column's type is, so numbers in catalog rows go in through
// std::to_string and getValue turns them back when the application asks for a C number.
Cell val(const std::string& s) { return Cell{s, false}; }
Cell nul() { return Cell{}; }

// Makes t the statement's open result with every column in table order. The cursor stands before
// the first row, so the application must fetch before reading.
void setResult(Stmt* st, std::shared_ptr<Table> t) {
  st->closeCursor();
  // The columns are copied and the map is sized before t is moved into the statement; after the
  // move t is null.
  st->columns = t->columns;
  st->map.resize(t->columns.size());
  for (size_t i = 0; i < st->map.size(); ++i) st->map[i] = static_cast<int>(i);
  st->table = std::move(t);
  st->open = true;
  st->row = -1;
}

// Matches s against a catalog pattern, ignoring case: % stands for any run of characters, _ for
// one character, and a backslash makes the next character literal. The whole of s must match. A_1
// matches ab1, while A\_1 matches only a_1 in either case.
bool likeMatch(const char* p, const char* s) {
  for (; *p; ++p, ++s) {
    if (*p == '%') {
      // Tries the rest of the pattern at each position of s, including its end, so % can also
      // stand for nothing. This loop always returns, so the code below it runs only for other
      // pattern characters.
      for (;; ++s) {
        if (likeMatch(p + 1, s)) return true;
        if (!*s) return false;
      }
    }
    if (!*s) return false;
    // The escape is tested before the wildcard and steps onto the next character, so an escaped
    // underscore falls through to the literal comparison instead of matching anything.
    if (*p == '\\' && p[1]) ++p;
    else if (*p == '_') continue;
    if (std::tolower(static_cast<unsigned char>(*p)) != std::tolower(static_cast<unsigned char>(*s))) return false;
  }
  return !*s;
}

// Removes the escapes from a name that is to be used literally, so A\_B becomes A_B. A backslash
// at the very end has nothing to escape and is kept.
std::string unescape(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size()) ++i;
    out += s[i];
  }
  return out;
}

const char* typeName(int16_t t) {
  switch (t) {
    case SQL_CHAR: return "CHAR";
    case SQL_NUMERIC: return "NUMERIC";
    case SQL_DECIMAL: return "DECIMAL";
    case SQL_INTEGER: return "INTEGER";
    case SQL_SMALLINT: return "SMALLINT";
    case SQL_DOUBLE: return "DOUBLE";
    case SQL_TYPE_DATE: return "DATE";
    default: return "VARCHAR";
  }
}

// Puts one value into the application's buffer as the C type asked for.
SQLRETURN getValue(Stmt* st, const Column& col, const Cell& cell, SQLSMALLINT ctype, SQLPOINTER ptr, SQLLEN buflen,
                   SQLLEN* ind, size_t* offset) {
  // Nulls come first because they are reported through the indicator and leave the data buffer
  // untouched. Without an indicator the application could not tell a null from old buffer
  // contents, hence the error.
  if (cell.null) {
    if (!ind) return st->error("22002", "Indicator variable required but not supplied");
    *ind = SQL_NULL_DATA;
    return SQL_SUCCESS;
  }
  // With SQL_C_DEFAULT the column's own type decides. Numeric, decimal and date columns are
  // delivered as text like character columns, which keeps all their digits.
  if (ctype == SQL_C_DEFAULT) {
    switch (col.sqlType) {
      case SQL_SMALLINT: ctype = SQL_C_SSHORT; break;
      case SQL_INTEGER: ctype = SQL_C_SLONG; break;
      case SQL_DOUBLE: ctype = SQL_C_DOUBLE; break;
      default: ctype = SQL_C_CHAR; break;
    }
  }
  const std::string& s = cell.text;
  // Text is delivered in pieces when offset is given (SQLGetData) and in one go when it is null
  // (SQLFetch). "Hello" read into 4 bytes gives "Hel" with indicator 5 and a truncation warning;
  // the next call gives "lo" with indicator 2, and the third SQL_NO_DATA.
  if (ctype == SQL_C_CHAR || ctype == SQL_C_BINARY) {
    size_t start = offset ? *offset : 0;
    // The start > 0 part matters for an empty value: its first read begins at 0, which already
    // equals its size, and must still succeed.
    if (offset && start > 0 && start >= s.size()) return SQL_NO_DATA;
    size_t rest = s.size() - start;
    // The indicator holds what was left before this call, not what was copied, as ODBC asks.
    if (ind) *ind = static_cast<SQLLEN>(rest);
    // Character data gives up one byte for the terminator; binary data uses the whole buffer. A
    // length of 0 leaves no room, so a non-empty value is answered with its length and a warning
    // while the offset stays where it was, and a later call can read it from there.
    size_t room = ctype == SQL_C_CHAR ? (buflen > 0 ? static_cast<size_t>(buflen - 1) : 0)
                                      : (buflen > 0 ? static_cast<size_t>(buflen) : 0);
    size_t n = std::min(rest, room);
    if (ptr && buflen > 0) {
      std::memcpy(ptr, s.data() + start, n);
      if (ctype == SQL_C_CHAR) static_cast<char*>(ptr)[n] = '\0';
    }
    if (offset) *offset = start + n;
    if (n < rest) {
      st->warn("01004", std::string(prefix(st)) + "String data, right truncated");
      return SQL_SUCCESS_WITH_INFO;
    }
    if (offset && rest == 0) *offset = 1;  // an empty value is read once
    return SQL_SUCCESS;
  }
  if (ctype == SQL_C_WCHAR) {
    // The wide form works like the narrow one, but offset and room count 16-bit units while
    // lengths to and from the application are bytes. "Hello" into 8 bytes has room for 3 units
    // plus the terminator, and the indicator is 10. The value is converted again on each call, so
    // the offset indexes the same units each time.
    std::u16string w = cp1252ToUtf16(s);
    size_t startChars = offset ? *offset : 0;
    if (offset && startChars > 0 && startChars >= w.size()) return SQL_NO_DATA;
    size_t rest = w.size() - startChars;
    if (ind) *ind = static_cast<SQLLEN>(rest * 2);
    size_t room = buflen >= 2 ? static_cast<size_t>(buflen / 2 - 1) : 0;
    size_t n = std::min(rest, room);
    if (ptr && buflen >= 2) {
      std::memcpy(ptr, w.data() + startChars, n * 2);
      static_cast<char16_t*>(ptr)[n] = 0;
    }
    if (offset) *offset = startChars + n;
    if (n < rest) {
      st->warn("01004", std::string(prefix(st)) + "String data, right truncated");
      return SQL_SUCCESS_WITH_INFO;
    }
    if (offset && rest == 0) *offset = 1;
    return SQL_SUCCESS;
  }
  // The remaining C types have a fixed size and are delivered whole, so a second SQLGetData on the
  // same column has nothing more to give.
  if (offset && *offset) return SQL_NO_DATA;
  if (offset) *offset = 1;
  std::string t = s;
  // Blanks are removed on both sides because from_chars accepts none in front and would stop at
  // those behind. A value of blanks only becomes empty and is refused below.
  t.erase(0, t.find_first_not_of(' '));
  t.erase(t.find_last_not_of(' ') + 1);
  double d = 0;
  auto r = std::from_chars(t.data(), t.data() + t.size(), d);
  // The whole text must be a number: "12.5" passes, while "12 km" stops early and fails.
  // from_chars does not follow the locale, so the decimal separator is a point on every system.
  if (t.empty() || r.ec != std::errc() || r.ptr != t.data() + t.size())
    return st->error("22018", std::string(prefix(st)) + "The value is not a number the column can take");
  // Copies with memcpy, so the application's buffer needs no particular alignment. The buffer
  // length is not consulted for fixed-size types, as in ODBC, so the buffer must be large enough
  // for the type asked for.
  auto store = [&](auto v, SQLLEN size) {
    if (ptr) std::memcpy(ptr, &v, sizeof v);
    if (ind) *ind = size;
    return SQL_SUCCESS;
  };
  // Integer types drop the fraction: 12.9 arrives as 12 and -12.9 as -12, with no truncation
  // warning. SQL_C_BIT gives 1 for any value other than zero.
  switch (ctype) {
    case SQL_C_SSHORT: case SQL_C_SHORT: return store(static_cast<SQLSMALLINT>(d), sizeof(SQLSMALLINT));
    case SQL_C_USHORT: return store(static_cast<SQLUSMALLINT>(d), sizeof(SQLUSMALLINT));
    case SQL_C_SLONG: case SQL_C_LONG: return store(static_cast<SQLINTEGER>(d), sizeof(SQLINTEGER));
    case SQL_C_ULONG: return store(static_cast<SQLUINTEGER>(d), sizeof(SQLUINTEGER));
    case SQL_C_SBIGINT: return store(static_cast<SQLBIGINT>(d), sizeof(SQLBIGINT));
    case SQL_C_UBIGINT: return store(static_cast<SQLUBIGINT>(d), sizeof(SQLUBIGINT));
    case SQL_C_STINYINT: case SQL_C_TINYINT: return store(static_cast<SQLSCHAR>(d), 1);
    case SQL_C_UTINYINT: return store(static_cast<SQLCHAR>(d), 1);
    case SQL_C_DOUBLE: return store(d, sizeof(double));
    case SQL_C_FLOAT: return store(static_cast<float>(d), sizeof(float));
    case SQL_C_BIT: return store(static_cast<SQLCHAR>(d != 0), 1);
    default: return st->error("07006", std::string(prefix(st)) + "Restricted data type attribute violation");
  }
}

// Keeps the worse of two results: an error beats a warning and a warning beats success. SQLFetch
// uses it so that one failing column does not stop the others from being delivered.
SQLRETURN combine(SQLRETURN a, SQLRETURN b) {
  if (a == SQL_ERROR || b == SQL_ERROR) return SQL_ERROR;
  if (a == SQL_SUCCESS_WITH_INFO || b == SQL_SUCCESS_WITH_INFO) return SQL_SUCCESS_WITH_INFO;
  return SQL_SUCCESS;
}

// Records what the data source reported. HY000, the general error, stands in when the source gave
// no state, as a record needs a valid one.
SQLRETURN sourceError(Stmt* st, const Error& e) {
  return st->error(e.state.empty() ? "HY000" : e.state, std::string(prefix(st)) + e.message);
}

// Runs one SELECT, CREATE or INSERT for SQLExecDirect and SQLExecute. The old cursor is closed
// first, so after any failure the statement has no open result. A SELECT loads the complete table
// into memory and leaves the rows to SQLFetch; the other two act on the source at once and open no
// cursor.
SQLRETURN execute(Stmt* st, const std::string& sql) {
  st->closeCursor();
  st->rowCount = -1;
  Dbc* dbc = st->dbc;
  if (!dbc->source) return st->error("08003", std::string(prefix(st)) + "Connection not open");
  Statement s;
  std::string message;
  if (!parseStatement(sql, s, message)) return st->error("42000", std::string(prefix(st)) + message);
  Error err;
  if (s.type == Statement::Type::Select) {
    auto t = std::make_shared<Table>();
    if (!dbc->source->load(s.table, *t, err)) return sourceError(st, err);
    std::vector<int> map;
    if (s.allColumns) {
      for (size_t i = 0; i < t->columns.size(); ++i) map.push_back(static_cast<int>(i));
    } else {
      for (const std::string& name : s.columns) {
        // An exact match wins over one that differs only in case, so a table with both Name and
        // NAME can still be addressed precisely. Within each pass the first matching column is
        // taken.
        int found = -1;
        for (size_t i = 0; i < t->columns.size() && found < 0; ++i)
          if (t->columns[i].name == name) found = static_cast<int>(i);
        for (size_t i = 0; i < t->columns.size() && found < 0; ++i)
          if (equalsNoCase(t->columns[i].name, name)) found = static_cast<int>(i);
        if (found < 0) return st->error("42S22", std::string(prefix(st)) + "Column not found: " + name);
        map.push_back(found);
      }
    }
    // setResult installs the table with all its columns; the map and the column list are then
    // narrowed to the selection. The rows stay as loaded and are read through the map, so a column
    // may be selected twice or in another order.
    setResult(st, t);
    st->map = map;
    st->columns.clear();
    for (int i : map) st->columns.push_back(t->columns[i]);
    return SQL_SUCCESS;
  }
  // Any one of three things forbids writing: the source itself, the access mode set through
  // SQLSetConnectAttr, or READONLY in the connection string. SELECT has returned before this point
  // and is not affected.
  if (dbc->source->readOnly() || dbc->accessMode == SQL_MODE_READ_ONLY || dbc->readOnlyAttr)
    return st->error("HY000", std::string(prefix(st)) + "The data source is read-only");
  if (s.type == Statement::Type::Create) {
    if (!dbc->source->create(s.table, s.defs, err)) return sourceError(st, err);
    st->rowCount = 0;
    return SQL_SUCCESS;
  }
  // Without a column list the values go to the source exactly as written. With one, they must
  // first be put in table order, which is why the table is loaded here.
  std::vector<Cell> values = s.values;
  if (!s.columns.empty()) {
    Table t;
    if (!dbc->source->load(s.table, t, err)) return sourceError(st, err);
    if (s.columns.size() != s.values.size())
      return st->error("21S01", std::string(prefix(st)) + "The value list does not match the column list");
    // Starts with one null per table column, so columns the statement does not name are inserted
    // as nulls. For a table A, B, C, INSERT (C, A) VALUES (1, 2) becomes 2, null, 1.
    values.assign(t.columns.size(), Cell{});
    for (size_t k = 0; k < s.columns.size(); ++k) {
      int found = -1;
      for (size_t i = 0; i < t.columns.size(); ++i)
        if (equalsNoCase(t.columns[i].name, s.columns[k])) found = static_cast<int>(i);
      if (found < 0) return st->error("42S22", std::string(prefix(st)) + "Column not found: " + s.columns[k]);
      values[found] = s.values[k];
    }
  }
  if (!dbc->source->insert(s.table, values, err)) return sourceError(st, err);
  st->rowCount = 1;
  // The row was inserted, but the source may still have left a remark in err; it is passed on as a
  // warning instead of being lost.
  if (!err.state.empty()) {
    st->warn(err.state, std::string(prefix(st)) + err.message);
    return SQL_SUCCESS_WITH_INFO;
  }
  return SQL_SUCCESS;
}

// Creates a handle of the given type. Parents are checked first, and an environment needs none.
// Each object is created with new and belongs to the application until freeHandle deletes it.
SQLRETURN allocHandle(SQLSMALLINT type, SQLHANDLE input, SQLHANDLE* out) {
  if (!out) return SQL_ERROR;
  switch (type) {
    case SQL_HANDLE_ENV:
      *out = new Env();
      return SQL_SUCCESS;
    case SQL_HANDLE_DBC: {
      Env* env = check<Env>(input, kEnvMagic);
      if (!env) return SQL_INVALID_HANDLE;
      env->clear();
      *out = new Dbc(env);
      return SQL_SUCCESS;
    }
    case SQL_HANDLE_STMT: {
      Dbc* dbc = check<Dbc>(input, kDbcMagic);
      if (!dbc) return SQL_INVALID_HANDLE;
      dbc->clear();
      // A statement needs an open source. The failure is recorded on the connection, as there is
      // no statement to hold it, and the output is nulled so the application does not keep a stray
      // value.
      if (!dbc->source) {
        *out = SQL_NULL_HSTMT;
        return dbc->error("08003", std::string(prefix(dbc)) + "Connection not open");
      }
      *out = new Stmt(dbc);
      ++dbc->statements;
      return SQL_SUCCESS;
    }
    default:
      return SQL_ERROR;
  }
}

// Deletes a handle after checking its kind. Children are not freed along with their parent, so the
// application must free statements before their connection.
SQLRETURN freeHandle(SQLSMALLINT type, SQLHANDLE h) {
  switch (type) {
    case SQL_HANDLE_ENV: {
      Env* env = check<Env>(h, kEnvMagic);
      if (!env) return SQL_INVALID_HANDLE;
      env->magic = 0;
      delete env;
      return SQL_SUCCESS;
    }
    case SQL_HANDLE_DBC: {
      Dbc* dbc = check<Dbc>(h, kDbcMagic);
      if (!dbc) return SQL_INVALID_HANDLE;
      dbc->magic = 0;
      delete dbc;  // a source still open writes what is pending as it goes
      return SQL_SUCCESS;
    }
    case SQL_HANDLE_STMT: {
      Stmt* st = check<Stmt>(h, kStmtMagic);
      if (!st) return SQL_INVALID_HANDLE;
      // This reaches into the connection, which therefore must still exist when a statement is
      // freed.
      --st->dbc->statements;
      st->magic = 0;
      delete st;
      return SQL_SUCCESS;
    }
    // The descriptors given out by SQLGetStmtAttr are members of their statement and go with it,
    // so they cannot be freed on their own.
    case SQL_HANDLE_DESC:
      return SQL_ERROR;
    default:
      return SQL_ERROR;
  }
}

// Lets the diagnostic calls work on any of the three handle kinds. The type given by the caller
// must agree with the handle's marker, otherwise the result is null.
Handle* anyHandle(SQLSMALLINT type, SQLHANDLE h) {
  switch (type) {
    case SQL_HANDLE_ENV: return check<Env>(h, kEnvMagic);
    case SQL_HANDLE_DBC: return check<Dbc>(h, kDbcMagic);
    case SQL_HANDLE_STMT: return check<Stmt>(h, kStmtMagic);
    default: return nullptr;
  }
}

// The functions this driver has, for SQLGetFunctions.
const SQLUSMALLINT kFunctions[] = {
    SQL_API_SQLALLOCHANDLE,   SQL_API_SQLFREEHANDLE,    SQL_API_SQLSETENVATTR,     SQL_API_SQLGETENVATTR,
    SQL_API_SQLDRIVERCONNECT, SQL_API_SQLCONNECT,       SQL_API_SQLDISCONNECT,     SQL_API_SQLGETINFO,
    SQL_API_SQLGETFUNCTIONS,  SQL_API_SQLTABLES,        SQL_API_SQLCOLUMNS,        SQL_API_SQLEXECDIRECT,
    SQL_API_SQLPREPARE,       SQL_API_SQLEXECUTE,       SQL_API_SQLNUMRESULTCOLS,  SQL_API_SQLDESCRIBECOL,
    SQL_API_SQLCOLATTRIBUTE,  SQL_API_SQLBINDCOL,       SQL_API_SQLFETCH,          SQL_API_SQLFETCHSCROLL,
    SQL_API_SQLGETDATA,       SQL_API_SQLROWCOUNT,      SQL_API_SQLFREESTMT,       SQL_API_SQLCLOSECURSOR,
    SQL_API_SQLCANCEL,        SQL_API_SQLGETDIAGREC,    SQL_API_SQLGETDIAGFIELD,   SQL_API_SQLENDTRAN,
    SQL_API_SQLGETCONNECTATTR, SQL_API_SQLSETCONNECTATTR, SQL_API_SQLGETSTMTATTR,  SQL_API_SQLSETSTMTATTR,
    SQL_API_SQLMORERESULTS,   SQL_API_SQLNUMPARAMS,
};

}  // namespace

extern "C" {

SQLRETURN SQL_API SQLAllocHandle(SQLSMALLINT type, SQLHANDLE input, SQLHANDLE* out) {
  return allocHandle(type, input, out);
}
// The ODBC 2 allocation and free calls go through the same helpers as the ODBC 3 ones, so both
// follow the same checks.
SQLRETURN SQL_API SQLAllocEnv(SQLHENV* out) { return allocHandle(SQL_HANDLE_ENV, nullptr, out); }
SQLRETURN SQL_API SQLAllocConnect(SQLHENV env, SQLHDBC* out) { return allocHandle(SQL_HANDLE_DBC, env, out); }
SQLRETURN SQL_API SQLAllocStmt(SQLHDBC dbc, SQLHSTMT* out) { return allocHandle(SQL_HANDLE_STMT, dbc, out); }
SQLRETURN SQL_API SQLFreeHandle(SQLSMALLINT type, SQLHANDLE h) { return freeHandle(type, h); }
SQLRETURN SQL_API SQLFreeEnv(SQLHENV h) { return freeHandle(SQL_HANDLE_ENV, h); }
SQLRETURN SQL_API SQLFreeConnect(SQLHDBC h) { return freeHandle(SQL_HANDLE_DBC, h); }

SQLRETURN SQL_API SQLSetEnvAttr(SQLHENV h, SQLINTEGER attr, SQLPOINTER value, SQLINTEGER) {
  Env* env = check<Env>(h, kEnvMagic);
  if (!env) return SQL_INVALID_HANDLE;
  env->clear();
  // ODBC passes integer attributes inside the pointer argument itself, so the value is converted
  // and not dereferenced. Other attributes are accepted without effect.
  if (attr == SQL_ATTR_ODBC_VERSION) env->version = static_cast<SQLINTEGER>(reinterpret_cast<SQLLEN>(value));
  return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLGetEnvAttr(SQLHENV h, SQLINTEGER attr, SQLPOINTER value, SQLINTEGER, SQLINTEGER* len) {
  Env* env = check<Env>(h, kEnvMagic);
  if (!env) return SQL_INVALID_HANDLE;
  env->clear();
  SQLINTEGER v = 0;
  switch (attr) {
    case SQL_ATTR_ODBC_VERSION: v = env->version; break;
    case SQL_ATTR_OUTPUT_NTS: v = SQL_TRUE; break;
    case SQL_ATTR_CONNECTION_POOLING: v = SQL_CP_OFF; break;
    case SQL_ATTR_CP_MATCH: v = SQL_CP_STRICT_MATCH; break;
    default: return env->error("HY092", std::string(prefix(env)) + "Invalid attribute");
  }
  if (value) *static_cast<SQLINTEGER*>(value) = v;
  if (len) *len = sizeof v;
  return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLDriverConnect(SQLHDBC h, SQLHWND, SQLCHAR* in, SQLSMALLINT inLen, SQLCHAR* out,
                                   SQLSMALLINT outMax, SQLSMALLINT* outLen, SQLUSMALLINT) {
  Dbc* dbc = check<Dbc>(h, kDbcMagic);
  if (!dbc) return SQL_INVALID_HANDLE;
  dbc->clear();
  // A connection holds one source at a time; opening another over it would drop the first one
  // without reporting a failed write.
  if (dbc->source) return dbc->error("08002", std::string(prefix(dbc)) + "Connection name in use");
  std::string s = text(in, inLen);
  auto attrs = parseAttributes(s);
  std::string driver, sourceDb, dbq, readOnly;
  // When a keyword is repeated, the last value wins here. openSource gets the complete list, so it
  // also sees keywords this loop does not look at.
  for (const auto& [k, v] : attrs) {
    if (k == "DRIVER") driver = lower(v);
    if (k == "SOURCEDB") sourceDb = v;
    if (k == "DBQ") dbq = v;
    if (k == "READONLY") readOnly = lower(v);
  }
  Kind kind;
  // The kind is taken from the strongest hint first: words in the driver name, then the presence
  // of SOURCEDB, then an .xls ending of DBQ, and text files as the fallback. A driver name
  // containing "excel" therefore wins even when SOURCEDB is given.
  if (driver.find("excel") != std::string::npos)
    kind = Kind::Excel;
  else if (driver.find("foxpro") != std::string::npos || driver.find("dbase") != std::string::npos)
    kind = Kind::FoxPro;
  else if (driver.find("text") != std::string::npos)
    kind = Kind::Text;
  else if (!sourceDb.empty())
    kind = Kind::FoxPro;
  else if (dbq.size() > 4 && equalsNoCase(dbq.substr(dbq.size() - 4), ".xls"))
    kind = Kind::Excel;
  else
    kind = Kind::Text;
  Error err;
  dbc->source = openSource(kind, attrs, err);
  if (!dbc->source) return dbc->error(err.state, std::string(prefix(dbc)) + err.message);
  // The connection's settings change only after the source has opened, so a failed connect leaves
  // it ready for another try.
  dbc->kind = kind;
  dbc->readOnlyAttr = readOnly == "1" || readOnly == "true" || readOnly == "yes";
  dbc->connectString = s;
  // The string comes back as it was given, with nothing added. A cut copy is only a warning: the
  // connection is open and must still be closed with SQLDisconnect.
  if (copyOut(s, out, outMax, outLen)) {
    dbc->warn("01004", std::string(prefix(dbc)) + "String data, right truncated");
    return SQL_SUCCESS_WITH_INFO;
  }
  return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLConnect(SQLHDBC h, SQLCHAR*, SQLSMALLINT, SQLCHAR*, SQLSMALLINT, SQLCHAR*, SQLSMALLINT) {
  Dbc* dbc = check<Dbc>(h, kDbcMagic);
  if (!dbc) return SQL_INVALID_HANDLE;
  dbc->clear();
  // A data source name, user and password are not enough to choose a kind and a file here, so this
  // form of connecting is always refused with a hint at the one that works.
  return dbc->error("IM001", std::string(prefix(dbc)) + "Connect with SQLDriverConnect and a connection string");
}

SQLRETURN SQL_API SQLDisconnect(SQLHDBC h) {
  Dbc* dbc = check<Dbc>(h, kDbcMagic);
  if (!dbc) return SQL_INVALID_HANDLE;
  dbc->clear();
  if (!dbc->source) return dbc->error("08003", std::string(prefix(dbc)) + "Connection not open");
  Error err;
  // Pending writes are flushed explicitly before the source is destroyed, because a failure inside
  // the destructor could not be reported to the application.
  bool ok = dbc->source->flush(err);
  dbc->source.reset();
  if (!ok) {
    // The connection is closed all the same (01002): a handle left open
    // could never be freed. The second record says what was not written.
    dbc->warn("01002", std::string(prefix(dbc)) + "Disconnect error: what was pending could not be written");
    dbc->warn(err.state, std::string(prefix(dbc)) + err.message);
    return SQL_SUCCESS_WITH_INFO;
  }
  return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLGetInfo(SQLHDBC h, SQLUSMALLINT type, SQLPOINTER value, SQLSMALLINT max, SQLSMALLINT* len) {
  Dbc* dbc = check<Dbc>(h, kDbcMagic);
  if (!dbc) return SQL_INVALID_HANDLE;
  dbc->clear();
  // Without a source the answers assume read-only. Several information types can be asked for
  // before a connection exists, so source must not be used unchecked in this function.
  bool readOnly = !dbc->source || dbc->source->readOnly();
  auto str = [&](const std::string& s) {
    if (copyOut(s, value, max, len)) {
      dbc->warn("01004", std::string(prefix(dbc)) + "String data, right truncated");
      return SQL_SUCCESS_WITH_INFO;
    }
    return SQL_SUCCESS;
  };
  // ODBC fixes the width of each answer, and the application provides a buffer of just that size.
  // Using u32 for a 16-bit type would write past it, and u16 for a 32-bit type would leave half of
  // it unset, so check the width when adding a case.
  auto u16 = [&](SQLUSMALLINT v) {
    if (value) *static_cast<SQLUSMALLINT*>(value) = v;
    if (len) *len = sizeof v;
    return SQL_SUCCESS;
  };
  auto u32 = [&](SQLUINTEGER v) {
    if (value) *static_cast<SQLUINTEGER*>(value) = v;
    if (len) *len = sizeof v;
    return SQL_SUCCESS;
  };
  const char* dbms = dbc->source ? dbc->source->dbmsName() : "";
  switch (type) {
    case SQL_DRIVER_ODBC_VER: return str("03.00");
    case SQL_ODBC_VER: return str("03.00.0000");
    case SQL_DRIVER_NAME: return str("libzwodbc.so");
    case SQL_DRIVER_VER: return str("01.00.0000");
    case SQL_DBMS_NAME: return str(dbms);
    case SQL_DBMS_VER: return str("01.00.0000");
    case SQL_DATA_SOURCE_NAME: return str("");
    case SQL_SERVER_NAME: return str("");
    case SQL_DATABASE_NAME: return str("");
    case SQL_USER_NAME: return str("");
    case SQL_DATA_SOURCE_READ_ONLY: return str(readOnly ? "Y" : "N");
    case SQL_ACCESSIBLE_TABLES: return str("Y");
    case SQL_ACCESSIBLE_PROCEDURES: return str("N");
    case SQL_IDENTIFIER_QUOTE_CHAR: return str("\"");
    // Must agree with the character that likeMatch and unescape treat as the escape. Applications
    // use it to quote _ and % in table names they pass to SQLColumns.
    case SQL_SEARCH_PATTERN_ESCAPE: return str("\\");
    case SQL_CATALOG_NAME_SEPARATOR: return str("");
    case SQL_CATALOG_TERM: return str("");
    case SQL_CATALOG_NAME: return str("N");
    case SQL_SCHEMA_TERM: return str("");
    case SQL_TABLE_TERM: return str("table");
    case SQL_PROCEDURE_TERM: return str("");
    case SQL_KEYWORDS: return str("");
    case SQL_SPECIAL_CHARACTERS: return str("");
    case SQL_EXPRESSIONS_IN_ORDERBY: return str("N");
    case SQL_MULT_RESULT_SETS: return str("N");
    case SQL_MULTIPLE_ACTIVE_TXN: return str("Y");
    case SQL_NEED_LONG_DATA_LEN: return str("N");
    case SQL_OUTER_JOINS: return str("N");
    case SQL_ORDER_BY_COLUMNS_IN_SELECT: return str("N");
    case SQL_PROCEDURES: return str("N");
    case SQL_ROW_UPDATES: return str("N");
    case SQL_COLUMN_ALIAS: return str("N");
    case SQL_LIKE_ESCAPE_CLAUSE: return str("N");
    case SQL_MAX_ROW_SIZE_INCLUDES_LONG: return str("N");
    case SQL_INTEGRITY: return str("N");
    case SQL_DESCRIBE_PARAMETER: return str("N");
    case SQL_COLLATION_SEQ: return str("");
    // No transactions are offered, and the two cursor answers below say that cursors survive
    // SQLEndTran, which indeed touches no statement.
    case SQL_TXN_CAPABLE: return u16(SQL_TC_NONE);
    case SQL_CURSOR_COMMIT_BEHAVIOR: return u16(SQL_CB_PRESERVE);
    case SQL_CURSOR_ROLLBACK_BEHAVIOR: return u16(SQL_CB_PRESERVE);
    // For limits such as this one, 0 means that there is none or that it is not known.
    case SQL_MAX_CONCURRENT_ACTIVITIES: return u16(0);
    case SQL_MAX_DRIVER_CONNECTIONS: return u16(0);
    case SQL_MAX_COLUMN_NAME_LEN: return u16(255);
    case SQL_MAX_TABLE_NAME_LEN: return u16(255);
    case SQL_MAX_SCHEMA_NAME_LEN: return u16(0);
    case SQL_MAX_CATALOG_NAME_LEN: return u16(0);
    case SQL_MAX_CURSOR_NAME_LEN: return u16(0);
    case SQL_MAX_COLUMNS_IN_SELECT: return u16(0);
    case SQL_MAX_COLUMNS_IN_TABLE: return u16(dbc->kind == Kind::Excel ? 256 : 255);
    case SQL_IDENTIFIER_CASE: return u16(SQL_IC_MIXED);
    case SQL_QUOTED_IDENTIFIER_CASE: return u16(SQL_IC_MIXED);
    case SQL_CONCAT_NULL_BEHAVIOR: return u16(SQL_CB_NULL);
    case SQL_NULL_COLLATION: return u16(SQL_NC_LOW);
    case SQL_CORRELATION_NAME: return u16(SQL_CN_NONE);
    case SQL_NON_NULLABLE_COLUMNS: return u16(SQL_NNC_NULL);
    // Tells applications whether a file is a whole catalog with tables in it, as a workbook is, or
    // a single table, as for the other kinds. They use it to decide whether to ask for a file or
    // for a table.
    case SQL_FILE_USAGE: return u16(dbc->kind == Kind::Excel ? SQL_FILE_CATALOG : SQL_FILE_TABLE);
    case SQL_GROUP_BY: return u16(SQL_GB_NOT_SUPPORTED);
    case SQL_ODBC_API_CONFORMANCE: return u16(SQL_OAC_LEVEL1);
    case SQL_ODBC_SQL_CONFORMANCE: return u16(SQL_OSC_MINIMUM);
    case SQL_ODBC_SAG_CLI_CONFORMANCE: return u16(SQL_OSCC_NOT_COMPLIANT);
    case SQL_TXN_ISOLATION_OPTION: return u32(0);
    case SQL_DEFAULT_TXN_ISOLATION: return u32(0);
    // SQLGetData accepts columns in any order, bound or not, because the rows are in memory and
    // each change of column starts that value afresh.
    case SQL_GETDATA_EXTENSIONS: return u32(SQL_GD_ANY_COLUMN | SQL_GD_ANY_ORDER);
    // This and the cursor answers below describe what SQLFetchScroll and SQLSetStmtAttr enforce:
    // forward only, read-only. They have to change together.
    case SQL_SCROLL_OPTIONS: return u32(SQL_SO_FORWARD_ONLY);
    case SQL_CURSOR_SENSITIVITY: return u32(SQL_INSENSITIVE);
    case SQL_ODBC_INTERFACE_CONFORMANCE: return u32(SQL_OIC_CORE);
    case SQL_SQL_CONFORMANCE: return u32(SQL_SC_SQL92_ENTRY);
    case SQL_ASYNC_MODE: return u32(SQL_AM_NONE);
    case SQL_MAX_ASYNC_CONCURRENT_STATEMENTS: return u32(0);
    case SQL_BOOKMARK_PERSISTENCE: return u32(0);
    case SQL_STATIC_SENSITIVITY: return u32(0);
    case SQL_LOCK_TYPES: return u32(0);
    case SQL_POS_OPERATIONS: return u32(0);
    case SQL_POSITIONED_STATEMENTS: return u32(0);
    case SQL_SCROLL_CONCURRENCY: return u32(SQL_SCCO_READ_ONLY);
    case SQL_DYNAMIC_CURSOR_ATTRIBUTES1: case SQL_DYNAMIC_CURSOR_ATTRIBUTES2:
    case SQL_KEYSET_CURSOR_ATTRIBUTES1: case SQL_KEYSET_CURSOR_ATTRIBUTES2:
    case SQL_STATIC_CURSOR_ATTRIBUTES1: case SQL_STATIC_CURSOR_ATTRIBUTES2:
      return u32(0);
    case SQL_FORWARD_ONLY_CURSOR_ATTRIBUTES1: return u32(SQL_CA1_NEXT);
    case SQL_FORWARD_ONLY_CURSOR_ATTRIBUTES2: return u32(SQL_CA2_READ_ONLY_CONCURRENCY);
    // These are bit masks or counts of optional features, and 0 says that none is supported.
    // Answering is better than refusing, since applications query many of them while connecting
    // and may treat an error as a failed connection.
    case SQL_CONVERT_FUNCTIONS: case SQL_NUMERIC_FUNCTIONS: case SQL_STRING_FUNCTIONS: case SQL_SYSTEM_FUNCTIONS:
    case SQL_TIMEDATE_FUNCTIONS: case SQL_TIMEDATE_ADD_INTERVALS: case SQL_TIMEDATE_DIFF_INTERVALS:
    case SQL_SUBQUERIES: case SQL_UNION: case SQL_ALTER_TABLE: case SQL_SCHEMA_USAGE: case SQL_CATALOG_USAGE:
    case SQL_DROP_TABLE: case SQL_DROP_VIEW: case SQL_CREATE_VIEW: case SQL_BATCH_SUPPORT:
    case SQL_BATCH_ROW_COUNT: case SQL_PARAM_ARRAY_ROW_COUNTS: case SQL_PARAM_ARRAY_SELECTS:
    case SQL_AGGREGATE_FUNCTIONS: case SQL_DATETIME_LITERALS: case SQL_INDEX_KEYWORDS: case SQL_INFO_SCHEMA_VIEWS:
    case SQL_INSERT_STATEMENT: case SQL_SQL92_PREDICATES: case SQL_SQL92_RELATIONAL_JOIN_OPERATORS:
    case SQL_OJ_CAPABILITIES: case SQL_SQL92_STRING_FUNCTIONS: case SQL_SQL92_NUMERIC_VALUE_FUNCTIONS:
    case SQL_SQL92_VALUE_EXPRESSIONS: case SQL_SQL92_DATETIME_FUNCTIONS: case SQL_SQL92_GRANT:
    case SQL_SQL92_REVOKE: case SQL_SQL92_FOREIGN_KEY_DELETE_RULE: case SQL_SQL92_FOREIGN_KEY_UPDATE_RULE:
    case SQL_SQL92_ROW_VALUE_CONSTRUCTOR: case SQL_STANDARD_CLI_CONFORMANCE:
      return u32(0);
    case SQL_CREATE_TABLE: return u32(SQL_CT_CREATE_TABLE);
    case SQL_MAX_STATEMENT_LEN: return u32(0);
    case SQL_MAX_ROW_SIZE: return u32(0);
    case SQL_MAX_CHAR_LITERAL_LEN: return u32(0);
    case SQL_MAX_BINARY_LITERAL_LEN: return u32(0);
    case SQL_MAX_INDEX_SIZE: return u32(0);
    case SQL_MAX_IDENTIFIER_LEN: return u16(255);
    default:
      return dbc->error("HY096", std::string(prefix(dbc)) + "Information type out of range");
  }
}

SQLRETURN SQL_API SQLGetFunctions(SQLHDBC h, SQLUSMALLINT id, SQLUSMALLINT* supported) {
  Dbc* dbc = check<Dbc>(h, kDbcMagic);
  if (!dbc) return SQL_INVALID_HANDLE;
  dbc->clear();
  if (!supported) return SQL_SUCCESS;
  // The ODBC 3 form is a bitmap of 16-bit words: the upper bits of the id choose the word and the
  // lower four the bit. Id 1001 sets bit 9 of word 62, since 62 * 16 + 9 = 1001.
  if (id == SQL_API_ODBC3_ALL_FUNCTIONS) {
    std::memset(supported, 0, SQL_API_ODBC3_ALL_FUNCTIONS_SIZE * sizeof(SQLUSMALLINT));
    for (SQLUSMALLINT f : kFunctions) supported[f >> 4] |= static_cast<SQLUSMALLINT>(1 << (f & 0xF));
    return SQL_SUCCESS;
  }
  // The ODBC 2 form is an array of 100 flags indexed by id. Newer functions have ids of 1000 and
  // above, so the range test keeps them from writing outside the application's array.
  if (id == SQL_API_ALL_FUNCTIONS) {
    std::memset(supported, 0, 100 * sizeof(SQLUSMALLINT));
    for (SQLUSMALLINT f : kFunctions)
      if (f < 100) supported[f] = SQL_TRUE;
    return SQL_SUCCESS;
  }
  *supported = SQL_FALSE;
  for (SQLUSMALLINT f : kFunctions)
    if (f == id) *supported = SQL_TRUE;
  return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLGetConnectAttr(SQLHDBC h, SQLINTEGER attr, SQLPOINTER value, SQLINTEGER max, SQLINTEGER* len) {
  Dbc* dbc = check<Dbc>(h, kDbcMagic);
  if (!dbc) return SQL_INVALID_HANDLE;
  dbc->clear();
  SQLUINTEGER v;
  switch (attr) {
    case SQL_ATTR_ACCESS_MODE: v = dbc->accessMode; break;
    case SQL_ATTR_AUTOCOMMIT: v = dbc->autocommit; break;
    case SQL_ATTR_LOGIN_TIMEOUT: v = dbc->loginTimeout; break;
    case SQL_ATTR_CONNECTION_TIMEOUT: v = 0; break;
    // Reports only whether a source is open; nothing is read from the files to find out.
    case SQL_ATTR_CONNECTION_DEAD: v = dbc->source ? SQL_CD_FALSE : SQL_CD_TRUE; break;
    case SQL_ATTR_TXN_ISOLATION: v = 0; break;
    case SQL_ATTR_CURRENT_CATALOG:
      if (copyOut(std::string(), value, max, len)) return SQL_SUCCESS_WITH_INFO;
      return SQL_SUCCESS;
    default: return dbc->error("HY092", std::string(prefix(dbc)) + "Invalid attribute");
  }
  if (value) *static_cast<SQLUINTEGER*>(value) = v;
  if (len) *len = sizeof v;
  return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLSetConnectAttr(SQLHDBC h, SQLINTEGER attr, SQLPOINTER value, SQLINTEGER) {
  Dbc* dbc = check<Dbc>(h, kDbcMagic);
  if (!dbc) return SQL_INVALID_HANDLE;
  dbc->clear();
  // As with the environment, the integer travels inside the pointer. The access mode is looked at
  // by each later execute(), so it can be changed while statements exist.
  SQLUINTEGER v = static_cast<SQLUINTEGER>(reinterpret_cast<SQLULEN>(value));
  switch (attr) {
    case SQL_ATTR_ACCESS_MODE: dbc->accessMode = v; break;
    case SQL_ATTR_AUTOCOMMIT: dbc->autocommit = v; break;
    case SQL_ATTR_LOGIN_TIMEOUT: dbc->loginTimeout = v; break;
    default: break;  // accepted and ignored
  }
  return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLEndTran(SQLSMALLINT type, SQLHANDLE h, SQLSMALLINT) {
  // For an environment only the handle is checked; its connections are not visited.
  if (type == SQL_HANDLE_ENV) return check<Env>(h, kEnvMagic) ? SQL_SUCCESS : SQL_INVALID_HANDLE;
  Dbc* dbc = check<Dbc>(h, kDbcMagic);
  if (!dbc) return SQL_INVALID_HANDLE;
  dbc->clear();
  if (!dbc->source) return SQL_SUCCESS;
  Error err;
  // FoxPro sources write out what is pending here. For the other kinds the explicit flush comes in
  // SQLDisconnect.
  if (dbc->kind == Kind::FoxPro && !dbc->source->flush(err))
    return dbc->error(err.state, std::string(prefix(dbc)) + err.message);
  return SQL_SUCCESS;
}

// ------------------------------------------------------------ statements ----

SQLRETURN SQL_API SQLExecDirect(SQLHSTMT h, SQLCHAR* sql, SQLINTEGER len) {
  Stmt* st = check<Stmt>(h, kStmtMagic);
  if (!st) return SQL_INVALID_HANDLE;
  st->clear();
  if (!sql) return st->error("HY009", std::string(prefix(st)) + "Invalid use of null pointer");
  return execute(st, text(sql, len));
}

SQLRETURN SQL_API SQLPrepare(SQLHSTMT h, SQLCHAR* sql, SQLINTEGER len) {
  Stmt* st = check<Stmt>(h, kStmtMagic);
  if (!st) return SQL_INVALID_HANDLE;
  st->clear();
  if (!sql) return st->error("HY009", std::string(prefix(st)) + "Invalid use of null pointer");
  // Only the text is kept, and execute() parses it again on each run. The parse here reports
  // syntax errors early; whether the table and columns exist is found out when the statement runs.
  st->prepared = text(sql, len);
  st->hasPrepared = true;
  Statement s;
  std::string message;
  if (!parseStatement(st->prepared, s, message)) {
    // A statement that does not parse must not be runnable, so SQLExecute will answer with a
    // sequence error, even if an earlier text had been prepared successfully.
    st->hasPrepared = false;
    return st->error("42000", std::string(prefix(st)) + message);
  }
  return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLExecute(SQLHSTMT h) {
  Stmt* st = check<Stmt>(h, kStmtMagic);
  if (!st) return SQL_INVALID_HANDLE;
  st->clear();
  if (!st->hasPrepared) return st->error("HY010", std::string(prefix(st)) + "Function sequence error");
  // The prepared text is kept, so the statement can be executed any number of times; each run
  // closes the previous cursor and loads the table anew.
  return execute(st, st->prepared);
}

SQLRETURN SQL_API SQLNumParams(SQLHSTMT h, SQLSMALLINT* count) {
  Stmt* st = check<Stmt>(h, kStmtMagic);
  if (!st) return SQL_INVALID_HANDLE;
  st->clear();
  // Parameters are not supported, so the count is 0 for every statement.
  if (count) *count = 0;
  return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLTables(SQLHSTMT h, SQLCHAR*, SQLSMALLINT, SQLCHAR*, SQLSMALLINT, SQLCHAR* table,
                            SQLSMALLINT tableLen, SQLCHAR* types, SQLSMALLINT typesLen) {
  Stmt* st = check<Stmt>(h, kStmtMagic);
  if (!st) return SQL_INVALID_HANDLE;
  st->clear();
  std::vector<TableEntry> entries;
  Error err;
  if (!st->dbc->source->listTables(entries, err)) return sourceError(st, err);
  std::string pattern = text(table, tableLen);
  // The type list may be quoted or not: 'TABLE','VIEW' and TABLE, VIEW give the same two entries.
  // They are put in upper case and compared exactly, so a source must report its types in upper
  // case to be found.
  std::vector<std::string> wanted;
  std::string t = text(types, typesLen);
  size_t p = 0;
  // p may equal the size after a trailing comma; substr then gives an empty piece, which is
  // ignored, and the loop ends. An empty list is kept out altogether and means all types.
  while (p <= t.size() && !t.empty()) {
    size_t c = t.find(',', p);
    std::string one = t.substr(p, c == std::string::npos ? std::string::npos : c - p);
    one.erase(0, one.find_first_not_of(" '"));
    one.erase(one.find_last_not_of(" '") + 1);
    for (char& ch : one) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    // A lone % asks for all types. If nothing else is named, wanted stays empty and no filter
    // applies.
    if (!one.empty() && one != "%") wanted.push_back(one);
    if (c == std::string::npos) break;
    p = c + 1;
  }
  auto res = catalogTable({{"TABLE_CAT", SQL_VARCHAR}, {"TABLE_SCHEM", SQL_VARCHAR}, {"TABLE_NAME", SQL_VARCHAR},
                           {"TABLE_TYPE", SQL_VARCHAR}, {"REMARKS", SQL_VARCHAR}});
  for (const TableEntry& e : entries) {
    if (!wanted.empty() && std::find(wanted.begin(), wanted.end(), e.type) == wanted.end()) continue;
    if (!pattern.empty() && pattern != "%" && !likeMatch(pattern.c_str(), e.name.c_str())) continue;
    // The five cells must follow the order of the columns declared above. Catalog, schema and
    // remarks are null, as none of them exists here.
    res->rows.push_back({nul(), nul(), val(e.name), val(e.type), nul()});
  }
  setResult(st, res);
  return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLColumns(SQLHSTMT h, SQLCHAR*, SQLSMALLINT, SQLCHAR*, SQLSMALLINT, SQLCHAR* table,
                             SQLSMALLINT tableLen, SQLCHAR* column, SQLSMALLINT columnLen) {
  Stmt* st = check<Stmt>(h, kStmtMagic);
  if (!st) return SQL_INVALID_HANDLE;
  st->clear();
  std::vector<std::string> tables;
  std::string name = text(table, tableLen);
  Error err;
  // Only a % or an empty name leads to a search through the table list. Otherwise the name is
  // taken literally once its escapes are removed, so an underscore in it matches just an
  // underscore.
  if (name.empty() || name.find('%') != std::string::npos) {
    std::vector<TableEntry> entries;
    if (!st->dbc->source->listTables(entries, err)) return sourceError(st, err);
    for (const TableEntry& e : entries)
      if (name.empty() || likeMatch(name.c_str(), e.name.c_str())) tables.push_back(e.name);
  } else {
    tables.push_back(unescape(name));
  }
  std::string colPattern = text(column, columnLen);
  auto res = catalogTable({{"TABLE_CAT", SQL_VARCHAR},     {"TABLE_SCHEM", SQL_VARCHAR},
                           {"TABLE_NAME", SQL_VARCHAR},    {"COLUMN_NAME", SQL_VARCHAR},
                           {"DATA_TYPE", SQL_SMALLINT},    {"TYPE_NAME", SQL_VARCHAR},
                           {"COLUMN_SIZE", SQL_INTEGER},   {"BUFFER_LENGTH", SQL_INTEGER},
                           {"DECIMAL_DIGITS", SQL_SMALLINT}, {"NUM_PREC_RADIX", SQL_SMALLINT},
                           {"NULLABLE", SQL_SMALLINT},     {"REMARKS", SQL_VARCHAR},
                           {"COLUMN_DEF", SQL_VARCHAR},    {"SQL_DATA_TYPE", SQL_SMALLINT},
                           {"SQL_DATETIME_SUB", SQL_SMALLINT}, {"CHAR_OCTET_LENGTH", SQL_INTEGER},
                           {"ORDINAL_POSITION", SQL_INTEGER}, {"IS_NULLABLE", SQL_VARCHAR}});
  for (const std::string& tn : tables) {
    Table t;
    if (!st->dbc->source->load(tn, t, err)) {
      // ODBC expects an empty result for an unknown table, not an error. Other failures, such as
      // an unreadable file, end the call, and the rows collected so far are dropped with res.
      if (err.state == "42S02") continue;  // no such table: no rows
      return sourceError(st, err);
    }
    for (size_t i = 0; i < t.columns.size(); ++i) {
      const Column& c = t.columns[i];
      if (!colPattern.empty() && !likeMatch(colPattern.c_str(), c.name.c_str())) continue;
      bool chars = c.sqlType == SQL_CHAR || c.sqlType == SQL_VARCHAR;
      bool numeric = c.sqlType == SQL_NUMERIC || c.sqlType == SQL_DECIMAL || c.sqlType == SQL_INTEGER ||
                     c.sqlType == SQL_DOUBLE;
      // Dates have two type codes: DATA_TYPE carries the concise SQL_TYPE_DATE (91), while
      // SQL_DATA_TYPE carries the general SQL_DATETIME (9) with subcode 1 for a date in
      // SQL_DATETIME_SUB.
      int16_t sqlDataType = c.sqlType == SQL_TYPE_DATE ? SQL_DATETIME : c.sqlType;
      // The eighteen cells must stay in the order of the columns declared above; applications
      // often read them by number. A value that does not apply to the column's type is null, for
      // example the octet length of a number.
      res->rows.push_back({nul(), nul(), val(tn), val(c.name), val(std::to_string(c.sqlType)), val(typeName(c.sqlType)),
                           val(std::to_string(c.size)), val(std::to_string(c.sqlType == SQL_DOUBLE ? 8 : c.size)),
                           numeric ? val(std::to_string(c.decimals)) : nul(), numeric ? val("10") : nul(),
                           val(std::to_string(SQL_NULLABLE)), nul(), nul(), val(std::to_string(sqlDataType)),
                           c.sqlType == SQL_TYPE_DATE ? val("1") : nul(), chars ? val(std::to_string(c.size)) : nul(),
                           val(std::to_string(i + 1)), val("YES")});
    }
  }
  setResult(st, res);
  return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLNumResultCols(SQLHSTMT h, SQLSMALLINT* count) {
  Stmt* st = check<Stmt>(h, kStmtMagic);
  if (!st) return SQL_INVALID_HANDLE;
  st->clear();
  // A count of 0 is how applications recognise a statement that returned no rows to fetch, such as
  // CREATE or INSERT.
  if (count) *count = st->open ? static_cast<SQLSMALLINT>(st->columns.size()) : 0;
  return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLRowCount(SQLHSTMT h, SQLLEN* count) {
  Stmt* st = check<Stmt>(h, kStmtMagic);
  if (!st) return SQL_INVALID_HANDLE;
  st->clear();
  if (count) *count = st->rowCount;
  return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLDescribeCol(SQLHSTMT h, SQLUSMALLINT n, SQLCHAR* name, SQLSMALLINT max, SQLSMALLINT* nameLen,
                                 SQLSMALLINT* type, SQLULEN* size, SQLSMALLINT* decimals, SQLSMALLINT* nullable) {
  Stmt* st = check<Stmt>(h, kStmtMagic);
  if (!st) return SQL_INVALID_HANDLE;
  st->clear();
  if (!st->open) return st->error("07005", std::string(prefix(st)) + kNoResultSet);
  // Columns count from 1. Column 0 would be the bookmark column, which this driver does not have.
  if (n < 1 || n > st->columns.size()) return st->error("07009", std::string(prefix(st)) + "Invalid descriptor index");
  const Column& c = st->columns[n - 1];
  bool cut = copyOut(c.name, name, max, nameLen);
  if (type) *type = c.sqlType;
  if (size) *size = static_cast<SQLULEN>(c.size);
  if (decimals) *decimals = c.decimals;
  if (nullable) *nullable = SQL_NULLABLE;
  // The other outputs are filled even when the name is cut, and nameLen has its full length, so
  // the application can call again with a larger buffer.
  if (cut && name) {
    st->warn("01004", std::string(prefix(st)) + "String data, right truncated");
    return SQL_SUCCESS_WITH_INFO;
  }
  return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLColAttribute(SQLHSTMT h, SQLUSMALLINT n, SQLUSMALLINT field, SQLPOINTER charAttr,
                                  SQLSMALLINT max, SQLSMALLINT* len, SQLLEN* numAttr) {
  Stmt* st = check<Stmt>(h, kStmtMagic);
  if (!st) return SQL_INVALID_HANDLE;
  st->clear();
  if (!st->open) return st->error("07005", std::string(prefix(st)) + kNoResultSet);
  // The count belongs to the whole result, and applications may pass 0 as the column for it, so it
  // is answered before the column number is checked.
  if (field == SQL_DESC_COUNT || field == SQL_COLUMN_COUNT) {
    if (numAttr) *numAttr = static_cast<SQLLEN>(st->columns.size());
    return SQL_SUCCESS;
  }
  if (n < 1 || n > st->columns.size()) return st->error("07009", std::string(prefix(st)) + "Invalid descriptor index");
  const Column& c = st->columns[n - 1];
  // Text goes to charAttr and numbers to numAttr; each answer fills only its own output, so the
  // application must read the one that belongs to the field.
  auto str = [&](const std::string& s) {
    if (copyOut(s, charAttr, max, len)) {
      st->warn("01004", std::string(prefix(st)) + "String data, right truncated");
      return SQL_SUCCESS_WITH_INFO;
    }
    return SQL_SUCCESS;
  };
  auto num = [&](SQLLEN v) {
    if (numAttr) *numAttr = v;
    return SQL_SUCCESS;
  };
  switch (field) {
    case SQL_DESC_NAME: case SQL_DESC_LABEL: case SQL_DESC_BASE_COLUMN_NAME: case SQL_COLUMN_NAME:
      return str(c.name);
    case SQL_DESC_TYPE_NAME: return str(typeName(c.sqlType));
    case SQL_DESC_TABLE_NAME: case SQL_DESC_BASE_TABLE_NAME: case SQL_DESC_CATALOG_NAME: case SQL_DESC_SCHEMA_NAME:
    case SQL_DESC_LITERAL_PREFIX: case SQL_DESC_LITERAL_SUFFIX: case SQL_DESC_LOCAL_TYPE_NAME:
      return str("");
    case SQL_DESC_CONCISE_TYPE: return num(c.sqlType);
    case SQL_DESC_TYPE: return num(c.sqlType == SQL_TYPE_DATE ? SQL_DATETIME : c.sqlType);
    case SQL_DESC_LENGTH: case SQL_DESC_OCTET_LENGTH: case SQL_COLUMN_LENGTH: case SQL_DESC_PRECISION:
    case SQL_COLUMN_PRECISION: case SQL_DESC_DISPLAY_SIZE:
      return num(c.size);
    case SQL_DESC_SCALE: case SQL_COLUMN_SCALE: return num(c.decimals);
    case SQL_DESC_NULLABLE: case SQL_COLUMN_NULLABLE: return num(SQL_NULLABLE);
    case SQL_DESC_UNSIGNED: return num(c.sqlType == SQL_CHAR || c.sqlType == SQL_VARCHAR ? SQL_TRUE : SQL_FALSE);
    case SQL_DESC_SEARCHABLE: return num(SQL_PRED_NONE);
    case SQL_DESC_UPDATABLE: return num(SQL_ATTR_READONLY);
    case SQL_DESC_AUTO_UNIQUE_VALUE: case SQL_DESC_FIXED_PREC_SCALE: return num(SQL_FALSE);
    case SQL_DESC_CASE_SENSITIVE: return num(SQL_TRUE);
    case SQL_DESC_NUM_PREC_RADIX: return num(c.sqlType == SQL_CHAR || c.sqlType == SQL_VARCHAR ? 0 : 10);
    case SQL_DESC_UNNAMED: return num(SQL_NAMED);
    default: return st->error("HY091", std::string(prefix(st)) + "Invalid descriptor field identifier");
  }
}

SQLRETURN SQL_API SQLBindCol(SQLHSTMT h, SQLUSMALLINT n, SQLSMALLINT ctype, SQLPOINTER ptr, SQLLEN length,
                             SQLLEN* ind) {
  Stmt* st = check<Stmt>(h, kStmtMagic);
  if (!st) return SQL_INVALID_HANDLE;
  st->clear();
  if (n < 1) return st->error("07009", std::string(prefix(st)) + "Invalid descriptor index");
  if (length < 0) return st->error("HY090", std::string(prefix(st)) + "Invalid string or buffer length");
  // Columns can be bound in any order and before a result exists, so the list grows as needed and
  // the slots in between stay unbound. Binding column 3 first leaves 1 and 2 with null pointers.
  // Whether the column exists is settled in SQLFetch.
  if (st->bindings.size() < n) st->bindings.resize(n);
  // A null data pointer unbinds the column. Its slot is emptied and not removed, since removing it
  // would shift the columns after it.
  st->bindings[n - 1] = ptr ? Binding{ctype, ptr, length, ind} : Binding{};
  return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLFetch(SQLHSTMT h) {
  Stmt* st = check<Stmt>(h, kStmtMagic);
  if (!st) return SQL_INVALID_HANDLE;
  st->clear();
  if (!st->open) return st->error("24000", std::string(prefix(st)) + "Invalid cursor state");
  // The SQLGetData position belongs to one row. Without this reset the same column of the next row
  // would continue in the middle or report that nothing is left.
  st->getDataColumn = 0;
  st->getDataOffset = 0;
  // With two rows the position goes -1, 0, 1, and the third fetch parks it at 2. Later fetches end
  // here again, and SQLGetData refuses the position. An empty table gives SQL_NO_DATA at once.
  if (st->row + 1 >= static_cast<long>(st->table->rows.size())) {
    st->row = static_cast<long>(st->table->rows.size());
    if (st->rowsFetched) *st->rowsFetched = 0;
    return SQL_NO_DATA;
  }
  ++st->row;
  const auto& row = st->table->rows[static_cast<size_t>(st->row)];
  SQLRETURN rc = SQL_SUCCESS;
  // Bindings may outnumber the result's columns, having been made for an earlier statement, or be
  // fewer; only columns present in both are delivered.
  size_t n = std::min(st->bindings.size(), st->columns.size());
  for (size_t i = 0; i < n; ++i) {
    const Binding& b = st->bindings[i];
    if (!b.ptr) continue;
    int tc = st->map[i];
    static const Cell kNull;
    // A row may hold fewer cells than the table has columns; the ones it lacks read as nulls.
    // kNull is static and const so that the reference can bind to it directly, without a temporary
    // copy.
    const Cell& cell = tc >= 0 && static_cast<size_t>(tc) < row.size() ? row[tc] : kNull;
    // No offset is passed, so a bound column always starts at its beginning. A value cut here can
    // still be read in full through SQLGetData, which keeps its own position.
    rc = combine(rc, getValue(st, st->columns[i], cell, b.ctype, b.ptr, b.length, b.ind, nullptr));
  }
  if (st->rowsFetched) *st->rowsFetched = 1;
  // The status of the row is that of its worst column. The row counts as fetched even then, and
  // the cursor stays on it.
  if (st->rowStatus) *st->rowStatus = rc == SQL_SUCCESS ? SQL_ROW_SUCCESS : (rc == SQL_ERROR ? SQL_ROW_ERROR : SQL_ROW_SUCCESS_WITH_INFO);
  return rc;
}

SQLRETURN SQL_API SQLFetchScroll(SQLHSTMT h, SQLSMALLINT orientation, SQLLEN) {
  Stmt* st = check<Stmt>(h, kStmtMagic);
  if (!st) return SQL_INVALID_HANDLE;
  // Only moving to the next row is possible, which also makes the unnamed offset argument
  // irrelevant. The diagnostics are cleared here only when refusing, as SQLFetch clears them
  // itself.
  if (orientation != SQL_FETCH_NEXT) {
    st->clear();
    return st->error("HY106", std::string(prefix(st)) + "Fetch type out of range: the cursor is forward-only");
  }
  return SQLFetch(h);
}

SQLRETURN SQL_API SQLGetData(SQLHSTMT h, SQLUSMALLINT n, SQLSMALLINT ctype, SQLPOINTER ptr, SQLLEN length,
                             SQLLEN* ind) {
  Stmt* st = check<Stmt>(h, kStmtMagic);
  if (!st) return SQL_INVALID_HANDLE;
  st->clear();
  if (!st->open || st->row < 0 || st->row >= static_cast<long>(st->table->rows.size()))
    return st->error("24000", std::string(prefix(st)) + "Invalid cursor state");
  if (n < 1 || n > st->columns.size()) return st->error("07009", std::string(prefix(st)) + "Invalid descriptor index");
  // Repeated calls for one column continue the value; asking for another column starts from its
  // beginning. Going back to the first column therefore reads it again from the start.
  if (st->getDataColumn != n) {
    st->getDataColumn = n;
    st->getDataOffset = 0;
  }
  const auto& row = st->table->rows[static_cast<size_t>(st->row)];
  int tc = st->map[n - 1];
  static const Cell kNull;
  const Cell& cell = tc >= 0 && static_cast<size_t>(tc) < row.size() ? row[tc] : kNull;
  // A null has no length to measure progress by, so the offset is used as a mark: the first read
  // reports the null and the next one SQL_NO_DATA. getValue then gets no offset, as its null
  // branch does not use one.
  if (cell.null) {
    if (st->getDataOffset) return SQL_NO_DATA;
    st->getDataOffset = 1;
  }
  return getValue(st, st->columns[n - 1], cell, ctype, ptr, length, ind, cell.null ? nullptr : &st->getDataOffset);
}

SQLRETURN SQL_API SQLMoreResults(SQLHSTMT h) {
  Stmt* st = check<Stmt>(h, kStmtMagic);
  if (!st) return SQL_INVALID_HANDLE;
  st->clear();
  // A statement has one result at most, so there is never another to move to. The open cursor is
  // left as it is.
  return SQL_NO_DATA;
}

SQLRETURN SQL_API SQLFreeStmt(SQLHSTMT h, SQLUSMALLINT option) {
  Stmt* st = check<Stmt>(h, kStmtMagic);
  if (!st) return SQL_INVALID_HANDLE;
  st->clear();
  switch (option) {
    // Closing without an open cursor succeeds here, whereas SQLCloseCursor reports an invalid
    // cursor state for it. Prepared text and bindings are kept by both.
    case SQL_CLOSE: st->closeCursor(); return SQL_SUCCESS;
    case SQL_UNBIND: st->bindings.clear(); return SQL_SUCCESS;
    case SQL_RESET_PARAMS: return SQL_SUCCESS;
    // This deletes the statement, so neither st nor h may be used after the call.
    case SQL_DROP: return freeHandle(SQL_HANDLE_STMT, h);
    default: return st->error("HY092", std::string(prefix(st)) + "Invalid attribute/option identifier");
  }
}

SQLRETURN SQL_API SQLCloseCursor(SQLHSTMT h) {
  Stmt* st = check<Stmt>(h, kStmtMagic);
  if (!st) return SQL_INVALID_HANDLE;
  st->clear();
  if (!st->open) return st->error("24000", std::string(prefix(st)) + "Invalid cursor state");
  st->closeCursor();
  return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLCancel(SQLHSTMT h) {
  Stmt* st = check<Stmt>(h, kStmtMagic);
  if (!st) return SQL_INVALID_HANDLE;
  st->clear();
  // Each call runs to its end before it returns, so there is nothing in progress to stop. An open
  // cursor is not closed.
  return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLGetStmtAttr(SQLHSTMT h, SQLINTEGER attr, SQLPOINTER value, SQLINTEGER, SQLINTEGER* len) {
  Stmt* st = check<Stmt>(h, kStmtMagic);
  if (!st) return SQL_INVALID_HANDLE;
  st->clear();
  auto ptrOut = [&](void* p) {
    if (value) *static_cast<SQLPOINTER*>(value) = p;
    if (len) *len = sizeof(SQLPOINTER);
    return SQL_SUCCESS;
  };
  auto ulen = [&](SQLULEN v) {
    if (value) *static_cast<SQLULEN*>(value) = v;
    if (len) *len = sizeof(SQLULEN);
    return SQL_SUCCESS;
  };
  switch (attr) {
    // ODBC gives each statement four implicit descriptors, and their handles are asked for here.
    // They are addresses inside the statement, valid until it is freed.
    case SQL_ATTR_APP_ROW_DESC: return ptrOut(&st->desc[0]);
    case SQL_ATTR_APP_PARAM_DESC: return ptrOut(&st->desc[1]);
    case SQL_ATTR_IMP_ROW_DESC: return ptrOut(&st->desc[2]);
    case SQL_ATTR_IMP_PARAM_DESC: return ptrOut(&st->desc[3]);
    case SQL_ATTR_ROWS_FETCHED_PTR: return ptrOut(st->rowsFetched);
    case SQL_ATTR_ROW_STATUS_PTR: return ptrOut(st->rowStatus);
    // One row per fetch is all SQLFetch can do, so this is a constant and does not depend on what
    // SQLSetStmtAttr was asked for.
    case SQL_ATTR_ROW_ARRAY_SIZE: case SQL_ROWSET_SIZE: return ulen(1);
    case SQL_ATTR_CURSOR_TYPE: return ulen(SQL_CURSOR_FORWARD_ONLY);
    case SQL_ATTR_CONCURRENCY: return ulen(SQL_CONCUR_READ_ONLY);
    case SQL_ATTR_CURSOR_SCROLLABLE: return ulen(SQL_NONSCROLLABLE);
    case SQL_ATTR_CURSOR_SENSITIVITY: return ulen(SQL_INSENSITIVE);
    case SQL_ATTR_ROW_BIND_TYPE: return ulen(SQL_BIND_BY_COLUMN);
    case SQL_ATTR_MAX_LENGTH: return ulen(st->maxLength);
    case SQL_ATTR_MAX_ROWS: case SQL_ATTR_QUERY_TIMEOUT: case SQL_ATTR_KEYSET_SIZE: case SQL_ATTR_ASYNC_ENABLE:
    case SQL_ATTR_RETRIEVE_DATA: case SQL_ATTR_USE_BOOKMARKS: case SQL_ATTR_NOSCAN: case SQL_ATTR_PARAMSET_SIZE:
    case SQL_ATTR_ROW_NUMBER:
      // The row number counts from 1: row is -1 before the first fetch, giving 0 for no row, and 0
      // on the first row, giving 1. The remaining attributes in this group answer 0, meaning off
      // or unlimited.
      return ulen(attr == SQL_ATTR_PARAMSET_SIZE ? 1 : (attr == SQL_ATTR_ROW_NUMBER ? static_cast<SQLULEN>(st->row + 1) : 0));
    default: return st->error("HY092", std::string(prefix(st)) + "Invalid attribute/option identifier");
  }
}

SQLRETURN SQL_API SQLSetStmtAttr(SQLHSTMT h, SQLINTEGER attr, SQLPOINTER value, SQLINTEGER) {
  Stmt* st = check<Stmt>(h, kStmtMagic);
  if (!st) return SQL_INVALID_HANDLE;
  st->clear();
  SQLULEN v = reinterpret_cast<SQLULEN>(value);
  switch (attr) {
    // SQLFetch writes through this pointer and the status pointer on later calls, so the
    // application must keep both targets alive or set them back to null.
    case SQL_ATTR_ROWS_FETCHED_PTR: st->rowsFetched = static_cast<SQLULEN*>(value); return SQL_SUCCESS;
    case SQL_ATTR_ROW_STATUS_PTR: st->rowStatus = static_cast<SQLUSMALLINT*>(value); return SQL_SUCCESS;
    case SQL_ATTR_MAX_LENGTH: st->maxLength = v; return SQL_SUCCESS;
    case SQL_ATTR_ROW_ARRAY_SIZE: case SQL_ROWSET_SIZE: case SQL_ATTR_PARAMSET_SIZE:
      if (v == 1) return SQL_SUCCESS;
      // Asking for 10 rows succeeds with the warning 01S02, ODBC's way of saying that another
      // value was used. The application can read the attribute back and gets 1.
      st->warn("01S02", std::string(prefix(st)) + "Option value changed: one row at a time");
      return SQL_SUCCESS_WITH_INFO;
    case SQL_ATTR_CURSOR_TYPE:
      if (v == SQL_CURSOR_FORWARD_ONLY) return SQL_SUCCESS;
      st->warn("01S02", std::string(prefix(st)) + "Option value changed: the cursor is forward-only");
      return SQL_SUCCESS_WITH_INFO;
    default: return SQL_SUCCESS;  // accepted and ignored
  }
}

// ----------------------------------------------------------- diagnostics ----

SQLRETURN SQL_API SQLGetDiagRec(SQLSMALLINT type, SQLHANDLE h, SQLSMALLINT rec, SQLCHAR* state, SQLINTEGER* native,
                                SQLCHAR* message, SQLSMALLINT max, SQLSMALLINT* len) {
  Handle* hd = anyHandle(type, h);
  if (!hd) return SQL_INVALID_HANDLE;
  if (rec < 1) return SQL_ERROR;
  // Applications ask for records 1, 2, 3 and so on until SQL_NO_DATA, so running past the last
  // record is a normal end and not an error. Reading removes nothing.
  if (static_cast<size_t>(rec) > hd->diags.size()) return SQL_NO_DATA;
  const Diag& d = hd->diags[rec - 1];
  if (state) {
    // The state buffer must hold 6 bytes: five characters and the terminator. The extra byte
    // copied is the terminator of a state of five characters or fewer; the next line puts one in
    // place for a longer state.
    std::memcpy(state, d.state.c_str(), std::min<size_t>(d.state.size(), 5) + 1);
    state[5] = '\0';
  }
  if (native) *native = 0;
  return copyOut(d.message, message, max, len) && message ? SQL_SUCCESS_WITH_INFO : SQL_SUCCESS;
}

SQLRETURN SQL_API SQLGetDiagField(SQLSMALLINT type, SQLHANDLE h, SQLSMALLINT rec, SQLSMALLINT field, SQLPOINTER info,
                                  SQLSMALLINT max, SQLSMALLINT* len) {
  Handle* hd = anyHandle(type, h);
  if (!hd) return SQL_INVALID_HANDLE;
  // Record 0 is the header, which describes the whole call; records from 1 on describe single
  // messages. The header fields are answered even when there are no messages.
  if (rec == 0) {
    switch (field) {
      case SQL_DIAG_NUMBER:
        if (info) *static_cast<SQLINTEGER*>(info) = static_cast<SQLINTEGER>(hd->diags.size());
        return SQL_SUCCESS;
      case SQL_DIAG_RETURNCODE:
        if (info) *static_cast<SQLRETURN*>(info) = hd->diags.empty() ? SQL_SUCCESS : SQL_ERROR;
        return SQL_SUCCESS;
      case SQL_DIAG_ROW_COUNT: case SQL_DIAG_CURSOR_ROW_COUNT: {
        SQLLEN v = 0;
        // The cast is sound because anyHandle has already compared the handle's marker with this
        // type. Other handle kinds have no rows and report 0.
        if (type == SQL_HANDLE_STMT) v = static_cast<Stmt*>(hd)->rowCount;
        if (info) *static_cast<SQLLEN*>(info) = v;
        return SQL_SUCCESS;
      }
      case SQL_DIAG_DYNAMIC_FUNCTION:
        return copyOut(std::string(), info, max, len) ? SQL_SUCCESS_WITH_INFO : SQL_SUCCESS;
      case SQL_DIAG_DYNAMIC_FUNCTION_CODE:
        if (info) *static_cast<SQLINTEGER*>(info) = SQL_DIAG_UNKNOWN_STATEMENT;
        return SQL_SUCCESS;
      default: return SQL_ERROR;
    }
  }
  if (rec < 0) return SQL_ERROR;
  if (static_cast<size_t>(rec) > hd->diags.size()) return SQL_NO_DATA;
  const Diag& d = hd->diags[rec - 1];
  auto str = [&](const std::string& s) { return copyOut(s, info, max, len) ? SQL_SUCCESS_WITH_INFO : SQL_SUCCESS; };
  switch (field) {
    case SQL_DIAG_SQLSTATE: return str(d.state);
    case SQL_DIAG_MESSAGE_TEXT: return str(d.message);
    case SQL_DIAG_NATIVE:
      if (info) *static_cast<SQLINTEGER*>(info) = 0;
      return SQL_SUCCESS;
    case SQL_DIAG_CLASS_ORIGIN: case SQL_DIAG_SUBCLASS_ORIGIN:
      // States starting with IM are defined by ODBC itself; the others are attributed to the SQL
      // standard. IM001 from SQLConnect gives the first answer, 42S22 for an unknown column the
      // second.
      return str(d.state.compare(0, 2, "IM") == 0 ? "ODBC 3.0" : "ISO 9075");
    case SQL_DIAG_CONNECTION_NAME: case SQL_DIAG_SERVER_NAME: return str("");
    case SQL_DIAG_COLUMN_NUMBER:
      // The records do not keep the column or row they arose in, so both are reported as unknown,
      // which ODBC has special values for.
      if (info) *static_cast<SQLINTEGER*>(info) = SQL_COLUMN_NUMBER_UNKNOWN;
      return SQL_SUCCESS;
    case SQL_DIAG_ROW_NUMBER:
      if (info) *static_cast<SQLLEN*>(info) = SQL_ROW_NUMBER_UNKNOWN;
      return SQL_SUCCESS;
    default: return SQL_ERROR;
  }
}

}  // extern "C"
