#include "shell/SplashWnd.h"

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/evtloop.h>
#include <wx/timer.h>

#include <vector>

#include "platform/Text.h"
#include "resources/StringTable.h"
#include "shell/ZonewrightApp.h"

CSplashWnd* g_pSplashWnd = nullptr;

namespace {

// Breaks text into lines no wider than `width` at blanks; a word longer
// than the width stands on a line of its own.
std::vector<wxString> WrapText(wxDC& dc, const wxString& text, int width) {
  std::vector<wxString> lines;
  wxString line;
  for (const wxString& word : wxSplit(text, ' ', '\0')) {
    if (word.empty()) continue;
    wxString trial = line.empty() ? word : line + " " + word;
    if (!line.empty() && dc.GetTextExtent(trial).GetWidth() > width) {
      lines.push_back(line);
      line = word;
    } else {
      line = trial;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// Writes wrapped text from `top`; returns the bottom of the last line.
int DrawWrapped(wxDC& dc, const wxString& text, int left, int top, int width, int bottom) {
  int y = top;
  for (const wxString& line : WrapText(dc, text, width)) {
    int h = dc.GetTextExtent(line).GetHeight();
    if (y + h > bottom) break;
    dc.DrawText(line, left, y);
    y += h;
  }
  return y;
}

}  // namespace

CSplashWnd::CSplashWnd()
    : wxFrame(nullptr, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(440, 300),
              wxFRAME_NO_TASKBAR | wxSTAY_ON_TOP | wxBORDER_NONE) {
  // The window never erases: the picture covers it whole.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  if (theApp.LoadDialogImage("ZWsplash.gif") && g_pDialogImage) {
    picture_ = *g_pDialogImage;
    wxRect former = GetRect();
    wxSize size(picture_.GetWidth(), picture_.GetHeight());
    SetMinSize(size);
    SetSize(size);
    SetClientSize(size);
    SetPosition(wxPoint(former.x + (former.width - size.x) / 2, former.y + (former.height - size.y) / 2));
  }
  CentreOnScreen();
  Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
    wxPaintDC dc(this);
    DrawContents(dc);
  });
  g_pSplashWnd = this;
}

CSplashWnd::~CSplashWnd() {
  if (g_pSplashWnd == this) g_pSplashWnd = nullptr;
}

void CSplashWnd::DrawContents(wxDC& dc) const {
  wxSize client = GetClientSize();
  if (picture_.IsValid()) {
    picture_.Draw(dc, 0, 0, picture_.GetWidth(), picture_.GetHeight(), 0, 0);
  } else {
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
  }
  wxFont font(wxFontInfo(wxSize(0, 11)).FaceName("Liberation Sans"));
  dc.SetFont(font);
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  dc.SetTextForeground(wxColour(0x1E, 0x2A, 0x3A));
  int margin = client.x / 10;
  int width = client.x - 2 * margin;
  int lineHeight = dc.GetCharHeight();
  int top = client.y / 2 + 3 * lineHeight + 16;
  wxString copyright = zw::FromCp1252(zw::LoadString(301) + "  " + zw::LoadString(304));
  wxString warning = zw::FromCp1252(zw::LoadString(302) + "  " + zw::LoadString(305));
  int below = DrawWrapped(dc, copyright, margin, top, width, client.y);
  DrawWrapped(dc, warning, margin, below + 10, width, client.y);
}

void CSplashWnd::ShowAndWait(int milliseconds) {
  // GTK shows a borderless frame without children at 1 x 1 pixels (that
  // was the invisible splash): give it its size again once it is shown.
  const wxRect rect = GetRect();
  Show();
  SetSize(rect);
  Raise();
  Update();
  // The toolkit sizes, maps and paints a window only from its event loop.
  // Only this window exists yet, so its events are all the loop handles.
  wxGUIEventLoop loop;
  wxTimer timer;
  timer.Bind(wxEVT_TIMER, [&loop](wxTimerEvent&) { loop.Exit(); });
  timer.StartOnce(milliseconds > 0 ? milliseconds : 1);
  loop.Run();
}
