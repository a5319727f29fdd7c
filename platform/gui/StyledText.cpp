#include "platform/gui/StyledText.h"

namespace zw {

void DrawStyledText(wxDC& dc, int x, int y, const wxString& text, int style) {
  switch (style & 3) {
    case 1: {
      dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
      const wxColour textColour = dc.GetTextForeground();
      dc.SetTextForeground(dc.GetTextBackground());
      static constexpr int kAround[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
      for (const auto& d : kAround) dc.DrawText(text, x + d[0], y + d[1]);
      dc.SetTextForeground(textColour);
      dc.DrawText(text, x, y);
      break;
    }
    case 2:
    case 3:
      dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
      dc.DrawText(text, x, y);
      break;
    default:
      dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
      dc.DrawText(text, x, y);
  }
}

}  // namespace zw
