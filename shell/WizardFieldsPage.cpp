/*
 * Runs the page that chooses which columns of the linked table name the territory, district and
 * region of each record. The controls are built once, and each DoModal() refills them from the
 * shared link's columns and from the choices kept in the members. While the page runs,
 * OnListChanged() keeps the levels filled from the bottom up. Back, Next and Finish pass through
 * Leave(), which copies the controls into the members, while Cancel goes round it and leaves the
 * members as they were.
 */
#include "shell/WizardFieldsPage.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>

#include "datasources/DataLink.h"
#include "document/LevelNames.h"
#include "platform/Text.h"
#include "resources/StringTable.h"
#include "platform/gui/DialogBitmaps.h"
#include "platform/gui/ModalDialog.h"
#include "platform/gui/TransparentBitmap.h"
#include "shell/WizardData.h"
#include "shell/WizardPageSupport.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr int kTitleBitmap = 284;
// Both tables run from the lowest level to the highest, the same order as lists_, labels_ and
// Label, so one index serves them all.
constexpr int kListIds[3] = {CWizardFieldsPage::ID_TERRITORY_FIELD, CWizardFieldsPage::ID_DISTRICT_FIELD,
                             CWizardFieldsPage::ID_REGION_FIELD};
constexpr int kLabelIds[3] = {CWizardFieldsPage::ID_TERRITORY_LABEL, CWizardFieldsPage::ID_DISTRICT_LABEL,
                              CWizardFieldsPage::ID_REGION_LABEL};

// Entry 0 is "-- NONE --"; entry k + 1 is column k.
int ColumnOfEntry(int entry) { return entry > 0 ? entry - 1 : -1; }

}  // namespace

CWizardFieldsPage::CWizardFieldsPage(wxWindow* parent, wxWindow* centreOn)
    : wxDialog(parent, wxID_ANY, "Select Alignment Fields", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE),
      centreOn_(centreOn) {
  // The three levels stand at 3, 4 and 5 in the level names. These copies hold unless Leave() puts
  // field names in their place.
  for (int i = 0; i < 3; ++i) Label[i] = g_LevelNames.Names[3 + i];
  picture_ = zw::LoadWizardPicture("Hierarchy (large).bmp");

  auto* body = new wxBoxSizer(wxHORIZONTAL);
  pictureFrame_ = zw::AddPictureFrame(*this, *body, ID_PICTURE_FRAME, picture_);
  auto* column = new wxBoxSizer(wxVERTICAL);
  zw::AddTitlePosition(*this, *column, ID_TITLE_POS, kTitleBitmap);
  auto* intro = new wxStaticText(this, wxID_ANY,
                                 "In the boxes below, select the fields in your linked data source that contain sales "
                                 "hierarchy information.  The hierarchy must be built from the bottom upward.  Use "
                                 "only as many levels as needed.");
  intro->Wrap(FromDIP(360));
  column->Add(intro, 0, wxTOP, 8);
  for (int i = 0; i < 3; ++i) {
    // The same text for all three levels is only a start; OpenPage() sets each label from its
    // level's name.
    labels_[i] = new wxStaticText(this, kLabelIds[i], "Select the territory field:");
    lists_[i] = new wxChoice(this, kListIds[i], wxDefaultPosition, wxSize(FromDIP(240), -1));
    column->Add(labels_[i], 0, wxTOP, 12);
    column->Add(lists_[i], 0, wxTOP, 4);
    lists_[i]->Bind(wxEVT_CHOICE, [this, i](wxCommandEvent&) { OnListChanged(i); });
  }
  useLabels_ = new wxCheckBox(this, ID_USE_FIELD_LABELS, "Use field labels to name hierarchy levels.");
  clearExisting_ = new wxCheckBox(this, ID_CLEAR_EXISTING, "Clear the existing alignment.");
  column->Add(useLabels_, 0, wxTOP, 14);
  // OpenPage() may hide this box, and the reserved space keeps the layout from shifting.
  column->Add(clearExisting_, 0, wxTOP | wxRESERVE_SPACE_EVEN_IF_HIDDEN, 6);
  body->Add(column, 1, wxEXPAND | wxRIGHT | wxBOTTOM, 10);

  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  auto* back = new wxButton(this, ID_BACK, "< Back");
  auto* next = new wxButton(this, ID_NEXT, "Next >");
  auto* finish = new wxButton(this, ID_FINISH, "Finish");
  auto* cancel = new wxButton(this, ID_CANCEL, "Cancel");
  buttons->AddStretchSpacer();
  buttons->Add(back);
  buttons->Add(next);
  buttons->Add(finish);
  buttons->Add(cancel, 0, wxLEFT, 10);
  next->Hide();
  finish->SetDefault();
  // These buttons must end the page through Leave(), or the choices made in the lists would be
  // lost.
  for (int id : {ID_BACK, ID_NEXT, ID_FINISH}) Bind(wxEVT_BUTTON, [this, id](wxCommandEvent&) { Leave(id); }, id);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { zw::EndWizardPage(*this, ID_CANCEL); }, ID_CANCEL);

  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(body, 1, wxEXPAND);
  top->Add(new wxStaticLine(this), 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
  top->Add(buttons, 0, wxEXPAND | wxALL, 10);
  SetSizerAndFit(top);
  SetEscapeId(ID_CANCEL);
  Bind(wxEVT_PAINT, &CWizardFieldsPage::OnPaint, this);
}

void CWizardFieldsPage::OpenPage() {
  CentreDialogOver(*this, centreOn_);
  clearExisting_->Show(g_DataSourceOnly);
  const int stored[3] = {TerritoryField, DistrictField, RegionField};
  // With no link or no column array the count is 0, so each list holds only its first entry and
  // stored columns fall back to it.
  const int columns = g_pAlignLink && g_pAlignLink->Columns ? g_pAlignLink->ColumnCount : 0;
  for (int i = 0; i < 3; ++i) {
    wxChoice& list = *lists_[i];
    list.Clear();
    list.Append(zw::FromCp1252(zw::LoadString(185)));
    for (int c = 0; c < columns; ++c) list.Append(zw::FromCp1252(g_pAlignLink->Columns[c].name));
    // A stored column the link no longer has is no choice.
    list.SetSelection(stored[i] >= 0 && stored[i] < columns ? stored[i] + 1 : 0);
    labels_[i]->SetLabel(zw::PageText(268, g_LevelNames.Names[3 + i]));
  }
  lists_[1]->Enable(false);
  lists_[2]->Enable(false);
  useLabels_->SetValue(UseFieldLabels);
  clearExisting_->SetValue(ClearExisting);
  FindWindow(ID_NEXT)->Hide();
  FindWindow(ID_TITLE_POS)->Hide();
  // The frame and the title text are hidden but keep their rectangles, which OnPaint() uses to
  // place the pictures.
  pictureFrame_->Hide();
  Layout();
}

int CWizardFieldsPage::DoModal() {
  OpenPage();
  return zw::RunWizardPage(*this);
}

void CWizardFieldsPage::OnListChanged(int level) {
  // The top level has no list above it to open or close.
  if (level == 2) return;
  // A district needs a territory, a region a district.
  if (lists_[level]->GetSelection() <= 0) {
    // Setting a selection from code sends no event, so the loop has to clear every higher level
    // itself: clearing the territory resets both the district and the region.
    for (int i = level + 1; i < 3; ++i) {
      lists_[i]->SetSelection(0);
      lists_[i]->Enable(false);
    }
  } else {
    // Opens just the next level; the region stays closed until a district is chosen.
    lists_[level + 1]->Enable(true);
  }
}

void CWizardFieldsPage::Leave(int result) {
  // The members hold column numbers, not list entries, with -1 for a level that is not used.
  TerritoryField = ColumnOfEntry(lists_[0]->GetSelection());
  DistrictField = ColumnOfEntry(lists_[1]->GetSelection());
  RegionField = ColumnOfEntry(lists_[2]->GetSelection());
  UseFieldLabels = useLabels_->GetValue();
  ClearExisting = clearExisting_->GetValue();
  const int fields[3] = {TerritoryField, DistrictField, RegionField};
  if (UseFieldLabels)
    for (int i = 0; i < 3; ++i)
      if (fields[i] >= 0) Label[i] = zw::ToCp1252(lists_[i]->GetStringSelection());
  zw::EndWizardPage(*this, result);
}

void CWizardFieldsPage::OnPaint(wxPaintEvent&) {
  // The paint handler must create this DC even if nothing is drawn, since that is what marks the
  // area as painted.
  wxPaintDC dc(this);
  const wxRect title = FindWindow(ID_TITLE_POS)->GetRect();
  DrawTransparentBitmap(dc, kTitleBitmap, title.x, title.y, kWhite);
  const wxRect frame = pictureFrame_->GetRect();
  zw::DrawWizardPicture(dc, picture_, frame.x, frame.y, kWhite);
}
