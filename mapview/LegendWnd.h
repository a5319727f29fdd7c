// The floating "Alignment Legend" beside the map: the items shown at the
// shading level, each with its swatch and name. A double click on a swatch
// zooms the map to the item, a right click recolours it. Made hidden at the
// first Alignment Legend command; the view owns it.
#pragma once

#include <wx/dialog.h>
#include <wx/frame.h>

#include <array>
#include <cstdint>
#include <vector>

class CZonewrightView;
class CZonewrightDoc;
class CLegendListBox;

class CLegendWnd : public wxDialog {
 public:
  static constexpr int kListId = 1077;

  explicit CLegendWnd(CZonewrightView* view);
  ~CLegendWnd() override;
  // The view goes first: nothing is asked of it any more.
  void ForgetView();

  // Fills the legend in the list's mode.
  void Rebuild();
  // Lists the items of the shading level, shows the legend when hidden and
  // fits its height to the rows.
  void FillAlignmentLegend();
  // Hides the legend; the view's legend state goes off with it.
  void OnClose();

  // The items the legend lists at the view's shading level, in row order.
  static std::vector<int32_t> AlignmentLegendItems(CZonewrightDoc& doc, int level);

  CLegendListBox* List = nullptr;
  bool Ready = false;     // filled and shown
  bool Resizing = false;  // the legend is sizing itself
  // Client sizes of the window and of the list, by shading level; the user's
  // size at a level is kept for that level.
  std::array<wxSize, 6> ClientRects{};
  std::array<wxSize, 6> ListRects{};
  int32_t ListWidth = 0;  // the list's width at the first fill; 0 before it

 private:
  void OnSize(wxSizeEvent& event);
  void FitHeight(int level);
  // The list's client size when it covers a window client area of `client`.
  wxSize ListClientFor(wxSize client) const;
  int Level() const;

  CZonewrightView* view_;
  // The client size the legend last gave itself: the toolkit reports it
  // later, and that report is no size the user chose.
  wxSize lastSetClient_;
};
