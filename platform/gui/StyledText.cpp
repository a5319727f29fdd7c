#include "platform/gui/StyledText.h"

#include <dlfcn.h>
#include <wx/fontutil.h>
#include <wx/graphics.h>

namespace zw {

namespace {

// The halo's eight places around the text, in drawing order.
constexpr int kAround[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};

// The toolkit lays a text out anew at every DrawText; a halo draws one text
// nine times, so it lays the text out once and shows that layout at each
// place, through the same pango and cairo calls the toolkit's own drawing
// makes. Looked up by name: wx links both, their headers are not part of it.
struct PangoCalls {
  void* (*createLayout)(void*) = nullptr;
  void (*setFontDescription)(void*, const void*) = nullptr;
  void (*setText)(void*, const char*, int) = nullptr;
  void (*showLayout)(void*, void*) = nullptr;
  void (*unref)(void*) = nullptr;
  void (*moveTo)(void*, double, double) = nullptr;
  void (*setSourceRgba)(void*, double, double, double, double) = nullptr;
  void (*save)(void*) = nullptr;
  void (*restore)(void*) = nullptr;
  bool complete = false;
};

template <typename F>
bool Find(F*& f, const char* name) {
  f = reinterpret_cast<F*>(dlsym(RTLD_DEFAULT, name));
  return f != nullptr;
}

const PangoCalls& Pango() {
  static const PangoCalls calls = [] {
    PangoCalls c;
    c.complete = Find(c.createLayout, "pango_cairo_create_layout") &&
                 Find(c.setFontDescription, "pango_layout_set_font_description") &&
                 Find(c.setText, "pango_layout_set_text") && Find(c.showLayout, "pango_cairo_show_layout") &&
                 Find(c.unref, "g_object_unref") && Find(c.moveTo, "cairo_move_to") &&
                 Find(c.setSourceRgba, "cairo_set_source_rgba") && Find(c.save, "cairo_save") &&
                 Find(c.restore, "cairo_restore");
    return c;
  }();
  return calls;
}

// The cairo context the DC draws through, when it draws text as a plain
// pango layout (no underline or strike-through attributes, one line).
void* PlainTextContext(wxDC& dc, const wxString& text) {
  if (!Pango().complete || text.find('\n') != wxString::npos) return nullptr;
  wxGraphicsContext* gc = dc.GetGraphicsContext();
  if (!gc || gc->GetRenderer() != wxGraphicsRenderer::GetCairoRenderer()) return nullptr;
  const wxFont& font = dc.GetFont();
  if (!font.IsOk() || font.GetUnderlined() || font.GetStrikethrough() || !font.GetNativeFontInfo()) return nullptr;
  return gc->GetNativeContext();
}

bool DrawHaloOnce(wxDC& dc, int x, int y, const wxString& text) {
  void* cr = PlainTextContext(dc, text);
  if (!cr) return false;
  const PangoCalls& p = Pango();
  const wxScopedCharBuffer bytes = text.utf8_str();
  void* layout = p.createLayout(cr);
  if (!layout) return false;
  p.setFontDescription(layout, dc.GetFont().GetNativeFontInfo()->description);
  p.setText(layout, bytes.data(), static_cast<int>(bytes.length()));
  auto source = [&](const wxColour& c) {
    p.setSourceRgba(cr, c.Red() / 255.0, c.Green() / 255.0, c.Blue() / 255.0, c.Alpha() / 255.0);
  };
  p.save(cr);
  source(dc.GetTextBackground());
  for (const auto& d : kAround) {
    p.moveTo(cr, x + d[0], y + d[1]);
    p.showLayout(cr, layout);
  }
  source(dc.GetTextForeground());
  p.moveTo(cr, x, y);
  p.showLayout(cr, layout);
  p.restore(cr);
  p.unref(layout);
  return true;
}

}  // namespace

void DrawHaloText(wxDC& dc, int x, int y, const wxString& text) {
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  const wxColour textColour = dc.GetTextForeground();
  dc.SetTextForeground(dc.GetTextBackground());
  for (const auto& d : kAround) dc.DrawText(text, x + d[0], y + d[1]);
  dc.SetTextForeground(textColour);
  dc.DrawText(text, x, y);
}

void DrawStyledText(wxDC& dc, int x, int y, const wxString& text, int style) {
  if (text.empty()) return;
  switch (style & 3) {
    case 1:
      dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
      if (!DrawHaloOnce(dc, x, y, text)) DrawHaloText(dc, x, y, text);
      break;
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
