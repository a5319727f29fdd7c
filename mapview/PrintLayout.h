// The arithmetic of the printed page: margins, legend column, title band,
// the window-to-page scale, the legend's rows, the titles' expansion and
// the names of batch files. Pure, so the numbers can be checked alone.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>

#include "document/Records.h"

namespace zw::print {

// The printed map's place on a page of pw x ph printer pixels at dx, dy
// pixels per inch, for a window of W x H (inclusive) client pixels.
struct PageLayout {
  int32_t cx = 0, cy = 0;  // viewport origin
  int32_t uw = 0, uh = 0;  // viewport extent
  int32_t legendWidth = 0;  // LW; 0 without the legend column
  float printFactor = 1;   // printer pixels per window pixel
  RectL pageRect{};        // the map rectangle around (cx, cy)
};
PageLayout ComputePageLayout(int32_t pw, int32_t ph, int32_t dx, int32_t dy, int32_t W, int32_t H, bool legend);

// The legend column on the left of the page.
struct LegendColumn {
  int32_t cx = 0, cy = 0;
  int32_t width = 0, height = 0;  // LW, uh
  RectL pageRect{};               // the column around (cx, cy)
};
LegendColumn ComputeLegendColumn(int32_t pw, int32_t ph, int32_t dx, int32_t dy);

// The tallest row height from 10 up whose widest name (measured by
// `textWidth` at a height, with two blanks after it) plus the height still
// fits the column's width; 10 when even 10 does not.
int32_t LegendRowHeight(int32_t columnWidth, const std::function<int32_t(int32_t height)>& textWidth);
// The row height for `rows` rows in a column `height` tall; 0 without rows
// (then nothing is printed).
int32_t LegendRowHeightFor(int32_t fitted, int32_t height, int32_t rows);
// The first row's top: level with the map's top `mapTop` unless the rows,
// centred on the column, start higher.
int32_t LegendFirstRowY(int32_t mapTop, int32_t rowHeight, int32_t rows);

// Where a title line (w x h) sits over the map rectangle: centred, its
// bottom `gap` pixels above `above`.
struct TextPlace {
  int32_t x = 0, y = 0;
};
TextPlace TitlePlace(const RectL& pageRect, int32_t w, int32_t h, int32_t above);

// A title template expanded for an item: %H its name, %T the time, %M the
// month's English name, %D the day, %Y the year; another code character is
// copied, a trailing "%" dropped.
std::string ExpandTitleTemplate(const std::string& tmpl, const std::string& itemName, const std::tm& when);

// The file a batch page goes to in `folder`: the item's name with `ext`,
// or with " (n)" for the first n whose file is free, as the render pass
// will write it (ComposeGraphicPath); `exists` tests a composed path.
std::string BatchFilePath(const std::string& folder, const std::string& itemName, const std::string& ext,
                          const std::function<std::string(const std::string&, const std::string&)>& compose,
                          const std::function<bool(const std::string&)>& exists);

// The image formats by output index (1 BMP .. 5 GIF) and their extensions.
int32_t OutputFormat(int output);
const char* FormatExtension(int32_t format);

// The path with the format's extension when its file-name part has none.
std::string WithGraphicExtension(const std::string& path, int32_t format);

}  // namespace zw::print
