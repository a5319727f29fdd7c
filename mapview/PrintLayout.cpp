/*
 * Works out the geometry of a printed page, its title texts and its output file names, keeping no
 * state. Rectangles are relative to a centre (cx, cy), so negative values lie left of or above it.
 * The page and legend computations must reserve the same sixth of the width. For the legend,
 * LegendRowHeight fits the widest name, LegendRowHeightFor limits that by the row count, and
 * LegendFirstRowY places the result.
 */
#include "mapview/PrintLayout.h"

#include <algorithm>
#include <cmath>

namespace zw::print {

PageLayout ComputePageLayout(int32_t pw, int32_t ph, int32_t dx, int32_t dy, int32_t W, int32_t H, bool legend) {
  PageLayout p;
  // Half an inch of margin on every side.
  p.cx = pw / 2;
  p.cy = ph / 2;
  p.uw = pw - dx;
  p.uh = ph - dy;
  // The legend takes the left side. With pw 5100 and dx 600, uw is 4500 and legendWidth 750; the
  // map keeps 3750 around cx 2925, starting at 1050, where the legend column ends.
  if (legend) {
    p.legendWidth = p.uw / 6;
    p.uw -= p.legendWidth;
    p.cx += p.legendWidth / 2;
  }
  // This strip is taken off the top only, so the centre moves down by half of it.
  const int32_t band = p.uh / 32;
  p.uh -= band;
  p.cy += band / 2;
  if (W <= 0 || H <= 0 || p.uw <= 0 || p.uh <= 0) {
    p.printFactor = 0;
    return p;
  }
  // The smaller ratio keeps the map's proportions and fits both sides.
  p.printFactor = std::min(static_cast<float>(p.uw) / static_cast<float>(W),
                           static_cast<float>(p.uh) / static_cast<float>(H));
  const int32_t a = static_cast<int32_t>(std::trunc(static_cast<float>(W) * p.printFactor));
  const int32_t b = static_cast<int32_t>(std::trunc(static_cast<float>(H) * p.printFactor));
  p.pageRect = RectL{-a / 2, -b / 2, a / 2, b / 2};
  return p;
}

LegendColumn ComputeLegendColumn(int32_t pw, int32_t ph, int32_t dx, int32_t dy) {
  LegendColumn c;
  c.width = (pw - dx) / 6;
  c.height = ph - dy;
  c.cx = (dx + c.width) / 2;
  c.cy = (dy + c.height) / 2;
  c.pageRect = RectL{-c.width / 2, -c.height / 2, c.width / 2, c.height / 2};
  return c;
}

int32_t LegendRowHeight(int32_t columnWidth, const std::function<int32_t(int32_t)>& textWidth) {
  int32_t fitted = 10;
  for (int32_t h = 10; h <= 999; ++h) {
    // Stops at the first height that is too wide, so textWidth should grow with h. A column too
    // narrow even for 10 still gets 10.
    if (textWidth(h) + h > columnWidth) break;
    fitted = h;
  }
  return fitted;
}

int32_t LegendRowHeightFor(int32_t fitted, int32_t height, int32_t rows) {
  if (rows <= 0) return 0;
  // With fitted 40, height 900 and 30 rows, this gives 30; more rows than pixels give 0.
  return std::min(fitted, height / rows);
}

int32_t LegendFirstRowY(int32_t mapTop, int32_t rowHeight, int32_t rows) {
  // The smaller y is the higher one. With mapTop -200 and rows of 30, 10 rows start at -200, level
  // with the map, but 20 rows start at -300, centred on the column.
  return std::min(mapTop, -(rowHeight * rows) / 2);
}

TextPlace TitlePlace(const RectL& pageRect, int32_t w, int32_t h, int32_t above) {
  return TextPlace{((pageRect.right - w) + pageRect.left) / 2, above - h};
}

std::string ExpandTitleTemplate(const std::string& tmpl, const std::string& itemName, const std::tm& when) {
  // English names whatever the locale: strftime's %B would follow it.
  static const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                        "July",    "August",   "September", "October", "November", "December"};
  auto two = [](int v) {
    std::string s = std::to_string(v);
    return s.size() < 2 ? "0" + s : s;
  };
  std::string out;
  for (size_t i = 0; i < tmpl.size(); ++i) {
    if (tmpl[i] != '%') {
      out += tmpl[i];
      continue;
    }
    if (++i >= tmpl.size()) break;
    switch (tmpl[i]) {
      case 'H': out += itemName; break;
      case 'T': out += two(when.tm_hour) + ":" + two(when.tm_min) + ":" + two(when.tm_sec); break;
      case 'M': out += kMonths[std::clamp(when.tm_mon, 0, 11)]; break;
      case 'D': out += two(when.tm_mday); break;
      case 'Y': out += std::to_string(when.tm_year + 1900); break;
      // Stepping back lets the loop read this "%" again as an opening one, so "%%H" gives the item
      // name just as "%H" does.
      case '%': --i; break;  // a second "%" starts a new code
      default: out += tmpl[i]; break;
    }
  }
  return out;
}

std::string BatchFilePath(const std::string& folder, const std::string& itemName, const std::string& ext,
                          const std::function<std::string(const std::string&, const std::string&)>& compose,
                          const std::function<bool(const std::string&)>& exists) {
  std::string name = itemName + ext;
  // If "North.bmp" and "North (1).bmp" exist, the result is "North (2).bmp". The bound ends the
  // search should exists keep answering true.
  for (int n = 1; exists(compose(folder, name)) && n < 100000; ++n) name = itemName + " (" + std::to_string(n) + ")" + ext;
  return compose(folder, name);
}

int32_t OutputFormat(int output) {
  static const int32_t kFormats[] = {-1, 0, 1, 6, 8, 9};
  return output >= 0 && output <= 5 ? kFormats[output] : -1;
}

const char* FormatExtension(int32_t format) {
  switch (format) {
    case 0: return ".bmp";
    case 1: return ".pcx";
    case 6: return ".jpg";
    case 8: return ".tif";
    case 9: return ".gif";
    default: return "";
  }
}

std::string WithGraphicExtension(const std::string& path, int32_t format) {
  // Only the file-name part counts: "/data/v1.2/map" has none.
  const size_t slash = path.find_last_of('/');
  const size_t dot = path.find_last_of('.');
  // A dot directly after the slash starts a hidden name, so "/data/.map" still gets an extension.
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
  return hasExtension ? path : path + FormatExtension(format);
}

}  // namespace zw::print
