// The Label Selection dialog driven through its controls (owners and fields
// offered, All On / All Off, backgrounds, font and colour, overlap), the
// Labels command around it, the Labels tool's click and Change Font.
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>

#include <algorithm>
#include <cstring>
#include <iterator>

#include "document/LevelNames.h"
#include "document/ZonewrightDoc.h"
#include "mapview/LabelSelectionDlg.h"
#include "mapview/MouseInput.h"
#include "platform/gui/FontConversion.h"
#include "platform/gui/ModalDialog.h"
#include "tests/mapview/LabelFixture.h"
#include "tests/support/DialogButtons.h"

namespace {

class LabelSelection : public zw::test::LabelMapTest {
 protected:
  // Adds to the base map a territory holding just C1, so both levels are in use and the other
  // counties stay unassigned.
  void SetUp() override {
    LabelMapTest::SetUp();
    district = AddItem(LEVEL_DISTRICT, "D1", 1);
    west = AddItem(LEVEL_TERRITORY, "West", district);
    MoveUnit(county[1], west);
    doc->Layers[2].Flags |= LAYER_NO_LABELS;  // the towns are not offered
  }
  void TearDown() override {
    // The hook is cleared even when a test stops early, so that it cannot act on a dialog opened
    // by a later test.
    SetModalDialogHook(nullptr);
    LabelMapTest::TearDown();
  }
  void Fill(CLabelSelectionDlg& dlg) {
    // The dialog edits copies, and Initialise builds the lists from them. A test therefore sets
    // Owner, Field and any document flags before calling Fill.
    std::copy(std::begin(doc->Layers), std::end(doc->Layers), std::begin(dlg.LayerCopies));
    std::copy(std::begin(doc->LevelStyles), std::end(doc->LevelStyles), std::begin(dlg.LevelCopies));
    dlg.Initialise();
  }
  static std::vector<std::string> Entries(wxListBox* list) {
    std::vector<std::string> out;
    for (unsigned i = 0; i < list->GetCount(); ++i) out.push_back(list->GetString(i).ToStdString());
    return out;
  }
  static void Select(wxListBox* list, int entry) {
    list->SetSelection(entry);
    // SetSelection changes the list without sending an event, so the event a user's click would
    // cause is made by hand. It is handled before Select returns.
    wxCommandEvent e(wxEVT_LISTBOX, list->GetId());
    e.SetEventObject(list);
    e.SetInt(entry);
    list->ProcessWindowEvent(e);
  }
  static void Press(wxDialog& dlg, int id) {
    auto* r = dynamic_cast<wxRadioButton*>(dlg.FindWindow(id));
    // A failed assertion here leaves only Press; the calling test goes on.
    ASSERT_NE(r, nullptr);
    // As with the list, setting the value alone tells the dialog nothing, hence the event that
    // follows.
    r->SetValue(true);
    wxCommandEvent e(wxEVT_RADIOBUTTON, id);
    e.SetEventObject(r);
    r->ProcessWindowEvent(e);
  }
  static bool Checked(wxDialog& dlg, int id) { return dynamic_cast<wxRadioButton*>(dlg.FindWindow(id))->GetValue(); }
  // Runs the Labels command; `drive` ends the dialog.
  void RunCommand(std::function<void(CLabelSelectionDlg&)> drive, bool fromLayersTab = false) {
    // The hook sees the dialog before its modal loop runs. CallAfter puts the driving off until
    // that loop handles events, when pressing OK or Cancel can end it. The function is captured by
    // value, so the delayed call has its own copy.
    SetModalDialogHook([drive](wxDialog& d) {
      if (auto* dlg = dynamic_cast<CLabelSelectionDlg*>(&d)) d.CallAfter([dlg, drive] { drive(*dlg); });
    });
    if (fromLayersTab) view->ShowLabelSelection();
    else view->OnLayersLabels();
    SetModalDialogHook(nullptr);
  }

  int district = 0, west = 0;
};

TEST_F(LabelSelection, OffersUsedLevelsAndDisplayedLayersWithLabels) {
  CLabelSelectionDlg dlg(nullptr);
  // Owner numbers layers as 10 plus the layer, so 11 is the counties and 13 the roads; a level
  // stands under its own number. The view's LabelTarget uses the same numbering.
  dlg.Owner = 13;  // the roads
  Fill(dlg);
  const std::vector<std::string> want{g_LevelNames.Names[LEVEL_DISTRICT], g_LevelNames.Names[LEVEL_TERRITORY],
                                      "Counties", "Roads"};
  EXPECT_EQ(Entries(dlg.Owners()), want);
  // The position in the list is not the owner number: with two levels first and the towns left
  // out, layer 3 is the fourth entry.
  EXPECT_EQ(dlg.Owners()->GetSelection(), 3);
  EXPECT_EQ(dlg.Current, &dlg.LayerCopies[3]);
  // Roads have no codes: only name labels, chosen whatever Field said.
  EXPECT_EQ(Entries(dlg.Fields()), std::vector<std::string>{"Name Labels"});
  EXPECT_EQ(dlg.Field, 1);
  Select(dlg.Owners(), 2);
  EXPECT_EQ(dlg.Owner, 11);
  EXPECT_EQ(Entries(dlg.Fields()), (std::vector<std::string>{"Code Labels", "Name Labels"}));
  EXPECT_EQ(dlg.Fields()->GetSelection(), 1) << "Field kept where there are two";
  // Some On only reports a mixed state, such as clicks with the Labels tool leave behind; it
  // cannot be chosen.
  EXPECT_FALSE(dlg.FindWindow(IDC_LABELS_SOME_ON)->IsEnabled());
}

TEST_F(LabelSelection, AllOnAndAllOffChangeOnlyTheChosenFieldAndMarkTheChange) {
  CLabelSelectionDlg dlg(nullptr);
  dlg.Owner = 11;
  dlg.Field = 0;
  // Cleared in the document before Fill copies it, so the dialog opens with both fields off.
  doc->Layers[1].Flags &= ~(LAYER_CODE_LABELS_MASK | LAYER_NAME_LABELS_MASK);
  Fill(dlg);
  EXPECT_TRUE(Checked(dlg, IDC_LABELS_ALL_OFF));
  Press(dlg, IDC_LABELS_ALL_OFF);
  EXPECT_EQ(dlg.Changed, 0) << "already off";
  // A font for labels that are off leaves Changed clear.
  ui.QueueFont(zw::MakeLogFont("Times New Roman", -15), 0x0000FF);
  zw::test::ClickButton(dlg, IDC_LABEL_FONT);
  EXPECT_EQ(dlg.Changed, 0);
  EXPECT_STREQ(dlg.LayerCopies[1].LabelStyles[0].Font.FaceName, "Times New Roman");
  EXPECT_EQ(dlg.LayerCopies[1].LabelStyles[0].TextColour, 0x0000FFu);
  Press(dlg, IDC_LABELS_ALL_ON);
  EXPECT_EQ(dlg.LayerCopies[1].Flags & LAYER_CODE_LABELS_MASK, LAYER_CODE_LABELS_ALL);
  EXPECT_EQ(dlg.LayerCopies[1].Flags & LAYER_NAME_LABELS_MASK, 0u);
  EXPECT_EQ(dlg.Changed, 1);
  // Background and colour and overlap on the same style.
  Press(dlg, IDC_LABEL_BACK_HALO);
  // Field 0 edits style 0, the code labels. The two lowest bits hold the background: 1 for the
  // halo and 3 for the box.
  EXPECT_EQ(dlg.LayerCopies[1].LabelStyles[0].Flags & 3, 1u);
  Press(dlg, IDC_LABEL_BACK_BOX);
  EXPECT_EQ(dlg.LayerCopies[1].LabelStyles[0].Flags & 3, 3u);
  ui.QueueColour(0x00FF00);
  zw::test::ClickButton(dlg, IDC_LABEL_BACK_COLOR);
  EXPECT_EQ(dlg.LayerCopies[1].LabelStyles[0].BackColour, 0x00FF00u);
  auto* overlap = dynamic_cast<wxCheckBox*>(dlg.FindWindow(IDC_LABEL_OVERLAP_CHECK));
  overlap->SetValue(true);
  wxCommandEvent click(wxEVT_CHECKBOX, IDC_LABEL_OVERLAP_CHECK);
  click.SetEventObject(overlap);
  overlap->ProcessWindowEvent(click);
  EXPECT_TRUE(dlg.LayerCopies[1].Flags & LAYER_LABELS_OVERLAP);
  // None of it touched the name style or the document.
  EXPECT_EQ(std::memcmp(&dlg.LayerCopies[1].LabelStyles[1], &doc->Layers[1].LabelStyles[1], sizeof(LabelStyle)), 0);
  // The document keeps its old flags while the dialog is open, since the edits go to the copies
  // alone.
  EXPECT_EQ(doc->Layers[1].Flags & LAYER_LABELS_OVERLAP, 0u);
}

TEST_F(LabelSelection, NothingToLabelOffersNoEditsAndOkGivesBackTheCallersChoice) {
  // Hiding the layers removes them from the offer. Negating the levels does the same for the
  // district and the territory, as no item then counts for either.
  for (LayerRecord& r : doc->Layers) r.Flags &= ~LAYER_DISPLAYED;
  for (int i = 4; i <= doc->ItemCount; ++i) doc->Items[i].Level = static_cast<int16_t>(-doc->Items[i].Level);
  CLabelSelectionDlg dlg(nullptr);
  dlg.Owner = 12;
  dlg.Field = 1;
  Fill(dlg);
  EXPECT_EQ(dlg.Owners()->GetCount(), 0u);
  EXPECT_EQ(dlg.Current, nullptr);
  Press(dlg, IDC_LABELS_ALL_ON);
  zw::test::ClickButton(dlg, IDC_LABEL_FONT);
  EXPECT_EQ(dlg.Changed, 0);
  EXPECT_TRUE(ui.FontRequests().empty());
  // Queued before ShowModal, so the click is handled once the modal loop is running.
  dlg.CallAfter([&] { zw::test::ClickButton(dlg, wxID_OK); });
  EXPECT_EQ(dlg.ShowModal(), wxID_OK);
  // Owner 12 is the towns, which were never on offer; with nothing to choose from the dialog must
  // not replace it with another number.
  EXPECT_EQ(dlg.Owner, 12);
  EXPECT_EQ(dlg.Field, 1);
}

TEST_F(LabelSelection, CancelKeepsTheToolAndOkAppliesAllOnAndMakesTheLabelsTool) {
  view->SetTool(TOOL_PAN);
  RunCommand([](CLabelSelectionDlg& d) {
    // Entry 2 is the counties, after the district and territory levels.
    Select(d.Owners(), 2);
    Press(d, IDC_LABELS_ALL_ON);
    zw::test::ClickButton(d, wxID_CANCEL);
  });
  EXPECT_EQ(view->CurrentTool, static_cast<uint32_t>(TOOL_PAN));
  EXPECT_EQ(doc->Units[county[2]].NameLabelShown, 0);
  // Cleared so that the check further down sees only what the accepted dialog changed, not the
  // setup.
  doc->SetModifiedFlag(false);
  RunCommand([](CLabelSelectionDlg& d) {
    Select(d.Owners(), 2);
    Select(d.Fields(), 1);
    Press(d, IDC_LABELS_ALL_ON);
    zw::test::ClickButton(d, wxID_OK);
  });
  EXPECT_EQ(view->CurrentTool, static_cast<uint32_t>(TOOL_LABELS));
  EXPECT_EQ(view->LabelTarget, 11);
  EXPECT_EQ(view->LabelStyleIndex, 1);
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(doc->Units[county[i]].NameLabelShown, 1) << i;
  EXPECT_EQ(doc->Units[town[1]].NameLabelShown, 0) << "another layer";
  EXPECT_TRUE(doc->IsModified());
  // From the Layers tab the former tool comes back.
  view->SetTool(TOOL_ZOOM_IN);
  // The second argument takes the Layers tab's way in, ShowLabelSelection, which gives back the
  // tool even after OK.
  RunCommand([](CLabelSelectionDlg& d) { zw::test::ClickButton(d, wxID_OK); }, true);
  EXPECT_EQ(view->CurrentTool, static_cast<uint32_t>(TOOL_ZOOM_IN));
}

class LabelsTool : public LabelSelection {
 protected:
  void ClickAt(float x, float y) {
    view->PrepareMapDC(nullptr);
    // The tool takes the click's place from this global and not from its arguments, so it must be
    // set before the call.
    g_ptLogical = view->MapToDevice(x, y);
    view->ToolLabels(nullptr, 513);
  }
};

TEST_F(LabelsTool, AClickSwitchesTheUnitsLabelAndAllOnBecomesSomeOn) {
  // The layer flag and the units' own switches are set together, as All On would leave them.
  doc->Layers[1].Flags = (doc->Layers[1].Flags & ~LAYER_NAME_LABELS_MASK) | LAYER_NAME_LABELS_ALL;
  for (int i = 1; i <= 6; ++i) doc->Units[county[i]].NameLabelShown = 1;
  view->LabelTarget = 11;
  view->LabelStyleIndex = 1;
  Render();
  doc->SetModifiedFlag(false);
  ClickAt(2.5f, 0.5f);
  EXPECT_EQ(doc->Units[county[3]].NameLabelShown, 0);
  EXPECT_EQ(doc->Layers[1].Flags & LAYER_NAME_LABELS_MASK, LAYER_NAME_LABELS_SOME);
  EXPECT_TRUE(doc->IsModified());
  ClickAt(2.5f, 0.5f);
  EXPECT_EQ(doc->Units[county[3]].NameLabelShown, 1);
  // All six names are on again, yet the layer stays at Some On: a click never raises it back to
  // All On.
  EXPECT_EQ(doc->Layers[1].Flags & LAYER_NAME_LABELS_MASK, LAYER_NAME_LABELS_SOME);
}

TEST_F(LabelsTool, WithALevelTheClickSwitchesTheTerritoryAndTheUnassignedDoNothing) {
  view->LabelTarget = LEVEL_TERRITORY;
  view->LabelStyleIndex = 1;
  doc->LevelStyles[LEVEL_TERRITORY].Flags &= ~LAYER_NAME_LABELS_MASK;
  Render();
  // The point lies in C1, whose territory is West, so the item's switch changes and not the
  // county's.
  ClickAt(0.5f, 0.5f);
  EXPECT_EQ(doc->Items[west].NameLabelShown, 1);
  EXPECT_EQ(doc->LevelStyles[LEVEL_TERRITORY].Flags & LAYER_NAME_LABELS_MASK, LAYER_NAME_LABELS_SOME);
  // Units without a territory still point to an item. The click on C4 finds that item and must
  // leave its label switch alone.
  const int unassigned = doc->Units[county[4]].Item;
  const int16_t before = doc->Items[unassigned].NameLabelShown;
  ClickAt(3.5f, 0.5f);
  EXPECT_EQ(doc->Items[unassigned].NameLabelShown, before);
}

TEST_F(LabelsTool, ChangeFontStoresTheFontMarksTheDocumentAndNeedsATarget) {
  view->LabelTarget = 11;
  view->LabelStyleIndex = 1;
  doc->SetModifiedFlag(false);
  ui.QueueFont(zw::MakeLogFont("Courier New", -18, 700), 0x123456);
  view->OnChangeFont();
  EXPECT_STREQ(doc->Layers[1].LabelStyles[1].Font.FaceName, "Courier New");
  EXPECT_EQ(doc->Layers[1].LabelStyles[1].TextColour, 0x123456u);
  EXPECT_TRUE(doc->IsModified());
  // A target that names nothing opens no chooser.
  view->LabelTarget = -1;
  view->OnChangeFont();
  view->LabelTarget = 11;
  // Styles are 0 for codes and 1 for names, so 3 is no style even though the target is valid
  // again.
  view->LabelStyleIndex = 3;
  view->OnChangeFont();
  // The one request is from the first call; both later calls returned without asking for a font.
  EXPECT_EQ(ui.FontRequests().size(), 1u);
}

}  // namespace
