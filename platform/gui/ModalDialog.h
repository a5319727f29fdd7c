// Showing the program's modal dialogs: placed over the map view and run
// through one entry, so tests can drive a real dialog from inside its modal
// loop.
#pragma once

#include <wx/dialog.h>

#include <functional>

// Tests install a hook that is called with each dialog right before its
// modal loop starts, to queue the actions that drive it (null removes it).
void SetModalDialogHook(std::function<void(wxDialog&)> hook);
int ShowModalDialog(wxDialog& dialog);

// Centres a dialog over a window (the map view), or on the screen without one.
void CentreDialogOver(wxDialog& dialog, wxWindow* over);
