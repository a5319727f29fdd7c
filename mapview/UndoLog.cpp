// The undo log's append rule lives here; the log itself comes with the undo
// and redo commands.
#include "mapview/UndoLog.h"

#include "mapview/ZonewrightView.h"

void CZonewrightView::AddUndoRecord(uint16_t, uint32_t, uint32_t, uint32_t, uint32_t) {}

void CZonewrightView::DropOldestUndoGroup() {}
