// Every text the program stores is 8-bit Windows-1252; wx speaks Unicode.
// These two convert at the boundary and nowhere else.
#pragma once

#include <wx/string.h>

#include <string>
#include <string_view>

namespace zw {

wxString FromCp1252(std::string_view bytes);
std::string ToCp1252(const wxString& text);  // unmappable characters become '?'
// Whether every character of the text has a Windows-1252 byte.
bool FitsCp1252(const wxString& text);

// Copies at most size - 1 bytes of text into a fixed field and NUL-fills the
// rest, as the records keep their names and codes.
void CopyToField(char* field, size_t size, std::string_view text);
// The text of a fixed field: up to its first NUL, or the whole field.
std::string FieldText(const char* field, size_t size);
// The same as the toolkit shows it.
template <size_t N>
wxString FieldString(const char (&field)[N]) {
  return FromCp1252(FieldText(field, N));
}
// The text without the white space at its ends (blank, tab, line and page
// breaks, as the C locale counts them).
std::string_view TrimBlanks(std::string_view text);

}  // namespace zw
