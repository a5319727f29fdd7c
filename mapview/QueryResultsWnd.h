// The floating "Query Results" window: for the point the user asked about,
// the code and name of the unit under it on every displayed layer and the
// hierarchy items its alignment-layer unit belongs to. That unit stays
// highlighted on the map while the window is open.
#pragma once

#include <wx/frame.h>

#include <cstdint>
#include <vector>

#include "document/Records.h"

class CZonewrightView;
class CZonewrightDoc;
class CQueryListBox;
class wxButton;

class CQueryResultsWnd : public wxFrame {
 public:
  // Created hidden, floating over the view's top-level window; the view
  // owns it.
  explicit CQueryResultsWnd(CZonewrightView* view);
  ~CQueryResultsWnd() override;
  // The view goes first: nothing is asked of it any more.
  void ForgetView() { view_ = nullptr; }

  // Lists the objects of the view's last hit test (HitUnit) and highlights
  // the queried unit; shows the window first when it is hidden.
  void FillResults();
  // Hides the window; the highlight ends through the view's timer.
  void OnClose();

  // One line of the list: a label and its value.
  struct Line {
    wxString label, value;
  };
  // The lines for the hit in HitUnits, at most 100.
  std::vector<Line> CollectLines(CZonewrightDoc& doc);
  // The width of the label column: the widest label in bold Arial plus
  // four blanks.
  int32_t MeasureLabelColumn(const std::vector<Line>& lines);

  wxButton* SourceDataButton = nullptr;  // 1134, never shown
  CQueryListBox* List = nullptr;         // 1037
  int32_t Shown = 0;
  int32_t FirstShow = 1;
  // The press point in the view's device pixels, set by the caller.
  int32_t ClickX = 0, ClickY = 0;
  // The object highlighted (a unit, or an account that gets no highlight).
  int32_t CurrentUnit = 0;
  int32_t HitUnits[kLayerSlots] = {};

 private:
  void PlaceAwayFromClick();
  void MoveHighlight(CZonewrightDoc& doc);

  CZonewrightView* view_;
};
