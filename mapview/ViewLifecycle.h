// The view's life cycle: its timer ids, the document title rule and the
// choice of the mouse cursor over the map.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <wx/cursor.h>

enum ViewTimerId : int {
  IDT_OPEN_DOCUMENT = 11016,
  IDT_MAP_TIP = 11038,
  IDT_WHEEL_END = 11067,
  IDT_QUERY_HIGHLIGHT = 11070,
  IDT_REPAINT_AFTER_PRINT = 11073,
  IDT_REDRAW_QUEUE = 11075,
};

// The tool that marks a rendering in progress.
inline constexpr uint32_t kToolRendering = 11036;

// The document title of a path: the text after the last '/', ':' or '\'
// (all of it when there is none), up to its first period.
std::string DocumentTitleFromPath(std::string_view path);

// What the cursor over the map becomes.
struct ViewCursorChoice {
  enum Kind { Keep, Stock, Resource, Wait } kind = Stock;
  int id = wxCURSOR_ARROW;  // a wxStockCursor for Stock, a resource id for Resource
  bool operator==(const ViewCursorChoice&) const = default;
};
// The cursor for the tool (a resize handle under the pointer decides first).
ViewCursorChoice ChooseViewCursor(uint32_t tool, uint32_t resumeTool, uint32_t viewFlags,
                                  int hitKind, int handleIndex);
// The program's own cursor pictures by resource id (131 Zoom In ... 328 move
// annotation); the arrow for an id it has no picture for.
const wxCursor& ViewCursor(int resourceId);
wxCursor CursorFor(const ViewCursorChoice& choice);
