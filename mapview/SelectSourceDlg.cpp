// The Select Source dialog: one of the territories that hold selected units.
#include "mapview/SelectSourceDlg.h"

#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>
#include <cstdio>

#include "document/Globals.h"
#include "document/LevelNames.h"
#include "document/ZonewrightDoc.h"
#include "mapview/ItemColorCombo.h"
#include "mapview/ZonewrightView.h"
#include "platform/Text.h"
#include "resources/StringTable.h"
#include "platform/gui/ModalDialog.h"

// Gathers the selected, accessible territories, lets one be picked and keeps its item number in
// SourceItem. Run calls Fill first, then hands control either to Script, when one is set, or to a
// modal dialog. Both leave their pick as an index in SelectedEntry, which Run turns into an item
// number only after an accepted run.
std::function<bool(CSelectSourceDlg&)> CSelectSourceDlg::Script;

namespace {
constexpr int kTemplateId = 304;

std::string WithLevelName(const std::string& format) {
  const std::string name = g_LevelNames.Names[LEVEL_TERRITORY];
  const size_t at = format.find("%s");
  // Replaces only the first %s, and text without one comes back unchanged. In "Select %s" at is 7,
  // so the tail resumes at index 9.
  return at == std::string::npos ? format : format.substr(0, at) + name + format.substr(at + 2);
}
}  // namespace

void CSelectSourceDlg::Fill(CZonewrightView& view) {
  Entries.clear();
  CZonewrightDoc* doc = view.GetDocument() ? view.GetDocument() : g_pDoc;
  if (!doc || !doc->Items) return;
  // Items are numbered from 1, so the upper bound is inclusive.
  for (int i = 1; i <= doc->ItemCount; ++i)
    if (doc->Items[i].Level == LEVEL_TERRITORY && (doc->Items[i].Flags & ITEM_SELECTED) && doc->CanUserAccessItem(i))
      Entries.push_back(i);
  // Preselects the previous source if it is still listed, otherwise -1: with Entries {4, 9} and
  // SourceItem 9, the index is 1.
  const auto at = std::find(Entries.begin(), Entries.end(), SourceItem);
  SelectedEntry = at == Entries.end() ? -1 : static_cast<int>(at - Entries.begin());
}

bool CSelectSourceDlg::Run(CZonewrightView& view) {
  Fill(view);
  bool ok = false;
  if (Script) {
    ok = Script(*this);
  } else {
    wxDialog dlg(view.GetHandle() ? &view : nullptr, kTemplateId, zw::FromCp1252(WithLevelName("Select %s")));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(&dlg, 1337, zw::FromCp1252(WithLevelName(zw::LoadString(316)))), 0, wxALL, 6);
    auto* combo = new CItemColorCombo(&dlg, 1247, false);
    // Added in Entries order because the combo's index is later used to index Entries.
    for (int item : Entries) combo->AddItem(item);
    if (SelectedEntry >= 0) combo->SetSelection(SelectedEntry);
    sizer->Add(combo, 0, wxEXPAND | wxLEFT | wxRIGHT, 6);
    sizer->Add(dlg.CreateButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 6);
    dlg.SetSizerAndFit(sizer);
    CentreDialogOver(dlg, view.GetHandle() ? &view : nullptr);
    ok = ShowModalDialog(dlg) == wxID_OK;
    // Read here because the combo is a child of dlg and is destroyed with it at the end of this
    // block.
    SelectedEntry = combo->GetSelection();
  }
  // Cancelling, or having no valid pick, keeps the earlier SourceItem.
  if (ok && SelectedEntry >= 0 && static_cast<size_t>(SelectedEntry) < Entries.size())
    SourceItem = Entries[static_cast<size_t>(SelectedEntry)];
  return ok;
}
