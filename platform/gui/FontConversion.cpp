#include "platform/gui/FontConversion.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/Text.h"

namespace zw {
namespace {

constexpr int kMaxHeight = 1000;

// Stored (Windows) face and the metric-compatible face drawn for it.
struct FacePair {
  const char* stored;
  const char* drawn;
};
constexpr FacePair kFaces[] = {
    {"Arial", "Liberation Sans"},
    {"Arial Narrow", "Liberation Sans Narrow"},
    {"Times New Roman", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
};

bool Terminated(const LogFont& font) {
  return std::memchr(font.FaceName, '\0', sizeof font.FaceName) != nullptr;
}

// Pixels are those of a 96-dpi screen, as the records were made on.
constexpr double kPointsPerPixel = 72.0 / 96.0;

bool SameFont(const wxFont& a, const wxFont& b) {
  return a.IsOk() && b.IsOk() && a.GetFaceName().CmpNoCase(b.GetFaceName()) == 0 &&
         a.GetFractionalPointSize() == b.GetFractionalPointSize() && a.GetNumericWeight() == b.GetNumericWeight() &&
         a.GetStyle() == b.GetStyle() && a.GetUnderlined() == b.GetUnderlined() &&
         a.GetStrikethrough() == b.GetStrikethrough();
}

}  // namespace

bool IsUsableLogFont(const LogFont& font) {
  // Compared both ways: the magnitude of the most negative height overflows.
  return Terminated(font) && font.Height != 0 && font.Height >= -kMaxHeight && font.Height <= kMaxHeight;
}

wxString DrawnFaceName(const wxString& storedFace) {
  for (const FacePair& f : kFaces)
    if (storedFace.CmpNoCase(f.stored) == 0) return f.drawn;
  return storedFace;
}

wxString StoredFaceName(const wxString& drawnFace) {
  for (const FacePair& f : kFaces)
    if (drawnFace.CmpNoCase(f.drawn) == 0) return f.stored;
  return drawnFace;
}

namespace {

wxFont MakeFont(const wxString& storedFace, int32_t height, const LogFont& record) {
  const wxString face = DrawnFaceName(storedFace);
  // A negative height is the em of the characters: a point size. A positive
  // one is the line they stand in, which is what the toolkit's pixel size
  // fits (the largest font whose line does not exceed it). A face this
  // system lacks is matched by fontconfig to the nearest it has.
  wxFontInfo info = height < 0 ? wxFontInfo(-height * kPointsPerPixel) : wxFontInfo(wxSize(0, height));
  if (face.empty()) info.Family(wxFONTFAMILY_SWISS);
  else info.FaceName(face);
  if (record.Italic) info.Italic();
  if (record.Underline) info.Underlined();
  if (record.StrikeOut) info.Strikethrough();
  wxFont font(info);
  // Weight 0 leaves the choice to the font: normal.
  if (record.Weight > 0 && record.Weight <= 1000) font.SetNumericWeight(record.Weight);
  return font;
}

}  // namespace

wxFont FontFromLogFont(const LogFont& record) {
  if (!IsUsableLogFont(record)) return *wxNORMAL_FONT;
  return MakeFont(FromCp1252(record.FaceName), record.Height, record);
}

wxFont FontFromLogFontClamped(const LogFont& record, double factor) {
  const double scaled = std::trunc(static_cast<double>(record.Height) * (std::isfinite(factor) ? factor : 1.0));
  const int32_t magnitude = static_cast<int32_t>(std::clamp(std::fabs(scaled), 1.0, static_cast<double>(kMaxHeight)));
  const std::string face(record.FaceName, strnlen(record.FaceName, sizeof record.FaceName));
  return MakeFont(FromCp1252(face), scaled > 0 ? magnitude : -magnitude, record);
}

LogFont LogFontFromFont(const wxFont& font, const LogFont& base) {
  // What the record already says comes back byte for byte.
  if (SameFont(font, FontFromLogFont(base))) return base;
  LogFont record = base;
  const int pixels = static_cast<int>(font.GetFractionalPointSize() / kPointsPerPixel + 0.5);
  record.Height = -std::clamp(pixels, 1, kMaxHeight);
  record.Weight = font.GetNumericWeight();
  record.Italic = font.GetStyle() != wxFONTSTYLE_NORMAL ? 1 : 0;
  record.Underline = font.GetUnderlined() ? 1 : 0;
  record.StrikeOut = font.GetStrikethrough() ? 1 : 0;
  CopyToField(record.FaceName, sizeof record.FaceName, ToCp1252(StoredFaceName(font.GetFaceName())));
  return record;
}

LogFont MakeLogFont(const char* face, int height, int weight, bool italic) {
  LogFont record{};
  record.Height = height;
  record.Weight = weight;
  record.Italic = italic ? 1 : 0;
  CopyToField(record.FaceName, sizeof record.FaceName, face);
  return record;
}

}  // namespace zw
