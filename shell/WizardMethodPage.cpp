/*
 * Builds and runs a page with two radio buttons, each shown with a picture and a text. The
 * constructor makes the controls once; DoModal then sets them from Choice through OpenPage before
 * it starts the modal loop. Back and Next both go through Leave, which stores the checked radio in
 * Choice, so the selection is still there when the page is run again. Cancel ends the page
 * directly and leaves Choice as it was.
 */
#include "shell/WizardMethodPage.h"

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>

#include "platform/gui/DialogBitmaps.h"
#include "platform/gui/ModalDialog.h"
#include "platform/gui/TransparentBitmap.h"
#include "shell/WizardPageSupport.h"
#include "shell/ZonewrightApp.h"

namespace {
constexpr int kTitleBitmap = 286;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr int kFrameMargin = 2;
}  // namespace

CWizardMethodPage::CWizardMethodPage(wxWindow* parent, wxWindow* centreOn)
    : wxDialog(parent, wxID_ANY, "Creation Method", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE),
      centreOn_(centreOn) {
  // The pictures have to be loaded before MakeFrame is called, because each frame takes its size
  // from its picture.
  scratchPicture_ = zw::LoadWizardPicture("EmptyMap.bmp");
  tablePicture_ = zw::LoadWizardPicture("AssignedMap.bmp");

  auto* column = new wxBoxSizer(wxVERTICAL);
  zw::AddTitlePosition(*this, *column, ID_TITLE_POS, kTitleBitmap);

  // wxRB_GROUP starts a new group and the next radio joins it, so checking one clears the other.
  fromScratch_ = new wxRadioButton(this, ID_FROM_SCRATCH, "Create a new document from scratch:", wxDefaultPosition,
                                   wxDefaultSize, wxRB_GROUP);
  fromTable_ = new wxRadioButton(this, ID_FROM_TABLE, "Create a new document using existing territory definitions:");
  scratchFrame_ = MakeFrame(ID_SCRATCH_FRAME, scratchPicture_);
  tableFrame_ = MakeFrame(ID_TABLE_FRAME, tablePicture_);
  auto* explanation = new wxStaticText(this, ID_EXPLANATION, zw::PageText(344));
  auto* tableText =
      new wxStaticText(this, wxID_ANY, "Use this option if you want to load existing territory definitions from a linked data source.");
  // The texts are wrapped before SetSizerAndFit measures the page; otherwise each would claim the
  // width of one long line.
  explanation->Wrap(FromDIP(340));
  tableText->Wrap(FromDIP(340));

  auto addChoice = [&](wxRadioButton* radio, wxPanel* frame, wxStaticText* text) {
    column->Add(radio, 0, wxTOP | wxLEFT | wxRIGHT, 12);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(frame, 0, wxRIGHT, 12);
    row->Add(text, 1, wxALIGN_CENTER_VERTICAL);
    column->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 12);
  };
  addChoice(fromScratch_, scratchFrame_, explanation);
  addChoice(fromTable_, tableFrame_, tableText);

  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  auto* back = new wxButton(this, ID_BACK, "< Back");
  auto* next = new wxButton(this, ID_NEXT, "Next >");
  auto* cancel = new wxButton(this, ID_CANCEL, "Cancel");
  buttons->AddStretchSpacer();
  buttons->Add(back);
  buttons->Add(next);
  buttons->Add(cancel, 0, wxLEFT, 10);
  next->SetDefault();
  back->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Leave(true); });
  next->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Leave(false); });
  cancel->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { zw::EndWizardPage(*this, ID_CANCEL); });

  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(column, 1, wxEXPAND);
  top->Add(new wxStaticLine(this), 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 10);
  top->Add(buttons, 0, wxEXPAND | wxALL, 10);
  SetSizerAndFit(top);
  SetEscapeId(ID_CANCEL);
  Bind(wxEVT_PAINT, &CWizardMethodPage::OnPaint, this);
}

wxPanel* CWizardMethodPage::MakeFrame(int id, const BTCImageData& picture) {
  // The frame is the picture's size plus a margin on each side.
  const wxSize inner = picture.IsValid() ? wxSize(picture.GetWidth(), picture.GetHeight()) : wxSize(96, 72);
  // A 100 by 80 picture gives a 104 by 84 frame; without a picture the fallback of 96 by 72 gives
  // 100 by 76.
  const wxSize size = inner + wxSize(2 * kFrameMargin, 2 * kFrameMargin);
  auto* frame = new wxPanel(this, id, wxDefaultPosition, size, wxBORDER_SIMPLE);
  frame->SetMinSize(size);
  // The handler keeps a reference to the picture, not a copy, so the caller must pass one that
  // lives as long as the frame, as the two members do.
  frame->Bind(wxEVT_PAINT, [frame, &picture](wxPaintEvent&) {
    wxPaintDC dc(frame);
    if (picture.IsValid()) picture.Draw(dc, kFrameMargin, kFrameMargin, picture.GetWidth(), picture.GetHeight());
  });
  const int radio = id == ID_TABLE_FRAME ? ID_FROM_TABLE : ID_FROM_SCRATCH;
  // A click on the picture only checks the radio. Nothing else needs telling, since Leave reads
  // the radios when the page ends.
  frame->Bind(wxEVT_LEFT_DOWN, [this, radio](wxMouseEvent&) { Radio(radio)->SetValue(true); });
  return frame;
}

void CWizardMethodPage::OpenPage() {
  Radio(Choice)->SetValue(true);
  // The title static is hidden but its space stays reserved in the sizer, so OnPaint can draw the
  // bitmap at its rectangle.
  FindWindow(ID_TITLE_POS)->Hide();
  CentreDialogOver(*this, centreOn_);
}

int CWizardMethodPage::DoModal() {
  OpenPage();
  return zw::RunWizardPage(*this);
}

void CWizardMethodPage::Leave(bool back) {
  Choice = fromTable_->GetValue() ? ID_FROM_TABLE : ID_FROM_SCRATCH;
  // Next hands back the chosen radio's id, 1188 or 1189, and not ID_NEXT; the caller learns the
  // choice from the result itself.
  zw::EndWizardPage(*this, back ? ID_BACK : Choice);
}

void CWizardMethodPage::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  const wxRect title = FindWindow(ID_TITLE_POS)->GetRect();
  DrawTransparentBitmap(dc, kTitleBitmap, title.x, title.y, kWhite);
}
