// A list of text rows of one fixed height, which, unlike the toolkit's list
// box, can say where each row stands: the data-source page draws its link
// line from those rectangles.
#pragma once

#include <wx/vlbox.h>

#include <vector>

class CWizardTextList : public wxVListBox {
 public:
  CWizardTextList(wxWindow* parent, wxWindowID id, const wxSize& size);

  void ClearRows();
  void Append(const wxString& text, int data = 0);
  size_t Count() const { return texts_.size(); }
  const wxString& Text(size_t row) const { return texts_[row]; }
  int Data(size_t row) const { return data_[row]; }
  // The widest row's text width in the list's font.
  int WidestText() const;
  int RowHeight() const;

 protected:
  void OnDrawItem(wxDC& dc, const wxRect& rect, size_t row) const override;
  wxCoord OnMeasureItem(size_t row) const override;

 private:
  std::vector<wxString> texts_;
  std::vector<int> data_;
};
