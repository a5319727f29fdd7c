// Helpers shared by the sources, the text and dBase/FoxPro sources, and the
// factory that picks a source for a connection.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>

#include "Store.h"
#include "platform/DBaseFormat.h"

namespace zwodbc {

// Defined in Excel.cpp and declared here for openSource, which takes ownership of the result.
Source* makeExcelSource(const std::string& path, Error& err);

namespace {

// Code points for the bytes 0x80 to 0x9F, indexed by the byte minus 0x80. Both directions use it,
// so a change here affects reading and writing alike.
const char16_t kCp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                  0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Below 0x80 and from 0xA0 to 0xFF the byte equals the code point. The rest is looked up, so
// 0x20AC gives 0x80, and a character without a place in the code page becomes a question mark.
char cp1252FromCodePoint(uint32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
  for (int i = 0; i < 32; ++i)
    if (kCp1252High[i] == cp) return static_cast<char>(0x80 + i);
  return '?';
}

bool readWholeFile(const std::string& path, std::string& out) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  // Folders, pipes and devices are refused, as their size says nothing about what can be read.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  out.resize(static_cast<size_t>(st.st_size));
  size_t done = 0;
  while (done < out.size()) {
    ssize_t n = ::read(fd, out.data() + done, out.size() - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  // A file that got shorter after fstat yields just the bytes that were read.
  out.resize(done);
  ::close(fd);
  return true;
}

bool isDirectory(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool isFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool endsWithNoCase(const std::string& s, const std::string& suffix) {
  return s.size() >= suffix.size() && equalsNoCase(s.substr(s.size() - suffix.size()), suffix);
}

std::vector<std::string> listFolder(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* d = opendir(folder.c_str())) {
    while (dirent* e = readdir(d)) names.push_back(e->d_name);
    closedir(d);
  }
  // readdir gives no fixed order. Sorting makes table lists stable and lets findInFolder pick the
  // same file each time when several names differ only in case.
  std::sort(names.begin(), names.end());
  return names;
}

// The file of that name in the folder: the exact name first, else the first
// whose name matches ignoring case. Empty when none.
std::string findInFolder(const std::string& folder, const std::string& name) {
  std::string exact = folder + "/" + name;
  struct stat st;
  if (stat(exact.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return exact;
  for (const std::string& n : listFolder(folder))
    if (equalsNoCase(n, name)) {
      std::string p = folder + "/" + n;
      if (stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return p;
    }
  return {};
}

// /a/t.dbf gives /a, /t.dbf gives / and a bare t.dbf gives the current folder.
std::string parentFolder(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Keys are compared exactly and the first match wins. A missing key and an empty value look the
// same to the caller.
std::string attr(const std::vector<std::pair<std::string, std::string>>& attrs, const char* key) {
  for (const auto& [k, v] : attrs)
    if (k == key) return v;
  return {};
}

// Resolves links and relative parts; empty when the path does not exist, which resolve has to test
// before it compares two results.
std::string realPath(const std::string& p) {
  char buf[PATH_MAX];
  if (::realpath(p.c_str(), buf)) return buf;
  return {};
}

Error notFound(const std::string& name) {
  return Error{"42S02", "Table or view not found: " + name};
}

// ---------------------------------------------------------------- csv ----

class TextSource : public Source {
 public:
  explicit TextSource(std::string folder) : folder_(std::move(folder)) {}
  bool readOnly() const override { return true; }
  const char* dbmsName() const override { return "TEXT"; }

  bool listTables(std::vector<TableEntry>& out, Error&) override {
    for (const std::string& n : listFolder(folder_))
      if ((endsWithNoCase(n, ".csv") || endsWithNoCase(n, ".txt")) && isFile(folder_ + "/" + n))
        out.push_back({n, "TABLE"});
    return true;
  }

  bool load(const std::string& name, Table& out, Error& err) override {
    if (!safeFileName(name)) {
      err = {"42S02", "Table names may not hold '/' or '..': " + name};
      return false;
    }
    std::string path = findInFolder(folder_, name);
    // A # may stand for the dot of the file name, so data#csv opens data.csv, but only when no
    // file has the name as written.
    if (path.empty() && name.find('#') != std::string::npos) {
      std::string dotted = name;
      std::replace(dotted.begin(), dotted.end(), '#', '.');
      path = findInFolder(folder_, dotted);
    }
    std::string data;
    if (path.empty() || !readWholeFile(path, data)) {
      err = notFound(name);
      return false;
    }
    // A UTF-8 byte order mark is the one sign that the text needs converting. Without it the bytes
    // are passed on as they are.
    if (data.size() >= 3 && static_cast<unsigned char>(data[0]) == 0xEF &&
        static_cast<unsigned char>(data[1]) == 0xBB && static_cast<unsigned char>(data[2]) == 0xBF)
      data = utf8ToCp1252(data.substr(3));
    parse(data, out);
    return true;
  }

 private:
  // RFC 4180: quoted fields may hold commas, doubled quotes and line breaks;
  // records end with CR LF or LF. An empty unquoted field is null.
  static void parse(const std::string& d, Table& out) {
    out = Table{};
    size_t p = 0, n = d.size();
    std::vector<Cell> record;
    bool header = true;
    size_t width = 0;
    while (p < n) {
      record.clear();
      // Tells a blank line, which is skipped, from a record of nulls: a line holding just a comma
      // has two null cells and stays.
      bool lineEmpty = true;
      for (;;) {
        Cell cell;
        if (p < n && d[p] == '"') {
          ++p;
          cell.null = false;
          lineEmpty = false;
          for (;;) {
            size_t q = d.find('"', p);
            // A quote that is never closed takes the rest of the file as its field.
            if (q == std::string::npos) {
              cell.text.append(d, p, n - p);
              p = n;
              break;
            }
            cell.text.append(d, p, q - p);
            p = q + 1;
            // Two quotes together are one quote in the value, so "x ""y""" gives x "y". A single
            // one ends the quoted part.
            if (p < n && d[p] == '"') {
              cell.text += '"';
              ++p;
              continue;
            }
            break;
          }
          // Anything between the closing quote and the separator is kept.
          while (p < n && d[p] != ',' && d[p] != '\n' && !(d[p] == '\r' && p + 1 < n && d[p + 1] == '\n'))
            cell.text += d[p++];
        } else {
          size_t start = p;
          while (p < n && d[p] != ',' && d[p] != '\n') ++p;
          size_t end = p;
          // A carriage return belongs to the line end only before a line feed or the end of the
          // data; before a comma it is part of the value.
          if (end > start && d[end - 1] == '\r' && (p >= n || d[p] == '\n')) --end;
          if (end > start) {
            cell.text.assign(d, start, end - start);
            cell.null = false;
            lineEmpty = false;
          }
        }
        record.push_back(std::move(cell));
        if (p < n && d[p] == ',') {
          ++p;
          lineEmpty = false;
          continue;
        }
        // Needed after a quoted field, whose loop stops in front of CR LF; an unquoted field has
        // already passed the CR.
        if (p < n && d[p] == '\r') ++p;
        if (p < n && d[p] == '\n') ++p;
        break;
      }
      if (lineEmpty) continue;
      if (header) {
        header = false;
        width = record.size();
        for (size_t i = 0; i < width; ++i) {
          Column c;
          // A column without a name gets its number instead, so the third one becomes F3.
          c.name = record[i].null || record[i].text.empty() ? "F" + std::to_string(i + 1) : record[i].text;
          c.sqlType = 12;
          c.size = 255;
          out.columns.push_back(c);
        }
        continue;
      }
      // The header decides the width: a short record is filled up with null cells and a long one
      // loses its extra fields.
      record.resize(width);
      for (size_t i = 0; i < width; ++i)
        if (static_cast<int32_t>(record[i].text.size()) > out.columns[i].size)
          out.columns[i].size = static_cast<int32_t>(record[i].text.size());
      out.rows.push_back(record);
    }
  }

  std::string folder_;
};

// ------------------------------------------------------- dBase / FoxPro ----

struct DbfLayout {
  DBaseHeader header{};
  std::vector<DBaseField> fields;
  std::vector<int> offsets;  // of each field inside a record
  uint32_t records = 0;      // whole records present in the file
};

uint16_t le16(const unsigned char* b) { return static_cast<uint16_t>(b[0] | (b[1] << 8)); }
uint32_t le32(const unsigned char* b) {
  return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) | (static_cast<uint32_t>(b[2]) << 16) |
         (static_cast<uint32_t>(b[3]) << 24);
}
void put16(unsigned char* b, uint32_t v) {
  b[0] = v & 0xFF;
  b[1] = (v >> 8) & 0xFF;
}
void put32(unsigned char* b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[i] = (v >> (8 * i)) & 0xFF;
}

// Checks the header before its numbers are used: the record length must not be zero because it
// divides the file size, and the header must lie inside the data because the descriptors are read
// from there. The fields may not add up to more than the record, which load and insert rely on
// when they step to an offset.
bool parseDbfHeader(const std::string& d, DbfLayout& out, Error& err) {
  auto damaged = [&](const char* why) {
    err = {"HY000", std::string("Not a readable dBase or FoxPro table: ") + why};
    return false;
  };
  if (d.size() < 32) return damaged("file shorter than its header");
  const auto* b = reinterpret_cast<const unsigned char*>(d.data());
  uint8_t version = b[0];
  if (version != 0x03 && version != 0x30 && version != 0x31 && version != 0x32 && version != 0x83 &&
      version != 0xF5 && version != 0x8B)
    return damaged("unknown version byte");
  out.header.Version = version;
  std::memcpy(out.header.Updated, b + 1, 3);
  out.header.RecordCount = le32(b + 4);
  out.header.HeaderLength = le16(b + 8);
  out.header.RecordLength = le16(b + 10);
  int headerLength = out.header.HeaderLength, recordLength = out.header.RecordLength;
  if (headerLength < kDBaseMinHeaderLength || headerLength > kDBaseMaxLength) return damaged("header length");
  if (recordLength == 0 || recordLength > kDBaseMaxLength) return damaged("record length");
  if (static_cast<size_t>(headerLength) > d.size()) return damaged("header length past the end of the file");
  size_t pos = 32;
  int offset = 1;
  // Descriptors until the 0x0D mark (a FoxPro backlink follows it), or
  // until the header's length when the mark is missing.
  while (pos < static_cast<size_t>(headerLength)) {
    if (b[pos] == kDBaseFieldsEnd) break;
    if (pos + 32 > static_cast<size_t>(headerLength)) break;
    if (out.fields.size() >= static_cast<size_t>(kDBaseMaxFields)) return damaged("more than 1,000 fields");
    DBaseField f;
    std::memcpy(&f, b + pos, 32);
    out.fields.push_back(f);
    out.offsets.push_back(offset);
    offset += f.Length;
    pos += 32;
  }
  if (out.fields.empty()) return damaged("no fields");
  if (offset > recordLength) return damaged("fields longer than the record");
  // Trusts the file's size over its record count. With a 296-byte header, 21-byte records and 360
  // bytes in all, 64 / 21 gives 3 whole records, even if the header claims 5.
  size_t available = (d.size() - headerLength) / recordLength;
  out.records = static_cast<uint32_t>(std::min<size_t>(available, out.header.RecordCount));
  return true;
}

std::string fieldName(const DBaseField& f) {
  // strnlen because a name that fills its field has no NUL at the end.
  size_t n = strnlen(f.Name, sizeof f.Name);
  std::string s(f.Name, n);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

std::string trim(std::string s) {
  size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return {};
  size_t e = s.find_last_not_of(' ');
  return s.substr(a, e - a + 1);
}

// Pads on the left: 3.14159 with 2 decimals and width 6 gives two spaces and 3.14. With width 3
// the result is three asterisks and fits is false. A number too long for the buffer ends the same
// way, as its text stays empty.
std::string formatFixed(double v, int decimals, int width, bool& fits) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
  std::string s = r.ec == std::errc() ? std::string(buf, r.ptr) : std::string();
  fits = !s.empty() && static_cast<int>(s.size()) <= width;
  if (!fits) return std::string(width, '*');
  return std::string(width - s.size(), ' ') + s;
}

// Reads go straight to the file, while inserted records are gathered in pending_ under their
// file's path and appended in blocks. Reading a table writes its pending records first, so a
// connection sees its own inserts.
class DbfSource : public Source {
 public:
  DbfSource(std::string folder, bool includeDeleted) : folder_(std::move(folder)), includeDeleted_(includeDeleted) {}
  ~DbfSource() override {
    Error e;
    flush(e);
  }
  bool readOnly() const override { return false; }
  const char* dbmsName() const override { return "Visual FoxPro"; }

  bool listTables(std::vector<TableEntry>& out, Error&) override {
    // Listed without the extension, which resolve adds again.
    for (const std::string& n : listFolder(folder_))
      if (endsWithNoCase(n, ".dbf") && isFile(folder_ + "/" + n)) out.push_back({n.substr(0, n.size() - 4), "TABLE"});
    return true;
  }

  bool load(const std::string& name, Table& out, Error& err) override {
    std::string path;
    if (!resolve(name, path, err, true)) return false;
    // Has to come before the file is read, or records inserted through this source would be absent
    // from the result.
    if (!flushOne(path, err)) return false;
    std::string d;
    if (!readWholeFile(path, d)) {
      err = notFound(name);
      return false;
    }
    DbfLayout lay;
    if (!parseDbfHeader(d, lay, err)) return false;
    out = Table{};
    for (size_t i = 0; i < lay.fields.size(); ++i) {
      const DBaseField& f = lay.fields[i];
      Column c;
      c.name = fieldName(f);
      c.size = f.Length;
      switch (f.Type) {
        case 'N': case 'F': c.sqlType = 2; c.decimals = f.Decimals; break;  // SQL_NUMERIC
        case 'I': c.sqlType = 4; c.size = 10; break;                         // SQL_INTEGER
        case 'B': c.sqlType = 8; c.size = 15; break;                         // SQL_DOUBLE
        case 'Y': c.sqlType = 3; c.size = 19; c.decimals = 4; break;         // SQL_DECIMAL
        case 'D': c.sqlType = 91; c.size = 10; break;                        // SQL_TYPE_DATE
        default: c.sqlType = f.Type == 'C' ? 1 : 12; break;                  // SQL_CHAR / VARCHAR
      }
      out.columns.push_back(c);
    }
    const char* base = d.data() + lay.header.HeaderLength;
    out.rows.reserve(lay.records);
    for (uint32_t r = 0; r < lay.records; ++r) {
      const char* rec = base + static_cast<size_t>(r) * lay.header.RecordLength;
      // Records marked deleted are left out, as by FoxPro's own driver
      // (its Deleted=Yes default); Deleted=No in the attributes keeps them.
      if (rec[0] == static_cast<char>(kDBaseDeleted) && !includeDeleted_) continue;
      std::vector<Cell> row(lay.fields.size());
      for (size_t i = 0; i < lay.fields.size(); ++i) {
        const DBaseField& f = lay.fields[i];
        const char* v = rec + lay.offsets[i];
        size_t len = f.Length;
        Cell& cell = row[i];
        cell.null = false;
        // In this switch, continue goes on to the next field with the cell finished, while break
        // leads to the text handling below. A B or Y field shorter than 8 bytes takes the text
        // route.
        switch (f.Type) {
          case 'I': cell.text = std::to_string(static_cast<int32_t>(le32(reinterpret_cast<const unsigned char*>(v)))); continue;
          case 'B': {
            if (len < 8) break;
            double x;
            std::memcpy(&x, v, 8);
            cell.text = formatNumber(x);
            continue;
          }
          case 'Y': {
            if (len < 8) break;
            int64_t x;
            std::memcpy(&x, v, 8);
            // The stored integer counts ten-thousandths: 123400 becomes 12.34.
            cell.text = formatNumber(static_cast<double>(x) / 10000.0);
            continue;
          }
          default: break;
        }
        len = strnlen(v, len);  // a NUL cuts the value
        std::string s(v, len);
        if (f.Type == 'C') {
          while (!s.empty() && s.back() == ' ') s.pop_back();
        } else {
          s = trim(s);
          // The file holds dates as eight digits, so 20240131 is handed out as 2024-01-31.
          if (f.Type == 'D' && s.size() == 8) s = s.substr(0, 4) + "-" + s.substr(4, 2) + "-" + s.substr(6, 2);
          // A blank number or date is null. A blank character field is an empty string, and blank
          // M and L fields stay empty too.
          if (s.empty() && f.Type != 'M' && f.Type != 'L') cell.null = true;
        }
        cell.text = std::move(s);
      }
      out.rows.push_back(std::move(row));
    }
    return true;
  }

  bool create(const std::string& name, const std::vector<ColumnDef>& cols, Error& err) override {
    std::string path;
    // The file need not exist, so resolve supplies the path it would have; the stat below then
    // finds out whether it is taken.
    if (!resolve(name, path, err, false)) return false;
    struct stat st;
    if (stat(path.c_str(), &st) == 0) {
      err = {"42S01", "Table already exists: " + name};
      return false;
    }
    if (cols.empty() || cols.size() > 255) {
      err = {"42000", "A FoxPro table holds 1 to 255 fields"};
      return false;
    }
    std::vector<DBaseField> fields;
    // Starts at 1 for the deletion mark. With 255 fields of at most 254 bytes the sum stays at or
    // below 64,771, which fits the header's 16-bit number.
    int recordLength = 1;
    for (const ColumnDef& c : cols) {
      DBaseField f{};
      // The descriptor holds a name of ten characters, in capitals; the rest of its zeroed space
      // ends the name.
      std::string n = c.name.substr(0, 10);
      for (char& ch : n) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      std::memcpy(f.Name, n.data(), n.size());
      const std::string& t = c.type;
      if (t == "c" || t == "char" || t == "character" || t == "text" || t == "varchar" || t == "v") {
        f.Type = 'C';
        int len = c.length < 0 ? (t == "text" ? 254 : 1) : c.length;
        if (len < 1 || len > 254) return badType(c, err);
        f.Length = static_cast<uint8_t>(len);
      } else if (t == "n" || t == "numeric" || t == "decimal" || t == "f" || t == "float" || t == "number") {
        f.Type = t == "f" || t == "float" ? 'F' : 'N';
        int len = c.length < 0 ? 10 : c.length, dec = c.decimals < 0 ? 0 : c.decimals;
        // Decimals need room for the point and one digit before it: numeric(3,1) passes, while
        // numeric(3,2) fails because 2 is more than 3 - 2.
        if (len < 1 || len > 20 || dec > len - 1 || (dec > 0 && dec > len - 2)) return badType(c, err);
        f.Length = static_cast<uint8_t>(len);
        f.Decimals = static_cast<uint8_t>(dec);
      } else if (t == "i" || t == "int" || t == "integer") {
        f.Type = 'I';
        f.Length = 4;
      } else if (t == "d" || t == "date") {
        f.Type = 'D';
        f.Length = 8;
      } else if (t == "l" || t == "logical") {
        f.Type = 'L';
        f.Length = 1;
      } else {
        return badType(c, err);
      }
      // The length summed so far is this field's offset. A char(10) followed by a numeric(5) get 1
      // and 11, and the record ends up 16 bytes long.
      put32(f.Reserved1, static_cast<uint32_t>(recordLength));  // FoxPro: the field's place in the record
      recordLength += f.Length;
      fields.push_back(f);
    }
    // One 32-byte header, 32 bytes a field, the closing mark and the backlink. The extra byte in d
    // is the end-of-file mark, and the zero fill makes the record count 0.
    int headerLength = 32 + 32 * static_cast<int>(fields.size()) + 1 + kFoxProBacklinkSize;
    std::string d(static_cast<size_t>(headerLength) + 1, '\0');
    auto* b = reinterpret_cast<unsigned char*>(d.data());
    b[0] = kDBaseVersionFoxPro;
    stampDate(b);
    put16(b + 8, static_cast<uint32_t>(headerLength));
    put16(b + 10, static_cast<uint32_t>(recordLength));
    for (size_t i = 0; i < fields.size(); ++i) std::memcpy(b + 32 + 32 * i, &fields[i], 32);
    b[32 + 32 * fields.size()] = kDBaseFieldsEnd;
    b[headerLength] = kDBaseFileEnd;
    return writeNewFile(path, d, err);
  }

  bool insert(const std::string& name, const std::vector<Cell>& values, Error& err) override {
    std::string path;
    if (!resolve(name, path, err, true)) return false;
    Pending& pend = pending_[path];
    // An empty field list means the entry was just made. The layout is read once and kept until
    // the records are written; both failure paths remove the entry, so no half-filled one is left
    // behind.
    if (pend.layout.fields.empty()) {
      std::string d;
      if (!readWholeFile(path, d)) {
        pending_.erase(path);
        err = notFound(name);
        return false;
      }
      if (!parseDbfHeader(d, pend.layout, err)) {
        pending_.erase(path);
        return false;
      }
    }
    const DbfLayout& lay = pend.layout;
    if (values.size() != lay.fields.size()) {
      err = {"21S01", "The value list does not match the table's fields"};
      return false;
    }
    // Starting from spaces gives the record a "not deleted" mark and leaves null fields blank,
    // which load reads back as null for numbers and dates.
    std::string rec(lay.header.RecordLength, ' ');
    bool cut = false;
    for (size_t i = 0; i < values.size(); ++i) {
      const DBaseField& f = lay.fields[i];
      char* out = rec.data() + lay.offsets[i];
      const Cell& v = values[i];
      if (v.null) {
        if (f.Type == 'I') std::memset(out, 0, 4);
        continue;
      }
      if (f.Type == 'N' || f.Type == 'F' || f.Type == 'I') {
        double x = 0;
        std::string t = trim(v.text);
        auto r = std::from_chars(t.data(), t.data() + t.size(), x);
        if (t.empty() || r.ec != std::errc() || r.ptr != t.data() + t.size()) {
          err = {"22018", "Not a number: " + v.text};
          return false;
        }
        if (f.Type == 'I') {
          // The fraction is dropped, not rounded: 3.9 is stored as 3.
          put32(reinterpret_cast<unsigned char*>(out), static_cast<uint32_t>(static_cast<int32_t>(x)));
          continue;
        }
        bool fits;
        std::string s = formatFixed(x, f.Decimals, f.Length, fits);
        if (!fits) {
          err = {"22003", "Numeric value out of range for field " + fieldName(f)};
          return false;
        }
        std::memcpy(out, s.data(), f.Length);
      } else {
        size_t n = std::min<size_t>(v.text.size(), f.Length);
        if (n < v.text.size()) cut = true;
        std::memcpy(out, v.text.data(), n);
      }
    }
    // The record joins the others only here, after every value has been converted, so a bad value
    // leaves the pending records as they were.
    pend.records += rec;
    // Set while the call still succeeds: the caller has to look at err for this warning even when
    // the result is true.
    if (cut) err = {"01004", "String data, right truncated: a value was cut to its field's length"};
    // Past 1 MiB the block is written at once to limit memory. flushOne removes the map entry, so
    // pend must not be used after this.
    if (pend.records.size() > (1u << 20)) return flushOne(path, err);
    return true;
  }

  bool flush(Error& err) override {
    bool ok = true;
    // flushOne takes the entry out whether or not it succeeds, so the loop ends. path is a copy
    // because the key goes with the entry. After several failures err holds the last one.
    while (!pending_.empty()) {
      std::string path = pending_.begin()->first;
      if (!flushOne(path, err)) ok = false;
    }
    return ok;
  }

 private:
  struct Pending {
    DbfLayout layout;
    std::string records;
  };

  // Returns false in each case, so create can report and leave in one statement.
  static bool badType(const ColumnDef& c, Error& err) {
    err = {"42000", "Unsupported field type or size for " + c.name + ": " + c.type};
    return false;
  }

  static void stampDate(unsigned char* b) {
    time_t now = time(nullptr);
    struct tm tmv;
    localtime_r(&now, &tmv);
    // tm_year counts from 1900 and the file keeps two digits: 2024 is 124 and is stored as 24.
    // tm_mon starts at 0, hence the 1 added below.
    b[1] = static_cast<unsigned char>(tmv.tm_year % 100);
    b[2] = static_cast<unsigned char>(tmv.tm_mon + 1);
    b[3] = static_cast<unsigned char>(tmv.tm_mday);
  }

  // The table's file: T.dbf in the folder, found ignoring case; a name that
  // is a path is taken only when it names a file in the folder itself.
  bool resolve(const std::string& name, std::string& path, Error& err, bool mustExist) {
    std::string file = name;
    if (name.find('/') != std::string::npos) {
      std::string parent = parentFolder(name);
      std::string a = realPath(parent), b = realPath(folder_);
      file = name.substr(name.find_last_of('/') + 1);
      // Both folders are compared after links are resolved, so different spellings of one folder
      // match. The empty test matters because realPath gives an empty string for a folder that
      // does not exist.
      if (name[0] != '/' || a.empty() || a != b || !safeFileName(file)) {
        err = {"42S02", "Only tables in the data source's folder can be used: " + name};
        return false;
      }
    } else if (!safeFileName(name)) {
      err = {"42S02", "Table names may not hold '/' or '..': " + name};
      return false;
    }
    if (!endsWithNoCase(file, ".dbf")) file += ".dbf";
    path = findInFolder(folder_, file);
    if (path.empty()) {
      if (mustExist) {
        err = notFound(name);
        return false;
      }
      // A new table gets the name as given, with .dbf added if it was absent.
      path = folder_ + "/" + file;
    }
    return true;
  }

  // Writes beside the target and renames when the data is on disk, so no half-written table
  // appears under the final name. A short write counts as failure.
  static bool writeNewFile(const std::string& path, const std::string& d, Error& err) {
    std::string tmp = path + ".zwtmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    bool ok = fd >= 0 && ::write(fd, d.data(), d.size()) == static_cast<ssize_t>(d.size()) && fsync(fd) == 0;
    if (fd >= 0 && ::close(fd) != 0) ok = false;
    if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) ok = false;
    if (!ok) {
      ::unlink(tmp.c_str());
      err = {"HY000", "Cannot write " + path + ": " + std::strerror(errno)};
    }
    return ok;
  }

  // Appends the pending records after the last whole record, then sets the
  // record count: until the count is written the file reads as before.
  bool flushOne(const std::string& path, Error& err) {
    auto it = pending_.find(path);
    if (it == pending_.end()) return true;
    // The records are moved out and the entry is removed before the file is touched, so from here
    // on pend is the only holder.
    Pending pend = std::move(it->second);
    pending_.erase(it);
    if (pend.records.empty()) return true;
    int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    // Closes the file on each failure path. The strerror text is built before the call, so close
    // cannot change the reason reported.
    auto fail = [&](const std::string& why) {
      if (fd >= 0) ::close(fd);
      err = {"HY000", "Cannot add the records to " + path + ": " + why};
      return false;
    };
    if (fd < 0) return fail(std::strerror(errno));
    unsigned char h[32];
    if (pread(fd, h, 32, 0) != 32) return fail("cannot read its header");
    // The count is read from the file now, not taken from the kept layout, so records added by
    // others since the first insert are not overwritten.
    uint32_t count = le32(h + 4);
    uint16_t headerLength = le16(h + 8), recordLength = le16(h + 10);
    // The pending records were laid out for the old header; with other lengths they would land
    // across field borders.
    if (headerLength != pend.layout.header.HeaderLength || recordLength != pend.layout.header.RecordLength)
      return fail("the table was changed meanwhile");
    struct stat st;
    // With a 296-byte header and three 21-byte records this is 359, the place of the old end mark,
    // which the first new record overwrites.
    off_t end = static_cast<off_t>(headerLength) + static_cast<off_t>(count) * recordLength;
    if (fstat(fd, &st) != 0 || st.st_size < end) return fail("the file is shorter than its records");
    pend.records += static_cast<char>(kDBaseFileEnd);
    // The records must be on disk before the count changes, hence an fsync here and a second one
    // after the header.
    if (pwrite(fd, pend.records.data(), pend.records.size(), end) != static_cast<ssize_t>(pend.records.size()) ||
        fsync(fd) != 0)
      return fail(std::strerror(errno));
    // The end mark is taken off first: two records of 21 bytes make 43 with it, and 42 / 21 gives
    // 2.
    uint32_t added = static_cast<uint32_t>((pend.records.size() - 1) / recordLength);
    stampDate(h);
    put32(h + 4, count + added);
    // Eight bytes cover the version, the date and the count, the part of the header that changes.
    if (pwrite(fd, h, 8, 0) != 8 || fsync(fd) != 0) return fail(std::strerror(errno));
    ::close(fd);
    return true;
  }

  std::string folder_;
  bool includeDeleted_;
  std::map<std::string, Pending> pending_;
};

}  // namespace

// These defaults serve sources that cannot write, such as TextSource; a writable source overrides
// all three.
bool Source::create(const std::string&, const std::vector<ColumnDef>&, Error& err) {
  err = {"HY000", "The data source is read-only"};
  return false;
}
bool Source::insert(const std::string&, const std::vector<Cell>&, Error& err) {
  err = {"HY000", "The data source is read-only"};
  return false;
}
bool Source::flush(Error&) { return true; }

// Decodes one sequence at a time: C3 A9 gives code point 0xE9 and so the byte E9, and E2 82 AC
// gives 0x20AC and so 0x80. The result is never longer than the input.
std::string utf8ToCp1252(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  size_t i = 0, n = s.size();
  while (i < n) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    uint32_t cp;
    int extra;
    if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F;
      extra = 1;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F;
      extra = 2;
    } else if ((c & 0xF8) == 0xF0) {
      cp = c & 0x07;
      extra = 3;
    } else {
      out += '?';
      ++i;
      continue;
    }
    bool ok = true;
    size_t j = i + 1;
    for (int k = 0; ok && k < extra; ++k, ++j) {
      if (j >= n || (static_cast<unsigned char>(s[j]) & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (static_cast<unsigned char>(s[j]) & 0x3F);
    }
    // A broken sequence costs one question mark and one byte, and reading resumes at the next
    // byte, so an ordinary character after a stray lead byte is kept.
    if (!ok) {
      out += '?';
      ++i;
      continue;
    }
    out += cp1252FromCodePoint(cp);
    i = j;
  }
  return out;
}

// Gives one UTF-16 unit for each byte, so lengths checked on the Windows-1252 text also hold for
// the result.
std::u16string cp1252ToUtf16(const std::string& s) {
  std::u16string out;
  out.reserve(s.size());
  for (char ch : s) {
    unsigned char c = static_cast<unsigned char>(ch);
    out += c >= 0x80 && c < 0xA0 ? kCp1252High[c - 0x80] : static_cast<char16_t>(c);
  }
  return out;
}

// Fifteen significant digits hide binary rounding: 0.1 + 0.2 comes out as 0.3. to_chars ignores
// the locale, so the decimal sign is a point everywhere.
std::string formatNumber(double v) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
  if (r.ec != std::errc()) return "0";
  return std::string(buf, r.ptr);
}

bool equalsNoCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Two dots are refused anywhere in the name, so a..b fails as well.
bool safeFileName(const std::string& name) {
  return !name.empty() && name.find('/') == std::string::npos && name.find("..") == std::string::npos &&
         name.find('\0') == std::string::npos && name.find('\\') == std::string::npos;
}

std::unique_ptr<Source> openSource(Kind kind, const std::vector<std::pair<std::string, std::string>>& attrs,
                                   Error& err) {
  switch (kind) {
    case Kind::Text: {
      std::string folder = attr(attrs, "DEFAULTDIR");
      if (folder.empty()) folder = attr(attrs, "DBQ");
      if (folder.empty()) folder = ".";
      if (!isDirectory(folder)) {
        err = {"08001", "The folder does not exist: " + folder};
        return nullptr;
      }
      return std::make_unique<TextSource>(folder);
    }
    case Kind::FoxPro: {
      std::string db = attr(attrs, "SOURCEDB");
      if (db.empty()) db = attr(attrs, "DEFAULTDIR");
      if (db.empty()) db = ".";
      // SOURCEDB may name a folder or a file; for a file, the tables are looked for in the folder
      // that holds it.
      std::string folder = isDirectory(db) ? db : parentFolder(db);
      if (!isDirectory(folder)) {
        err = {"08001", "The folder does not exist: " + folder};
        return nullptr;
      }
      std::string deleted = lower(attr(attrs, "DELETED"));
      // DELETED says whether deleted records are hidden, so the flag is its opposite: no, 0, false
      // and off include them, while other values and a missing key leave them out.
      bool includeDeleted = deleted == "no" || deleted == "0" || deleted == "false" || deleted == "off";
      return std::make_unique<DbfSource>(folder, includeDeleted);
    }
    case Kind::Excel: {
      std::string path = attr(attrs, "DBQ");
      if (path.empty()) {
        err = {"08001", "No workbook named (DBQ)"};
        return nullptr;
      }
      Source* s = makeExcelSource(path, err);
      return std::unique_ptr<Source>(s);
    }
  }
  return nullptr;
}

}  // namespace zwodbc
