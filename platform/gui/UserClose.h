// Floating windows that the user's close (the close box, the window
// manager) only hides; a close that cannot be refused, at the program's
// end, destroys them.
#pragma once

#include <wx/window.h>

#include <functional>

namespace zw {

void HideOnUserClose(wxWindow& window, std::function<void()> onClose);

}  // namespace zw
