/*
 * Builds the box in two stages: the constructor gathers the texts and lays out empty labels, and
 * DoModal runs OnInitDialog to fill, wrap and size them before showing the box. The logo and the
 * link are not controls but are painted straight onto the dialog. Painting records the link's
 * rectangle, pointer motion compares against it to set hover_, and a click opens the link only
 * while hover_ is set.
 */
#include "shell/AboutDlg.h"

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <cstdio>

#include "mapview/PrintJob.h"
#include "platform/Settings.h"
#include "platform/Text.h"
#include "platform/UiServices.h"
#include "platform/gui/DialogPlacement.h"
#include "platform/gui/ModalDialog.h"
#include "resources/StringTable.h"
#include "shell/LoadedModulesDlg.h"
#include "shell/SystemInfoDlg.h"
#include "shell/ZonewrightApp.h"

namespace {

constexpr unsigned kCaption = 249, kCopyright = 301, kWarning = 302, kRights = 304, kCopying = 305;
constexpr uint32_t kLogoKey = 0xCED3D6;

std::string Joined(unsigned first, unsigned second) {
  return zw::LoadString(first) + "  " + zw::LoadString(second);
}

}  // namespace

CAboutDlg::CAboutDlg(wxWindow* parent) : wxDialog(parent, 100, wxString()) {
  char caption[256];
  // The caption string is itself the format, with the product and the section as its arguments in
  // that order. A result over 255 bytes is cut to fit the buffer.
  std::snprintf(caption, sizeof caption, zw::LoadString(kCaption).c_str(), theApp.Product().c_str(),
                theApp.Section.c_str());
  SetTitle(zw::FromCp1252(caption));
  ProductText = theApp.Product() + " " + theApp.Section;
  VersionText = theApp.VersionText;
  CopyrightText = Joined(kCopyright, kRights);
  WarningText = Joined(kWarning, kCopying);
  WebAddress = zw::GetProfileString(theApp.Section, "WebAddress", zw::kDefaultWebAddress);
  // The loader leaves its picture in the shared g_pDialogImage, so both its result and the pointer
  // are tested before the picture is taken over.
  if (theApp.LoadDialogImage("ZWlogo.bmp") && g_pDialogImage) logo_ = *g_pDialogImage;

  const wxSize logoSize = logo_.IsValid() ? wxSize(logo_.GetWidth(), logo_.GetHeight()) : wxSize(48, 48);
  auto* top = new wxBoxSizer(wxHORIZONTAL);
  // An empty spacer keeps the column free for the logo, which OnPaint draws.
  top->Add(logoSize.x, logoSize.y);
  auto* texts = new wxBoxSizer(wxVERTICAL);
  for (int id : {ID_PRODUCT, ID_VERSION, ID_COPYRIGHT, ID_WARNING}) {
    auto* text = new wxStaticText(this, id, wxString());
    texts->Add(text, 0, wxBOTTOM, 6);
  }
  auto* online = new wxBoxSizer(wxHORIZONTAL);
  online_ = new wxStaticText(this, ID_ONLINE_LABEL, "Online Information:");
  online->Add(online_);
  // Room for the link drawn beside the label.
  online->Add(MeasureLink().width + 6, MeasureLink().height);
  texts->Add(online, 0, wxTOP, 4);
  top->Add(texts, 1, wxLEFT, 12);
  auto* buttons = new wxBoxSizer(wxVERTICAL);
  auto* ok = new wxButton(this, wxID_OK, "OK");
  ok->SetDefault();
  buttons->Add(ok, 0, wxEXPAND | wxBOTTOM, 6);
  buttons->Add(new wxButton(this, ID_MORE_INFO, "More Info..."), 0, wxEXPAND | wxBOTTOM, 6);
  buttons->Add(new wxButton(this, ID_SYSTEM_INFO, "System Info..."), 0, wxEXPAND);
  top->Add(buttons, 0, wxLEFT, 12);
  auto* outer = new wxBoxSizer(wxVERTICAL);
  outer->Add(top, 1, wxEXPAND | wxALL, 10);
  SetSizer(outer);

  Bind(wxEVT_PAINT, &CAboutDlg::OnPaint, this);
  Bind(wxEVT_MOTION, &CAboutDlg::OnMotion, this);
  Bind(wxEVT_LEFT_DOWN, &CAboutDlg::OnLeftDown, this);
  Bind(wxEVT_SET_CURSOR, &CAboutDlg::OnSetCursor, this);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    CLoadedModulesDlg modules(this);
    modules.DoModal();
  }, ID_MORE_INFO);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    CSystemInfoDlg info(this, zw::print::ProgramPrintData().GetPrinterName().ToStdString());
    info.DoModal();
  }, ID_SYSTEM_INFO);
}

void CAboutDlg::OnInitDialog() {
  // The ids must belong to labels made in the constructor, because the result of FindWindow is
  // used without a null test.
  auto set = [this](int id, const std::string& text) { static_cast<wxControl*>(FindWindow(id))->SetLabelText(zw::FromCp1252(text)); };
  set(ID_PRODUCT, ProductText);
  set(ID_VERSION, VersionText);
  set(ID_COPYRIGHT, CopyrightText);
  set(ID_WARNING, WarningText);
  // The notices fold into lines rather than stretch the box.
  for (int id : {ID_COPYRIGHT, ID_WARNING}) static_cast<wxStaticText*>(FindWindow(id))->Wrap(FromDIP(360));
  // The order matters: the size hints need the wrapped labels, and the link can be placed only
  // after Layout has moved its label.
  GetSizer()->SetSizeHints(this);
  Layout();
  linkRect_ = MeasureLink();
  zw::CentreOverMapView(*this);
}

int CAboutDlg::DoModal() {
  OnInitDialog();
  return ShowModalDialog(*this);
}

wxFont CAboutDlg::LinkFont() const {
  wxFont font(wxFontInfo().FaceName("Arial").Bold());
  font.SetPixelSize(wxSize(0, 12));
  return font;
}

wxPoint CAboutDlg::LinkOrigin() const {
  const wxRect label = online_->GetRect();
  // GetRight is the last pixel inside the label, so + 1 steps past it and + 3 leaves a gap. A
  // label at x 100 with width 90 has its right edge at 189, and the link starts at 193.
  return wxPoint(label.GetRight() + 1 + 3, label.y - 1);
}

// The constructor uses only the size, as the label has no final place yet; the position counts
// once OnInitDialog has laid out the box.
wxRect CAboutDlg::MeasureLink() {
  wxClientDC dc(this);
  dc.SetFont(LinkFont());
  const wxSize extent = dc.GetTextExtent(zw::FromCp1252(WebAddress));
  return wxRect(online_ ? LinkOrigin() : wxPoint(), extent);
}

void CAboutDlg::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  if (logo_.IsValid()) logo_.DrawTransparent(dc, 0, 0, logo_.GetWidth(), logo_.GetHeight(), 0, 0, kLogoKey);
  dc.SetFont(LinkFont());
  dc.SetTextForeground(*wxBLUE);
  dc.SetTextBackground(online_->GetBackgroundColour());
  dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
  const wxPoint at = LinkOrigin();
  dc.DrawText(zw::FromCp1252(WebAddress), at);
  // Measured again with the font just drawn, so the area that reacts to the pointer matches the
  // visible text.
  linkRect_ = wxRect(at, dc.GetTextExtent(zw::FromCp1252(WebAddress)));
}

void CAboutDlg::OnMotion(wxMouseEvent& event) {
  const wxPoint p = event.GetPosition();
  // The left and top edge pixels do not count, the right and bottom ones do: a link at x 193 with
  // width 100 reacts from 194 to 292.
  const bool inside = p.x > linkRect_.GetLeft() && p.x < linkRect_.GetRight() + 1 && p.y > linkRect_.GetTop() &&
                      p.y < linkRect_.GetBottom() + 1;
  // The cursor changes only when the pointer crosses the edge, not on every move.
  if (inside != hover_) {
    hover_ = inside;
    SetCursor(hover_ ? hand_ : arrow_);
  }
  event.Skip();
}

void CAboutDlg::OnSetCursor(wxSetCursorEvent& event) {
  event.SetCursor(hover_ ? hand_ : arrow_);
}

void CAboutDlg::OnLeftDown(wxMouseEvent& event) {
  event.Skip();
  // The click's own position is not looked at; the last motion event decides.
  if (!hover_) return;
  zw::WaitCursor wait;
  const std::string link = zw::WebsiteLink(WebAddress);
  if (!link.empty()) zw::LaunchLink(link);
}
