/*
 * Draws a virtual list from its own row data. Texts and numbers are kept in two vectors that share
 * the row index, and the toolkit is told the new count after a change, then asks back for each
 * row's height and drawing.
 */
#include "shell/WizardTextList.h"

#include <wx/dc.h>
#include <wx/dcclient.h>
#include <wx/settings.h>

#include <algorithm>

CWizardTextList::CWizardTextList(wxWindow* parent, wxWindowID id, const wxSize& size)
    : wxVListBox(parent, id, wxDefaultPosition, size, wxBORDER_SUNKEN) {
  SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_LISTBOX));
}

void CWizardTextList::ClearRows() {
  // Both vectors are changed together so that Text and Data speak of the same row.
  texts_.clear();
  data_.clear();
  SetItemCount(0);
  Refresh();
}

void CWizardTextList::Append(const wxString& text, int data) {
  texts_.push_back(text);
  data_.push_back(data);
  SetItemCount(texts_.size());
}

// The four extra pixels leave two above the text, where OnDrawItem starts it, and two below.
int CWizardTextList::RowHeight() const { return GetCharHeight() + 4; }

int CWizardTextList::WidestText() const {
  // A client DC needs a non-const window, though measuring changes nothing in the list.
  wxClientDC dc(const_cast<CWizardTextList*>(this));
  dc.SetFont(GetFont());
  int widest = 0;
  for (const wxString& text : texts_) widest = std::max(widest, dc.GetTextExtent(text).x);
  return widest;
}

void CWizardTextList::OnDrawItem(wxDC& dc, const wxRect& rect, size_t row) const {
  if (row >= texts_.size()) return;
  dc.SetFont(GetFont());
  dc.SetTextForeground(IsSelected(row) ? wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT)
                                       : wxSystemSettings::GetColour(wxSYS_COLOUR_LISTBOXTEXT));
  dc.DrawText(texts_[row], rect.x + 3, rect.y + 2);
}

wxCoord CWizardTextList::OnMeasureItem(size_t) const { return RowHeight(); }
