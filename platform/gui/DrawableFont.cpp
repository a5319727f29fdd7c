#include "platform/gui/DrawableFont.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/Text.h"
#include "platform/gui/FontConversion.h"

namespace zw {

namespace {
constexpr int32_t kMaxPixels = 1000;
}

wxFont DrawableFont(const LogFont& record) {
  LogFont copy = record;
  // Compared as 64 bits: the magnitude of the most negative height overflows.
  const int64_t height = copy.Height;
  const int32_t magnitude = static_cast<int32_t>(std::clamp<int64_t>(height < 0 ? -height : height, 1, kMaxPixels));
  copy.Height = height > 0 ? magnitude : -magnitude;
  if (std::memchr(copy.FaceName, '\0', sizeof copy.FaceName)) return FontFromLogFont(copy);
  // A full field: the font of the other attributes, then the whole name.
  const wxString face = DrawnFaceName(FieldString(record.FaceName));
  std::memset(copy.FaceName, 0, sizeof copy.FaceName);
  const wxFont plain = FontFromLogFont(copy);
  wxFont named = plain;
  return named.SetFaceName(face) && named.IsOk() ? named : plain;
}

LogFont ScaledLogFont(const LogFont& record, double factor) {
  LogFont copy = record;
  const double scaled = std::trunc(static_cast<double>(record.Height) * factor);
  if (std::isfinite(scaled)) copy.Height = static_cast<int32_t>(std::clamp(scaled, -1e6, 1e6));
  return copy;
}

}  // namespace zw
