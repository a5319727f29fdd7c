// A combo box of hierarchy items that draws each entry with its colour
// swatch; an entry's client data is its item index.
#pragma once

#include <wx/odcombo.h>

class CItemColorCombo : public wxOwnerDrawnComboBox {
 public:
  CItemColorCombo(wxWindow* parent, int id, bool editable);
  void AddItem(int item);
  int ItemAt(int entry) const;

 protected:
  void OnDrawItem(wxDC& dc, const wxRect& rect, int entry, int flags) const override;
  wxCoord OnMeasureItem(size_t entry) const override;
};
