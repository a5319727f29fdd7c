// The real font chooser behind IUiServices::ChooseFont.
#include <wx/app.h>

#include "platform/UiServices.h"
#include "platform/gui/ChangeFont.h"

namespace zw {

bool WxUiServices::ChooseFont(LogFont& font, COLORREF& colour) {
  // The dialog writes into this copy, so the caller's font and colour change only after wxID_OK.
  LogFont chosen = font;
  CChangeFont dialog(&chosen, 0, nullptr, wxTheApp ? wxTheApp->GetTopWindow() : nullptr);
  // Without this the colour picker would open on black.
  dialog.SetColor(colour);
  if (dialog.ShowModal() != wxID_OK) return false;
  font = chosen;
  colour = dialog.GetColor();
  return true;
}

}  // namespace zw
