/*
 * Asks which units to align and how far away a match may lie, and keeps the answers in public
 * fields. The constructor fills the controls from those fields through TransferDataToWindow. OK
 * copies them back through TransferDataFromWindow, and the dialog stays open if ParseLimit refuses
 * the text. The fields count only after wxID_OK, since a click on the label changes LimitOn at
 * once, even if Cancel follows.
 */
#include "mapview/AutoAlignDlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/generic/stattextg.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include <charconv>
#include <cmath>
#include <cstdio>

#include "document/ProgramContext.h"
#include "platform/Text.h"
#include "platform/gui/ModalDialog.h"
#include "resources/StringTable.h"

namespace {

constexpr unsigned kLimitLabel = 283;    // "%s from assigned map objects"
constexpr unsigned kNotADistance = 10202;

}  // namespace

CAutoAlignDlg::CAutoAlignDlg(wxWindow* view, bool kilometres)
    : wxDialog(view, kTemplate, "Auto Align Method") {
  char text[128];
  // The loaded string is the format, so it must hold exactly one %s; longer results are cut at 127
  // characters.
  std::snprintf(text, sizeof text, zw::LoadString(kLimitLabel).c_str(), kilometres ? "km" : "miles");
  LimitText = text;

  auto* sizer = new wxBoxSizer(wxVERTICAL);
  all_ = new wxRadioButton(this, ID_ALL_UNASSIGNED, "All unassigned map objects.", wxDefaultPosition, wxDefaultSize,
                           wxRB_GROUP);
  region_ = new wxRadioButton(this, ID_IN_REGION, "Unassigned map objects within a polygon region.");
  sizer->Add(all_, 0, wxALL, 6);
  sizer->Add(region_, 0, wxLEFT | wxRIGHT | wxBOTTOM, 6);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  limitOn_ = new wxCheckBox(this, ID_LIMIT_ON, "Limit to");
  limit_ = new wxTextCtrl(this, ID_LIMIT, wxEmptyString, wxDefaultPosition, wxSize(90, -1));
  // GTK's own static text gets no mouse events; the generic one does.
  label_ = new wxGenericStaticText(this, ID_LIMIT_TEXT, wxEmptyString);
  row->Add(limitOn_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
  row->Add(limit_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
  row->Add(label_, 0, wxALIGN_CENTER_VERTICAL);
  sizer->Add(row, 0, wxALL, 6);
  sizer->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 6);
  // Set before the sizer is fitted, so that the dialog is wide enough for the label.
  label_->SetLabel(zw::FromCp1252(LimitText));
  SetSizerAndFit(sizer);
  CentreDialogOver(*this, view);

  label_->Bind(wxEVT_LEFT_DOWN, &CAutoAlignDlg::OnLabelDown, this);
  // The handler doesn't skip the event, so wxDialog's own OK handling doesn't transfer the data a
  // second time.
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); }, wxID_OK);
  TransferDataToWindow();
}

bool CAutoAlignDlg::TransferDataToWindow() {
  all_->SetValue(Mode == ID_ALL_UNASSIGNED);
  region_->SetValue(Mode != ID_ALL_UNASSIGNED);
  limitOn_->SetValue(LimitOn);
  char text[32];
  // to_chars writes no end mark, so one byte is held back for it. 1000.0 shows as "1000", in a
  // form ParseLimit can read in any locale.
  const auto end = std::to_chars(text, text + sizeof text - 1, Limit).ptr;
  *end = 0;
  limit_->ChangeValue(text);
  label_->SetLabel(zw::FromCp1252(LimitText));
  return true;
}

bool CAutoAlignDlg::TransferDataFromWindow() {
  double limit = 0;
  // Checked before any field is written, so a refused limit leaves all three as they were. It is
  // checked even when the limit is off.
  if (!ParseLimit(zw::ToCp1252(limit_->GetValue()), &limit)) {
    Program().ShowError(kNotADistance);
    limit_->SetFocus();
    limit_->SelectAll();
    return false;
  }
  Limit = limit;
  LimitOn = limitOn_->GetValue();
  Mode = all_->GetValue() ? ID_ALL_UNASSIGNED : ID_IN_REGION;
  return true;
}

bool CAutoAlignDlg::ParseLimit(const std::string& text, double* value) {
  size_t begin = text.find_first_not_of(" \t");
  size_t end = text.find_last_not_of(" \t");
  if (begin == std::string::npos) return false;
  // from_chars accepts a minus sign but no plus.
  if (text[begin] == '+') ++begin;
  const char* first = text.data() + begin;
  const char* last = text.data() + end + 1;
  double v = 0;
  const auto parsed = std::from_chars(first, last, v);
  // The whole text must be used, so "12 km" fails, and so do "inf", "nan" and "-1". On failure the
  // value is left alone.
  if (parsed.ec != std::errc() || parsed.ptr != last || !std::isfinite(v) || v < 0) return false;
  *value = v;
  return true;
}

void CAutoAlignDlg::OnLabelDown(wxMouseEvent& event) {
  const wxSize size = label_->GetSize();
  const wxPoint at = event.GetPosition();
  if (at.x > 0 && at.y > 0 && at.x < size.x && at.y < size.y) {
    // Read from the check box, not from LimitOn, which is out of date once the box itself has been
    // clicked.
    LimitOn = !limitOn_->GetValue();
    limitOn_->SetValue(LimitOn);
  }
  event.Skip();
}

void CAutoAlignDlg::OnOk() {
  if (!TransferDataFromWindow()) return;
  EndModal(wxID_OK);
}
