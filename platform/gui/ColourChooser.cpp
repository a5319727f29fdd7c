// The real colour chooser behind IUiServices::ChooseColour.
#include <wx/app.h>
#include <wx/colordlg.h>

#include "platform/UiServices.h"

namespace zw {

bool WxUiServices::ChooseColour(uint32_t& colour) {
  wxColourData data;
  data.SetChooseFull(false);
  data.SetChooseAlpha(false);
  data.SetColour(wxColour(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF));
  wxColourDialog dialog(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, &data);
  if (dialog.ShowModal() != wxID_OK) return false;
  const wxColour c = dialog.GetColourData().GetColour();
  colour = static_cast<uint32_t>(c.Red()) | static_cast<uint32_t>(c.Green()) << 8 | static_cast<uint32_t>(c.Blue()) << 16;
  return true;
}

}  // namespace zw
