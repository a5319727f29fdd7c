// Small pieces every start-up wizard page uses: its pictures, its texts
// with the product name, and how a page is run and ended.
#pragma once

#include <wx/dialog.h>

#include <string>

#include "platform/gui/ImageObject.h"

class wxDC;
class wxSizer;
class wxWindow;

namespace zw {

// The page results the wizard understands.
inline constexpr int kPageCancel = 2;
inline constexpr int kPageFinish = 4;
inline constexpr int kPageBack = 1192;
inline constexpr int kPageNext = 1193;

// A picture of "dlgimage.bin", copied for the page; invalid when missing.
BTCImageData LoadWizardPicture(const std::string& name);
// Draws a picture with `transparent` (a COLORREF) left out, at its own size.
void DrawWizardPicture(wxDC& dc, const BTCImageData& picture, int x, int y, uint32_t transparent);
// String `id` with its "%s" replaced by `value`, or by the product name.
wxString PageText(unsigned id, const std::string& value);
wxString PageText(unsigned id);
// The hidden frame that places a page's side picture, added to `row`.
wxWindow* AddPictureFrame(wxDialog& page, wxSizer& row, int id, const BTCImageData& picture);
// The hidden static that places a page's title picture, added to `column`.
wxWindow* AddTitlePosition(wxDialog& page, wxSizer& column, int id, int bitmapId);
// Shows a page modally. Esc and the close box (wxID_CANCEL) are Cancel.
int RunWizardPage(wxDialog& page);
// Ends a page with `result`, also when it was shown without a modal loop.
void EndWizardPage(wxDialog& page, int result);

}  // namespace zw
