#include "sidepanel/LayersPage.h"

CLayersPage::CLayersPage(wxWindow* parent) : wxPanel(parent, wxID_ANY) {}

void CLayersPage::FillLayerTree() {}

void CLayersPage::DeleteAllNodes() {}
