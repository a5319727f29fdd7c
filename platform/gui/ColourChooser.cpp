// The real colour chooser behind IUiServices::ChooseColour.
#include <wx/app.h>

#include "platform/UiServices.h"
#include "platform/gui/ChangeColor.h"

namespace zw {

bool WxUiServices::ChooseColour(uint32_t& colour) {
  CChangeColor dialog(colour, 0, wxTheApp ? wxTheApp->GetTopWindow() : nullptr);
  if (dialog.ShowModal() != wxID_OK) return false;
  colour = dialog.GetColor();
  return true;
}

}  // namespace zw
