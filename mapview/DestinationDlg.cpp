// The Destination dialog: the list of items of the shading level, the typed
// name and the mode; OK makes the destination current, creating it if new.
#include "mapview/DestinationDlg.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>
#include <cctype>

#include "document/Globals.h"
#include "document/ZonewrightDoc.h"
#include "mapview/ItemColorCombo.h"
#include "document/ViewDocument.h"
#include "mapview/ZonewrightView.h"
#include "platform/Text.h"
#include "resources/StringTable.h"
#include "platform/gui/ModalDialog.h"
#include "document/HierarchyItems.h"

// Empty unless a test sets it, in which case Run skips the window. Being static, it applies to
// every instance.
std::function<bool(CDestinationDlg&)> CDestinationDlg::Script;

namespace {

constexpr int kTemplateId = 303;

// Keeps the level between territory and region, since callers use it as an index into CurrentItem
// and as the level of a new item.
int ShadingLevel(const CZonewrightView& view) {
  return std::clamp(view.CurrentLevel, static_cast<int32_t>(LEVEL_TERRITORY), static_cast<int32_t>(LEVEL_REGION));
}

// Both names must end together: "North" matches "NORTH" but not "Northern". The casts to unsigned
// char are needed because tolower is undefined for negative values, which accented characters can
// have.
bool SameNameIgnoringCase(const char* a, const std::string& b) {
  size_t i = 0;
  for (; a[i] && i < b.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return a[i] == 0 && i == b.size();
}

// CurrentItem is written after the tree selection, so it ends up as this item whatever the
// selection did to it.
void MakeCurrent(CZonewrightView& view, CZonewrightDoc& doc, int item, int level) {
  view.Around().SelectTreeItem(item);
  doc.CurrentItem[level] = item;
}

}  // namespace

void CDestinationDlg::Fill(CZonewrightView& view) {
  Entries.clear();
  CZonewrightDoc* doc = DocOf(view);
  if (!doc || !doc->Items || view.CurrentTool != TOOL_ALIGNMENT) return;
  const int level = ShadingLevel(view);
  for (int i = 1; i <= doc->ItemCount; ++i)
    if (doc->Items[i].Level == level && doc->CanUserAccessItem(i)) Entries.push_back(i);
  const auto current = std::find(Entries.begin(), Entries.end(), doc->CurrentItem[level]);
  // Falls back to the first entry when the current item is not listed, and to -1 when the list is
  // empty. With entries 4, 7, 9, a current item of 7 gives 1 and a current item of 5 gives 0.
  SelectedEntry = Entries.empty() ? -1 : current != Entries.end() ? static_cast<int>(current - Entries.begin()) : 0;
  TypedText = SelectedEntry >= 0 ? std::string(doc->Items[Entries[static_cast<size_t>(SelectedEntry)]].Name) : "";
  ChosenMode = Mode;
}

// A valid list entry wins; otherwise the typed text is looked up among the level's items, and a
// new item is added only if none matches.
bool CDestinationDlg::Accept(CZonewrightView& view) {
  CZonewrightDoc* doc = DocOf(view);
  if (!doc || !doc->Items) return false;
  const int level = ShadingLevel(view);
  if (SelectedEntry >= 0 && static_cast<size_t>(SelectedEntry) < Entries.size()) {
    MakeCurrent(view, *doc, Entries[static_cast<size_t>(SelectedEntry)], level);
  } else {
    const std::string text = TypedText;
    if (text.empty()) return false;
    bool found = false;
    // The loop does not stop at a match, so if several accessible items share the name, the last
    // one ends up current. An item the user may not access does not count as found.
    for (int i = 1; i <= doc->ItemCount; ++i) {
      if (doc->Items[i].Level == level && SameNameIgnoringCase(doc->Items[i].Name, text) &&
          doc->CanUserAccessItem(i)) {
        MakeCurrent(view, *doc, i, level);
        found = true;
      }
    }
    if (!found && AddHierarchyItem(level, text) == AddItemResult::Refused) return false;
  }
  view.Around().ShowHierarchyTab();
  // Reached only once a destination has been accepted, so a cancelled or refused run leaves the
  // remembered mode alone.
  if (view.CurrentTool == TOOL_ALIGNMENT) Mode = ChosenMode;
  return true;
}

// The scripted and the modal run both start from Fill and end in Accept; a script answering false
// never reaches Accept.
bool CDestinationDlg::Run(CZonewrightView& view) {
  Fill(view);
  if (Script) return Script(*this) && Accept(view);

  CZonewrightDoc* doc = DocOf(view);
  wxDialog dlg(view.GetHandle() ? &view : nullptr, kTemplateId, "Destination");
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(new wxStaticText(&dlg, 1303, zw::FromCp1252(zw::LoadString(289))), 0, wxALL, 6);
  auto* combo = new CItemColorCombo(&dlg, 1247, true);
  // Items are added in the order of Entries, so a combo position is also an index into Entries.
  // The selection read back below relies on this.
  for (int item : Entries) combo->AddItem(item);
  if (SelectedEntry >= 0) combo->SetSelection(SelectedEntry);
  sizer->Add(combo, 0, wxEXPAND | wxLEFT | wxRIGHT, 6);
  const struct {
    int id;
    const char* text;
  } modes[] = {{DEST_SOURCE_ONLY, "Align items in a specific territory only."},
               {DEST_UNASSIGNED_ONLY, "Align unassigned items only."},
               {DEST_ALL, "Align all selected items."},
               {DEST_ASSIGNED_ONLY, "Align assigned items only."}};
  std::vector<wxRadioButton*> radios;
  for (const auto& m : modes) {
    // The first button opens the group and the rest join it, which makes them exclusive. Each
    // button's id is its mode value, so it can be compared with Mode and stored directly.
    auto* r = new wxRadioButton(&dlg, m.id, m.text, wxDefaultPosition, wxDefaultSize, radios.empty() ? wxRB_GROUP : 0);
    r->SetValue(m.id == Mode);
    radios.push_back(r);
    sizer->Add(r, 0, wxALL, 4);
  }
  sizer->Add(dlg.CreateButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 6);
  dlg.SetSizerAndFit(sizer);
  CentreDialogOver(dlg, view.GetHandle() ? &view : nullptr);
  combo->SetFocus();
  combo->SelectAll();
  if (ShowModalDialog(dlg) != wxID_OK) return false;
  const int picked = combo->GetSelection();
  // The text is cut to 19 characters before it is compared with the entry's name. That comparison
  // is case-sensitive; text differing only in case gives -1 and is matched by Accept's own search.
  TypedText = zw::ToCp1252(combo->GetValue()).substr(0, 19);
  // A list entry counts only while the text still reads its name.
  SelectedEntry = picked != wxNOT_FOUND && doc && static_cast<size_t>(picked) < Entries.size() &&
                          TypedText == doc->Items[Entries[static_cast<size_t>(picked)]].Name
                      ? picked
                      : -1;
  for (size_t i = 0; i < radios.size(); ++i)
    if (radios[i]->GetValue()) ChosenMode = modes[i].id;
  return Accept(view);
}
