// The Find tab of the side panel. The page is empty until the search
// controls arrive; the operations the rest of the program calls are in place.
#pragma once

#include <wx/panel.h>

class CFindPage : public wxPanel {
 public:
  explicit CFindPage(wxWindow* parent);

  // Back to the start state for a newly loaded document.
  void Reset();
  // Empties the list of found objects.
  void ClearList();
};
