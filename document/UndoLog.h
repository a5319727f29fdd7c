// The view's undo log: one record per change, grouped by user action.
#pragma once

#include <cstdint>

struct UndoRecord {
  uint16_t Group;   // low 16 bits of the view's UndoGroup when written
  uint16_t Action;  // the command or tool id that made the change
  uint32_t Object;  // unit, item or annotation slot
  uint32_t Old;
  uint32_t New;
  uint32_t Flags;   // bit 0: the object is a map unit reassigned through AssignUnit
};
static_assert(sizeof(UndoRecord) == 20);

// The actions the alignment operations record.
enum UndoAction : uint16_t {
  UNDO_DELETE_ITEM = 11023,
  UNDO_REPARENT_ITEM = 11026,
  UNDO_DELETE_MEMBER = 11028,
  UNDO_ADD_ITEM = 11029,
  UNDO_AUTO_ALIGN = 11045,
  UNDO_RENAME_ITEM = 11066,
  UNDO_DELETE_ANNOTATION = 11068,
  UNDO_ASSIGN_UNIT = 32777,
};

constexpr uint32_t kUndoUnitFlag = 0x1;
constexpr int32_t kUndoLogRecords = 100000;
