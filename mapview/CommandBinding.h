// Attaching a handler to a row of the command table on the object that owns
// it (view, document, frame or application). The row's rule, narrowed by the
// handler's own, answers the update and is asked again before the command
// runs: a key runs a command without any update first.
#pragma once

#include <wx/event.h>

#include <functional>

namespace zw {

// Narrows a row's rule: may disable, tick or set the text; never enables
// what the row's rule disables.
using CommandRefine = std::function<void(wxUpdateUIEvent&)>;

void BindCommand(wxEvtHandler& target, int command, std::function<void()> run, CommandRefine refine = {});

// Whether the row's own rule lets `command` run now.
bool CommandRuleAllows(int command);

}  // namespace zw
