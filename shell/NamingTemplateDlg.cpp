// The Hierarchy Naming Template dialog.
#include "shell/NamingTemplateDlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dcclient.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "document/LevelNames.h"
#include "platform/Text.h"
#include "resources/StringTable.h"
#include "shell/SetupHierarchyPage.h"
#include "shell/ZonewrightApp.h"

namespace {

// The id tables and the control arrays share one index i that stands for level 3 + i, so index 2
// is level 5; their order must stay the same.
constexpr int kMaskIds[3] = {CHierarchyNamingDlg::ID_MASK_3, CHierarchyNamingDlg::ID_MASK_4,
                             CHierarchyNamingDlg::ID_MASK_5};
constexpr int kStartIds[3] = {CHierarchyNamingDlg::ID_START_3, CHierarchyNamingDlg::ID_START_4,
                              CHierarchyNamingDlg::ID_START_5};
constexpr int kPreviewIds[3] = {CHierarchyNamingDlg::ID_PREVIEW_3, CHierarchyNamingDlg::ID_PREVIEW_4,
                                CHierarchyNamingDlg::ID_PREVIEW_5};
constexpr unsigned kNotAnInteger = 10201;

// Pads with zeros to at least width characters: 7 at width 3 gives 007, while 1234 stays 1234. A
// minus sign takes one of the places, so -7 gives -07.
std::string Padded(int32_t value, size_t width) {
  char digits[32];
  std::snprintf(digits, sizeof digits, "%0*d", static_cast<int>(width), value);
  return digits;
}

size_t RunAt(const std::string& text, size_t at) {
  size_t end = at;
  while (end < text.size() && text[end] == '#') ++end;
  return end - at;
}

wxString PreviewLabel(const std::string& name) {
  std::string text = zw::LoadString(267);
  const size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, name);
  return zw::FromCp1252(text);
}

}  // namespace

// With concatenate, masks T##, D## and R# for levels 3, 4 and 5 and values 7, 12 and 3, level 3
// collects 3, then 12, and gives T31207. Text behind the mask's first run of '#' does not appear,
// and a higher level whose mask has no '#' adds no digits.
std::string NamingPreview(int level, const std::string masks[6], const int32_t values[6], bool concatenate) {
  std::string digits;
  if (concatenate) {
    for (int k = 5; k > level; --k) {
      const size_t at = masks[k].find('#');
      if (at != std::string::npos) digits += Padded(values[k], RunAt(masks[k], at));
    }
  }
  const std::string& mask = masks[level];
  const size_t at = mask.find('#');
  if (at == std::string::npos) return digits;
  return mask.substr(0, at) + digits + Padded(values[level], RunAt(mask, at));
}

// Blanks in front are skipped by strtoll and those behind by the loop; then the text must end. So
// " 12 " gives 12, while "12a" and an empty text are refused, and a refusal leaves *value
// untouched.
bool ParseStartingValue(const wxString& text, int32_t* value) {
  const std::string s = text.ToStdString();
  const char* begin = s.c_str();
  char* end = nullptr;
  // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would refuse
  // a good number.
  errno = 0;
  const long long v = std::strtoll(begin, &end, 10);
  if (end == begin || errno == ERANGE || v < INT32_MIN || v > INT32_MAX) return false;
  while (*end == ' ' || *end == '\t') ++end;
  if (*end) return false;
  *value = static_cast<int32_t>(v);
  return true;
}

CHierarchyNamingDlg::CHierarchyNamingDlg(wxWindow* parent, wxWindow* centreOn)
    : wxDialog(parent, wxID_ANY, "Hierarchy Naming Template", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE),
      centreOn_(centreOn) {
  // Must run before BuildControls, which takes the size of the picture's place from picture_.
  // Without a picture a place of 150 by 200 is kept and OnPaint draws nothing.
  if (theApp.LoadDialogImage("hierarchy (large).bmp") && g_pDialogImage) picture_ = *g_pDialogImage;
  BuildControls();
  // The Cancel button has the dialog's own id 2, not wxID_CANCEL, so the Escape key has to be told
  // which button it stands for.
  SetEscapeId(ID_CANCEL);
  Bind(wxEVT_PAINT, &CHierarchyNamingDlg::OnPaint, this);
}

void CHierarchyNamingDlg::BuildControls() {
  std::string product = zw::LoadString(347);
  const size_t at = product.find("%s");
  if (at != std::string::npos) product.replace(at, 2, theApp.ProductName);

  auto* body = new wxBoxSizer(wxHORIZONTAL);
  const wxSize pictureSize = picture_.IsValid() ? wxSize(picture_.GetWidth(), picture_.GetHeight()) : wxSize(150, 200);
  pictureFrame_ = new wxStaticText(this, ID_PICTURE_FRAME, wxString(), wxDefaultPosition, pictureSize);
  pictureFrame_->SetMinSize(pictureSize);
  // OpenDialog hides this control, which only marks a place. The reserve flag keeps its room in
  // the sizer, and OnPaint reads its rectangle to draw the picture there.
  body->Add(pictureFrame_, 0, wxALL | wxRESERVE_SPACE_EVEN_IF_HIDDEN, 10);

  auto* column = new wxBoxSizer(wxVERTICAL);
  auto* explanation = new wxStaticText(this, ID_EXPLANATION, zw::FromCp1252(product));
  explanation->Wrap(FromDIP(380));
  column->Add(explanation, 0, wxTOP, 10);

  auto* grid = new wxFlexGridSizer(2, wxSize(12, 2));
  grid->Add(new wxStaticText(this, wxID_ANY, "Mask:"));
  grid->Add(new wxStaticText(this, wxID_ANY, "Starting Value:"));
  for (int row = 0; row < 3; ++row) {
    const int i = 2 - row;  // regions first
    masks_[i] = new wxTextCtrl(this, kMaskIds[i], wxString(), wxDefaultPosition, wxSize(FromDIP(200), -1));
    starts_[i] = new wxTextCtrl(this, kStartIds[i], wxString(), wxDefaultPosition, wxSize(FromDIP(90), -1));
    previews_[i] = new wxStaticText(this, kPreviewIds[i], PreviewLabel(std::string()));
    grid->Add(masks_[i], 1, wxEXPAND | wxTOP, 8);
    grid->Add(starts_[i], 0, wxTOP, 8);
    grid->Add(previews_[i], 0, wxLEFT, 4);
    grid->AddSpacer(0);
    masks_[i]->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { RefreshPreviews(); });
    starts_[i]->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { RefreshPreviews(); });
  }
  grid->AddGrowableCol(0);
  column->Add(grid, 0, wxEXPAND | wxTOP, 10);
  concatenate_ = new wxCheckBox(this, ID_CONCATENATE, "Concatenate numbers to lower levels.");
  column->Add(concatenate_, 0, wxTOP, 14);
  column->Add(new wxStaticText(this, wxID_ANY, "(Create unit names that contain the entire hierarchy number scheme.)"),
              0, wxLEFT, 20);
  auto* cityNames = new wxCheckBox(this, ID_CITY_NAMES, "Use hierarchy center city names");
  column->Add(cityNames, 0, wxTOP, 6);
  concatenate_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { RefreshPreviews(); });
  body->Add(column, 1, wxEXPAND | wxRIGHT, 10);

  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->AddStretchSpacer();
  buttons->Add(new wxButton(this, ID_BACK, "< Back"));
  buttons->Add(new wxButton(this, ID_NEXT, "Next >"));
  auto* finish = new wxButton(this, ID_FINISH, "Finish");
  buttons->Add(finish, 0, wxLEFT, 10);
  buttons->Add(new wxButton(this, ID_CANCEL, "Cancel"), 0, wxLEFT, 10);
  finish->SetDefault();

  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(body, 1, wxEXPAND);
  top->Add(new wxStaticLine(this), 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 10);
  top->Add(buttons, 0, wxEXPAND | wxALL, 10);
  SetSizerAndFit(top);

  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnFinish(); }, ID_FINISH);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { End(ID_CANCEL); }, ID_CANCEL);
}

void CHierarchyNamingDlg::OpenDialog() {
  // While filling_ is above zero RefreshPreviews returns at once. A refresh in the middle of the
  // loop would write the boxes still empty back over the stored masks.
  ++filling_;
  for (int i = 0; i < 3; ++i) {
    masks_[i]->ChangeValue(zw::FromCp1252(g_LevelNames.Templates[3 + i]));
    starts_[i]->ChangeValue(wxString::Format("%d", g_LevelNames.NextNumber[3 + i]));
  }
  concatenate_->SetValue(g_LevelNames.Concatenate != 0);
  for (int id : {ID_BACK, ID_NEXT, ID_CITY_NAMES}) FindWindow(id)->Hide();
  pictureFrame_->Hide();
  --filling_;
  RefreshPreviews();
  Layout();
  CentreDialogOver(*this, centreOn_);
}

int CHierarchyNamingDlg::DoModal() {
  OpenDialog();
  return ShowModalDialog(*this);
}

// Runs at each edit and writes masks and valid numbers straight into g_LevelNames; the check box
// is only read here and is stored by OnFinish.
void CHierarchyNamingDlg::RefreshPreviews() {
  if (filling_) return;
  // A starting value that is not (yet) an integer keeps the stored one, so
  // typing over a number never raises a message at every keystroke.
  for (int i = 0; i < 3; ++i) {
    g_LevelNames.Templates[3 + i] = zw::ToCp1252(masks_[i]->GetValue());
    int32_t value = 0;
    if (ParseStartingValue(starts_[i]->GetValue(), &value)) g_LevelNames.NextNumber[3 + i] = value;
  }
  // This is a second loop because, with concatenate, the name of level 3 needs the masks and
  // numbers of levels 4 and 5, which the first loop has only just stored.
  for (int i = 0; i < 3; ++i) {
    Preview[i] = NamingPreview(3 + i, g_LevelNames.Templates, g_LevelNames.NextNumber, concatenate_->GetValue());
    previews_[i]->SetLabel(PreviewLabel(Preview[i]));
  }
}

// Parses all three numbers into a local array before its storing loop starts. The first bad one,
// counted from level 3 up, gets the message and the focus, with its text selected for retyping.
bool CHierarchyNamingDlg::OnFinish() {
  int32_t values[3] = {};
  for (int i = 0; i < 3; ++i) {
    if (!ParseStartingValue(starts_[i]->GetValue(), &values[i])) {
      theApp.ShowError(kNotAnInteger);
      starts_[i]->SetFocus();
      starts_[i]->SelectAll();
      return false;
    }
  }
  for (int i = 0; i < 3; ++i) {
    g_LevelNames.Templates[3 + i] = zw::ToCp1252(masks_[i]->GetValue());
    g_LevelNames.NextNumber[3 + i] = values[i];
  }
  g_LevelNames.Concatenate = concatenate_->GetValue() ? 1 : 0;
  End(ID_FINISH);
  return true;
}

// EndModal is allowed only while the dialog runs modally. One opened with OpenDialog alone is
// hidden instead and leaves its result in the return code.
void CHierarchyNamingDlg::End(int result) {
  if (IsModal()) {
    EndModal(result);
  } else {
    SetReturnCode(result);
    Hide();
  }
}

void CHierarchyNamingDlg::OnPaint(wxPaintEvent&) {
  // A paint handler must create its wxPaintDC even when it draws nothing, so this comes before the
  // test for a picture.
  wxPaintDC dc(this);
  if (!picture_.IsValid()) return;
  const wxRect frame = pictureFrame_->GetRect();
  picture_.DrawTransparent(dc, frame.x, frame.y, picture_.GetWidth(), picture_.GetHeight(), 0, 0, 0xFFFFFF);
}
