// Pressing a dialog's button as its click would: the button's command event,
// sent from the button.
#pragma once

#include <gtest/gtest.h>
#include <wx/window.h>

namespace zw::test {

inline void ClickButton(wxWindow& dialog, int id) {
  wxWindow* button = dialog.FindWindow(id);
  ASSERT_NE(button, nullptr) << id;
  wxCommandEvent click(wxEVT_BUTTON, id);
  click.SetEventObject(button);
  button->ProcessWindowEvent(click);
}

}  // namespace zw::test
