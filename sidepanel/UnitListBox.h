// The Find tab's list: a window of our own that paints only the rows in
// sight of an index that may hold half a million entries. Rows, selection
// and scrolling are entry numbers of the page's shown index.
#pragma once

#include <wx/window.h>

#include <cstdint>

class CFindPage;
class CShownUnitIndex;

class CUnitListBox : public wxWindow {
 public:
  static constexpr int kId = 1021;

  CUnitListBox(wxWindow* parent, CFindPage& page, const CShownUnitIndex& index);

  // Selects an entry (-1: none) and with it the unit the zoom goes to.
  void Select(int32_t index);
  // The row height and the rows in sight, from the list's font and height.
  void MeasureRows();
  // Paints the rows in sight into `dc` over `client`, from the index as the
  // document holds it now.
  void DrawRows(wxDC& dc, const wxRect& client);
  // The row under a client point, -1 for none.
  int RowAt(wxPoint point) const;

  int32_t SelIndex = -1;
  int32_t TopIndex = 0;
  int32_t Count = 0;
  int32_t VisibleRows = 0;
  int32_t RowHeight = 1;
  int32_t PrevTop = 0;
  int32_t PrevSel = -1;

  static wxFont RowFont();
  static const wxColour& Navy();

 private:
  void OnPaint(wxPaintEvent& event);
  void OnLeftDown(wxMouseEvent& event);
  void OnLeftDouble(wxMouseEvent& event);
  void OnKeyDown(wxKeyEvent& event);
  // Selects the entry at the row under the pointer; false when none is there.
  bool SelectAt(wxPoint point);
  // Moves the selection by the keys; true when a move key was handled.
  bool MoveSelection(int key);

  CFindPage& page_;
  const CShownUnitIndex& index_;
};
