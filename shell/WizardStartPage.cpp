/*
 * Runs a page with three radio buttons that decide how the program goes on. The constructor makes
 * the controls without their final labels; OpenPage fills in the texts, checks the radio
 * remembered in Choice and fits the page, so it must run before the page is shown, as DoModal sees
 * to. EnableButtons keeps Next and Finish in step with the radios, and both buttons end in Leave,
 * which saves the start-up setting and returns the chosen radio's id.
 */
#include "shell/WizardStartPage.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dcclient.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>

#include "platform/Settings.h"
#include "platform/gui/DialogBitmaps.h"
#include "platform/gui/ModalDialog.h"
#include "platform/gui/TransparentBitmap.h"
#include "shell/WizardPageSupport.h"
#include "shell/ZonewrightApp.h"

namespace {

// Red is in the low byte, then green, then blue: 214, 214 and 206 make 0xCED6D6.
constexpr uint32_t kPictureBackground = 214 | 214 << 8 | 206u << 16;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr int kTitleBitmap = 332;

// An empty result means that no session is stored, which OpenPage uses to disable the restore
// radio.
std::string PreviousSession() { return zw::GetProfileString(theApp.Section, "PreviousSession", ""); }

// The file-name part of a stored path, whichever separator it was written with.
std::string FileNamePart(const std::string& path) {
  // Both "C:\maps\east.atr" and "/maps/east.atr" give "east.atr"; a path without a separator is
  // returned whole.
  const size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

CWizardStartPage::CWizardStartPage(wxWindow* parent, wxWindow* centreOn)
    : wxDialog(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE),
      centreOn_(centreOn) {
  picture_ = zw::LoadWizardPicture("ZWwizard.bmp");
  auto* body = new wxBoxSizer(wxHORIZONTAL);
  pictureFrame_ = zw::AddPictureFrame(*this, *body, ID_PICTURE_FRAME, picture_);
  auto* column = new wxBoxSizer(wxVERTICAL);
  zw::AddTitlePosition(*this, *column, ID_TITLE_POS, kTitleBitmap);
  open_ = new wxRadioButton(this, ID_OPEN, wxString(), wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
  create_ = new wxRadioButton(this, ID_CREATE, wxString());
  restore_ = new wxRadioButton(this, ID_RESTORE, wxString());
  for (wxRadioButton* radio : {open_, create_, restore_}) {
    column->Add(radio, 0, wxTOP, 14);
    // A change of radio moves the enabled state and the default between Next and Finish, so each
    // of the three reports it.
    radio->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { EnableButtons(); });
  }
  column->AddStretchSpacer();
  showAtStartup_ = new wxCheckBox(this, ID_SHOW_AT_STARTUP, "Show this dialog at startup.");
  showAtStartup_->SetValue(true);  // checked whenever the wizard is built
  column->Add(showAtStartup_, 0, wxTOP | wxBOTTOM, 14);
  body->Add(column, 1, wxEXPAND | wxRIGHT, 10);

  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  next_ = new wxButton(this, ID_NEXT, "Next >");
  finish_ = new wxButton(this, ID_FINISH, "Finish");
  auto* cancel = new wxButton(this, ID_CANCEL, "Cancel");
  buttons->AddStretchSpacer();
  buttons->Add(next_);
  buttons->Add(finish_);
  buttons->Add(cancel, 0, wxLEFT, 10);
  next_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Leave(); });
  finish_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Leave(); });
  cancel->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { zw::EndWizardPage(*this, ID_CANCEL); });

  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(body, 1, wxEXPAND);
  top->Add(new wxStaticLine(this), 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 10);
  top->Add(buttons, 0, wxEXPAND | wxALL, 10);
  // The page is not fitted yet: the radios have no labels until OpenPage sets them.
  SetSizer(top);
  SetEscapeId(ID_CANCEL);
  Bind(wxEVT_PAINT, &CWizardStartPage::OnPaint, this);
}

// An id other than the three radios gives a null pointer, so Choice must hold one of them before
// OpenPage uses it.
wxRadioButton* CWizardStartPage::Radio(int id) const {
  return id == ID_OPEN ? open_ : id == ID_CREATE ? create_ : id == ID_RESTORE ? restore_ : nullptr;
}

void CWizardStartPage::OpenPage() {
  SetTitle(zw::PageText(343));
  open_->SetLabel(wxString::Format("Open an existing %s document", zw::PageText(101)));
  create_->SetLabel(wxString::Format("Create a new %s document", zw::PageText(101)));
  const std::string previous = PreviousSession();
  restore_->SetLabel(zw::PageText(132, FileNamePart(previous)));
  restore_->Enable(!previous.empty());
  // A remembered restore choice falls back to opening a document when there is no session left, so
  // that a disabled radio is not the checked one.
  if (previous.empty() && Choice == ID_RESTORE) Choice = ID_OPEN;
  Radio(Choice)->SetValue(true);
  FindWindow(ID_TITLE_POS)->Hide();
  pictureFrame_->Hide();
  // SetValue sends no radio event, so the buttons are brought up to date by hand.
  EnableButtons();
  // The size is computed after the labels are set, because their length depends on the product
  // name and the previous file; centring then uses the final size.
  GetSizer()->SetSizeHints(this);
  CentreDialogOver(*this, centreOn_);
}

int CWizardStartPage::DoModal() {
  OpenPage();
  return zw::RunWizardPage(*this);
}

void CWizardStartPage::EnableButtons() {
  // Creating a document leads to further pages, so it enables Next; opening and restoring need
  // none and enable Finish. The enabled button is also the default for Enter.
  next_->Enable(create_->GetValue());
  finish_->Enable(open_->GetValue() || restore_->GetValue());
  (create_->GetValue() ? next_ : finish_)->SetDefault();
}

void CWizardStartPage::Leave() {
  // The check box is saved on Next and Finish alike; Cancel does not come through here, so it
  // leaves the stored setting alone.
  zw::WriteProfileInt(theApp.Section, "WizardStart", showAtStartup_->GetValue() ? 1 : 0);
  Choice = create_->GetValue() ? ID_CREATE : restore_->GetValue() ? ID_RESTORE : ID_OPEN;
  zw::EndWizardPage(*this, Choice);
}

void CWizardStartPage::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  // The hidden statics keep the rectangles the sizer gave them, and the artwork is drawn there.
  const wxRect frame = pictureFrame_->GetRect();
  zw::DrawWizardPicture(dc, picture_, frame.x, frame.y, kPictureBackground);
  const wxRect title = FindWindow(ID_TITLE_POS)->GetRect();
  DrawTransparentBitmap(dc, kTitleBitmap, title.x, title.y, kWhite);
}
