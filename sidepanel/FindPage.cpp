#include "sidepanel/FindPage.h"

CFindPage::CFindPage(wxWindow* parent) : wxPanel(parent, wxID_ANY) {}

void CFindPage::Reset() {}

void CFindPage::ClearList() {}
