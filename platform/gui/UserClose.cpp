/*
 * Vetoes a close that may be refused and runs the callback; any other close goes on to further
 * handlers.
 */
#include "platform/gui/UserClose.h"

#include <utility>

namespace zw {

void HideOnUserClose(wxWindow& window, std::function<void()> onClose) {
  window.Bind(wxEVT_CLOSE_WINDOW, [onClose = std::move(onClose)](wxCloseEvent& event) {
    if (!event.CanVeto()) {
      event.Skip();
      return;
    }
    event.Veto();
    onClose();
  });
}

}  // namespace zw
