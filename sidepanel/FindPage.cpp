/*
 * Runs a search tab over an index of units that can be sorted by code or by name. The shown index,
 * the list box's row state (Count, TopIndex, SelIndex) and the scroll bar have to agree, and
 * UpdateList is the step that brings them together. A new document or a change of order goes
 * through ShowOrder, which attaches the index again and picks the first row. Typing goes through
 * OnSearchChange and scrolling through OnScroll, which move TopIndex before they call UpdateList.
 * Enter then hands the unit of the selected row to the map view.
 */
#include "sidepanel/FindPage.h"

#include <wx/radiobut.h>
#include <wx/scrolbar.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

#include "document/Globals.h"
#include "document/ProgramContext.h"
#include "document/ZonewrightDoc.h"
#include "mapview/ViewGlobals.h"
#include "mapview/ZonewrightView.h"
#include "platform/Text.h"
#include "sidepanel/UnitListBox.h"

CFindPage* g_pFindPage = nullptr;
int32_t g_nFoundUnit = -1;

CFindPage::CFindPage(wxWindow* parent) : wxPanel(parent, wxID_ANY) {
  SetFont(CUnitListBox::RowFont());
  codeRadio_ = new wxRadioButton(this, ID_CODE_RADIO, "Code", ConvertDialogToPixels(wxPoint(34, 3)),
                                 wxDefaultSize, wxRB_GROUP);
  nameRadio_ = new wxRadioButton(this, ID_NAME_RADIO, "Name", ConvertDialogToPixels(wxPoint(69, 3)));
  label_ = new wxStaticText(this, ID_SEARCH_LABEL, "Search:", ConvertDialogToPixels(wxPoint(3, 16)));
  frame_ = new wxWindow(this, ID_LIST_FRAME, wxDefaultPosition, wxDefaultSize, wxBORDER_SUNKEN);
  list_ = new CUnitListBox(frame_, *this, shown_);
  scrollBar_ = new wxScrollBar(frame_, ID_SCROLL_BAR, wxDefaultPosition, wxDefaultSize, wxSB_VERTICAL);
  edit_ = new wxTextCtrl(this, ID_SEARCH_EDIT, "", wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER);
  // Typing searches; Enter searches and zooms. Esc has nothing to close.
  edit_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnSearchChange(); });
  // The search runs again before the zoom, so the zoom goes by the text as it stands now. A search
  // without a hit leaves no unit above 0 and the map stays put.
  edit_->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) {
    OnSearchChange();
    if (g_nFoundUnit > 0) ZoomToFoundUnit();
  });
  codeRadio_->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { OnCodeRadio(); });
  nameRadio_->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { OnNameRadio(); });
  scrollBar_->Bind(wxEVT_SCROLL_LINEUP, &CFindPage::OnScroll, this);
  scrollBar_->Bind(wxEVT_SCROLL_LINEDOWN, &CFindPage::OnScroll, this);
  scrollBar_->Bind(wxEVT_SCROLL_PAGEUP, &CFindPage::OnScroll, this);
  scrollBar_->Bind(wxEVT_SCROLL_PAGEDOWN, &CFindPage::OnScroll, this);
  scrollBar_->Bind(wxEVT_SCROLL_THUMBTRACK, &CFindPage::OnScroll, this);
  scrollBar_->Bind(wxEVT_SCROLL_THUMBRELEASE, &CFindPage::OnScroll, this);
  scrollBar_->Bind(wxEVT_SCROLL_TOP, &CFindPage::OnScroll, this);
  scrollBar_->Bind(wxEVT_SCROLL_BOTTOM, &CFindPage::OnScroll, this);
  Bind(wxEVT_SIZE, &CFindPage::OnSize, this);

  g_pFindPage = this;
  // ByCode starts at 0, so this checks Name although Code opens the radio group.
  ShowOrderChecked();
  scrollBar_->SetScrollbar(0, 1, 1, 1);
  scrollBar_->Disable();
}

CFindPage::~CFindPage() {
  // The pointer is cleared only while it still names this page, so a page made later keeps its
  // own.
  if (g_pFindPage == this) g_pFindPage = nullptr;
}

bool CFindPage::HasUnits() const { return g_pDoc && g_pDoc->Units && g_pDoc->UnitCount > 0; }

// ByCode is read here, so it must be set before the call. Without units the index is attached to a
// null document.
void CFindPage::AttachIndex() { shown_.Attach(HasUnits() ? g_pDoc : nullptr, g_pView, ByCode != 0); }

// SetValue sends no wxEVT_RADIOBUTTON, so the radio handlers can call this without being entered
// again.
void CFindPage::ShowOrderChecked() {
  if (ByCode) codeRadio_->SetValue(true);
  else nameRadio_->SetValue(true);
}

// Works from the top down, each control placed from the measured size of the one before. The lower
// bounds keep a very small panel from giving negative sizes, which wx could take for its default
// value of -1.
void CFindPage::PlaceControls(wxSize size) {
  const int cx = size.GetWidth(), cy = size.GetHeight();
  const int labelRight = label_->GetPosition().x + label_->GetSize().GetWidth();
  // The toolkit's entry is taller than the 20 pixels of the original
  // layout; everything below moves down with it.
  const int radiosBottom = std::max(codeRadio_->GetRect().GetBottom(), nameRadio_->GetRect().GetBottom()) + 1;
  const int editTop = std::max(24, radiosBottom + 2);
  const int editHeight = std::max(20, edit_->GetBestSize().GetHeight());
  const int editLeft = labelRight + 10;
  edit_->SetSize(editLeft, editTop, std::max(cx - editLeft - 2, 20), editHeight);
  label_->Move(label_->GetPosition().x, editTop + (editHeight - label_->GetSize().GetHeight()) / 2);
  const int frameTop = editTop + editHeight + 6;
  frame_->SetSize(2, frameTop, std::max(cx - 4, 1), std::max(cy - frameTop, 1));
  const wxSize inner = frame_->GetClientSize();
  // The bar keeps its width and the list gets the rest: 196 pixels inside with a bar of 16 give a
  // list of 180 and a bar at x = 180.
  const int barWidth = std::max(16, scrollBar_->GetBestSize().GetWidth());
  list_->SetSize(0, 0, std::max(inner.GetWidth() - barWidth, 1), std::max(inner.GetHeight(), 1));
  scrollBar_->SetSize(std::max(inner.GetWidth() - barWidth, 0), 0, barWidth, std::max(inner.GetHeight(), 1));
}

void CFindPage::OnSize(wxSizeEvent& event) {
  // The controls are placed first because UpdateList measures the rows in the list's new size.
  PlaceControls(event.GetSize());
  UpdateList();
}

void CFindPage::UpdateList() {
  shown_.Update(g_pView);
  CUnitListBox& list = *list_;
  list.MeasureRows();
  list.Count = g_pView ? shown_.Count() : 0;
  // The index may have shrunk since the selection and the top were set.
  if (list.SelIndex >= list.Count) list.Select(-1);
  // Turns the -1 that Reset may leave into 0, and gives 0 for an empty list.
  list.TopIndex = std::clamp(list.TopIndex, 0, std::max(list.Count - 1, 0));
  const int32_t rows = std::max(list.VisibleRows, 1);
  if (list.Count <= list.VisibleRows) {
    ScrollScale = 1.0f;
    scrollBar_->SetScrollbar(0, 1, 1, 1);
    scrollBar_->Disable();
  } else {
    scrollBar_->Enable();
    if (list.Count >= kScrollLimit) {
      // Maps a long index onto the capped range: 65534 entries give a scale of 2, so a top row of
      // 1000 puts the thumb at 500.
      ScrollScale = static_cast<float>(list.Count) / kScrollLimit;
      scrollBar_->SetScrollbar(static_cast<int>(list.TopIndex / ScrollScale), rows, kScrollLimit, rows);
    } else {
      ScrollScale = 1.0f;
      scrollBar_->SetScrollbar(list.TopIndex, rows, list.Count, rows);
    }
  }
  list.Refresh(false);
}

void CFindPage::OnScroll(wxScrollEvent& event) {
  CUnitListBox& list = *list_;
  list.Count = shown_.Count();
  const wxEventType type = event.GetEventType();
  int32_t top = list.TopIndex;
  if (type == wxEVT_SCROLL_LINEUP) top -= 1;
  else if (type == wxEVT_SCROLL_LINEDOWN) top += 1;
  else if (type == wxEVT_SCROLL_PAGEUP) top -= list.VisibleRows;
  else if (type == wxEVT_SCROLL_PAGEDOWN) top += list.VisibleRows;
  else if (type == wxEVT_SCROLL_TOP) top = 0;
  else if (type == wxEVT_SCROLL_BOTTOM) top = list.Count;
  else {
    const int p = event.GetPosition();
    // Near the end of the capped range the list jumps to its last page, as scaling alone would
    // stop short. With 65534 entries and 20 visible rows the last position, 32747, scales to
    // 65494, while the last page starts at 65514.
    top = p + list.VisibleRows < kScrollLimit - 1 ? static_cast<int32_t>(p * ScrollScale)
                                                   : list.Count - list.VisibleRows;
  }
  // Keeps the last page full, and cuts the overshoot of the page and bottom steps. UpdateList
  // allows a higher top, so that a search hit near the end can still be the first row.
  list.TopIndex = std::clamp(top, 0, std::max(list.Count - list.VisibleRows, 0));
  UpdateList();
  event.Skip();
}

// Sets the order and the top row but neither the count nor the scroll bar, so callers follow it
// with UpdateList.
void CFindPage::ShowOrder(bool byCode) {
  ByCode = byCode ? 1 : 0;
  AttachIndex();
  list_->MeasureRows();
  const int32_t count = shown_.Count();
  // An index that fits the window is shown from its start.
  list_->TopIndex = count > list_->VisibleRows ? shown_.FirstDisplayed() : 0;
}

void CFindPage::Reset() {
  SearchText.clear();
  // ChangeValue sends no wxEVT_TEXT, so OnSearchChange does not run in the middle of the reset.
  edit_->ChangeValue("");
  CUnitListBox& list = *list_;
  list.Select(-1);
  list.TopIndex = -1;
  list.PrevSel = -1;
  list.PrevTop = 0;
  if (HasUnits() && g_pView) {
    ShowOrder(false);
  } else {
    ByCode = 0;
    shown_.Detach();
    list.TopIndex = 0;
  }
  UpdateList();
  ShowOrderChecked();
}

void CFindPage::ClearList() {
  shown_.Detach();
  list_->Select(-1);
  list_->TopIndex = 0;
  list_->Count = 0;
  UpdateList();
}

void CFindPage::OnCodeRadio() {
  if (!HasUnits() || !Program().Started || ByCode == 1) {
    // The click has already moved the mark in the radio group; a refused change puts it back to
    // the order in use.
    ShowOrderChecked();
    return;
  }
  // The row number would stay and mark another unit: the selection goes.
  list_->Select(-1);
  ShowOrder(true);
  UpdateList();
}

void CFindPage::OnNameRadio() {
  if (!HasUnits() || !Program().Started || ByCode == 0) {
    ShowOrderChecked();
    return;
  }
  list_->Select(-1);
  ShowOrder(false);
  UpdateList();
}

// The old selection is dropped before the search, so a miss leaves no unit selected and the list
// where it was. A hit becomes both the top row and the selected row. Empty text counts as a miss.
void CFindPage::OnSearchChange() {
  CUnitListBox& list = *list_;
  list.Select(-1);
  SearchText = zw::ToCp1252(edit_->GetValue());
  const int32_t found = SearchText.empty() ? -1 : shown_.Search(SearchText, list.TopIndex);
  if (found < 0) {
    // Nothing stays highlighted.
    list.Refresh(false);
    return;
  }
  list.TopIndex = found;
  list.Select(found);
  UpdateList();
}

void CFindPage::ZoomToFoundUnit() {
  if (g_pView && g_nFoundUnit > 0) g_pView->ZoomToUnit(g_nFoundUnit);
}
