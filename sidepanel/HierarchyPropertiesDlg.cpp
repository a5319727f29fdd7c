/*
 * Shows one item's fields in a modal form and reports whether they were changed. DoModal first
 * copies the public strings into the controls and keeps a snapshot of name, level name and colour,
 * then blocks until a button ends it. OK reads the two edit boxes back into the fields and
 * compares with the snapshot, so the caller has to fill the fields before DoModal and act on its
 * result. FormatItemDate stands apart and turns a time stamp into display text.
 */
#include "sidepanel/HierarchyPropertiesDlg.h"

#include <wx/button.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstdio>
#include <ctime>

#include "platform/Text.h"
#include "platform/UiServices.h"
#include "platform/gui/DialogPlacement.h"
#include "platform/gui/ModalDialog.h"
#include "resources/StringTable.h"

namespace {

constexpr unsigned kFirstMonthName = 3501;  // "January"

}  // namespace

// The month comes from consecutive string resources: tm_mon counts from 0, so March (2) loads
// string 3503. tm_year counts from 1900, so 99 prints as 1999. A time that cannot be converted
// gives an empty string.
std::string FormatItemDate(uint32_t time) {
  const std::time_t t = static_cast<std::time_t>(time);
  std::tm local{};
  if (!localtime_r(&t, &local)) return {};
  char text[64];
  std::snprintf(text, sizeof text, "%s %02d, %d",
                zw::LoadString(kFirstMonthName + static_cast<unsigned>(local.tm_mon)).c_str(), local.tm_mday,
                local.tm_year + 1900);
  return text;
}

CHierarchyPropertiesDlg::CHierarchyPropertiesDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Hierarchy Properties") {
  // The template's places, in dialog units.
  auto at = [this](int x, int y) { return ConvertDialogToPixels(wxPoint(x, y)); };
  auto size = [this](int w, int h) { return ConvertDialogToPixels(wxSize(w, h)); };
  auto* ok = new wxButton(this, wxID_OK, "OK", at(187, 7), size(50, 14));
  ok->SetDefault();
  new wxButton(this, wxID_CANCEL, "Cancel", at(187, 24), size(50, 14));
  new wxButton(this, ID_CHANGE_COLOR, "Change Color", at(187, 42), size(50, 14));
  new wxButton(this, ID_DELETE, "Delete", at(187, 61), size(50, 14));
  const struct {
    const char* text;
    int y;
  } labels[] = {{"Name:", 9}, {"Level Name:", 24}, {"Created:", 44}, {"Last Modified:", 58}};
  for (const auto& label : labels) new wxStaticText(this, wxID_ANY, label.text, at(7, label.y), size(52, 10));
  name_ = new wxTextCtrl(this, ID_NAME, "", at(60, 7), size(107, 12));
  levelName_ = new wxTextCtrl(this, ID_LEVEL_NAME, "", at(60, 22), size(107, 12));
  // No member keeps these two labels; OnInitDialog finds them again by id.
  for (int id : {ID_CREATED, ID_MODIFIED})
    new wxStaticText(this, id, "", at(60, id == ID_CREATED ? 42 : 56), size(108, 13), wxBORDER_SUNKEN);
  SetClientSize(size(244, 82));

  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_CANCEL); }, wxID_CANCEL);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnChangeColor(); }, ID_CHANGE_COLOR);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(kDeleteResult); }, ID_DELETE);
}

void CHierarchyPropertiesDlg::OnInitDialog() {
  name_->ChangeValue(zw::FromCp1252(Name));
  levelName_->ChangeValue(zw::FromCp1252(LevelName));
  FindWindow(ID_CREATED)->SetLabel(zw::FromCp1252(Created));
  FindWindow(ID_MODIFIED)->SetLabel(zw::FromCp1252(LastModified));
  // The snapshot comes from the fields, not the controls, so it is in the same encoding that OnOK
  // compares.
  openedName_ = Name;
  openedLevelName_ = LevelName;
  openedColour_ = Colour;
  zw::CentreOverMapView(*this);
}

int CHierarchyPropertiesDlg::DoModal() {
  OnInitDialog();
  return ShowModalDialog(*this);
}

void CHierarchyPropertiesDlg::OnOK() {
  Name = zw::ToCp1252(name_->GetValue());
  LevelName = zw::ToCp1252(levelName_->GetValue());
  // Compares end values, so a name edited and then typed back counts as unchanged and ends like
  // Cancel.
  const bool changed = Name != openedName_ || LevelName != openedLevelName_ || Colour != openedColour_;
  EndModal(changed ? wxID_OK : wxID_CANCEL);
}

void CHierarchyPropertiesDlg::OnChangeColor() {
  // The choice shows nowhere here and counts only through OK.
  uint32_t colour = Colour;
  // The picker works on a local copy, so dismissing it leaves Colour as it was.
  if (zw::Ui().ChooseColour(colour)) Colour = colour;
}
