// The start-up wizard's driver and its first three pages in real windows:
// every transition of its states, what each finish makes, the start page's
// buttons and setting, the method page's pictures, and the default
// alignment layer found in the cartography.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/panel.h>
#include <wx/textctrl.h>

#include "document/Cartography.h"
#include "document/LevelNames.h"
#include "tests/shell/WizardFixture.h"

namespace {

using zw::test::Choose;
using zw::test::ClickButton;

// What a row expects once the wizard has closed. Kept means the start-up document is still open
// and no file was asked for; OpenAsked means one file dialog appeared and was cancelled; Restored
// means the previous session's path was opened without a dialog; NewDocument means a document with
// another title, with its map shown.
enum class Outcome { Kept, OpenAsked, Restored, NewDocument };

// One showing of a page: the name the fixture records for it and the result it is ended with,
// without going through its controls.
struct Step {
  const char* page;
  int result;
};

// One path through the wizard. `what` becomes part of the test's name, so it must be unique in the
// table and made of letters and digits.
struct TransitionCase {
  const char* what;
  std::vector<Step> steps;
  Outcome outcome;
};

// Results that several pages share. They are also the ids of the buttons the tests below look up
// or click, such as 4 and 1193 on the start page. kCancel differs from wxID_CANCEL, which the
// closing of a dialog by Escape gives, so the table has rows for both.
constexpr int kCancel = 2, kFinish = 4, kBack = 1192, kNext = 1193;

class WizardTransitions : public zw::test::WizardTest, public testing::WithParamInterface<TransitionCase> {};

// Queues an ending for each step, runs the wizard once through its menu command and compares the
// pages it showed with the steps. A page that is skipped, repeated or out of order makes the two
// lists differ.
TEST_P(WizardTransitions, FollowThePageResults) {
  const TransitionCase& c = GetParam();
  // With the setting on, StartProgram would run the wizard itself, before the steps below are
  // queued.
  zw::WriteSetting("WizardStart", 0);
  StartProgram();
  CZonewrightDoc* before = g_pDoc;
  ASSERT_NE(before, nullptr);
  // A new document may take the old one's address: the title tells them apart.
  const std::string kStartTitle = "the start-up document";
  before->Title = kStartTitle;
  // This test writes no file at this path. It gives the start page a previous session in every
  // row, and the Restored row compares the document's path with it.
  const std::string previous = WorkDir() + "Previous Plan.atr";
  zw::WriteProfileString(theApp.Section, "PreviousSession", previous);
  std::vector<std::string> expected;
  // The same steps feed the queue and the expected list, so a row cannot name one path and check
  // another.
  for (const Step& step : c.steps) {
    ThenEnd(step.page, step.result);
    expected.push_back(step.page);
  }
  Command(appcmd::Wizard);
  EXPECT_EQ(shown, expected);
  // These three hold for every row, cancelled or finished: the wizard leaves no running flag and
  // no linked table behind for the next run to meet.
  EXPECT_FALSE(theApp.WizardRunning);
  EXPECT_EQ(g_pAlignLink, nullptr);
  EXPECT_EQ(g_pAlignLinkSettings, nullptr);
  switch (c.outcome) {
    case Outcome::Kept:
      EXPECT_EQ(g_pDoc->Title, kStartTitle);
      EXPECT_TRUE(ui.FileRequests().empty());
      break;
    case Outcome::OpenAsked:
      // No answer was queued for the dialog, so it counts as cancelled. One request shows that the
      // wizard went on to ask for a file.
      EXPECT_EQ(ui.FileRequests().size(), 1u) << "the open-file dialog";
      EXPECT_EQ(g_pDoc->Title, kStartTitle) << "cancelled: the empty document stays";
      break;
    case Outcome::Restored:
      EXPECT_TRUE(ui.FileRequests().empty()) << "no dialog";
      EXPECT_EQ(theApp.DocPath, previous);
      EXPECT_NE(g_pDoc->Title, kStartTitle);
      break;
    case Outcome::NewDocument:
      EXPECT_NE(g_pDoc->Title, kStartTitle);
      EXPECT_TRUE(theApp.NewDocument);
      EXPECT_EQ(g_pView->MapReady, 1) << "the finish shows the map";
      break;
  }
}

// Start leads on by 1044 open, 1045 create or 1046 restore, and method by 1188 from scratch or
// 1189 from a table. Hierarchy finishes by 1194 (empty) or 1195 (predefined) and goes on to source
// by 1190 or 1191. Source depends on the route: from scratch, Back returns to hierarchy and Next
// finishes; from a table, Back returns to method and Next shows fields. So 1045, 1189, 1193, 1192,
// 4 shows start, method, source, fields, source and makes a document. Result 1 shows a page again.
INSTANTIATE_TEST_SUITE_P(
    EveryRow, WizardTransitions,
    testing::Values(
        TransitionCase{"StartOpen", {{"start", 1044}}, Outcome::OpenAsked},
        TransitionCase{"StartCreateThenBackThenCancel", {{"start", 1045}, {"method", kBack}, {"start", kCancel}},
                       Outcome::Kept},
        TransitionCase{"StartRestore", {{"start", 1046}}, Outcome::Restored},
        TransitionCase{"StartCancel", {{"start", kCancel}}, Outcome::Kept},
        TransitionCase{"StartEscapeIsCancel", {{"start", wxID_CANCEL}}, Outcome::Kept},
        TransitionCase{"StartEnterShowsItAgain", {{"start", wxID_OK}, {"start", kCancel}}, Outcome::Kept},
        TransitionCase{"MethodCancel", {{"start", 1045}, {"method", kCancel}}, Outcome::Kept},
        TransitionCase{"MethodOtherShowsItAgain", {{"start", 1045}, {"method", 1}, {"method", wxID_CANCEL}},
                       Outcome::Kept},
        TransitionCase{"ScratchEmptyFinish", {{"start", 1045}, {"method", 1188}, {"hierarchy", 1194}},
                       Outcome::NewDocument},
        TransitionCase{"ScratchPredefinedFinish", {{"start", 1045}, {"method", 1188}, {"hierarchy", 1195}},
                       Outcome::NewDocument},
        TransitionCase{"ScratchEmptyNextThenSourceNextFinishes",
                       {{"start", 1045}, {"method", 1188}, {"hierarchy", 1190}, {"source", kNext}},
                       Outcome::NewDocument},
        TransitionCase{"ScratchPredefinedNextThenSourceBackToHierarchy",
                       {{"start", 1045}, {"method", 1188}, {"hierarchy", 1191}, {"source", kBack}, {"hierarchy", kCancel}},
                       Outcome::Kept},
        TransitionCase{"ScratchSourceFinish",
                       {{"start", 1045}, {"method", 1188}, {"hierarchy", 1190}, {"source", kFinish}},
                       Outcome::NewDocument},
        TransitionCase{"HierarchyBackToMethod", {{"start", 1045}, {"method", 1188}, {"hierarchy", kBack}, {"method", kCancel}},
                       Outcome::Kept},
        TransitionCase{"HierarchyOtherShowsItAgain",
                       {{"start", 1045}, {"method", 1188}, {"hierarchy", 1}, {"hierarchy", kCancel}}, Outcome::Kept},
        TransitionCase{"TableSourceBackToMethod", {{"start", 1045}, {"method", 1189}, {"source", kBack}, {"method", kCancel}},
                       Outcome::Kept},
        TransitionCase{"TableSourceCancel", {{"start", 1045}, {"method", 1189}, {"source", kCancel}}, Outcome::Kept},
        TransitionCase{"TableSourceOtherShowsItAgain",
                       {{"start", 1045}, {"method", 1189}, {"source", 1}, {"source", kCancel}}, Outcome::Kept},
        TransitionCase{"TableSourceFinish", {{"start", 1045}, {"method", 1189}, {"source", kFinish}},
                       Outcome::NewDocument},
        TransitionCase{"TableFieldsBackThenSourceFinish",
                       {{"start", 1045}, {"method", 1189}, {"source", kNext}, {"fields", kBack}, {"source", kFinish}},
                       Outcome::NewDocument},
        TransitionCase{"TableFieldsFinish", {{"start", 1045}, {"method", 1189}, {"source", kNext}, {"fields", kFinish}},
                       Outcome::NewDocument},
        TransitionCase{"TableFieldsNext", {{"start", 1045}, {"method", 1189}, {"source", kNext}, {"fields", kNext}},
                       Outcome::NewDocument},
        TransitionCase{"TableFieldsCancel", {{"start", 1045}, {"method", 1189}, {"source", kNext}, {"fields", kCancel}},
                       Outcome::Kept},
        TransitionCase{"TableFieldsOtherShowsItAgain",
                       {{"start", 1045}, {"method", 1189}, {"source", kNext}, {"fields", 1}, {"fields", kCancel}},
                       Outcome::Kept}),
    [](const testing::TestParamInfo<TransitionCase>& info) { return std::string(info.param.what); });

using StartupWizard = zw::test::WizardTest;

// Runs the wizard twice: first inside StartProgram, where Cancel must leave an empty document,
// then by the menu command to look at the start page's controls.
TEST_F(StartupWizard, RunsAtStartUpAndTheStartPageSwitchesItsButtonsByTheChoice) {
  // Queued before StartProgram because the wizard runs inside that call.
  ThenClick("start", CWizardStartPage::ID_CANCEL);
  StartProgram();
  EXPECT_EQ(shown, std::vector<std::string>{"start"}) << "Cancel ended it";
  ASSERT_NE(g_pDoc, nullptr) << "the empty document of the start-up stays";

  Then("start", [](wxDialog& dialog) {
    auto& page = static_cast<CWizardStartPage&>(dialog);
    EXPECT_EQ(page.GetTitle(), "Zonewright Startup Wizard");
    EXPECT_EQ(page.Radio(1044)->GetLabel(), "Open an existing Zonewright document");
    EXPECT_EQ(page.Radio(1045)->GetLabel(), "Create a new Zonewright document");
    EXPECT_FALSE(page.Radio(1046)->IsEnabled()) << "no previous session";
    // Without a previous session the label keeps its second line, blank after the indent, where
    // the file's name would stand.
    EXPECT_EQ(page.Radio(1046)->GetLabel(), "Restore the previous session:\n     ");
    EXPECT_TRUE(page.Radio(1044)->GetValue());
    // Finish (4) and Next (1193) exclude each other. Opening a document needs no further page, so
    // Finish is enabled; creating one needs the method page, so Next is. Choosing 1045 and then
    // 1044 checks the switch in both directions.
    EXPECT_TRUE(page.FindWindow(4)->IsEnabled());
    EXPECT_FALSE(page.FindWindow(1193)->IsEnabled());
    Choose(page, 1045);
    EXPECT_FALSE(page.FindWindow(4)->IsEnabled());
    EXPECT_TRUE(page.FindWindow(1193)->IsEnabled());
    Choose(page, 1044);
    EXPECT_TRUE(page.FindWindow(4)->IsEnabled());
    EXPECT_FALSE(page.FindWindow(1193)->IsEnabled());
    ClickButton(page, 2);
  });
  Command(appcmd::Wizard);
}

// The choice is made through the real radio button and Finish here, where the transition table
// ends the page with 1046 directly.
TEST_F(StartupWizard, RestoreNamesThePreviousSessionsFileAndFinishOpensIt) {
  zw::WriteSetting("WizardStart", 0);
  StartProgram();
  // The folder Plans/ is there to show that the label names the file alone, West.atr, while the
  // document gets the whole path.
  const std::string previous = WorkDir() + "Plans/West.atr";
  zw::WriteProfileString(theApp.Section, "PreviousSession", previous);
  Then("start", [](wxDialog& dialog) {
    auto& page = static_cast<CWizardStartPage&>(dialog);
    EXPECT_EQ(page.Radio(1046)->GetLabel(), "Restore the previous session:\n     West.atr");
    EXPECT_TRUE(page.Radio(1046)->IsEnabled());
    Choose(page, 1046);
    ClickButton(page, 4);
  });
  Command(appcmd::Wizard);
  EXPECT_EQ(theApp.DocPath, previous);
  EXPECT_TRUE(theApp.OpenPath.empty());
}

// Runs the wizard once with the box cleared and once with it checked, reading the stored setting
// after each.
TEST_F(StartupWizard, TheCheckBoxWritesWizardStartWhenThePageIsLeftEvenIfALaterPageCancels) {
  // Unchecked, Next, then Cancel on the method page: off.
  Then("start", [](wxDialog& dialog) {
    auto& page = static_cast<CWizardStartPage&>(dialog);
    EXPECT_TRUE(page.ShowAtStartup()->GetValue());
    Choose(page, 1045);
    Choose(page, CWizardStartPage::ID_SHOW_AT_STARTUP);
    ClickButton(page, 1193);
  });
  ThenClick("method", CWizardMethodPage::ID_CANCEL);
  StartProgram();
  // The default passed here is 1, so a 0 can come only from a stored value. The check at the end
  // passes 0 and expects 1 for the same reason.
  EXPECT_EQ(zw::GetSetting("WizardStart", 1), 0);

  // With the setting off, File > Wizard shows the box checked; Finish turns it back on.
  Then("start", [](wxDialog& dialog) {
    auto& page = static_cast<CWizardStartPage&>(dialog);
    EXPECT_TRUE(page.ShowAtStartup()->GetValue());
    ClickButton(page, 4);
  });
  Command(appcmd::Wizard);
  EXPECT_EQ(zw::GetSetting("WizardStart", 0), 1);
}

// Goes start, method, Back to start, method again within one run, so a choice seen on the second
// showing must have been kept by the wizard between the pages.
TEST_F(StartupWizard, MethodPagePicturesPickTheirChoiceAndPagesKeepTheirChoicesWhenShownAgain) {
  zw::WriteSetting("WizardStart", 0);
  StartProgram();
  Then("start", [](wxDialog& dialog) {
    Choose(dialog, 1045);
    ClickButton(dialog, 1193);
  });
  Then("method", [](wxDialog& dialog) {
    auto& page = static_cast<CWizardMethodPage&>(dialog);
    EXPECT_TRUE(page.Radio(1188)->GetValue()) << "from scratch the first time";
    // The click is built by hand and handed straight to the picture's window, so the test needs
    // neither the pointer nor an uncovered page. Picture 1242 picks radio 1189, and 1241 picks
    // 1188.
    wxMouseEvent click(wxEVT_LEFT_DOWN);
    click.SetEventObject(page.Frame(1242));
    page.Frame(1242)->ProcessWindowEvent(click);
    EXPECT_TRUE(page.Radio(1189)->GetValue());
    // Back leaves the method page with 1189 chosen, which differs from its first default of 1188.
    // Finding 1189 at the next showing therefore proves the choice was kept.
    ClickButton(page, 1192);
  });
  Then("start", [](wxDialog& dialog) {
    auto& page = static_cast<CWizardStartPage&>(dialog);
    EXPECT_TRUE(page.Radio(1045)->GetValue()) << "the radio chosen before";
    ClickButton(page, 1193);
  });
  Then("method", [](wxDialog& dialog) {
    auto& page = static_cast<CWizardMethodPage&>(dialog);
    EXPECT_TRUE(page.Radio(1189)->GetValue()) << "kept from its last showing";
    wxMouseEvent click(wxEVT_LEFT_DOWN);
    click.SetEventObject(page.Frame(1241));
    page.Frame(1241)->ProcessWindowEvent(click);
    EXPECT_TRUE(page.Radio(1188)->GetValue());
    ClickButton(page, 2);
  });
  Command(appcmd::Wizard);
}

TEST_F(StartupWizard, FromScratchWithPredefinedCountsMakesThemAndNeverShowsTheDataSourcePage) {
  zw::WriteSetting("WizardStart", 0);
  StartProgram();
  Then("start", [](wxDialog& dialog) {
    Choose(dialog, 1045);
    ClickButton(dialog, 1193);
  });
  // Nothing is chosen first: the method page starts on from scratch, so Next leads to the
  // hierarchy page.
  ThenClick("method", 1193);
  Then("hierarchy", [](wxDialog& dialog) {
    auto& page = static_cast<CWizardHierarchyPage&>(dialog);
    EXPECT_FALSE(page.FindWindow(CWizardHierarchyPage::ID_NEXT)->IsShown()) << "the wizard hides Next";
    Choose(page, CWizardHierarchyPage::ID_PREDEFINE);
    // The boxes run from the bottom level up: 10 territories, 3 districts and 1 region, the counts
    // expected at the end.
    page.CountBox(0)->SetValue("10");
    page.CountBox(1)->SetValue("3");
    page.CountBox(2)->SetValue("1");
    ClickButton(page, CWizardHierarchyPage::ID_FINISH);
  });
  Command(appcmd::Wizard);
  EXPECT_EQ(shown, (std::vector<std::string>{"start", "method", "hierarchy"}));
  // Indexed by level. The loop below lets through levels from territory to region, so other items
  // neither count nor index the array. It starts at kFirstUserItem to pass over the items before
  // it, and runs up to and including ItemCount.
  int counts[6] = {};
  for (int i = kFirstUserItem; i <= g_pDoc->ItemCount; ++i)
    if (g_pDoc->Items[i].Level >= LEVEL_TERRITORY && g_pDoc->Items[i].Level <= LEVEL_REGION) ++counts[g_pDoc->Items[i].Level];
  EXPECT_EQ(counts[LEVEL_TERRITORY], 10);
  EXPECT_EQ(counts[LEVEL_DISTRICT], 3);
  EXPECT_EQ(counts[LEVEL_REGION], 1);
  EXPECT_EQ(g_pView->MapReady, 1);
  EXPECT_EQ(theApp.LevelCount[LEVEL_TERRITORY], -1) << "the request ends with the wizard";
}

TEST_F(StartupWizard, CancelLeavesTheDefaultAlignmentLayerFoundWhenItStarted) {
  zw::WriteSetting("WizardStart", 0);
  StartProgram();
  // Cleared after the start-up, so that the layer found at the end must come from the wizard's own
  // run and not from StartProgram.
  theApp.AlignmentLayer = -1;
  ThenClick("start", 2);
  // File > Wizard clears the choice, the wizard finds the first candidate.
  Command(appcmd::Wizard);
  EXPECT_EQ(theApp.AlignmentLayer, kCountySlot);
}

// --- the default alignment layer ------------------------------------------------

struct LayerScanCase {
  const char* what;
  // Spoils the written files in the given program folder before the scan; left empty, the
  // cartography is read as it was written.
  std::function<void(const std::string& folder)> damage;
  std::vector<int32_t> slots;  // of the layers found
  int32_t alignmentLayer;      // -1: none
};

class LayerScan : public zw::test::ProgramTest, public testing::WithParamInterface<LayerScanCase> {};

// Writes four layers, spoils them as the row asks, then checks which slots the scan returns and
// which layer becomes the default.
TEST_P(LayerScan, CountsTheLayersWhoseFilesOpenAndFindsTheFirstCandidate) {
  const LayerScanCase& c = GetParam();
  // States is a containment layer but no alignment candidate, so it is listed first and still
  // never the default.
  auto states = zw::test::MakeFixtureLayer(1, "States", SHAPE_POLYGON, LAYER_CONTAINMENT);
  auto missing = zw::test::MakeFixtureLayer(7, "Missing", SHAPE_POLYGON, LAYER_ALIGNMENT_CANDIDATE);
  // The layer is listed in the table but gets no file. It is the first candidate in order, yet it
  // must take no slot: Counties then has slot 2, not 3, and becomes the default.
  missing.writeFile = false;
  auto counties = zw::test::MakeFixtureLayer(2, "Counties", SHAPE_POLYGON, LAYER_ALIGNMENT_CANDIDATE);
  auto zips = zw::test::MakeFixtureLayer(3, "Zips", SHAPE_POLYGON, LAYER_ALIGNMENT_CANDIDATE);
  for (auto* layer : {&states, &counties, &zips}) layer->units = {zw::test::SquareUnit("01", "A", 0, 0, 1)};
  ASSERT_TRUE(zw::test::WriteCartography(ProgramDir(), {states, missing, counties, zips}));
  // Calling an empty std::function throws, so the row without damage has to be passed over.
  if (c.damage) c.damage(ProgramDir());
  const std::vector<WizardLayer> layers = ReadWizardLayers(ProgramDir());
  std::vector<int32_t> slots;
  for (const WizardLayer& layer : layers) slots.push_back(layer.slot);
  EXPECT_EQ(slots, c.slots);
  EXPECT_EQ(DefaultAlignmentLayer(layers), c.alignmentLayer);
}

// Cuts a file to its first `size` bytes; a shorter file keeps its contents. The reading stream
// closes with its block before the file is opened again for writing, and the writing stream closes
// at the end of its statement, so the cut file is complete on return.
void Truncate(const std::string& path, size_t size) {
  std::string bytes;
  {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes.substr(0, size);
}

// Counties cut to 375 bytes still counts as slot 2 but is no candidate, so the default moves on to
// Zips in slot 3. A missing table, or one that ends inside its first record, gives no layers and
// -1. That short table holds zero bytes, so it is written with its length, 18: twelve bytes and
// the six letters of the name, where the record claims 255.
INSTANTIATE_TEST_SUITE_P(
    Cases, LayerScan,
    testing::Values(
        LayerScanCase{"MissingFileTakesNoCount", {}, {1, 2, 3}, 2},
        LayerScanCase{"ShortHeaderIsNoCandidate",
                      [](const std::string& folder) { Truncate(LayerFilePath(folder, "Counties"), 375); }, {1, 2, 3}, 3},
        LayerScanCase{"UnreadableTableFindsNothing",
                      [](const std::string& folder) { zw::File::Remove(folder + "mapcart.tbl"); }, {}, -1},
        LayerScanCase{"NameLongerThanTheFileEndsTheScan",
                      [](const std::string& folder) {
                        // The first record's name length runs past the end.
                        std::ofstream(folder + "mapcart.tbl", std::ios::binary | std::ios::trunc)
                            .write("\x01\0\0\0\x01\0\0\0\xff\0\0\0States", 18);
                      },
                      {}, -1}),
    [](const testing::TestParamInfo<LayerScanCase>& info) { return std::string(info.param.what); });

}  // namespace
