// Excel workbooks: read with libfreexl, written as a BIFF8 workbook in an
// OLE2 compound file (libgsf) through a temporary file and a rename.
#include <fcntl.h>
#include <freexl.h>
#include <gsf/gsf-output-stdio.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cstring>
#include <unordered_map>

#include "Store.h"

namespace zwodbc {
namespace {

// One cell, as both the reader and the writer use it. kind says which member counts: text for
// Text, number for Number, neither for Null, so test kind before using a value.
struct XCell {
  enum Kind : uint8_t { Null, Text, Number } kind = Null;
  std::string text;  // Windows-1252
  double number = 0;
};

struct Sheet {
  std::string name;                      // Windows-1252
  std::vector<std::vector<XCell>> rows;  // row 0: the column names
};

// Rows and columns go out as 16-bit indexes counted from 0, so row 65,535 is the last that fits.
constexpr size_t kMaxRows = 65536;  // header included
constexpr size_t kMaxColumns = 256;

// Appends integers low byte first: u32(0x00000041) gives the bytes 41 00 00 00. The body length in
// record() is a 16-bit number and is not checked here, so longer data has to be split beforehand,
// as sstRecords does.
class Biff {
 public:
  std::string data;
  void u8(uint8_t v) { data += static_cast<char>(v); }
  void u16(uint32_t v) {
    u8(v & 0xFF);
    u8((v >> 8) & 0xFF);
  }
  void u32(uint32_t v) {
    u16(v & 0xFFFF);
    u16(v >> 16);
  }
  void record(uint16_t id, const std::string& body) {
    u16(id);
    u16(static_cast<uint32_t>(body.size()));
    data += body;
  }
};

std::string body16(std::initializer_list<uint32_t> values) {
  Biff b;
  for (uint32_t v : values) b.u16(v);
  return b.data;
}

void appendUtf16(Biff& b, const std::u16string& s) {
  for (char16_t c : s) b.u16(c);
}

// Only the type differs between calls: 0x0005 opens the workbook's global records and 0x0010 opens
// a worksheet.
std::string bof(uint16_t type) {
  Biff b;
  b.u16(0x0600);
  b.u16(type);
  b.u16(0x0DBB);
  b.u16(0x07CC);
  b.u32(0x00000041);
  b.u32(0x00000006);
  return b.data;
}

// The shared strings, cut into an SST record and its CONTINUE records; a
// string split between records repeats its option byte.
std::string sstRecords(const std::vector<std::u16string>& strings, uint32_t total) {
  // The limit is for a record's body, without its four bytes of id and length. cur collects a
  // body; emit writes it and switches the id, so the first record alone is an SST.
  constexpr size_t kMax = 8224;
  Biff out;
  std::string cur;
  uint16_t curId = 0x00FC;
  auto put16 = [&](std::string& s, uint32_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
  };
  auto emit = [&]() {
    out.record(curId, cur);
    cur.clear();
    curId = 0x003C;
  };
  // Two 32-bit counts come first: the cells that hold text, then the distinct strings. Cells
  // holding a, b and a give 3 and 2.
  put16(cur, total & 0xFFFF);
  put16(cur, total >> 16);
  put16(cur, static_cast<uint32_t>(strings.size()) & 0xFFFF);
  put16(cur, static_cast<uint32_t>(strings.size()) >> 16);
  for (const std::u16string& s : strings) {
    // The five bytes are a 16-bit length, the option byte and one UTF-16 unit. With 8,220 bytes in
    // cur they would reach 8,225, so the string starts in a new record.
    if (cur.size() + 5 > kMax) emit();  // the header and one character stay together
    put16(cur, static_cast<uint32_t>(s.size()));
    cur += '\x01';
    size_t i = 0;
    while (i < s.size()) {
      // The split falls between UTF-16 units, never inside one. At 8,223 bytes the record is
      // closed one byte short of its limit.
      if (cur.size() + 2 > kMax) {
        emit();
        cur += '\x01';
      }
      put16(cur, s[i++]);
    }
  }
  emit();
  return out.data;
}

// Numbers the texts first, then writes the global records with a blank position for each sheet,
// then appends the sheets and patches each position once it is known. The string table has to be
// complete before the sheets, whose cells refer to texts by index.
std::string buildWorkbook(const std::vector<Sheet>& sheets) {
  // Shared strings.
  std::vector<std::u16string> strings;
  std::unordered_map<std::string, uint32_t> index;
  uint32_t total = 0;
  for (const Sheet& sh : sheets)
    for (const auto& row : sh.rows)
      for (const XCell& c : row)
        if (c.kind == XCell::Text) {
          ++total;
          // The same cut at 32,767 characters is made again where the cell is written. The two
          // must match, or index.at would throw for a longer text. A repeated text keeps its first
          // index, so strings and index grow together.
          std::string key = c.text.substr(0, 32767);
          if (index.emplace(key, static_cast<uint32_t>(strings.size())).second) strings.push_back(cp1252ToUtf16(key));
        }

  Biff g;
  g.record(0x0809, bof(0x0005));
  g.record(0x0042, body16({1200}));                                            // CODEPAGE: UTF-16
  g.record(0x003D, body16({0, 0, 0x25BC, 0x1572, 0x0038, 0, 0, 1, 0x0258}));  // WINDOW1
  for (int i = 0; i < 4; ++i) {                                                // FONT
    Biff f;
    f.u16(200);
    f.u16(0);
    f.u16(0x7FFF);
    f.u16(400);
    f.u16(0);
    f.u8(0);
    f.u8(0);
    f.u8(0);
    f.u8(0);
    f.u8(5);
    f.u8(0);
    f.data += "Arial";
    g.record(0x0031, f.data);
  }
  // Cells name their format by its index, 15, the last of these sixteen. Adding or dropping a
  // record here changes the number the cells must use.
  for (int i = 0; i < 16; ++i) {  // XF: 15 style records and the cells' one
    Biff x;
    x.u16(0);
    x.u16(0);
    x.u16(i < 15 ? 0xFFF5 : 0x0001);
    x.u8(0x20);
    x.u8(0);
    x.u8(0);
    x.u8(i < 15 ? 0xF4 : 0x00);
    x.u32(0);
    x.u32(0);
    x.u16(0x20C0);
    g.record(0x00E0, x.data);
  }
  g.record(0x0293, body16({0x8000, 0xFF00}));  // STYLE: Normal
  std::vector<size_t> plyPos;
  for (const Sheet& sh : sheets) {  // BOUNDSHEET, position filled in below
    Biff b;
    // The position is the first item of the body, behind the four bytes of id and length that
    // record() will put in front.
    plyPos.push_back(g.data.size() + 4);
    b.u32(0);
    b.u8(0);
    b.u8(0);
    std::u16string name = cp1252ToUtf16(sh.name);
    b.u8(static_cast<uint8_t>(name.size()));
    b.u8(1);
    appendUtf16(b, name);
    g.record(0x0085, b.data);
  }
  g.data += sstRecords(strings, total);
  g.record(0x000A, "");

  for (size_t si = 0; si < sheets.size(); ++si) {
    const Sheet& sh = sheets[si];
    // Positions count from the start of the stream, and the sheet's BOF record is what comes next
    // at this one.
    uint32_t pos = static_cast<uint32_t>(g.data.size());
    for (int k = 0; k < 4; ++k) g.data[plyPos[si] + k] = static_cast<char>((pos >> (8 * k)) & 0xFF);
    g.record(0x0809, bof(0x0010));
    size_t cols = 0;
    for (const auto& row : sh.rows) cols = std::max(cols, row.size());
    Biff dim;
    // The ends are one past the last row and column: 3 rows by 2 columns are written as 0, 3, 0,
    // 2.
    dim.u32(0);
    dim.u32(static_cast<uint32_t>(sh.rows.size()));
    dim.u16(0);
    dim.u16(static_cast<uint32_t>(cols));
    dim.u16(0);
    g.record(0x0200, dim.data);  // DIMENSIONS
    for (size_t r = 0; r < sh.rows.size(); ++r)
      for (size_t c = 0; c < sh.rows[r].size(); ++c) {
        const XCell& cell = sh.rows[r][c];
        // An empty cell gets no record at all; its place is simply a gap between the cells that
        // have one.
        if (cell.kind == XCell::Null) continue;
        Biff b;
        b.u16(static_cast<uint32_t>(r));
        b.u16(static_cast<uint32_t>(c));
        b.u16(15);
        if (cell.kind == XCell::Text) {
          b.u32(index.at(cell.text.substr(0, 32767)));
          g.record(0x00FD, b.data);  // LABELSST
        } else {
          // The double's bytes go out in the machine's own order, which on a little-endian machine
          // is the low-byte-first order of the other values.
          char d[8];
          std::memcpy(d, &cell.number, 8);
          b.data.append(d, 8);
          g.record(0x0203, b.data);  // NUMBER
        }
      }
    g.record(0x023E, body16({si == 0 ? 0x06B6u : 0x04B6u, 0, 0, 0x40, 0, 0, 0, 0, 0}));  // WINDOW2
    g.record(0x000A, "");
  }
  return g.data;
}

// Stacks three outputs: the plain file, the OLE2 container on it, and the stream "Workbook" inside
// that. They are closed from the inside out, because the container can finish its directory only
// when its stream is complete.
bool writeCompoundFile(const std::string& path, const std::string& stream, std::string& why) {
  GError* gerr = nullptr;
  GsfOutput* sink = gsf_output_stdio_new(path.c_str(), &gerr);
  if (!sink) {
    why = gerr ? gerr->message : "cannot create the file";
    if (gerr) g_error_free(gerr);
    return false;
  }
  GsfOutfile* ole = gsf_outfile_msole_new(sink);
  // The container holds its own reference to the sink, so this one can go now.
  g_object_unref(sink);
  GsfOutput* child = gsf_outfile_new_child(ole, "Workbook", FALSE);
  bool ok = child && gsf_output_write(child, stream.size(), reinterpret_cast<const guint8*>(stream.data()));
  if (child) {
    // close stands left of && so that it runs even after a failed write, while the earlier failure
    // still decides the result.
    ok = gsf_output_close(child) && ok;
    g_object_unref(child);
  }
  ok = gsf_output_close(GSF_OUTPUT(ole)) && ok;
  g_object_unref(ole);
  if (!ok) why = "cannot write the workbook";
  return ok;
}

class ExcelSource : public Source {
 public:
  explicit ExcelSource(std::string path) : path_(std::move(path)) {}
  // Writes what is still unsaved. The error is dropped here, so a caller who needs the outcome has
  // to call flush first.
  ~ExcelSource() override {
    Error e;
    flush(e);
  }
  bool readOnly() const override { return false; }
  const char* dbmsName() const override { return "EXCEL"; }

  bool listTables(std::vector<TableEntry>& out, Error& err) override {
    if (!ensureLoaded(err)) return false;
    for (const Sheet& sh : sheets_) {
      std::string n = sh.name + "$";
      // A name with one of these characters is quoted and its own quotes doubled, so O'Brien is
      // listed as 'O''Brien$'. sheetName undoes this when the name comes back.
      if (n.find_first_of(" -'.,;()") != std::string::npos) {
        std::string q = "'";
        for (char c : n) q += c == '\'' ? std::string("''") : std::string(1, c);
        n = q + "'";
      }
      out.push_back({n, "SYSTEM TABLE"});
    }
    return true;
  }

  bool load(const std::string& name, Table& out, Error& err) override {
    if (!ensureLoaded(err)) return false;
    Sheet* sh = find(name);
    if (!sh) {
      err = {"42S02", "Table or view not found: " + name};
      return false;
    }
    out = Table{};
    size_t cols = 0;
    // Rows may differ in length; the widest sets the number of columns, and shorter ones read as
    // null at their end.
    for (const auto& row : sh->rows) cols = std::max(cols, row.size());
    size_t last = sh->rows.size();
    while (last > 1) {  // trailing empty rows are not records
      bool empty = true;
      for (const XCell& c : sh->rows[last - 1]) empty = empty && c.kind == XCell::Null;
      if (!empty) break;
      --last;
    }
    // A column is numeric if it has a filled cell and no text cell below its name. any keeps a
    // wholly empty column from counting as numeric.
    std::vector<bool> numeric(cols, true), any(cols, false);
    for (size_t c = 0; c < cols; ++c) {
      Column col;
      const XCell* h = !sh->rows.empty() && c < sh->rows[0].size() ? &sh->rows[0][c] : nullptr;
      if (h && h->kind == XCell::Text && !h->text.empty())
        col.name = h->text;
      else if (h && h->kind == XCell::Number)
        col.name = formatNumber(h->number);
      else
        col.name = "F" + std::to_string(c + 1);
      out.columns.push_back(col);
    }
    for (size_t r = 1; r < last; ++r) {
      std::vector<Cell> row(cols);
      const auto& src = sh->rows[r];
      for (size_t c = 0; c < src.size() && c < cols; ++c) {
        const XCell& x = src[c];
        if (x.kind == XCell::Null) continue;
        any[c] = true;
        row[c].null = false;
        if (x.kind == XCell::Number) {
          row[c].text = formatNumber(x.number);
        } else {
          numeric[c] = false;
          row[c].text = x.text;
        }
      }
      out.rows.push_back(std::move(row));
    }
    for (size_t c = 0; c < cols; ++c) {
      if (any[c] && numeric[c]) {
        out.columns[c].sqlType = 8;  // SQL_DOUBLE
        out.columns[c].size = 15;
      }
    }
    return true;
  }

  bool create(const std::string& name, const std::vector<ColumnDef>& cols, Error& err) override {
    if (!ensureLoaded(err)) return false;
    // The bare name is checked and stored, so Sales$ and Sales create the same sheet and the $
    // never gets into the file.
    std::string sheet = sheetName(name);
    if (find(name)) {
      err = {"42S01", "Table already exists: " + name};
      return false;
    }
    if (sheet.empty() || sheet.size() > 31 || sheet.find_first_of("[]:*?/\\") != std::string::npos) {
      err = {"42000", "Not a valid worksheet name: " + name};
      return false;
    }
    if (cols.empty() || cols.size() > kMaxColumns) {
      err = {"42000", "A worksheet holds 1 to 256 columns"};
      return false;
    }
    Sheet sh;
    sh.name = sheet;
    sh.rows.emplace_back();
    // Only the names are kept. Declared types are dropped, and load works the types out again from
    // the cells.
    for (const ColumnDef& d : cols) sh.rows[0].push_back(XCell{XCell::Text, d.name, 0});
    sheets_.push_back(std::move(sh));
    dirty_ = true;
    return true;
  }

  bool insert(const std::string& name, const std::vector<Cell>& values, Error& err) override {
    if (!ensureLoaded(err)) return false;
    Sheet* sh = find(name);
    if (!sh) {
      err = {"42S02", "Table or view not found: " + name};
      return false;
    }
    // The row of column names sets the width, so a sheet without rows accepts only an empty value
    // list.
    size_t width = sh->rows.empty() ? 0 : sh->rows[0].size();
    if (values.size() != width) {
      err = {"21S01", "The value list does not match the worksheet's columns"};
      return false;
    }
    if (sh->rows.size() >= kMaxRows) {
      err = {"HY000", "A worksheet holds at most 65,535 rows below its column names"};
      return false;
    }
    std::vector<XCell> row;
    for (const Cell& v : values) {
      double d = 0;
      if (!v.null && v.number) {
        // A literal becomes a number only if from_chars uses it up. For 1.2.3 it stops after 1.2,
        // and the cell is stored as text.
        auto r = std::from_chars(v.text.data(), v.text.data() + v.text.size(), d);
        if (r.ec == std::errc() && r.ptr == v.text.data() + v.text.size()) {
          row.push_back(XCell{XCell::Number, {}, d});
          continue;
        }
      }
      row.push_back(v.null ? XCell{} : XCell{XCell::Text, v.text, 0});
    }
    sh->rows.push_back(std::move(row));
    dirty_ = true;
    return true;
  }

  // Rewrites the whole workbook from memory. The temporary file lies beside the target so that
  // rename stays within one file system and replaces the old file in one step; fsync comes first
  // so that the new name does not point at data not yet on disk.
  bool flush(Error& err) override {
    if (!dirty_) return true;
    dirty_ = false;
    std::string stream = buildWorkbook(sheets_);
    std::string tmp = path_ + ".zwtmp", why;
    bool ok = writeCompoundFile(tmp, stream, why);
    if (ok) {
      int fd = ::open(tmp.c_str(), O_RDONLY | O_CLOEXEC);
      ok = fd >= 0 && fsync(fd) == 0;
      if (fd >= 0) ::close(fd);
      if (!ok) why = std::strerror(errno);
    }
    if (ok && ::rename(tmp.c_str(), path_.c_str()) != 0) {
      ok = false;
      why = std::strerror(errno);
    }
    if (!ok) {
      ::unlink(tmp.c_str());
      err = {"HY000", "Cannot write the workbook " + path_ + ": " + why};
    }
    return ok;
  }

 private:
  // 'My Sheet$', My Sheet$ and My Sheet all name the sheet "My Sheet".
  static std::string sheetName(std::string n) {
    // Takes off the outer quotes, halves the doubled ones, then drops one final $: 'O''Brien$'
    // becomes O'Brien$ and then O'Brien.
    if (n.size() >= 2 && n.front() == '\'' && n.back() == '\'') {
      std::string inner = n.substr(1, n.size() - 2), out;
      for (size_t i = 0; i < inner.size(); ++i) {
        out += inner[i];
        if (inner[i] == '\'' && i + 1 < inner.size() && inner[i + 1] == '\'') ++i;
      }
      n = out;
    }
    if (!n.empty() && n.back() == '$') n.pop_back();
    return n;
  }

  // The pointer leads into sheets_, so it holds only until create adds a sheet and the vector may
  // move.
  Sheet* find(const std::string& name) {
    std::string s = sheetName(name);
    for (Sheet& sh : sheets_)
      if (equalsNoCase(sh.name, s)) return &sh;
    return nullptr;
  }

  // Reads the whole workbook on first use and does nothing after that. The sheets are collected in
  // a local list and moved in at the end, so a failed open leaves the source unloaded and a later
  // call tries again.
  bool ensureLoaded(Error& err) {
    if (loaded_) return true;
    struct stat st;
    if (stat(path_.c_str(), &st) != 0) {  // a new workbook
      loaded_ = true;
      return true;
    }
    const void* h = nullptr;
    int rc = freexl_open(path_.c_str(), &h);
    if (rc != FREEXL_OK) {
      if (h) freexl_close(h);
      err = {"HY000", "Not a readable Excel workbook: " + path_ + " (freexl error " + std::to_string(rc) + ")"};
      return false;
    }
    unsigned int count = 0;
    freexl_get_info(h, FREEXL_BIFF_SHEET_COUNT, &count);
    std::vector<Sheet> sheets;
    for (unsigned int i = 0; i < count && i < 65535; ++i) {
      Sheet sh;
      const char* name = nullptr;
      if (freexl_get_worksheet_name(h, static_cast<unsigned short>(i), &name) == FREEXL_OK && name)
        sh.name = utf8ToCp1252(name);
      unsigned int rows = 0;
      unsigned short cols = 0;
      if (freexl_select_active_worksheet(h, static_cast<unsigned short>(i)) == FREEXL_OK &&
          freexl_worksheet_dimensions(h, &rows, &cols) == FREEXL_OK) {
        sh.rows.resize(rows);
        for (unsigned int r = 0; r < rows; ++r) {
          sh.rows[r].resize(cols);
          for (unsigned short c = 0; c < cols; ++c) {
            FreeXL_CellValue v;
            // A cell that cannot be read stays Null, as resize left it.
            if (freexl_get_cell_value(h, r, c, &v) != FREEXL_OK) continue;
            XCell& x = sh.rows[r][c];
            switch (v.type) {
              case FREEXL_CELL_INT: x.kind = XCell::Number; x.number = v.value.int_value; break;
              case FREEXL_CELL_DOUBLE: x.kind = XCell::Number; x.number = v.value.double_value; break;
              case FREEXL_CELL_TEXT:
              case FREEXL_CELL_SST_TEXT:
              case FREEXL_CELL_DATE:
              case FREEXL_CELL_DATETIME:
              case FREEXL_CELL_TIME:
                if (v.value.text_value) {
                  x.kind = XCell::Text;
                  // The converted text is a string of its own, so it outlives freexl_close, which
                  // frees the library's text.
                  x.text = utf8ToCp1252(v.value.text_value);
                }
                break;
              default: break;
            }
          }
        }
      }
      sheets.push_back(std::move(sh));
    }
    freexl_close(h);
    sheets_ = std::move(sheets);
    loaded_ = true;
    return true;
  }

  std::string path_;
  std::vector<Sheet> sheets_;
  bool loaded_ = false;
  bool dirty_ = false;
};

}  // namespace

// Opens nothing yet: a damaged workbook is reported by the first call that needs its sheets. The
// caller owns the result.
Source* makeExcelSource(const std::string& path, Error&) { return new ExcelSource(path); }

}  // namespace zwodbc
