/*
 * Paints a fixed set of small pictures in memory and returns them paired with their archive names.
 * DrawDialogPictures calls one painter per entry, and each painter fills its own Canvas and hands
 * back the image. All drawing, text included, ends in Canvas::Set, which drops pixels outside the
 * image, so shapes may overhang the edges. Later shapes overwrite earlier ones, so the order of
 * calls within a painter is the layering of its picture.
 */
#include "tools/dlgimage/Pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>

namespace {

struct Rgb {
  uint8_t r, g, b;
};

// Key colours of the dialogs: the light grey of the dialog face, 0xCED3D6.
constexpr Rgb kFace{0xD6, 0xD3, 0xCE};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kInk{0x1E, 0x2A, 0x3A};
constexpr Rgb kOutline{0x55, 0x5F, 0x6B};
constexpr Rgb kTerritory[] = {{0xE8, 0x6A, 0x5C}, {0x5C, 0xA8, 0xE8}, {0x7C, 0xC8, 0x6E},
                              {0xF2, 0xC1, 0x4E}, {0xB0, 0x7C, 0xD8}, {0x4E, 0xC9, 0xC0}};

class Canvas {
 public:
  // The false argument leaves the new pixels uncleared, so the fill over the whole area is what
  // gives them defined values.
  Canvas(int w, int h, Rgb fill) : image_(w, h, false) { Rect(0, 0, w, h, fill); }
  // wxImage is reference counted, so a painter can return a copy of this cheaply and the pixels
  // outlive the Canvas.
  wxImage& Image() { return image_; }
  int W() const { return image_.GetWidth(); }
  int H() const { return image_.GetHeight(); }

  void Set(int x, int y, Rgb c) {
    if (x >= 0 && y >= 0 && x < W() && y < H()) image_.SetRGB(x, y, c.r, c.g, c.b);
  }
  void Rect(int x, int y, int w, int h, Rgb c) {
    // Clamping the loop bounds first keeps large overhangs cheap; a zero or negative width or
    // height draws nothing.
    for (int j = std::max(0, y); j < std::min(H(), y + h); ++j)
      for (int i = std::max(0, x); i < std::min(W(), x + w); ++i) Set(i, j, c);
  }
  void Frame(int x, int y, int w, int h, Rgb c) {
    Rect(x, y, w, 1, c);
    Rect(x, y + h - 1, w, 1, c);
    Rect(x, y, 1, h, c);
    Rect(x + w - 1, y, 1, h, c);
  }
  void VerticalGradient(int y0, int y1, Rgb top, Rgb bottom) {
    for (int y = y0; y < y1; ++y) {
      // Row y1 is excluded, so dividing by y1 - y0 - 1 makes the last painted row exactly the
      // bottom colour. A single row would divide by zero and takes the top colour instead.
      double t = y1 > y0 + 1 ? double(y - y0) / (y1 - y0 - 1) : 0;
      Rgb c{Mix(top.r, bottom.r, t), Mix(top.g, bottom.g, t), Mix(top.b, bottom.b, t)};
      Rect(0, y, W(), 1, c);
    }
  }
  void Disc(int cx, int cy, int radius, Rgb c) {
    for (int y = -radius; y <= radius; ++y)
      for (int x = -radius; x <= radius; ++x)
        if (x * x + y * y <= radius * radius + radius) Set(cx + x, cy + y, c);
  }
  void Line(int x0, int y0, int x1, int y1, Rgb c, int thickness = 1) {
    // Stepping along the longer axis moves at most one pixel per step in either direction, so the
    // line has no gaps. Both ends are drawn, and equal ends give zero steps and a single point.
    int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int s = 0; s <= steps; ++s) {
      double t = steps ? double(s) / steps : 0;
      int x = int(std::lround(x0 + (x1 - x0) * t)), y = int(std::lround(y0 + (y1 - y0) * t));
      if (thickness <= 1)
        Set(x, y, c);
      else
        Disc(x, y, thickness / 2, c);
    }
  }
  // Even-odd scanline fill of a closed polygon, then its outline.
  void Polygon(const std::vector<wxPoint>& pts, Rgb fill, Rgb edge) {
    // The range starts inverted, so an empty point list scans no rows.
    int top = H(), bottom = 0;
    for (const wxPoint& p : pts) top = std::min(top, p.y), bottom = std::max(bottom, p.y);
    for (int y = std::max(0, top); y <= std::min(H() - 1, bottom); ++y) {
      std::vector<double> xs;
      // Sampling at the row centre means a corner, having whole coordinates, never lies on the
      // scanline. A horizontal edge is therefore never counted as a crossing, which also keeps b.y
      // - a.y from being zero in the division, and the crossings of a closed outline come in
      // pairs.
      double sy = y + 0.5;
      for (size_t i = 0; i < pts.size(); ++i) {
        const wxPoint& a = pts[i];
        const wxPoint& b = pts[(i + 1) % pts.size()];
        if ((a.y <= sy) != (b.y <= sy)) xs.push_back(a.x + (sy - a.y) * (b.x - a.x) / (b.y - a.y));
      }
      std::sort(xs.begin(), xs.end());
      // A pixel is filled when its centre lies between a pair of crossings: 2.2 and 5.7 fill
      // pixels 2 to 5.
      for (size_t i = 0; i + 1 < xs.size(); i += 2)
        for (int x = int(std::ceil(xs[i] - 0.5)); x <= int(std::floor(xs[i + 1] - 0.5)); ++x)
          Set(x, y, fill);
    }
    // Drawn after the fill so that the edge stays visible; the modulo joins the last point to the
    // first.
    for (size_t i = 0; i < pts.size(); ++i) {
      const wxPoint& a = pts[i];
      const wxPoint& b = pts[(i + 1) % pts.size()];
      Line(a.x, a.y, b.x, b.y, edge);
    }
  }
  void Text(int x, int y, const std::string& text, int scale, Rgb c);

 private:
  static uint8_t Mix(uint8_t a, uint8_t b, double t) {
    // The bytes promote to int, so b - a may be negative; t must stay within 0 to 1 for the result
    // to fit a byte.
    return static_cast<uint8_t>(std::lround(a + (b - a) * t));
  }
  wxImage image_;
};

// A 5 x 7 capital font, enough for the pictures' own words.
const std::map<char, const char*>& Glyphs() {
  // Each string holds seven rows of five cells, top row first, and Text indexes it as row * 5 +
  // col, so a new glyph needs exactly 35 characters.
  static const std::map<char, const char*> glyphs = {
      {'A', "01110100011000111111100011000110001"}, {'D', "11110100011000110001100011000111110"},
      {'E', "11111100001000011110100001000011111"}, {'G', "01110100011000010111100011000101111"},
      {'H', "10001100011000111111100011000110001"}, {'I', "01110001000010000100001000010001110"},
      {'L', "10000100001000010000100001000011111"}, {'M', "10001110111010110101100011000110001"},
      {'N', "10001110011010110011100011000110001"}, {'O', "01110100011000110001100011000101110"},
      {'P', "11110100011000111110100001000010000"}, {'R', "11110100011000111110101001001010001"},
      {'S', "01111100001000001110000010000111110"}, {'T', "11111001000010000100001000010000100"},
      {'W', "10001100011000110101101011010101010"}, {'Y', "10001100010101000100001000010000100"},
      {'Z', "11111000010001000100010001000011111"}, {' ', "00000000000000000000000000000000000"},
  };
  return glyphs;
}

void Canvas::Text(int x, int y, const std::string& text, int scale, Rgb c) {
  for (char ch : text) {
    auto it = Glyphs().find(ch);
    if (it != Glyphs().end()) {
      for (int row = 0; row < 7; ++row)
        for (int col = 0; col < 5; ++col)
          if (it->second[row * 5 + col] == '1') Rect(x + col * scale, y + row * scale, scale, scale, c);
    }
    // Five columns plus one blank. A character without a glyph draws nothing but still takes this
    // space.
    x += 6 * scale;
  }
}

int TextWidth(const std::string& text, int scale) {
  // Drops the blank column after the last letter: ten letters at scale 2 give 120 - 2 = 118, which
  // WizardSide centres in 164 at x = 23.
  return text.empty() ? 0 : int(text.size()) * 6 * scale - scale;
}

// A little map of six territories filling the box (x, y, w, h).
void TerritoryMap(Canvas& c, int x, int y, int w, int h, bool coloured) {
  // Turns fractions of the box into whole pixels, cutting off the remainder: with x = 4 and w =
  // 120, 0.02 becomes 6. Neighbouring units repeat the same corner fractions, so they meet without
  // gaps; change a shared corner in every unit that uses it.
  auto P = [&](double fx, double fy) { return wxPoint(x + int(fx * w), y + int(fy * h)); };
  const std::vector<std::vector<wxPoint>> units = {
      {P(0.02, 0.10), P(0.35, 0.02), P(0.42, 0.40), P(0.05, 0.48)},
      {P(0.35, 0.02), P(0.70, 0.06), P(0.66, 0.38), P(0.42, 0.40)},
      {P(0.70, 0.06), P(0.98, 0.14), P(0.95, 0.52), P(0.66, 0.38)},
      {P(0.05, 0.48), P(0.42, 0.40), P(0.46, 0.92), P(0.10, 0.96)},
      {P(0.42, 0.40), P(0.66, 0.38), P(0.72, 0.90), P(0.46, 0.92)},
      {P(0.66, 0.38), P(0.95, 0.52), P(0.92, 0.96), P(0.72, 0.90)},
  };
  for (size_t i = 0; i < units.size(); ++i)
    c.Polygon(units[i], coloured ? kTerritory[i % 6] : kWhite, kOutline);
}

// Boxes joined by lines, one row per level.
void HierarchyTree(Canvas& c, const std::vector<int>& perLevel) {
  // The list must not be empty and its counts must be positive, as both are used as divisors.
  int levels = int(perLevel.size());
  int rowH = c.H() / levels;
  std::vector<int> prevX;
  for (int level = 0; level < levels; ++level) {
    int n = perLevel[level];
    // Half of each box's share of the width, held between 6 and 28: on a 128 pixel canvas, 12
    // boxes give 5, raised to 6, and one box gives 64, cut to 28.
    int boxW = std::max(6, std::min(28, c.W() / (n * 2)));
    int boxH = std::max(5, rowH / 3);
    int cy = rowH * level + rowH / 2;
    std::vector<int> xs;
    // Centres of n equal slots: two boxes on 128 pixels sit at 32 and 96.
    for (int k = 0; k < n; ++k) xs.push_back(c.W() * (2 * k + 1) / (2 * n));
    for (int k = 0; k < n; ++k) {
      if (!prevX.empty()) {
        // Spreads children evenly over the row above: six boxes under three get parents 0, 0, 1,
        // 1, 2, 2.
        int parent = prevX[std::min<size_t>(prevX.size() - 1, size_t(k) * prevX.size() / n)];
        c.Line(parent, cy - rowH + boxH / 2, xs[k], cy - boxH / 2, kOutline);
      }
    }
    // Boxes come after the connectors so that they cover the line ends.
    for (int k = 0; k < n; ++k) {
      c.Rect(xs[k] - boxW / 2, cy - boxH / 2, boxW, boxH, kTerritory[level % 6]);
      c.Frame(xs[k] - boxW / 2, cy - boxH / 2, boxW, boxH, kInk);
    }
    prevX = xs;
  }
}

wxImage Splash() {
  Canvas c(440, 300, kWhite);
  c.VerticalGradient(0, 150, Rgb{0x16, 0x2C, 0x4A}, Rgb{0x23, 0x5C, 0x7C});
  c.VerticalGradient(150, 300, Rgb{0xF4, 0xF6, 0xF8}, Rgb{0xDC, 0xE3, 0xEA});
  TerritoryMap(c, 300, 18, 124, 112, true);
  c.Text(24, 36, "ZONEWRIGHT", 4, kWhite);
  c.Text(26, 84, "TERRITORY DESIGN", 2, Rgb{0xB8, 0xD8, 0xF0});
  c.Rect(24, 112, 256, 3, Rgb{0xF2, 0xC1, 0x4E});
  return c.Image();
}

wxImage Logo() {
  Canvas c(48, 48, kFace);
  c.Disc(24, 20, 16, Rgb{0x23, 0x5C, 0x7C});
  c.Polygon({{12, 28}, {36, 28}, {24, 46}}, Rgb{0x23, 0x5C, 0x7C}, Rgb{0x23, 0x5C, 0x7C});
  // Painted over the disc and triangle to leave a white hole, on which the three lines below draw
  // their strokes.
  c.Disc(24, 20, 8, kWhite);
  c.Text(22, 17, "", 1, kInk);
  c.Line(19, 16, 29, 16, kInk, 1);
  c.Line(29, 16, 19, 24, kInk, 1);
  c.Line(19, 24, 29, 24, kInk, 1);
  return c.Image();
}

wxImage WizardSide() {
  Canvas c(164, 300, kWhite);
  c.VerticalGradient(0, 300, Rgb{0x16, 0x2C, 0x4A}, Rgb{0x4E, 0x9C, 0xC0});
  TerritoryMap(c, 14, 40, 136, 120, true);
  c.Text((164 - TextWidth("ZONEWRIGHT", 2)) / 2, 210, "ZONEWRIGHT", 2, kWhite);
  return c.Image();
}

wxImage MapPicture(bool assigned) {
  Canvas c(128, 96, kWhite);
  TerritoryMap(c, 4, 4, 120, 88, assigned);
  return c.Image();
}

wxImage HierarchyPicture(bool large) {
  Canvas c(128, 96, kWhite);
  HierarchyTree(c, large ? std::vector<int>{1, 3, 6, 12} : std::vector<int>{1, 2, 4});
  return c.Image();
}

wxImage DataLink() {
  Canvas c(48, 48, kWhite);
  c.Rect(10, 12, 28, 26, Rgb{0x5C, 0xA8, 0xE8});
  for (int x = 10; x < 38; ++x) {
    double t = (x - 24) / 14.0;
    // Half-height of an ellipse, 0 at x = 10 and 4 at x = 24. The lid is drawn to both sides of
    // row 12 and the base only downwards from row 38, giving a cylinder.
    int dy = int(std::lround(4 * std::sqrt(std::max(0.0, 1 - t * t))));
    c.Line(x, 12 - dy, x, 12 + dy, Rgb{0x8C, 0xC4, 0xF0});
    c.Line(x, 38, x, 38 + dy, Rgb{0x5C, 0xA8, 0xE8});
  }
  c.Rect(10, 20, 28, 2, kInk);
  c.Rect(10, 29, 28, 2, kInk);
  return c.Image();
}

wxImage Sheet(bool link) {
  Canvas c(48, 48, kWhite);
  c.Polygon({{10, 4}, {30, 4}, {38, 12}, {38, 44}, {10, 44}}, Rgb{0xF8, 0xF8, 0xF4}, kOutline);
  for (int y = 14; y < 40; y += 5) c.Rect(14, y, 20, 2, Rgb{0x9A, 0xA4, 0xB0});
  // The badge goes on last, over the text bars and the page's lower right corner.
  if (link) {
    c.Disc(34, 36, 9, Rgb{0x7C, 0xC8, 0x6E});
    c.Line(29, 36, 39, 36, kWhite, 2);
    c.Line(35, 32, 39, 36, kWhite, 2);
    c.Line(35, 40, 39, 36, kWhite, 2);
  }
  return c.Image();
}

}  // namespace

std::vector<DialogPicture> DrawDialogPictures() {
  return {
      {"ZWsplash.gif", Splash()},
      {"ZWlogo.bmp", Logo()},
      {"ZWwizard.bmp", WizardSide()},
      {"EmptyMap.bmp", MapPicture(false)},
      {"AssignedMap.bmp", MapPicture(true)},
      {"Hierarchy (small).bmp", HierarchyPicture(false)},
      {"Hierarchy (large).bmp", HierarchyPicture(true)},
      {"datalink.bmp", DataLink()},
      {"repfile.bmp", Sheet(false)},
      {"replink.bmp", Sheet(true)},
  };
}
