// The layout of a map text in its box: lines broken at blanks (or, in a
// word that has none, before its last hyphen) where they would pass the
// box's right edge. The stored text keeps the user's hard breaks (CR LF),
// loses the blanks at the start of each line, and carries one code-7
// character wherever the layout broke a line; the soft breaks are worked
// out afresh at every layout.
#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include <algorithm>

#include "document/ViewDocument.h"
#include "mapview/TextLineCut.h"
#include "mapview/ZonewrightView.h"
#include "platform/Text.h"
#include "platform/gui/FontConversion.h"

namespace {

constexpr char kSoftBreak = 7;

}  // namespace

void CZonewrightView::LayoutTextObject(RectL* out, wxDC* dc, int32_t index, bool keepSize) {
  CZonewrightDoc* doc = DocOf(*this);
  if (!doc || index < 0 || index >= static_cast<int32_t>(std::size(doc->Texts))) return;
  MapText& text = doc->Texts[index];
  std::string& stored = doc->TextStrings[index];

  PrepareMapDC(nullptr);
  RectL client;
  GetClientRectInclusive(&client);
  const PointL p = DcMap.ToDevice(MapToDevice(text.X, text.Y));
  RectL box;
  const bool sized = keepSize && text.Bounds.right != text.Bounds.left;
  if (sized) {
    const PointL a = DcMap.ToDevice({text.Bounds.left, text.Bounds.top});
    const PointL b = DcMap.ToDevice({text.Bounds.right, text.Bounds.bottom});
    box = RectL{p.x, p.y, p.x + std::abs(b.x - a.x), p.y + std::abs(b.y - a.y)};
  } else {
    box = RectL{p.x, p.y, std::min(p.x + client.right - client.left, client.right),
                std::min(p.y + client.bottom - client.top, client.bottom)};
  }

  // Measured in pixels with the text's own font (scaled while printing).
  wxBitmap scratch(1, 1);
  wxMemoryDC measuring(scratch);
  wxDC& m = dc ? *dc : measuring;
  LogFont font = text.Font;
  if (Printing && zw::IsUsableLogFont(font)) font.Height = static_cast<int32_t>(font.Height * PrintFactor);
  const wxFont previous = m.GetFont();
  m.SetFont(zw::FontFromLogFont(font));
  auto measure = [&m](const std::string& line, wxCoord* w, wxCoord* h) {
    m.GetTextExtent(zw::FromCp1252(" " + line + " "), w, h);
  };

  std::string rest = stored;
  std::replace(rest.begin(), rest.end(), kSoftBreak, ' ');
  std::string laid;
  RectL taken{p.x, p.y, p.x, p.y};
  size_t at = 0;  // the start of what is not laid out yet
  while (at < rest.size()) {
    // Hard breaks stay (a CR without its LF stays alone); the blanks that
    // would start a line go.
    for (bool more = true; more;) {
      while (at < rest.size() && rest[at] == ' ') ++at;
      more = at < rest.size() && rest[at] == '\r';
      if (more) {
        laid += rest[at++];
        if (at < rest.size() && rest[at] == '\n') laid += rest[at++];
      }
    }
    if (at >= rest.size()) break;
    std::string line = rest.substr(at, rest.find('\r', at) - at);
    wxCoord w = 0, h = 0;
    measure(line, &w, &h);
    while (p.x + w > box.right) {
      const size_t cut = zw::TextCutPoint(line);
      if (cut == std::string::npos) break;  // a word wider than the box stays whole
      line.resize(cut);
      measure(line, &w, &h);
    }
    taken.right = std::max(taken.right, p.x + w);
    taken.bottom += h;
    laid += line;
    at += line.size();
    if (at >= rest.size()) break;
    // The old soft breaks are blanks by now: a break the layout makes again
    // gets its mark again.
    const char next = rest[at];
    if (next != '\r' && next != '\n') laid += kSoftBreak;
  }
  stored = laid;
  m.SetFont(previous);
  if (out) {
    const PointL a = DcMap.ToLogical({taken.left, taken.top}), b = DcMap.ToLogical({taken.right, taken.bottom});
    *out = RectL{a.x, a.y, b.x, b.y};
  }
}
