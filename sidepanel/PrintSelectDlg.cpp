/*
 * Runs the dialog that asks what to print and hands the answers back in public fields. The
 * constructor builds the controls, then fills the tree and the style list from the view's
 * document. The radio buttons switch the tree, style and colour controls on for a batch and off
 * for a single map. Choosing a style sets the page and shading levels and refolds the tree, and
 * clicks on check boxes record ticks by item number. OK reads the remaining controls and ends the
 * dialog with the checked radio button's id, which tells the caller which kind of run to start.
 */
#include "sidepanel/PrintSelectDlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "document/Globals.h"
#include "document/LevelNames.h"
#include "document/ViewDocument.h"
#include "document/ZonewrightDoc.h"
#include "mapview/PrintJob.h"
#include "mapview/ZonewrightView.h"
#include "platform/Text.h"
#include "platform/UiServices.h"
#include "platform/gui/ColorSwatchButton.h"
#include "platform/gui/DialogPlacement.h"
#include "platform/gui/ModalDialog.h"
#include "resources/StringTable.h"
#include "sidepanel/HierarchyImages.h"
#include "sidepanel/HierarchyPage.h"

namespace {

// Every item number a document can hold, 0 to 25,002.
constexpr size_t kItemSlots = 25003;
// The order of these string ids carries meaning: StyleLevels works out both levels from an id's
// distance to the first one.
constexpr int kFirstStyle = 501, kLastStyle = 512;
// The strings are appended in id order, so the position in the list is the Output value the caller
// turns into a format.
constexpr int kFirstOutput = 550, kLastOutput = 555;

// Icons of the hierarchy images: an item with children, one without, the root.
constexpr int kIconParent = 12, kIconLeaf = 6, kIconRoot = 0;

std::string ReplaceAll(std::string text, const std::string& token, const std::string& by) {
  // The search resumes after the inserted text, so a replacement that itself contains the token
  // cannot make the loop endless.
  for (size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + by.size()))
    text.replace(at, token.size(), by);
  return text;
}

}  // namespace

// Drops the styles whose text has a placeholder for a level above the document's highest. Ids are
// returned rather than positions, because each dropped style shifts the ones after it. A highest
// level of 0, used when there is no document, drops both kinds.
std::vector<int> CPrintSelectDlg::OfferedStyles(int highestLevel) {
  std::vector<int> ids;
  for (int id = kFirstStyle; id <= kLastStyle; ++id) {
    const std::string text = zw::LoadString(static_cast<unsigned>(id));
    if (highestLevel < LEVEL_DISTRICT && text.find("%4") != std::string::npos) continue;
    if (highestLevel < LEVEL_REGION && text.find("%5") != std::string::npos) continue;
    ids.push_back(id);
  }
  return ids;
}

// The first nine styles pair three page levels with three shading levels; the last three have a
// page level only, with shading 0. Style 505 gives k = 4, so both levels are LEVEL_TERRITORY + 1;
// style 511 gives k = 10, so the page level is LEVEL_TERRITORY + 1 and the shading 0. An id
// outside the range leaves both outputs untouched.
void CPrintSelectDlg::StyleLevels(int styleId, int* pageLevel, int* shadingLevel) {
  const int k = styleId - kFirstStyle;
  if (k < 0 || k > kLastStyle - kFirstStyle) return;
  if (k < 9) {
    *pageLevel = LEVEL_TERRITORY + k / 3;
    *shadingLevel = LEVEL_TERRITORY + k % 3;
  } else {
    *pageLevel = LEVEL_TERRITORY + (k - 9);
    *shadingLevel = 0;
  }
}

// Returns 0 for anything that is not a number from 1 to 999 once spaces and tabs around it are
// trimmed. " 12 " gives 12 and "007" gives 7, while "0", "-1" and "1 2" give 0.
int CPrintSelectDlg::ParseCopies(const std::string& text) {
  size_t b = text.find_first_not_of(" \t"), e = text.find_last_not_of(" \t");
  if (b == std::string::npos) return 0;
  const std::string digits = text.substr(b, e - b + 1);
  // The length is checked before the conversion, so std::stoi never sees a number too large for
  // it. It also refuses "0005", which has four digits.
  if (digits.size() > 3 || !std::all_of(digits.begin(), digits.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
    return 0;
  const int n = std::stoi(digits);
  return n >= 1 && n <= 999 ? n : 0;
}

CPrintSelectDlg::CPrintSelectDlg(CZonewrightView& view)
    : wxDialog(view.GetHandle() ? static_cast<wxWindow*>(&view) : nullptr, kTemplateId, "Print Select"),
      TitleTemplate(view.TitleTemplate),
      SubtitleTemplate(view.SubtitleTemplate),
      IncludeLegend((view.Flags & VF_ALIGNMENT_LEGEND) != 0),
      view_(view) {
  auto* top = new wxBoxSizer(wxVERTICAL);
  auto* columns = new wxBoxSizer(wxHORIZONTAL);
  auto* left = new wxBoxSizer(wxVERTICAL);
  const char* radioTexts[] = {"Print the currently displayed map view", "Print the full map view",
                              "Batch print the items selected below:"};
  for (int k = 0; k < 3; ++k) {
    // The ids must stay consecutive from ID_CURRENT_VIEW, since Radio() turns an id back into an
    // array position. wxRB_GROUP on the first button alone makes the three exclude one another.
    radios_[k] = new wxRadioButton(this, ID_CURRENT_VIEW + k, radioTexts[k], wxDefaultPosition, wxDefaultSize,
                                   k == 0 ? wxRB_GROUP : 0);
    left->Add(radios_[k], 0, wxALL, 3);
  }
  tree_ = new CDragTreeCtrl(this, ID_TREE, this, false);
  tree_->SetMinSize(wxSize(260, 240));
  left->Add(tree_, 1, wxEXPAND | wxALL, 3);
  left->Add(new wxStaticText(this, wxID_ANY, "Map style:"), 0, wxLEFT | wxTOP, 3);
  style_ = new wxChoice(this, ID_STYLE);
  left->Add(style_, 0, wxEXPAND | wxALL, 3);
  colour_ = new CColorSwatchButton(this, ID_COLOUR, wxDefaultPosition, wxSize(260, 28));
  colour_->Color = Colour;
  left->Add(colour_, 0, wxEXPAND | wxALL, 3);
  columns->Add(left, 1, wxEXPAND | wxALL, 4);

  auto* right = new wxBoxSizer(wxVERTICAL);
  right->Add(new wxStaticText(this, wxID_ANY, "Title:"), 0, wxLEFT | wxTOP, 3);
  title_ = new wxTextCtrl(this, ID_TITLE, zw::FromCp1252(TitleTemplate), wxDefaultPosition, wxSize(240, -1));
  right->Add(title_, 0, wxEXPAND | wxALL, 3);
  right->Add(new wxStaticText(this, wxID_ANY, "Subtitle:"), 0, wxLEFT | wxTOP, 3);
  subtitle_ = new wxTextCtrl(this, ID_SUBTITLE, zw::FromCp1252(SubtitleTemplate));
  right->Add(subtitle_, 0, wxEXPAND | wxALL, 3);
  legend_ = new wxCheckBox(this, ID_LEGEND, "Include alignment legend on all printed maps");
  legend_->SetValue(IncludeLegend);
  right->Add(legend_, 0, wxALL, 3);
  right->Add(new wxStaticText(this, wxID_ANY, "Output:"), 0, wxLEFT | wxTOP, 3);
  output_ = new wxChoice(this, ID_OUTPUT);
  right->Add(output_, 0, wxEXPAND | wxALL, 3);
  auto* copiesRow = new wxBoxSizer(wxHORIZONTAL);
  copiesRow->Add(new wxStaticText(this, wxID_ANY, "Copies:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
  copies_ = new wxTextCtrl(this, ID_COPIES, zw::FromCp1252(CopiesText), wxDefaultPosition, wxSize(60, -1));
  copiesRow->Add(copies_, 0);
  setup_ = new wxButton(this, ID_SETUP, "Setup...");
  copiesRow->Add(setup_, 0, wxLEFT, 8);
  right->Add(copiesRow, 0, wxALL, 3);
  right->AddStretchSpacer();
  right->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 3);
  columns->Add(right, 0, wxEXPAND | wxALL, 4);
  top->Add(columns, 1, wxEXPAND);
  SetSizerAndFit(top);

  // Only a user's choice arrives here; SetValue on a radio button sends no event, so code that
  // checks one must set checkedRadio_ and the controls itself.
  Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent& e) {
    checkedRadio_ = e.GetId();
    if (e.GetId() == ID_BATCH) OnBatch();
    else OnSingleMap();
  });
  style_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { ApplyMapStyle(); });
  output_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnOutputChange(); });
  colour_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnColour(); });
  setup_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { zw::print::RunPageSetup(this); });
  // The event is not skipped, so wxDialog's own OK handling does not run: the dialog stays open
  // when TakeValues refuses, and otherwise returns the radio button's id instead of wxID_OK.
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    if (TakeValues()) EndModal(checkedRadio_);
  }, wxID_OK);

  // As the dialog opens: the current view checked, the batch controls off.
  radios_[0]->SetValue(true);
  style_->Disable();
  colour_->Disable();
  // The tree comes before the styles because FillStyles ends in ApplyMapStyle, which walks the
  // nodes.
  FillTree();
  FillStyles();
  for (int id = kFirstOutput; id <= kLastOutput; ++id) output_->Append(zw::FromCp1252(zw::LoadString(static_cast<unsigned>(id))));
  output_->SetSelection(0);
}

CPrintSelectDlg::~CPrintSelectDlg() {
  // The image lists belong to this object's members, which are destroyed before the base class
  // deletes the child windows. The tree must let go of them first or it would hold dangling
  // pointers.
  tree_->SetImageList(nullptr);
  tree_->SetStateImageList(nullptr);
}

int CPrintSelectDlg::DoModal() {
  zw::CentreOverMapView(*this);
  return ShowModalDialog(*this);
}

wxRadioButton* CPrintSelectDlg::Radio(int id) const {
  return id >= ID_CURRENT_VIEW && id <= ID_BATCH ? radios_[id - ID_CURRENT_VIEW] : nullptr;
}

// Adds a node for each item the user may access, with its box unticked. Both arrays are indexed by
// item number, and an item without a node keeps an invalid id, which the other methods test for.
void CPrintSelectDlg::FillTree() {
  CZonewrightDoc* doc = DocOf(view_);
  const size_t slots = kItemSlots;
  TreeNodes.assign(slots, wxTreeItemId());
  Ticked.assign(slots, 0);
  nodeImages_ = MakeHierarchyImages();
  stateImages_ = MakeCheckStateImages();
  tree_->SetImageList(nodeImages_.get());
  tree_->SetStateImageList(stateImages_.get());
  const std::string rootName = doc && doc->Items ? std::string(doc->Items[0].Name, strnlen(doc->Items[0].Name, sizeof doc->Items[0].Name)) : "Hierarchy";
  TreeNodes[0] = tree_->AddRoot(zw::FromCp1252(rootName), kIconRoot, kIconRoot, new CTreeIndexData(0));
  tree_->SetItemState(TreeNodes[0], CHECK_OFF);
  if (doc && doc->Items) {
    // Going from the highest level down means a parent's node already exists when its children are
    // added, whatever their item numbers.
    for (int level = doc->GetHighestLevel(); level >= LEVEL_TERRITORY; --level) {
      for (int i = 4; i <= doc->ItemCount && static_cast<size_t>(i) < slots; ++i) {
        const HierarchyItem& it = doc->Items[i];
        if (it.Level != level || !doc->CanUserAccessItem(i)) continue;
        wxTreeItemId parent = TreeNodes[0];
        // An item whose parent has no node, for instance because the user may not access it, hangs
        // directly under the root.
        if (it.Parent > 3 && static_cast<size_t>(it.Parent) < slots && TreeNodes[it.Parent].IsOk()) {
          parent = TreeNodes[it.Parent];
        }
        const int icon = it.FirstChild != 0 && it.FirstChild < static_cast<uint32_t>(kAccountBase) && level > LEVEL_TERRITORY ? kIconParent : kIconLeaf;
        // The length is bounded because a name may fill its whole array without a terminating
        // zero.
        const std::string name(it.Name, strnlen(it.Name, sizeof it.Name));
        TreeNodes[i] = tree_->AppendItem(parent, zw::FromCp1252(name), icon, icon, new CTreeIndexData(i));
        tree_->SetItemState(TreeNodes[i], CHECK_OFF);
        // A node can only be expanded once it has a child, so this follows the append; the root is
        // expanded after the loops.
        if (parent != TreeNodes[0]) tree_->Expand(parent);
      }
    }
  }
  tree_->Expand(TreeNodes[0]);
  tree_->ScrollTo(TreeNodes[0]);
  tree_->Disable();
}

void CPrintSelectDlg::FillStyles() {
  CZonewrightDoc* doc = DocOf(view_);
  styleIds_ = OfferedStyles(doc ? doc->GetHighestLevel() : 0);
  for (int id : styleIds_) {
    std::string text = zw::LoadString(static_cast<unsigned>(id));
    for (int level = LEVEL_TERRITORY; level <= LEVEL_REGION; ++level)
      text = ReplaceAll(text, "%" + std::to_string(level), g_LevelNames.Names[level]);
    style_->Append(zw::FromCp1252(text));
  }
  // With nothing selected, ApplyMapStyle leaves the page and shading levels as they are and only
  // folds the tree to match.
  style_->SetSelection(wxNOT_FOUND);
  ApplyMapStyle();
}

void CPrintSelectDlg::OnSingleMap() {
  tree_->Disable();
  style_->Disable();
  colour_->Disable();
  style_->SetSelection(wxNOT_FOUND);
}

// Starts from the first offered style each time, as OnSingleMap clears the selection. Ticks made
// earlier are kept.
void CPrintSelectDlg::OnBatch() {
  tree_->Enable();
  style_->Enable();
  colour_->Enable();
  if (!styleIds_.empty()) style_->SetSelection(0);
  ApplyMapStyle();
}

void CPrintSelectDlg::ApplyMapStyle() {
  const int selected = style_->GetSelection();
  if (selected != wxNOT_FOUND && static_cast<size_t>(selected) < styleIds_.size())
    StyleLevels(styleIds_[static_cast<size_t>(selected)], &PageLevel, &ShadingLevel);
  CZonewrightDoc* doc = DocOf(view_);
  if (doc && doc->Items) {
    for (int i = 4; i <= doc->ItemCount && static_cast<size_t>(i) < TreeNodes.size(); ++i) {
      const wxTreeItemId node = TreeNodes[i];
      if (!node.IsOk() || !tree_->HasChildren(node)) continue;
      // Nodes at the page level are folded and the others opened, so the tree shows the items that
      // can become pages without what lies below them.
      if (doc->Items[i].Level == PageLevel && doc->CanUserAccessItem(i)) tree_->Collapse(node);
      else tree_->Expand(node);
    }
  }
  if (TreeNodes.size() && TreeNodes[0].IsOk()) tree_->ScrollTo(TreeNodes[0]);
}

void CPrintSelectDlg::OnColour() {
  // The chooser works on a copy, so Colour changes only when a choice is confirmed.
  uint32_t colour = Colour;
  if (!zw::Ui().ChooseColour(colour)) return;
  Colour = colour;
  colour_->Color = colour;
  colour_->Refresh();
}

void CPrintSelectDlg::OnOutputChange() {
  // No selection (-1) counts as the printer, like entry 0; TakeValues clamps it the same way.
  const bool printer = output_->GetSelection() <= 0;
  setup_->Enable(printer);
  copies_->Enable(printer);
  legend_->Enable(printer);
  if (printer) return;
  CopiesText = "1";
  IncludeLegend = false;
  // TakeValues reads the controls again on OK, so they must be reset along with the fields. An
  // invalid count left in the disabled box would otherwise block OK. Going back to the printer
  // enables the controls but does not bring back the earlier values.
  copies_->SetValue("1");
  legend_->SetValue(false);
}

// Climbs the parent links from the item, which does not count as below itself. If item 10 has
// parent 7 and 7 has parent 5, IsBelow(10, 5) is true on the second step. The limit of four steps
// also ends the climb if the links form a loop.
bool CPrintSelectDlg::IsBelow(int item, int ancestor) const {
  CZonewrightDoc* doc = DocOf(view_);
  if (!doc || !doc->Items) return false;
  int p = doc->Items[item].Parent;
  for (int steps = 0; p > 3 && p <= doc->ItemCount && steps < 4; ++steps) {
    if (p == ancestor) return true;
    p = doc->Items[p].Parent;
  }
  return false;
}

void CPrintSelectDlg::SetTick(int item, bool on) {
  Ticked[static_cast<size_t>(item)] = on;
  tree_->SetItemState(TreeNodes[static_cast<size_t>(item)], on ? CHECK_ON : CHECK_OFF);
}

// Everything below the item takes its new state instead of being flipped one by one, and item 0
// covers the whole tree. Ancestors keep their own ticks. The batch prints only ticked items of the
// page level, so ticking a parent is a quick way to pick the pages under it.
void CPrintSelectDlg::ToggleTick(int item) {
  if (item < 0 || static_cast<size_t>(item) >= TreeNodes.size() || !TreeNodes[static_cast<size_t>(item)].IsOk()) return;
  const bool on = !Ticked[static_cast<size_t>(item)];
  SetTick(item, on);
  CZonewrightDoc* doc = DocOf(view_);
  if (!doc || !doc->Items) return;
  for (int i = 4; i <= doc->ItemCount && static_cast<size_t>(i) < TreeNodes.size(); ++i)
    if (TreeNodes[static_cast<size_t>(i)].IsOk() && (item == 0 || IsBelow(i, item))) SetTick(i, on);
}

void CPrintSelectDlg::OnTreeClick(const wxPoint& point) {
  int flags = 0;
  // The point recorded by the tree is preferred; (0, 0) means none is recorded, and the argument
  // is used.
  const wxTreeItemId node = tree_->HitTest(tree_->ClickPoint == wxPoint(0, 0) ? point : tree_->ClickPoint, flags);
  if (!node.IsOk() || !(flags & wxTREE_HITTEST_ONITEMSTATEICON)) return;
  ToggleTick(std::max(0, tree_->IndexOf(node)));
  tree_->Refresh();
}

// Copies is checked last, so a refusal leaves the other fields already updated; the next OK reads
// them all again. Ticks, colour and levels are not read here because their handlers keep them
// current.
bool CPrintSelectDlg::TakeValues() {
  TitleTemplate = zw::ToCp1252(title_->GetValue());
  SubtitleTemplate = zw::ToCp1252(subtitle_->GetValue());
  IncludeLegend = legend_->GetValue();
  CopiesText = zw::ToCp1252(copies_->GetValue());
  Output = std::max(0, output_->GetSelection());
  Copies = ParseCopies(CopiesText);
  if (Copies < 1) {
    zw::Ui().MessageBox("Enter a number of copies from 1 to 999.", "Print Select", zw::MsgButtons::Ok,
                        zw::MsgIcon::Exclamation);
    copies_->SetFocus();
    return false;
  }
  return true;
}
