/*
 * Ties a command id on an event handler to both its menu event and its update event. BindCommand
 * builds one update lambda and uses it twice, so the enabled state shown and the check made just
 * before running come from the same code.
 */
#include "mapview/CommandBinding.h"

#include "document/Globals.h"
#include "document/ProgramContext.h"
#include "document/ZonewrightDoc.h"
#include "resources/CommandIds.h"
#include "resources/CommandTable.h"

namespace zw {

bool CommandRuleAllows(int command) {
  const CommandRow* row = FindCommand(command);
  // A command with no row in the table counts as Always.
  switch (row ? row->rule : CommandRule::Always) {
    case CommandRule::Always: return true;
    case CommandRule::AfterStartup: return Program().Started;
    case CommandRule::MapLoaded: return g_pDoc && g_pDoc->UnitCount != 0;
  }
  return false;
}

void BindCommand(wxEvtHandler& target, int command, std::function<void()> run, CommandRefine refine) {
  auto update = [command, refine](wxUpdateUIEvent& event) {
    bool enabled = CommandRuleAllows(command);
    if (refine) {
      refine(event);
      // GetSetEnabled is true only if refine set the state itself; an enable from refine is
      // ignored.
      if (event.GetSetEnabled() && !event.GetEnabled()) enabled = false;
    }
    event.Enable(enabled);
  };
  target.Bind(wxEVT_UPDATE_UI, update, WxId(command));
  target.Bind(wxEVT_MENU, [command, update, run](wxCommandEvent&) {
    wxUpdateUIEvent probe(WxId(command));
    update(probe);
    if (probe.GetEnabled()) run();
  }, WxId(command));
}

}  // namespace zw
