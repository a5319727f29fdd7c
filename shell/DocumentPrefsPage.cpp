/*
 * Lets the user edit level names, display flags, the alignment layer and the symbol draw order on
 * working copies. The constructor takes the starting values and builds the controls, OnInitDialog
 * fills them, and TakeValues reads the names and flags back into LevelNames and Flags. The
 * document is only read here, through a const pointer. Two lists run beside their controls and
 * must stay in step with them: listedLayers_ holds the slot of each alignment choice, and digits_
 * the class of each draw-order line.
 */
#include "shell/DocumentPrefsPage.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "document/LevelNames.h"
#include "document/ProgramContext.h"
#include "document/SymbolDrawOrder.h"
#include "document/ViewTypes.h"
#include "document/ZonewrightDoc.h"
#include "platform/Text.h"
#include "resources/StringTable.h"
#include "shell/NamingTemplateDlg.h"
#include "shell/ZonewrightApp.h"

namespace {

constexpr unsigned kDrawOrderText = 600;  // + digit: "Pushpins", "Labels", ...

}  // namespace

// Both OnInitDialog and TakeValues walk this table, so a new check box needs a row here and a
// control in the constructor. The kilometre flag is absent because a pair of radio buttons shows
// it.
const std::array<PrefsFlagBox, 6> kPrefsFlagBoxes = {{
    {CDocumentPrefsPage::ID_SHOW_TEXT, VF_SHOW_TEXT},
    {CDocumentPrefsPage::ID_SHOW_SYMBOLS, VF_SHOW_SYMBOLS},
    {CDocumentPrefsPage::ID_SHOW_PUSHPINS, VF_SHOW_PUSHPINS},
    {CDocumentPrefsPage::ID_SHOW_ACCOUNTS, VF_SHOW_ACCOUNTS},
    {CDocumentPrefsPage::ID_SHOW_POINT_POLYGONS, VF_SHOW_POINT_POLYGONS},
    {CDocumentPrefsPage::ID_LABEL_ABBREVIATIONS, VF_LABEL_ABBREVIATIONS},
}};

CDocumentPrefsPage::CDocumentPrefsPage(wxWindow* parent, uint32_t viewFlags, const CZonewrightDoc* doc,
                                       int alignmentLayer)
    : wxPanel(parent, 306), doc_(doc), alignmentLayer_(alignmentLayer) {
  // The names are indexed by level, and this page uses levels 3 to 5 only.
  for (int l = 3; l <= 5; ++l) LevelNames[l] = g_LevelNames.Names[l];
  Flags = viewFlags;
  if (theApp.LoadDialogImage("hierarchy (small).bmp") && g_pDialogImage) picture_ = *g_pDialogImage;

  auto* body = new wxBoxSizer(wxHORIZONTAL);
  auto* left = new wxBoxSizer(wxVERTICAL);
  auto* distance = new wxStaticBoxSizer(wxHORIZONTAL, this, "Distance Display");
  // wxRB_GROUP starts the group that the next radio button joins, so choosing one clears the
  // other.
  distance->Add(new wxRadioButton(distance->GetStaticBox(), ID_MILES, "Miles", wxDefaultPosition, wxDefaultSize,
                                  wxRB_GROUP), 0, wxALL, 3);
  distance->Add(new wxRadioButton(distance->GetStaticBox(), ID_KILOMETERS, "Kilometers"), 0, wxALL, 3);
  left->Add(distance, 0, wxEXPAND | wxALL, 6);
  left->Add(new wxStaticText(this, wxID_ANY, "Current Alignment Layer:"), 0, wxLEFT | wxRIGHT, 6);
  alignment_ = new wxChoice(this, ID_ALIGNMENT_LAYER);
  left->Add(alignment_, 0, wxEXPAND | wxALL, 6);
  left->Add(new wxButton(this, ID_NAMING_TEMPLATE, "Hierarchy Naming Template"), 0, wxALL, 6);
  left->Add(new wxStaticText(this, wxID_ANY, "Hierarchy Name:"), 0, wxLEFT | wxRIGHT, 6);
  auto* names = new wxBoxSizer(wxHORIZONTAL);
  const wxSize pictureSize = picture_.IsValid() ? wxSize(picture_.GetWidth(), picture_.GetHeight()) : wxSize(40, 70);
  pictureFrame_ = new wxStaticText(this, ID_PICTURE_FRAME, wxString(), wxDefaultPosition, pictureSize);
  // The label has no text, so without a minimum size the sizer could shrink the room kept for the
  // picture.
  pictureFrame_->SetMinSize(pictureSize);
  names->Add(pictureFrame_, 0, wxALL, 6);
  auto* edits = new wxBoxSizer(wxVERTICAL);
  // Indexed by level like names_; the three leading zeros only fill the places of levels 0 to 2,
  // which the loop never reaches.
  const int ids[6] = {0, 0, 0, ID_TERRITORY_NAME, ID_DISTRICT_NAME, ID_REGION_NAME};
  // Counts down so that level 5 stands at the top and level 3 at the bottom.
  for (int l = 5; l >= 3; --l) {
    names_[l] = new wxTextCtrl(this, ids[l]);
    edits->Add(names_[l], 0, wxEXPAND | wxBOTTOM, 4);
  }
  names->Add(edits, 1, wxEXPAND | wxTOP, 6);
  left->Add(names, 0, wxEXPAND | wxRIGHT, 6);
  body->Add(left, 1, wxEXPAND);

  auto* right = new wxBoxSizer(wxVERTICAL);
  right->Add(new wxStaticText(this, wxID_ANY, "Map Symbols Draw Order:"), 0, wxLEFT | wxRIGHT | wxTOP, 6);
  auto* orderRow = new wxBoxSizer(wxHORIZONTAL);
  drawOrder_ = new wxListBox(this, ID_DRAW_ORDER, wxDefaultPosition, wxSize(FromDIP(230), FromDIP(118)));
  orderRow->Add(drawOrder_, 1, wxEXPAND | wxRIGHT, 6);
  auto* moves = new wxBoxSizer(wxVERTICAL);
  moves->Add(new wxButton(this, ID_UP, "Up"), 0, wxBOTTOM, 4);
  moves->Add(new wxButton(this, ID_DOWN, "Down"));
  orderRow->Add(moves);
  right->Add(orderRow, 0, wxEXPAND | wxALL, 6);
  auto check = [&](int id, const char* text) { right->Add(new wxCheckBox(this, id, text), 0, wxLEFT | wxTOP, 6); };
  check(ID_SHOW_TEXT, "Show Text");
  check(ID_SHOW_SYMBOLS, "Show Symbols");
  check(ID_SHOW_PUSHPINS, "Show Pushpins");
  check(ID_SHOW_ACCOUNTS, "Show Account Locations");
  check(ID_SHOW_POINT_POLYGONS, "Show Point Polygons");
  check(ID_LABEL_ABBREVIATIONS, "Use label abbreviations where available");
  body->Add(right, 1, wxEXPAND);
  SetSizer(body);

  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnNamingTemplate(); }, ID_NAMING_TEMPLATE);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnUp(); }, ID_UP);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDown(); }, ID_DOWN);
  Bind(wxEVT_PAINT, &CDocumentPrefsPage::OnPaint, this);
}

// Has to run before TakeValues, which would otherwise read blank names and cleared boxes from the
// new controls. It empties both lists first, so running it again does not double their lines.
void CDocumentPrefsPage::OnInitDialog() {
  // Hidden but still filled below and read back by TakeValues, so the flag keeps the value it came
  // with.
  FindWindow(ID_SHOW_ACCOUNTS)->Hide();
  static_cast<wxRadioButton*>(FindWindow((Flags & VF_KILOMETERS) ? ID_KILOMETERS : ID_MILES))->SetValue(true);
  for (const PrefsFlagBox& box : kPrefsFlagBoxes)
    static_cast<wxCheckBox*>(FindWindow(box.id))->SetValue((Flags & box.flag) != 0);
  // ChangeValue, unlike SetValue, sends no text event, so filling the boxes does not look like
  // typing.
  for (int l = 3; l <= 5; ++l) names_[l]->ChangeValue(zw::FromCp1252(LevelNames[l]));

  alignment_->Clear();
  listedLayers_.clear();
  // Without a document the loop ends at once and the choice stays empty.
  for (int slot = 0; doc_ && slot < kLayerSlots; ++slot) {
    if (!doc_->LayerLoaded[slot] || !(doc_->Layers[slot].Flags & LAYER_ALIGNMENT_CANDIDATE)) continue;
    const LayerRecord& layer = doc_->Layers[slot];
    alignment_->Append(zw::FromCp1252(zw::FieldText(layer.Name, sizeof layer.Name)));
    listedLayers_.push_back(slot);
    if (slot == alignmentLayer_) alignment_->SetSelection(static_cast<int>(listedLayers_.size()) - 1);
  }

  drawOrder_->Clear();
  digits_.clear();
  // A stored order that would leave a class out (0 among others) is read
  // as the default, so the list always offers all five.
  for (int digit : zw::SymbolDrawOrderDigits(zw::ValidSymbolDrawOrder(Program().SymbolDrawOrder))) {
    drawOrder_->Append(zw::FromCp1252(zw::LoadString(kDrawOrderText + static_cast<unsigned>(digit))));
    digits_.push_back(digit);
  }
  Layout();
}

// Turns the selected line back into its layer slot; -1 means that nothing is selected.
int CDocumentPrefsPage::ChosenAlignmentLayer() const {
  const int at = alignment_->GetSelection();
  return at >= 0 && at < static_cast<int>(listedLayers_.size()) ? listedLayers_[static_cast<size_t>(at)] : -1;
}

void CDocumentPrefsPage::TakeValues() {
  for (int l = 3; l <= 5; ++l) LevelNames[l] = zw::ToCp1252(names_[l]->GetValue());
  // Sets or clears just the bits this page shows; the other bits of Flags pass through as the
  // constructor received them.
  for (const PrefsFlagBox& box : kPrefsFlagBoxes) {
    if (static_cast<wxCheckBox*>(FindWindow(box.id))->GetValue()) Flags |= box.flag;
    else Flags &= ~box.flag;
  }
  if (static_cast<wxRadioButton*>(FindWindow(ID_KILOMETERS))->GetValue()) Flags |= VF_KILOMETERS;
  else Flags &= ~VF_KILOMETERS;
}

void CDocumentPrefsPage::OnNamingTemplate() {
  CHierarchyNamingDlg dialog(this, this);
  dialog.DoModal();
}

// Moves the selected line by one place, up for -1 and down for 1, in the list box and in digits_
// alike.
void CDocumentPrefsPage::MoveSelected(int by) {
  const int at = drawOrder_->GetSelection();
  const int to = at + by;
  // The test for no selection is needed in its own right: at is then -1, and moving down would
  // give 0, a valid line.
  if (at == wxNOT_FOUND || to < 0 || to >= static_cast<int>(digits_.size())) return;
  const wxString text = drawOrder_->GetString(static_cast<unsigned>(at));
  const int digit = digits_[static_cast<size_t>(at)];
  // The target index stays right after the removal because the move is a single step. With lines
  // A, B, C, moving B down takes it out to leave A, C and inserts it at 2, the end, giving A, C,
  // B.
  drawOrder_->Delete(static_cast<unsigned>(at));
  digits_.erase(digits_.begin() + at);
  drawOrder_->Insert(text, static_cast<unsigned>(to));
  digits_.insert(digits_.begin() + to, digit);
  // The selection follows the line, so pressing the same button again moves it further.
  drawOrder_->SetSelection(to);
}

void CDocumentPrefsPage::OnUp() { MoveSelected(-1); }
void CDocumentPrefsPage::OnDown() { MoveSelected(1); }

void CDocumentPrefsPage::OnPaint(wxPaintEvent&) {
  // Created before the early return, because a paint handler has to make a wxPaintDC even when it
  // draws nothing; on Windows the area would otherwise stay invalid and be painted again without
  // end.
  wxPaintDC dc(this);
  if (!picture_.IsValid()) return;
  // The frame label is a child of this page, so its rectangle is already in the coordinates the DC
  // draws in, and the picture follows the layout.
  const wxRect frame = pictureFrame_->GetRect();
  picture_.DrawTransparent(dc, frame.x, frame.y, picture_.GetWidth(), picture_.GetHeight(), 0, 0, 0xFFFFFF);
}
