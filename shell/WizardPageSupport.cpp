/*
 * Helpers that the wizard pages share. A page uses them while it is built, to load pictures,
 * compose texts and reserve places for artwork it paints itself, and later to run and end its
 * modal loop with one set of result codes.
 */
#include "shell/WizardPageSupport.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

#include "platform/Text.h"
#include "platform/gui/DialogBitmaps.h"
#include "platform/gui/ModalDialog.h"
#include "resources/StringTable.h"
#include "shell/ZonewrightApp.h"

namespace zw {

BTCImageData LoadWizardPicture(const std::string& name) {
  if (theApp.LoadDialogImage(name) && g_pDialogImage) return *g_pDialogImage;
  return BTCImageData();
}

void DrawWizardPicture(wxDC& dc, const BTCImageData& picture, int x, int y, uint32_t transparent) {
  if (!picture.IsValid()) return;
  picture.DrawTransparent(dc, x, y, picture.GetWidth(), picture.GetHeight(), 0, 0, transparent);
}

wxString PageText(unsigned id, const std::string& value) {
  std::string text = LoadString(id);
  const size_t at = text.find("%s");
  // The first "%s" is replaced and a later one would stay; a text without it is returned
  // unchanged.
  if (at != std::string::npos) text.replace(at, 2, value);
  return FromCp1252(text);
}

wxString PageText(unsigned id) { return PageText(id, theApp.ProductName); }

wxWindow* AddPictureFrame(wxDialog& page, wxSizer& row, int id, const BTCImageData& picture) {
  const wxSize size = picture.IsValid() ? wxSize(picture.GetWidth(), picture.GetHeight()) : wxSize(120, 150);
  auto* frame = new wxStaticText(&page, id, wxString(), wxDefaultPosition, size);
  frame->SetMinSize(size);
  // The caller hides this static and paints in its rectangle, so the sizer must go on reserving
  // the space while it is hidden.
  row.Add(frame, 0, wxALL | wxRESERVE_SPACE_EVEN_IF_HIDDEN, 10);
  return frame;
}

wxWindow* AddTitlePosition(wxDialog& page, wxSizer& column, int id, int bitmapId) {
  const wxBitmap& bitmap = DialogBitmap(bitmapId);
  const wxSize size = bitmap.IsOk() ? bitmap.GetSize() : wxSize(1, 1);
  auto* position = new wxStaticText(&page, id, wxString(), wxDefaultPosition, size);
  position->SetMinSize(size);
  column.Add(position, 0, wxTOP | wxALIGN_CENTER_HORIZONTAL | wxRESERVE_SPACE_EVEN_IF_HIDDEN, 10);
  return position;
}

int RunWizardPage(wxDialog& page) {
  const int result = ShowModalDialog(page);
  // wxID_CANCEL is the toolkit's own number and differs from kPageCancel, so it is translated
  // here; other results pass through.
  return result == wxID_CANCEL ? kPageCancel : result;
}

void EndWizardPage(wxDialog& page, int result) {
  // EndModal may be called only inside a modal loop. A page shown otherwise stores the result as
  // its return code and hides.
  if (page.IsModal()) {
    page.EndModal(result);
  } else {
    page.SetReturnCode(result);
    page.Hide();
  }
}

}  // namespace zw
