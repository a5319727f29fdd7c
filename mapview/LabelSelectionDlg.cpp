/*
 * Edits label styles on copies of the layer and level records, leaving it to the caller to store
 * them. The caller fills the copies, Owner and Field before DoModal, which builds the owner list.
 * Choosing an owner points Current at its copy and rebuilds the field list; choosing a field loads
 * its mode and background into the controls. From then on edits go straight into the copy, and
 * Changed records whether one of them affects labels that are on. After OK the caller reads back
 * the copies, Owner and Field.
 */
#include "mapview/LabelSelectionDlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <algorithm>

#include "document/Globals.h"
#include "document/LevelNames.h"
#include "document/ZonewrightDoc.h"
#include "platform/Text.h"
#include "platform/UiServices.h"
#include "platform/gui/ColorSampleButton.h"
#include "platform/gui/DialogPlacement.h"
#include "platform/gui/ModalDialog.h"
#include "resources/StringTable.h"

namespace {

constexpr int kTemplateId = 182;
constexpr unsigned kCodeLabelsText = 141, kNameLabelsText = 142;

uint32_t ModeMask(int field) { return field == 0 ? LAYER_CODE_LABELS_MASK : LAYER_NAME_LABELS_MASK; }
// Field 0 has its mode from bit 8 and field 1 from bit 10, so mode 2 of field 1 is 2 << 10 = 2048.
int ModeShift(int field) { return field == 0 ? 8 : 10; }

}  // namespace

CLabelSelectionDlg::CLabelSelectionDlg(wxWindow* parent) : wxDialog(parent, kTemplateId, "Label Selection") {
  // Positions and sizes are given in dialog units, which DialogRect turns into pixels.
  auto place = [this](wxWindow* w, int x, int y, int width, int height) {
    wxRect r = DialogRect(x, y, width, height);
    // A check box or radio button never gets less than its box and text.
    if (dynamic_cast<wxCheckBox*>(w) || dynamic_cast<wxRadioButton*>(w) || dynamic_cast<wxStaticText*>(w)) {
      const wxSize best = w->GetBestSize();
      r.width = std::max(r.width, best.x);
      r.height = std::max(r.height, best.y);
    }
    w->SetSize(r);
  };
  // A button created with first set opens a new group, and those created after it join that group.
  // The mode and background buttons therefore have to be created in this order, or checking one
  // would clear a button of the other set.
  auto radio = [&](int id, const char* label, int x, int y, bool first) {
    auto* r = new wxRadioButton(this, id, label, wxDefaultPosition, wxDefaultSize, first ? wxRB_GROUP : 0);
    place(r, x, y, 44, 10);
    return r;
  };
  place(new wxStaticText(this, wxID_ANY, "Select Map Layer to Label:"), 7, 7, 142, 9);
  owners_ = new wxListBox(this, IDC_LABEL_OWNERS, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                          wxLB_SINGLE | wxLB_ALWAYS_SB);
  place(owners_, 7, 17, 138, 61);
  place(new wxStaticText(this, wxID_ANY, "Select Label Field:"), 7, 82, 89, 9);
  fields_ = new wxListBox(this, IDC_LABEL_FIELDS, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                          wxLB_SINGLE | wxLB_ALWAYS_SB);
  place(fields_, 7, 92, 89, 35);
  auto* ok = new wxButton(this, wxID_OK, "OK");
  place(ok, 186, 17, 50, 14);
  ok->SetDefault();
  place(new wxButton(this, wxID_CANCEL, "Cancel"), 186, 35, 50, 14);
  place(new wxButton(this, IDC_LABEL_FONT, "Font"), 186, 53, 50, 14);
  radio(IDC_LABELS_ALL_ON, "All On", 102, 94, true);
  // Disabled because it only reports a state: it is checked when the mode is 1, which comes from
  // switching single labels and can't be chosen here.
  radio(IDC_LABELS_SOME_ON, "Some On", 102, 105, false)->Disable();
  radio(IDC_LABELS_ALL_OFF, "All Off", 102, 116, false);
  place(new wxStaticBox(this, wxID_ANY, "Background"), 152, 83, 103, 47);
  radio(IDC_LABEL_BACK_NONE, "None", 158, 94, true);
  radio(IDC_LABEL_BACK_HALO, "Halo", 158, 105, false);
  radio(IDC_LABEL_BACK_BOX, "Box", 158, 116, false);
  sample_ = new CColorSampleButton(this, IDC_LABEL_BACK_COLOR);
  place(sample_, 200, 96, 51, 29);
  overlap_ = new wxCheckBox(this, IDC_LABEL_OVERLAP_CHECK, "Allow label overlap");
  place(overlap_, 7, 132, 95, 9);
  SetClientSize(DialogRect(0, 0, 262, 148).GetSize());

  Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { FillFields(); }, IDC_LABEL_OWNERS);
  Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { LoadField(); }, IDC_LABEL_FIELDS);
  Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { SetMode(2); }, IDC_LABELS_ALL_ON);
  Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { SetMode(0); }, IDC_LABELS_ALL_OFF);
  Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { SetBackground(kTextPlain); }, IDC_LABEL_BACK_NONE);
  Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { SetBackground(kTextHalo); }, IDC_LABEL_BACK_HALO);
  Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { SetBackground(3); }, IDC_LABEL_BACK_BOX);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ChooseBackColour(); }, IDC_LABEL_BACK_COLOR);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ChooseFont(); }, IDC_LABEL_FONT);
  Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnOverlap(); }, IDC_LABEL_OVERLAP_CHECK);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
}

wxRect CLabelSelectionDlg::DialogRect(int x, int y, int w, int h) {
  return wxRect(ConvertDialogToPixels(wxPoint(x, y)), ConvertDialogToPixels(wxSize(w, h)));
}

void CLabelSelectionDlg::CheckRadio(int id) {
  // SetValue sends no event, so LoadField can check buttons without setting off SetMode or
  // SetBackground.
  if (auto* r = dynamic_cast<wxRadioButton*>(FindWindow(id))) r->SetValue(true);
}

// Points into the copy of the chosen owner, or is null while no owner is chosen or Field is
// neither 0 nor 1.
LabelStyle* CLabelSelectionDlg::CurrentStyle() {
  return Current && (Field == 0 || Field == 1) ? &Current->LabelStyles[Field] : nullptr;
}

// Fills the owner list and, row for row, ownerData_ with the target numbers; the two must stay in
// step, since a selected row is looked up by its position.
void CLabelSelectionDlg::Initialise() {
  owners_->Clear();
  ownerData_.clear();
  Current = nullptr;
  if (g_pDoc) {
    // Levels are listed from the highest down to the territories. Without a document the list
    // holds layers alone.
    for (int level = std::min(g_pDoc->GetHighestLevel(), static_cast<int>(LEVEL_REGION)); level >= LEVEL_TERRITORY;
         --level) {
      owners_->Append(zw::FromCp1252(g_LevelNames.Names[level]));
      ownerData_.push_back(level);
    }
  }
  for (int k = 0; k < kLayerSlots; ++k) {
    const LayerRecord& r = LayerCopies[k];
    if (!(r.Flags & LAYER_DISPLAYED) || (r.Flags & LAYER_NO_LABELS)) continue;
    owners_->Append(zw::FromCp1252(zw::FieldText(r.Name, sizeof r.Name)));
    // Layer targets start at 10 to stay apart from the level numbers: slot 3 is listed as 13.
    ownerData_.push_back(10 + k);
  }
  if (ownerData_.empty()) {
    // Nothing to label: no edits, and OK gives back what the caller gave.
    fields_->Clear();
    fieldData_.clear();
    return;
  }
  const auto match = std::find(ownerData_.begin(), ownerData_.end(), Owner);
  // An owner that is not in the list, such as a layer no longer displayed, gives way to the first
  // row.
  owners_->SetSelection(match == ownerData_.end() ? 0 : static_cast<int>(match - ownerData_.begin()));
  // SetSelection sends no event either, so the fields have to be filled by a direct call.
  FillFields();
}

// The lists must be filled from the caller's values before the dialog is shown, so the copies,
// Owner and Field have to be set before this call.
int CLabelSelectionDlg::DoModal() {
  Initialise();
  zw::CentreOverMapView(*this);
  return ShowModalDialog(*this);
}

// Rebuilds the field list for the selected owner and ends in LoadField, so that the controls below
// don't go on showing the previous owner's style.
void CLabelSelectionDlg::FillFields() {
  fields_->Clear();
  fieldData_.clear();
  const int selected = owners_->GetSelection();
  if (selected == wxNOT_FOUND || static_cast<size_t>(selected) >= ownerData_.size()) return;
  Owner = ownerData_[static_cast<size_t>(selected)];
  Current = Owner < 10 ? &LevelCopies[Owner] : &LayerCopies[Owner - 10];
  const uint32_t flags = Current->Flags;
  // Code labels are offered for polygon records and for those flagged as offering them, unless the
  // record rules them out. Name labels are offered in either case.
  if (((flags & LAYER_SHAPE_MASK) == SHAPE_POLYGON || (flags & LAYER_CODE_LABELS_OFFERED)) &&
      !(flags & LAYER_NO_CODE_LABELS)) {
    fields_->Append(zw::FromCp1252(zw::LoadString(kCodeLabelsText)));
    fieldData_.push_back(0);
  }
  fields_->Append(zw::FromCp1252(zw::LoadString(kNameLabelsText)));
  fieldData_.push_back(1);
  // The name field is row 1 only when the code field is listed above it. If it is the sole row,
  // row 0 is selected and LoadField takes Field 1 from fieldData_, even where Field was 0.
  fields_->SetSelection(fieldData_.size() == 2 && Field == 1 ? 1 : 0);
  Overlap = (flags & LAYER_LABELS_OVERLAP) ? 1 : 0;
  overlap_->SetValue(Overlap != 0);
  overlap_->Show();
  LoadField();
}

void CLabelSelectionDlg::LoadField() {
  const int selected = fields_->GetSelection();
  // Past this test Current is set and Field becomes 0 or 1, so the calls to CurrentStyle below
  // can't return null.
  if (!Current || selected == wxNOT_FOUND || static_cast<size_t>(selected) >= fieldData_.size()) return;
  Field = fieldData_[static_cast<size_t>(selected)];
  switch ((Current->Flags & ModeMask(Field)) >> ModeShift(Field)) {
    case 0: CheckRadio(IDC_LABELS_ALL_OFF); break;
    case 1: CheckRadio(IDC_LABELS_SOME_ON); break;
    case 2: CheckRadio(IDC_LABELS_ALL_ON); break;
    default:
      // Mode 3 checks none.
      for (int id : {IDC_LABELS_ALL_ON, IDC_LABELS_SOME_ON, IDC_LABELS_ALL_OFF})
        if (auto* r = dynamic_cast<wxRadioButton*>(FindWindow(id))) r->SetValue(false);
  }
  // The low two bits hold the background: 0 none, 1 halo, and 2 or 3 both shown as box.
  const uint32_t background = CurrentStyle()->Flags & 3;
  CheckRadio(background == 0 ? IDC_LABEL_BACK_NONE : background == 1 ? IDC_LABEL_BACK_HALO : IDC_LABEL_BACK_BOX);
  // The sample button points into the copy itself, so after a colour or font edit a Refresh is
  // enough. It needs a new pointer when the owner or field changes.
  sample_->Style = CurrentStyle();
  sample_->Refresh();
}

// An edit to a label whose mode is 0 stays in the copy but does not set Changed, since the map
// would look the same.
void CLabelSelectionDlg::MarkChanged() {
  if (Current && (Current->Flags & ModeMask(Field))) Changed = 1;
}

void CLabelSelectionDlg::SetMode(uint32_t mode) {
  if (!Current) return;
  const uint32_t mask = ModeMask(Field);
  // Changed is set here and not through MarkChanged, which would miss a switch to All Off: by then
  // the mode bits are already 0. Choosing the mode already in force changes nothing.
  if ((Current->Flags & mask) != mode << ModeShift(Field)) {
    Current->Flags = (Current->Flags & ~mask) | (mode << ModeShift(Field));
    Changed = 1;
  }
  LoadField();
}

void CLabelSelectionDlg::SetBackground(uint32_t background) {
  LabelStyle* style = CurrentStyle();
  if (!style) return;
  // Replaces the two background bits and keeps the other style flags.
  style->Flags = (style->Flags & ~3u) | background;
  LoadField();
  MarkChanged();
}

void CLabelSelectionDlg::ChooseBackColour() {
  LabelStyle* style = CurrentStyle();
  if (!style) return;
  // The chooser works on a local copy, so cancelling it leaves the style untouched.
  uint32_t colour = style->BackColour;
  if (!zw::Ui().ChooseColour(colour)) return;
  style->BackColour = colour;
  sample_->Refresh();
  MarkChanged();
}

void CLabelSelectionDlg::ChooseFont() {
  LabelStyle* style = CurrentStyle();
  if (!style) return;
  LogFont font = style->Font;
  COLORREF colour = style->TextColour;
  if (!zw::Ui().ChooseFont(font, colour)) return;
  style->Font = font;
  style->TextColour = colour;
  sample_->Refresh();
  MarkChanged();
}

// Overlap belongs to the owner's record and not to one field, so it counts as a change when either
// the code or the name labels are on.
void CLabelSelectionDlg::OnOverlap() {
  Overlap = overlap_->GetValue() ? 1 : 0;
  if (!Current) return;
  Current->Flags = Overlap ? (Current->Flags | LAYER_LABELS_OVERLAP) : (Current->Flags & ~LAYER_LABELS_OVERLAP);
  if (Current->Flags & (LAYER_CODE_LABELS_MASK | LAYER_NAME_LABELS_MASK)) Changed = 1;
}

// Takes Field and Owner from the selected rows once more. With empty lists there is no selection,
// and the values the caller passed in go back unchanged.
void CLabelSelectionDlg::OnOK() {
  const int field = fields_->GetSelection(), owner = owners_->GetSelection();
  if (field != wxNOT_FOUND && static_cast<size_t>(field) < fieldData_.size())
    Field = fieldData_[static_cast<size_t>(field)];
  if (owner != wxNOT_FOUND && static_cast<size_t>(owner) < ownerData_.size())
    Owner = ownerData_[static_cast<size_t>(owner)];
  EndModal(wxID_OK);
}
