// The Layers tab of the side panel. The page is empty until the layer tree
// arrives; the operations the rest of the program calls are in place.
#pragma once

#include <wx/panel.h>

class CLayersPage : public wxPanel {
 public:
  explicit CLayersPage(wxWindow* parent);

  // Fills the layer tree from the document's layers.
  void FillLayerTree();
  // Deletes every node of the layer tree.
  void DeleteAllNodes();
};
