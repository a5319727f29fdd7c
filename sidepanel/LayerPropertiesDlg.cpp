/*
 * Edits layer records through a private set of copies, so nothing reaches the document before OK.
 * Initialise fills the copies and the combo of open layers, LoadLayer puts one copy into the
 * controls, and StoreLayer takes the controls back into it. Label switches, backgrounds and fonts
 * go into the copy as soon as they are chosen; line style, line colour and the check boxes wait in
 * their controls for StoreLayer, which therefore has to run before Layer changes. OnOK writes the
 * copies back, carries the label switches over to the map units, and then lets the layers page
 * change the alignment layer and refresh its tree.
 */
#include "sidepanel/LayerPropertiesDlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <algorithm>
#include <iterator>

#include "document/Globals.h"
#include "document/ZonewrightDoc.h"
#include "mapview/ViewGlobals.h"
#include "mapview/ZonewrightView.h"
#include "platform/Text.h"
#include "platform/UiServices.h"
#include "platform/gui/ColorSampleButton.h"
#include "platform/gui/DialogPlacement.h"
#include "platform/gui/FontSampleButton.h"
#include "platform/gui/LineStyleCombo.h"
#include "platform/gui/ModalDialog.h"
#include "resources/StringTable.h"
#include "sidepanel/LayersPage.h"

namespace {

constexpr int kTemplateId = 169;
constexpr unsigned kCodeSampleText = 163, kNameSampleText = 164;
// The two low bits of a label style's flags hold its background; the other bits pass through
// SetBackground untouched.
constexpr uint32_t kBackgroundMask = 3;

// Point, line and road layers. LoadLayer turns the line style and colour controls off for them,
// and StoreLayer leaves their pen alone.
bool DrawsNoFill(uint32_t flags) {
  const uint32_t shape = flags & LAYER_SHAPE_MASK;
  return shape == SHAPE_POINT || shape == SHAPE_LINE || shape == SHAPE_ROAD;
}

}  // namespace

CLayerPropertiesDlg::CLayerPropertiesDlg(wxWindow* parent, CLayersPage* page)
    : wxDialog(parent, kTemplateId, "Layer Properties"), page_(page) {
  // Starts as the view's alignment layer and becomes the pending choice when the user ticks the
  // box on another one. Without a view it is -1, which equals no slot.
  AlignmentLayer = g_pView ? g_pView->AlignmentLayer : -1;
  auto place = [this](wxWindow* w, int x, int y, int width, int height) {
    wxRect r = DialogRect(x, y, width, height);
    // A check box or radio button never gets less than its box and text.
    if (dynamic_cast<wxCheckBox*>(w) || dynamic_cast<wxRadioButton*>(w)) {
      const wxSize best = w->GetBestSize();
      r.width = std::max(r.width, best.x);
      r.height = std::max(r.height, best.y);
    }
    w->SetSize(r);
  };
  // The toolkit's font is wider than the template's: a one-line label
  // takes the width its text needs.
  auto text = [&](const wxString& label, int x, int y, int w, int h) {
    auto* t = new wxStaticText(this, wxID_ANY, label);
    wxRect r = DialogRect(x, y, w, h);
    // Height tells the two kinds of label apart: 9 units is one line and may grow, while the
    // 16-unit captions keep their width so that they wrap onto two lines.
    if (h < 10) r.width = std::max(r.width, t->GetBestSize().x);
    t->SetSize(r);
  };
  auto group = [&](const wxString& label, int x, int y, int w, int h) {
    place(new wxStaticBox(this, wxID_ANY, label), x, y, w, h);
  };
  auto radio = [&](int id, const wxString& label, int x, int y, int w, bool first) {
    // A radio group runs from a button with wxRB_GROUP to the next button that has it, so creation
    // order decides which buttons exclude each other. Each label row starts two groups, status and
    // background.
    auto* r = new wxRadioButton(this, id, label, wxDefaultPosition, wxDefaultSize, first ? wxRB_GROUP : 0);
    place(r, x, y, w, 11);
    // Only the user's clicks arrive here: SetValue, which CheckRadio uses, sends no event, so
    // loading a layer does not write to its copy. Some On has no case because it is created
    // disabled and only displays a state.
    Bind(wxEVT_RADIOBUTTON, [this, id](wxCommandEvent&) {
      switch (id) {
        case IDC_CODE_ALL_ON: SetLabelBits(LAYER_CODE_LABELS_MASK, LAYER_CODE_LABELS_ALL); break;
        case IDC_CODE_ALL_OFF: SetLabelBits(LAYER_CODE_LABELS_MASK, 0); break;
        case IDC_NAME_ALL_ON: SetLabelBits(LAYER_NAME_LABELS_MASK, LAYER_NAME_LABELS_ALL); break;
        case IDC_NAME_ALL_OFF: SetLabelBits(LAYER_NAME_LABELS_MASK, 0); break;
        case IDC_CODE_BACK_NONE: SetBackground(0, kTextPlain); break;
        case IDC_CODE_BACK_HALO: SetBackground(0, kTextHalo); break;
        // Box sets both bits of the background mask.
        case IDC_CODE_BACK_BOX: SetBackground(0, 3); break;
        case IDC_NAME_BACK_NONE: SetBackground(1, kTextPlain); break;
        case IDC_NAME_BACK_HALO: SetBackground(1, kTextHalo); break;
        case IDC_NAME_BACK_BOX: SetBackground(1, 3); break;
        default: break;
      }
    }, id);
    return r;
  };

  layers_ = new wxChoice(this, IDC_LAYER_COMBO);
  place(layers_, 7, 7, 133, 14);
  auto* ok = new wxButton(this, wxID_OK, "OK");
  place(ok, 279, 7, 50, 14);
  ok->SetDefault();
  place(new wxButton(this, wxID_CANCEL, "Cancel"), 279, 24, 50, 14);
  text("Line style:", 7, 25, 33, 9);
  lineStyle_ = new CLineStyleCombo(this, IDC_LINE_STYLE);
  place(lineStyle_, 41, 24, 99, 14);
  lineColour_ = new wxButton(this, IDC_LINE_COLOR, "Color");
  place(lineColour_, 145, 24, 50, 14);
  text("Point symbol:", 16, 43, 42, 9);
  pointSymbols_ = new wxListBox(this, IDC_POINT_SYMBOL);
  place(pointSymbols_, 16, 53, 41, 80);
  pointSymbols_->Disable();

  // The code labels' row and, 51 units lower, the name labels' row.
  struct LabelRow {
    const char* caption;
    const char* background;
    int sample, font, allOn, someOn, allOff, none, halo, box, colour;
  };
  // The control pointers are passed by reference, so one routine fills the members of both rows.
  // With dy 51 the name sample lands at 53 + 51 = 104.
  auto labelRow = [&](const LabelRow& row, int dy, CFontSampleButton*& sample, wxButton*& font,
                      CColorSampleButton*& colour) {
    text(row.caption, 69, 56 + dy, 22, 16);
    sample = new CFontSampleButton(this, row.sample);
    place(sample, 96, 53 + dy, 99, 23);
    font = new wxButton(this, row.font, "Font");
    place(font, 120, 79 + dy, 50, 14);
    group("Status", 199, 49 + dy, 52, 47);
    radio(row.allOn, "All On", 205, 61 + dy, 44, true);
    radio(row.someOn, "Some On", 205, 72 + dy, 44, false)->Disable();
    radio(row.allOff, "All Off", 205, 83 + dy, 44, false);
    group(row.background, 253, 49 + dy, 103, 47);
    radio(row.none, "None", 259, 61 + dy, 38, true);
    radio(row.halo, "Halo", 259, 72 + dy, 38, false);
    radio(row.box, "Box", 259, 83 + dy, 38, false);
    colour = new CColorSampleButton(this, row.colour);
    place(colour, 300, 62 + dy, 51, 29);
  };
  labelRow({"Code Labels:", "Code Label Background", IDC_CODE_SAMPLE, IDC_CODE_FONT, IDC_CODE_ALL_ON,
            IDC_CODE_SOME_ON, IDC_CODE_ALL_OFF, IDC_CODE_BACK_NONE, IDC_CODE_BACK_HALO, IDC_CODE_BACK_BOX,
            IDC_CODE_BACK_COLOR},
           0, codeSample_, codeFont_, codeBack_);
  labelRow({"Name Labels:", "Name Label Background", IDC_NAME_SAMPLE, IDC_NAME_FONT, IDC_NAME_ALL_ON,
            IDC_NAME_SOME_ON, IDC_NAME_ALL_OFF, IDC_NAME_BACK_NONE, IDC_NAME_BACK_HALO, IDC_NAME_BACK_BOX,
            IDC_NAME_BACK_COLOR},
           51, nameSample_, nameFont_, nameBack_);

  display_ = new wxCheckBox(this, IDC_DISPLAY_LAYER, "Display Layer");
  place(display_, 7, 144, 95, 11);
  overlap_ = new wxCheckBox(this, IDC_LABEL_OVERLAP, "Allow label overlap");
  place(overlap_, 7, 155, 95, 11);
  makeAlignment_ = new wxCheckBox(this, IDC_MAKE_ALIGNMENT, "Make this the alignment layer");
  place(makeAlignment_, 7, 167, 109, 11);
  // Sized in dialog units like the controls, so the dialog grows with its font.
  SetClientSize(DialogRect(0, 0, 363, 183).GetSize());

  Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnLayerChosen(); }, IDC_LAYER_COMBO);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnLineColour(); }, IDC_LINE_COLOR);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ChooseBackColour(0); }, IDC_CODE_BACK_COLOR);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ChooseBackColour(1); }, IDC_NAME_BACK_COLOR);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ChooseLabelFont(0); }, IDC_CODE_FONT);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ChooseLabelFont(1); }, IDC_NAME_FONT);
  // Cancel has no handler here: wxDialog's own ends the dialog, and the copies are dropped with
  // it.
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
}

wxRect CLayerPropertiesDlg::DialogRect(int x, int y, int w, int h) {
  const wxPoint at = ConvertDialogToPixels(wxPoint(x, y));
  const wxSize size = ConvertDialogToPixels(wxSize(w, h));
  return wxRect(at, size);
}

void CLayerPropertiesDlg::EnableControl(int id, bool enable) {
  if (wxWindow* w = FindWindow(id)) w->Enable(enable);
}

void CLayerPropertiesDlg::CheckRadio(int id) {
  if (auto* r = dynamic_cast<wxRadioButton*>(FindWindow(id))) r->SetValue(true);
}

// The caller sets Layer beforehand. listed_ translates a combo position into a slot: with slots 1,
// 4 and 7 open and Layer 4, it holds {1, 4, 7} and position 1 is selected.
void CLayerPropertiesDlg::Initialise() {
  listed_.clear();
  layers_->Clear();
  if (!g_pDoc) return;
  // Slot 0 is copied too, unchanged, so that every unit's layer has a copy.
  std::copy(std::begin(g_pDoc->Layers), std::end(g_pDoc->Layers), std::begin(Copies));
  int selected = -1;
  for (int k = 1; k < kLayerSlots; ++k) {
    if (!g_pView || !g_pView->LayerFileOpen[k]) continue;
    if (k == Layer) selected = static_cast<int>(listed_.size());
    listed_.push_back(k);
    layers_->Append(zw::FromCp1252(zw::FieldText(Copies[k].Name, sizeof Copies[k].Name)));
  }
  if (listed_.empty()) {
    // Slot 0 is outside the range the editing methods accept, so with nothing listed they all
    // return early.
    Layer = 0;
    return;
  }
  // A layer that is not listed opens the first one.
  if (selected < 0) {
    selected = 0;
    Layer = listed_.front();
  }
  // Selecting from code raises no choice event, so the layer is loaded explicitly.
  layers_->SetSelection(selected);
  LoadLayer();
}

int CLayerPropertiesDlg::DoModal() {
  Initialise();
  zw::CentreOverMapView(*this);
  return ShowModalDialog(*this);
}

void CLayerPropertiesDlg::LoadLayer() {
  if (Layer < 1 || Layer >= kLayerSlots || !g_pDoc) return;
  // The copy supplies what the dialog edits. The document's record is asked for traits that
  // nothing here changes, such as whether the layer may become the alignment layer.
  LayerRecord& s = Shown();
  const LayerRecord& d = g_pDoc->Layers[Layer];
  codeSample_->Text = zw::FromCp1252(zw::LoadString(kCodeSampleText));
  nameSample_->Text = zw::FromCp1252(zw::LoadString(kNameSampleText));
  // The samples and colour buttons point straight into the copy, so after an edit they need only a
  // repaint. They have to be pointed anew for each layer.
  codeSample_->Style = codeBack_->Style = &s.LabelStyles[0];
  nameSample_->Style = nameBack_->Style = &s.LabelStyles[1];
  lineStyle_->Color = s.LineColour;
  // Width goes in the tens and style in the units: style 2 at width 1 gives 12, style 0 at width 3
  // gives 30, and style 5 at width 0 gives 5.
  LineStyleCode = s.PenStyle + 10 * s.PenWidth;
  Overlap = (s.Flags & LAYER_LABELS_OVERLAP) ? 1 : 0;
  Display = (s.Flags & LAYER_DISPLAYED) ? 1 : 0;
  MakeAlignment = 0;

  // Emptied first, because the branch below appends the full list again on each load.
  lineStyle_->Clear();
  if (DrawsNoFill(s.Flags)) {
    lineStyle_->SetSelection(wxNOT_FOUND);
    lineStyle_->Disable();
    lineColour_->Disable();
  } else {
    // Switching from a line layer gives the controls back.
    lineStyle_->Enable();
    lineColour_->Enable();
    for (int code : kLineStyleCodes) lineStyle_->AppendStyle(code);
    const int* match = std::find(std::begin(kLineStyleCodes), std::end(kLineStyleCodes), LineStyleCode);
    // A pen outside the list, such as style 1 at width 2 (code 21), shows no selection, and
    // StoreLayer then keeps that pen.
    lineStyle_->SetSelection(match == std::end(kLineStyleCodes)
                                 ? wxNOT_FOUND
                                 : static_cast<int>(match - std::begin(kLineStyleCodes)));
  }
  pointSymbols_->Disable();

  // Measured against the pending choice, not the view. A layer ticked earlier in this session
  // comes back with both boxes disabled, as the alignment layer has to stay displayed.
  const bool isAlignment = Layer == AlignmentLayer;
  display_->Enable(!isAlignment);
  makeAlignment_->Enable(!isAlignment && (d.Flags & LAYER_ALIGNMENT_CANDIDATE));
  const bool hasCodes = (d.Flags & LAYER_SHAPE_MASK) == SHAPE_POLYGON || (d.Flags & LAYER_CODE_LABELS_OFFERED);

  overlap_->SetValue(Overlap != 0);
  display_->SetValue(Display != 0);
  makeAlignment_->SetValue(false);

  // The code labels' state is a field starting at bit 8, the name labels' one starting at bit 10.
  // In both, 0 is all off, 1 some on and 2 all on.
  switch ((s.Flags & LAYER_CODE_LABELS_MASK) >> 8) {
    case 0: CheckRadio(IDC_CODE_ALL_OFF); break;
    case 1: CheckRadio(IDC_CODE_SOME_ON); break;
    case 2: CheckRadio(IDC_CODE_ALL_ON); break;
    default: break;
  }
  switch ((s.Flags & LAYER_NAME_LABELS_MASK) >> 10) {
    case 0: CheckRadio(IDC_NAME_ALL_OFF); break;
    case 1: CheckRadio(IDC_NAME_SOME_ON); break;
    case 2: CheckRadio(IDC_NAME_ALL_ON); break;
    default: break;
  }
  const uint32_t codeBack = s.LabelStyles[0].Flags & kBackgroundMask;
  // Anything other than 0 or 1 shows as Box, so 2 and 3 look the same here.
  CheckRadio(codeBack == 0 ? IDC_CODE_BACK_NONE : codeBack == 1 ? IDC_CODE_BACK_HALO : IDC_CODE_BACK_BOX);
  const uint32_t nameBack = s.LabelStyles[1].Flags & kBackgroundMask;
  CheckRadio(nameBack == 0 ? IDC_NAME_BACK_NONE : nameBack == 1 ? IDC_NAME_BACK_HALO : IDC_NAME_BACK_BOX);
  RepaintSamples();

  // The first pass sets every listed control either way, which also undoes what the previous layer
  // disabled. The second then takes the code controls away from layers without codes, so it has to
  // come last. The Some On buttons are in neither list and stay disabled.
  const bool labels = !(s.Flags & LAYER_NO_LABELS);
  for (int id : {IDC_CODE_BACK_COLOR, IDC_NAME_BACK_COLOR, IDC_CODE_SAMPLE, IDC_NAME_SAMPLE, IDC_CODE_FONT,
                 IDC_NAME_FONT, IDC_CODE_ALL_ON, IDC_CODE_ALL_OFF, IDC_NAME_ALL_ON, IDC_NAME_ALL_OFF,
                 IDC_CODE_BACK_NONE, IDC_CODE_BACK_HALO, IDC_CODE_BACK_BOX, IDC_NAME_BACK_NONE, IDC_NAME_BACK_HALO,
                 IDC_NAME_BACK_BOX})
    EnableControl(id, labels);
  if (labels && !hasCodes) {
    for (int id : {IDC_CODE_ALL_ON, IDC_CODE_ALL_OFF, IDC_CODE_FONT, IDC_CODE_BACK_NONE, IDC_CODE_BACK_HALO,
                   IDC_CODE_BACK_BOX, IDC_CODE_BACK_COLOR})
      EnableControl(id, false);
  }
}

// Moves into the copy what only the controls hold. It has to run while Layer still names the layer
// on display, as Shown() goes by it.
void CLayerPropertiesDlg::StoreLayer() {
  if (Layer < 1 || Layer >= kLayerSlots) return;
  LayerRecord& s = Shown();
  Overlap = overlap_->GetValue() ? 1 : 0;
  Display = display_->GetValue() ? 1 : 0;
  MakeAlignment = makeAlignment_->GetValue() ? 1 : 0;
  // An empty box leaves the pending choice alone, so moving on to other layers does not lose an
  // earlier tick; a later tick replaces it.
  if (MakeAlignment) AlignmentLayer = Layer;
  s.LineColour = lineStyle_->Color;
  s.Flags = (s.Flags & ~LAYER_LABELS_OVERLAP) | (Overlap ? uint32_t{LAYER_LABELS_OVERLAP} : 0u);
  s.Flags = (s.Flags & ~LAYER_DISPLAYED) | (Display ? uint32_t{LAYER_DISPLAYED} : 0u);
  // No entry chosen leaves the style as it was.
  const int item = lineStyle_->GetSelection();
  // Layers with disabled line controls have an empty combo, and their pen must not be overwritten
  // from it.
  if (!DrawsNoFill(s.Flags) && item != wxNOT_FOUND) {
    const int code = lineStyle_->StyleData(static_cast<unsigned>(item));
    // Undoes the packing done in LoadLayer: 13 becomes style 3 at width 1, 40 style 0 at width 4,
    // and 5 style 5 at width 0.
    s.PenStyle = code % 10;
    s.PenWidth = code / 10;
  }
}

void CLayerPropertiesDlg::OnOK() {
  // The layer on display has not been stored yet; the others were when the user switched away from
  // them.
  StoreLayer();
  if (!g_pDoc) {
    EndModal(wxID_CANCEL);
    return;
  }
  CZonewrightDoc& doc = *g_pDoc;
  // Whole records are replaced, so this has to precede ChangeAlignmentLayer, which sets the
  // displayed flag in the document's record. Slot 0 is not written back.
  std::copy(std::begin(Copies) + 1, std::end(Copies), std::begin(doc.Layers) + 1);
  // Units are numbered from 1, and the array may be absent.
  for (int u = 1; u <= doc.UnitCount && doc.Units; ++u) {
    MapUnit& unit = doc.Units[u];
    if (unit.Layer < 0 || unit.Layer >= kLayerSlots) continue;
    const uint32_t flags = Copies[unit.Layer].Flags;
    const uint32_t codes = (flags & LAYER_CODE_LABELS_MASK) >> 8, names = (flags & LAYER_NAME_LABELS_MASK) >> 10;
    // All On and All Off are pushed down to each unit. The state in between (1) matches neither
    // test, so units keep their individual settings.
    if (codes == 2) unit.CodeLabelShown = 1;
    else if (codes == 0) unit.CodeLabelShown = 0;
    if (names == 2) unit.NameLabelShown = 1;
    else if (names == 0) unit.NameLabelShown = 0;
  }
  for (int k = 1; k < kLayerSlots; ++k) {
    // The one routine of Make Alignment Layer: node first, centre and scale
    // kept, linked units forgotten, icons refreshed.
    if (k == AlignmentLayer && g_pView && k != g_pView->AlignmentLayer && page_) page_->ChangeAlignmentLayer(k);
    // The node is looked up afresh because a change of alignment layer deletes and reinserts it,
    // which makes older handles invalid.
    if (page_ && page_->FindLayerNode(k).IsOk()) page_->UpdateLayerState(page_->FindLayerNode(k));
  }
  if (page_) page_->Tree()->Update();
  doc.MarkModified();
  EndModal(wxID_OK);
}

void CLayerPropertiesDlg::OnLayerChosen() {
  const int item = layers_->GetSelection();
  if (item == wxNOT_FOUND || static_cast<size_t>(item) >= listed_.size()) return;
  // Store, switch, load: the controls still show the old layer, and storing after the switch would
  // write its values into the new layer's copy.
  StoreLayer();
  Layer = listed_[static_cast<size_t>(item)];
  LoadLayer();
}

void CLayerPropertiesDlg::OnLineColour() {
  // The line colour lives in the combo, which draws with it, and reaches the record only through
  // StoreLayer.
  uint32_t colour = lineStyle_->Color;
  if (!zw::Ui().ChooseColour(colour)) return;
  lineStyle_->Color = colour;
  lineStyle_->Refresh();
}

// Replaces one field of the layer's flags and keeps the rest. The value has to lie within the
// mask, or it would set foreign bits.
void CLayerPropertiesDlg::SetLabelBits(uint32_t mask, uint32_t value) {
  if (Layer < 1 || Layer >= kLayerSlots) return;
  Shown().Flags = (Shown().Flags & ~mask) | value;
}

// Style 0 is the code labels' and 1 the name labels', here and in the two methods below.
void CLayerPropertiesDlg::SetBackground(int style, uint32_t value) {
  if (Layer < 1 || Layer >= kLayerSlots) return;
  uint32_t& flags = Shown().LabelStyles[style].Flags;
  flags = (flags & ~kBackgroundMask) | value;
  RepaintSamples();
}

void CLayerPropertiesDlg::ChooseBackColour(int style) {
  if (Layer < 1 || Layer >= kLayerSlots) return;
  uint32_t colour = Shown().LabelStyles[style].BackColour;
  if (!zw::Ui().ChooseColour(colour)) return;
  Shown().LabelStyles[style].BackColour = colour;
  RepaintSamples();
}

void CLayerPropertiesDlg::ChooseLabelFont(int style) {
  if (Layer < 1 || Layer >= kLayerSlots) return;
  LabelStyle& label = Shown().LabelStyles[style];
  // Font and colour are edited as locals and stored together, so a cancelled font dialog changes
  // neither.
  LogFont font = label.Font;
  COLORREF colour = label.TextColour;
  if (!zw::Ui().ChooseFont(font, colour)) return;
  label.Font = font;
  label.TextColour = colour;
  RepaintSamples();
}

// The controls read the styles through their pointers, so redrawing is enough to show new values.
void CLayerPropertiesDlg::RepaintSamples() {
  for (wxWindow* w : {static_cast<wxWindow*>(codeBack_), static_cast<wxWindow*>(nameBack_),
                      static_cast<wxWindow*>(codeSample_), static_cast<wxWindow*>(nameSample_)})
    w->Refresh();
}
