#include "platform/Text.h"

#include <wx/strconv.h>

#include <cstring>

namespace zw {
namespace {
wxCSConv& Cp1252() {
  static wxCSConv conv("CP1252");
  return conv;
}

// The five bytes the code page leaves undefined travel as the code points of
// the same value, so that they come back unchanged.
bool IsUndefinedCp1252(unsigned value) {
  return value == 0x81 || value == 0x8D || value == 0x8F || value == 0x90 || value == 0x9D;
}
}  // namespace

wxString FromCp1252(std::string_view bytes) {
  if (bytes.empty()) return wxString();
  wxString out(bytes.data(), Cp1252(), bytes.size());
  if (out.empty()) {
    // Bytes the table leaves undefined (0x81, 0x8D, ...) fail the whole
    // conversion; keep the rest rather than lose the text.
    for (unsigned char c : bytes) {
      char one = static_cast<char>(c);
      wxString ch(&one, Cp1252(), 1);
      out += ch.empty() ? wxString(wxUniChar(static_cast<unsigned>(c))) : ch;
    }
  }
  return out;
}

std::string ToCp1252(const wxString& text) {
  std::string out;
  out.reserve(text.length());
  for (wxUniChar ch : text) {
    wxString one(ch);
    wxCharBuffer buf = one.mb_str(Cp1252());
    if (buf.length() == 1) {
      out += buf.data()[0];
    } else if (ch.GetValue() < 0x100 &&
               (!(ch.GetValue() >= 0x80 && ch.GetValue() < 0xA0) || IsUndefinedCp1252(ch.GetValue()))) {
      out += static_cast<char>(ch.GetValue());
    } else {
      out += '?';
    }
  }
  return out;
}

bool FitsCp1252(const wxString& text) { return FromCp1252(ToCp1252(text)) == text; }

void CopyToField(char* field, size_t size, std::string_view text) {
  if (size == 0) return;
  size_t n = text.size() < size - 1 ? text.size() : size - 1;
  std::memcpy(field, text.data(), n);
  std::memset(field + n, 0, size - n);
}

std::string FieldText(const char* field, size_t size) {
  size_t n = 0;
  while (n < size && field[n] != '\0') ++n;
  return std::string(field, n);
}

std::string_view TrimBlanks(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r\n\v\f";
  const size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return std::string_view();
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

}  // namespace zw
