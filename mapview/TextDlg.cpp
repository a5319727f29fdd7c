/*
 * Edits a note in a multi-line control while keeping its stored form within kMaxTextBytes. The
 * control breaks lines with LF and the document with CR LF, so lengths are measured on the
 * converted text. OnChar stops plain typing at the bound, OnTextChanged undoes other changes that
 * pass it, such as a paste, and TransferDataFromWindow checks once more before Text is set.
 */
#include "mapview/TextDlg.h"

#include <wx/button.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

#include "mapview/LabelStyleControls.h"
#include "platform/Text.h"
#include "platform/gui/ColorSampleButton.h"
#include "platform/gui/DialogPlacement.h"
#include "platform/gui/ModalDialog.h"

namespace {

// CRs are dropped and each LF becomes CR LF, so "a", LF, "b" grows from three bytes to four.
std::string ToStored(const wxString& shown) {
  std::string bytes = zw::ToCp1252(shown), stored;
  stored.reserve(bytes.size() + 16);
  for (char c : bytes) {
    if (c == '\n') stored += '\r';
    if (c != '\r') stored += c;
  }
  return stored;
}

// A CR LF pair and a lone CR both become one LF; a lone LF stays.
wxString ToShown(const std::string& stored) {
  std::string bytes;
  bytes.reserve(stored.size());
  for (size_t i = 0; i < stored.size(); ++i) {
    if (stored[i] == '\r') {
      if (i + 1 < stored.size() && stored[i + 1] == '\n') ++i;
      bytes += '\n';
    } else {
      bytes += stored[i];
    }
  }
  return zw::FromCp1252(bytes);
}

}  // namespace

CTextDlg::CTextDlg(wxWindow* parent) : wxDialog(parent, kTemplate, "Text") {
  using zw::PlaceInDialogUnits;
  // A multi-line control keeps Enter for a new line; GTK sets it no limit,
  // so the bound is kept on every change.
  edit_ = new wxTextCtrl(this, ID_TEXT, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                         wxTE_MULTILINE | wxVSCROLL | wxBORDER_SUNKEN);
  PlaceInDialogUnits(*this, edit_, 7, 7, 166, 38);
  auto* ok = new wxButton(this, wxID_OK, "OK");
  PlaceInDialogUnits(*this, ok, 117, 52, 50, 14);
  PlaceInDialogUnits(*this, new wxButton(this, wxID_CANCEL, "Cancel"), 117, 70, 50, 14);
  PlaceInDialogUnits(*this, new wxStaticBox(this, wxID_ANY, "Background"), 7, 52, 103, 47);
  style_ = std::make_unique<zw::LabelStyleControls>(*this, &TextStyle,
                                                    zw::LabelStyleControls::Places{13, 63, 11, 55, 65, 117, 88});
  style_->DisableForNone = true;
  SetClientSize(ConvertDialogToPixels(wxSize(180, 110)));
  edit_->Bind(wxEVT_CHAR, &CTextDlg::OnChar, this);
  // The toolkit's buffer may not change while it reports a change.
  edit_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { CallAfter([this] { OnTextChanged(); }); });
}

// Defined here, where LabelStyleControls is a complete type, as the unique_ptr needs to delete it.
CTextDlg::~CTextDlg() = default;

size_t CTextDlg::StoredBytes(const wxString& text) { return ToStored(text).size(); }

int CTextDlg::DoModal() {
  TransferDataToWindow();
  zw::CentreOverMapView(*this);
  return ShowModalDialog(*this);
}

bool CTextDlg::TransferDataToWindow() {
  wxString shown = ToShown(Text);
  // A stored text past the bound is cut to it.
  while (StoredBytes(shown) > kMaxTextBytes) shown.RemoveLast();
  accepted_ = shown;
  edit_->ChangeValue(shown);
  style_->Load();
  return true;
}

void CTextDlg::OnChar(wxKeyEvent& event) {
  const int key = event.GetKeyCode();
  const bool adds = key == WXK_RETURN || key == WXK_NUMPAD_ENTER || (key >= 32 && key != WXK_DELETE && key < WXK_START) ||
                    event.GetUnicodeKey() >= 32;
  long from = 0, to = 0;
  edit_->GetSelection(&from, &to);
  const size_t need = key == WXK_RETURN || key == WXK_NUMPAD_ENTER ? 2 : 1;
  // With a selection the key replaces text and may not lengthen it, so it passes and OnTextChanged
  // judges the result.
  if (adds && from == to && !event.HasAnyModifiers() &&
      StoredBytes(edit_->GetValue()) + need > kMaxTextBytes) {
    wxBell();
    return;  // typing stops at the bound
  }
  event.Skip();
}

void CTextDlg::OnTextChanged() {
  const wxString now = edit_->GetValue();
  if (StoredBytes(now) <= kMaxTextBytes) {
    accepted_ = now;
    return;
  }
  // What was typed or pasted past the bound is refused, as a full control would.
  const long at = edit_->GetInsertionPoint();
  const long dropped = static_cast<long>(now.length()) - static_cast<long>(accepted_.length());
  // ChangeValue sends no text event, so the restore does not call this method again.
  edit_->ChangeValue(accepted_);
  // With 998 characters accepted, pasting 5 at position 10 leaves the cursor at 15; less the 5
  // dropped it returns to 10.
  edit_->SetInsertionPoint(std::max(0L, at - std::max(0L, dropped)));
  wxBell();
}

bool CTextDlg::TransferDataFromWindow() {
  const std::string stored = ToStored(edit_->GetValue());
  // OnTextChanged runs deferred and may still be waiting when OK is pressed. Returning false keeps
  // the dialog open.
  if (stored.size() > kMaxTextBytes) {
    wxBell();
    return false;
  }
  Text = stored;
  return true;
}
