// The Setup Hierarchy page.
#include "shell/SetupHierarchyPage.h"

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include <cstdio>

#include "document/LevelNames.h"
#include "platform/Text.h"
#include "resources/StringTable.h"
#include "platform/gui/ModalDialog.h"
#include "shell/NamingTemplateDlg.h"
#include "shell/ZonewrightApp.h"

namespace {

// Index 0 is territory, 1 district and 2 region here, as in CountText, LevelName, counts_ and
// names_. The loops over these arrays rely on the same order in all of them.
constexpr int kCountIds[3] = {CWizardHierarchyPage::ID_TERRITORY_COUNT, CWizardHierarchyPage::ID_DISTRICT_COUNT,
                              CWizardHierarchyPage::ID_REGION_COUNT};
constexpr int kNameIds[3] = {CWizardHierarchyPage::ID_TERRITORY_NAME, CWizardHierarchyPage::ID_DISTRICT_NAME,
                             CWizardHierarchyPage::ID_REGION_NAME};
constexpr unsigned kTerritoriesBelowDistricts = 10005;
constexpr unsigned kDistrictsBelowRegions = 10019;
constexpr unsigned kTooManyItems = 10200;
constexpr int32_t kCountCeiling = 1000000000;

// Loads a text and puts the product name in place of its first "%s"; a text without one comes back
// unchanged. The replacement is made before the conversion, so the name must be in code page 1252
// too.
wxString WithProduct(unsigned id) {
  std::string text = zw::LoadString(id);
  const size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, theApp.ProductName);
  return zw::FromCp1252(text);
}

}  // namespace

int32_t ParseCount(const wxString& text) {
  int32_t value = 0;
  for (wxUniChar c : text) {
    // Reading stops at the first character that is not a digit: "12a3" gives 12, and "-5" or an
    // empty text gives 0.
    if (c < '0' || c > '9') break;
    value = value * 10 + static_cast<int32_t>(c.GetValue() - '0');
    if (value >= kCountCeiling) return kCountCeiling;
  }
  return value;
}

CWizardHierarchyPage::CWizardHierarchyPage(wxWindow* parent, wxWindow* centreOn)
    : wxDialog(parent, wxID_ANY, "Setup Hierarchy", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE),
      centreOn_(centreOn) {
  // Names and picture are fetched before BuildControls, which fills the name boxes from LevelName
  // and sizes the picture frame from picture_. Entries 3 to 5 of the global names are territory,
  // district and region; LeavePage writes back to the same places.
  for (int i = 0; i < 3; ++i) LevelName[i] = zw::FromCp1252(g_LevelNames.Names[3 + i]);
  if (theApp.LoadDialogImage("Hierarchy (small).bmp") && g_pDialogImage) picture_ = *g_pDialogImage;
  BuildControls();
  // The Cancel button has its own id rather than wxID_CANCEL, so the Escape key must be tied to it
  // explicitly.
  SetEscapeId(ID_CANCEL);
  Bind(wxEVT_PAINT, &CWizardHierarchyPage::OnPaint, this);
}

void CWizardHierarchyPage::BuildControls() {
  auto* body = new wxBoxSizer(wxHORIZONTAL);
  const wxSize pictureSize = picture_.IsValid() ? wxSize(picture_.GetWidth(), picture_.GetHeight()) : wxSize(120, 150);
  pictureFrame_ = new wxStaticText(this, ID_PICTURE_FRAME, wxString(), wxDefaultPosition, pictureSize);
  pictureFrame_->SetMinSize(pictureSize);
  // The frame is only a placeholder that OpenPage hides. Its space must stay reserved, because
  // OnPaint draws the picture at its rectangle.
  body->Add(pictureFrame_, 0, wxALL | wxRESERVE_SPACE_EVEN_IF_HIDDEN, 10);

  auto* column = new wxBoxSizer(wxVERTICAL);
  auto* titlePos = new wxStaticText(this, ID_TITLE_POS, wxString());
  titlePos->Hide();
  // wxRB_GROUP starts a group that the next radio button joins, so choosing one clears the other.
  empty_ = new wxRadioButton(this, ID_EMPTY, "I want an empty document (no pre-defined territories)",
                             wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
  column->Add(empty_, 0, wxTOP, 10);
  column->Add(new wxStaticText(this, wxID_ANY, "Use this option if you want to create your territories as you go."),
              0, wxLEFT | wxTOP, 20);
  predefine_ = new wxRadioButton(this, ID_PREDEFINE, "I want to pre-define the following items");
  column->Add(predefine_, 0, wxTOP, 16);
  auto* explanation = new wxStaticText(this, ID_EXPLANATION, WithProduct(346));
  explanation->Wrap(FromDIP(360));
  column->Add(explanation, 0, wxLEFT | wxTOP, 20);

  auto* grid = new wxFlexGridSizer(3, wxSize(12, 6));
  grid->Add(new wxStaticText(this, wxID_ANY, wxString()));
  grid->Add(new wxStaticText(this, wxID_ANY, "Hierarchy Name:"));
  grid->Add(new wxStaticText(this, wxID_ANY, "# to create:"));
  // Created from region down to territory because the Tab key follows the order of creation, and
  // the grid below shows regions first.
  for (int i = 2; i >= 0; --i) {
    names_[i] = new wxTextCtrl(this, kNameIds[i], LevelName[i]);
    counts_[i] = new wxTextCtrl(this, kCountIds[i], CountText[i], wxDefaultPosition, wxSize(FromDIP(80), -1), 0,
                                wxTextValidator(wxFILTER_DIGITS));
    counts_[i]->Bind(wxEVT_TEXT, [this, i](wxCommandEvent&) { OnCountChanged(i); });
  }
  const char* levelCaptions[3] = {"1.", "2.", "3."};
  for (int row = 0; row < 3; ++row) {
    const int i = 2 - row;  // regions first, as the hierarchy stands
    grid->Add(new wxStaticText(this, wxID_ANY, levelCaptions[row]), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(names_[i], 1, wxEXPAND);
    grid->Add(counts_[i], 0);
  }
  grid->AddGrowableCol(1);
  column->Add(grid, 0, wxEXPAND | wxLEFT | wxTOP, 20);
  advanced_ = new wxButton(this, ID_ADVANCED, "Advanced Options");
  column->Add(advanced_, 0, wxLEFT | wxTOP, 20);
  body->Add(column, 1, wxEXPAND | wxRIGHT, 10);

  buttonRow_ = new wxBoxSizer(wxHORIZONTAL);
  back_ = new wxButton(this, ID_BACK, "< Back");
  next_ = new wxButton(this, ID_NEXT, "Next >");
  finish_ = new wxButton(this, ID_FINISH, "Finish");
  cancel_ = new wxButton(this, ID_CANCEL, "Cancel");
  // Fills the row before SetSizerAndFit measures the dialog; OpenPage lays it out again for the
  // actual use.
  LayOutButtons(true);

  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(body, 1, wxEXPAND);
  top->Add(new wxStaticLine(this), 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 10);
  top->Add(buttonRow_, 0, wxEXPAND | wxALL, 10);
  SetSizerAndFit(top);

  Bind(wxEVT_RADIOBUTTON, &CWizardHierarchyPage::OnRadio, this, ID_EMPTY);
  Bind(wxEVT_RADIOBUTTON, &CWizardHierarchyPage::OnRadio, this, ID_PREDEFINE);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnAdvanced(); }, ID_ADVANCED);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { LeavePage(ID_BACK); }, ID_BACK);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { LeavePage(ID_NEXT); }, ID_NEXT);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { LeavePage(ID_FINISH); }, ID_FINISH);
  // Cancel goes round LeavePage: nothing is checked or read back, and the global level names stay
  // as they were.
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { End(ID_CANCEL); }, ID_CANCEL);
}

void CWizardHierarchyPage::LayOutButtons(bool wizard) {
  // With the wizard: Back, Finish, Cancel. Alone: Cancel in Back's place,
  // then Next as OK.
  buttonRow_->Clear(false);
  buttonRow_->AddStretchSpacer();
  if (wizard) {
    buttonRow_->Add(back_);
    buttonRow_->Add(finish_);
    buttonRow_->Add(cancel_, 0, wxLEFT, 10);
  } else {
    buttonRow_->Add(cancel_);
    buttonRow_->Add(next_);
  }
  // Buttons left out of the row are still children of the dialog, so they must be hidden as well.
  back_->Show(wizard);
  next_->Show(!wizard);
  finish_->Show(wizard);
  next_->SetLabel(wizard ? wxString("Next >") : zw::FromCp1252(zw::LoadString(232)));
  (wizard ? finish_ : next_)->SetDefault();
  Layout();
}

void CWizardHierarchyPage::OpenPage() {
  ++filling_;
  empty_->SetValue(Choice == ID_EMPTY);
  predefine_->SetValue(Choice == ID_PREDEFINE);
  const bool predefined = Choice == ID_PREDEFINE;
  counts_[0]->Enable(predefined);
  // Both boxes start disabled, and the closing pass over OnCountChanged opens them from the top
  // down. Counts of 5, 2, 0 end with all three boxes enabled; 5, 0, 0 leaves the region box
  // disabled.
  counts_[1]->Enable(false);
  counts_[2]->Enable(false);
  advanced_->Enable(predefined);
  LayOutButtons(theApp.WizardRunning);
  for (int i = 0; i < 3; ++i) {
    counts_[i]->ChangeValue(CountText[i]);
    names_[i]->ChangeValue(LevelName[i]);
  }
  FindWindow(ID_TITLE_POS)->Hide();
  pictureFrame_->Hide();
  --filling_;
  // As the boxes are filled, their change rules enable what the counts allow.
  for (int i = 0; i < 3; ++i) OnCountChanged(i);
  CentreDialogOver(*this, centreOn_);
}

int CWizardHierarchyPage::DoModal() {
  OpenPage();
  return ShowModalDialog(*this);
}

void CWizardHierarchyPage::ReadControls() {
  Choice = predefine_->GetValue() ? ID_PREDEFINE : ID_EMPTY;
  for (int i = 0; i < 3; ++i) {
    CountText[i] = counts_[i]->GetValue();
    LevelName[i] = names_[i]->GetValue();
  }
  // The numbers are parsed again from the texts just read, so they match the boxes whatever
  // OnCountChanged last stored.
  TerritoryCount = ParseCount(CountText[0]);
  DistrictCount = ParseCount(CountText[1]);
  RegionCount = ParseCount(CountText[2]);
}

bool CWizardHierarchyPage::LeavePage(int button) {
  ReadControls();
  // A level may not have more items than the one below it: 10 territories, 4 districts and 2
  // regions pass, 3 territories with 4 districts do not, and equal numbers are allowed. The total
  // may reach 24999 but not 25000. The checks hold for Back as well; an empty document skips them.
  if (Choice == ID_PREDEFINE) {
    if (TerritoryCount < DistrictCount) {
      theApp.ShowError(kTerritoriesBelowDistricts);
      return false;
    }
    if (DistrictCount < RegionCount) {
      theApp.ShowError(kDistrictsBelowRegions);
      return false;
    }
    // Each count is at most the ceiling, so the sum fits.
    if (int64_t{TerritoryCount} + DistrictCount + RegionCount > kFreeItemSlots) {
      theApp.ShowError(kTooManyItems);
      return false;
    }
  }
  // Reached only when the checks have passed, so a refused page leaves the global names alone.
  // Back stores them too.
  for (int i = 0; i < 3; ++i) g_LevelNames.Names[3 + i] = zw::ToCp1252(LevelName[i]);
  // Finish adds 4 to the radio id, giving 1194 for empty and 1195 for pre-defined, which stays
  // clear of 1190 and 1191 (Next) and 1192 (Back). The wizard's driver tests for these sums.
  End(button == ID_BACK ? ID_BACK : button == ID_FINISH ? Choice + 4 : Choice);
  return true;
}

void CWizardHierarchyPage::End(int result) {
  // EndModal is valid only while a modal loop runs. A page opened with OpenPage alone just records
  // the result and hides.
  if (IsModal()) {
    EndModal(result);
  } else {
    SetReturnCode(result);
    Hide();
  }
}

void CWizardHierarchyPage::OnRadio(wxCommandEvent& event) {
  if (event.GetId() == ID_EMPTY) {
    ++filling_;
    for (int i = 0; i < 3; ++i) {
      // ChangeValue sends no text event, so OnCountChanged doesn't run here, and the stored texts
      // and numbers are zeroed by hand along with the boxes.
      CountText[i] = "0";
      counts_[i]->ChangeValue("0");
      counts_[i]->Enable(false);
    }
    TerritoryCount = DistrictCount = RegionCount = 0;
    --filling_;
    advanced_->Enable(false);
  } else {
    // Only the territory box opens; the others follow from OnCountChanged as counts are typed.
    counts_[0]->Enable(true);
    advanced_->Enable(true);
  }
}

void CWizardHierarchyPage::OnCountChanged(int index) {
  if (filling_) return;
  // Runs at each edit, and an emptied box counts as 0. Deleting a 5 to type a 7 in the territory
  // box thus resets districts and regions to 0 on the way.
  const int32_t value = ParseCount(counts_[index]->GetValue());
  if (index == 0) TerritoryCount = value;
  if (index == 1) DistrictCount = value;
  if (index == 2) RegionCount = value;
  if (index == 2) return;
  // Districts need territories, regions need districts.
  if (value < 1) {
    ++filling_;
    for (int i = index + 1; i < 3; ++i) {
      counts_[i]->ChangeValue("0");
      counts_[i]->Enable(false);
    }
    --filling_;
    // For index 1 the district count already holds the value just read; regions fall to 0 in both
    // cases.
    if (index == 0) DistrictCount = 0;
    RegionCount = 0;
  } else {
    // Only the next level opens; the one after it waits for a count in that box.
    counts_[index + 1]->Enable(true);
  }
}

void CWizardHierarchyPage::OnAdvanced() {
  CHierarchyNamingDlg dialog(this, centreOn_);
  dialog.DoModal();
}

void CWizardHierarchyPage::OnPaint(wxPaintEvent&) {
  // The paint context must be created even when there is nothing to draw, since it marks the area
  // as painted; otherwise paint events would keep coming.
  wxPaintDC dc(this);
  if (!picture_.IsValid()) return;
  // The hidden frame still gets its rectangle from the sizer, so the picture follows the layout.
  const wxRect frame = pictureFrame_->GetRect();
  picture_.DrawTransparent(dc, frame.x, frame.y, picture_.GetWidth(), picture_.GetHeight(), 0, 0, 0xFFFFFF);
}
