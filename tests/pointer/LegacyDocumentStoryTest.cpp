// A version 1.1 document named on the command line: the program asks on the
// screen before it replaces the files of the document's base name, converts
// the document and shows its alignment.
#include <gtest/gtest.h>
#include <wx/app.h>

#include <functional>
#include <string>

#include "document/Globals.h"
#include "document/ProgramContext.h"
#include "document/ZonewrightDoc.h"
#include "mapview/ZonewrightView.h"
#include "platform/File.h"
#include "platform/gui/ImageObject.h"
#include "shell/MainFrame.h"
#include "sidepanel/HierarchyPage.h"
#include "tests/support/JournalFixture.h"
#include "tests/support/LegacyFileBuilder.h"
#include "tests/support/RunningProgram.h"

namespace {

constexpr int kCountiesLayerCode = 600102;

wxColour FromColorref(COLORREF c) { return wxColour(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

class LegacyDocumentStory : public zw::test::RunningProgramTest {
 protected:
  void SetUp() override {
    startInSetUp = false;
    RunningProgramTest::SetUp();
  }
  zw::test::TempDir folder;
};

TEST_F(LegacyDocumentStory, AVersion11DocumentOnTheCommandLineAsksBeforeReplacingFilesAndOpensConverted) {
  if (IsSkipped()) return;
  zw::test::LegacyFileBuilder file;
  const int west = file.AddItem(LEVEL_REGION, 0, "West", 0x3080C0);
  const int desert = file.AddItem(LEVEL_DISTRICT, west, "Desert", 0x40A040);
  const int nevada = file.AddItem(LEVEL_TERRITORY, desert, "Nevada Team", 0x2020E0);
  const int arizona = file.AddItem(LEVEL_TERRITORY, desert, "Arizona Team", 0xE04020);
  file.AddUnit("32023", kCountiesLayerCode, nevada, 2);   // Nye
  file.AddUnit("32003", kCountiesLayerCode, nevada, 3);   // Clark
  file.AddUnit("04015", kCountiesLayerCode, arizona, 1);  // Mohave
  // The default map's layers by their display names.
  file.AddLayer(1, "State", LAYER_DISPLAYED, 0x404040);
  file.AddLayer(2, "County", LAYER_DISPLAYED, 0x808080);
  file.SetView(-115.0f, 36.5f, 0.9f, 0, 2);
  const std::string zws = folder.File("plan.zws");
  ASSERT_TRUE(file.WriteTo(zws));
  // What an earlier conversion left: the question names it.
  ASSERT_TRUE(zw::test::WriteBytes(folder.File("plan.atr"), std::vector<uint8_t>(40, 7)));

  wxRect question;
  std::function<void(const wxRect&)> answer = [&](const wxRect& window) {
    // The main window itself may appear first: keep waiting for the question.
    if (window.width >= 1200) {
      input.WhenWindowOpens(answer);
      return;
    }
    question = window;
    zw::EnsureImageHandlers();
    input.Capture(window).SaveFile(zw::test::ArtifactFolder() + "story-legacy-question.png", wxBITMAP_TYPE_PNG);
    input.Key(WXK_RETURN);  // Yes
  };
  Start({zws}, [&] { input.WhenWindowOpens(answer); });
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_TRUE(input.Answered());
  EXPECT_FALSE(question.IsEmpty()) << "the question was asked on the screen";

  // Converted: an ordinary document of the base name from now on.
  EXPECT_EQ(Program().DocPath, folder.File("plan.atr"));
  EXPECT_GT(zw::File::SizeOf(folder.File("plan.atr")), 40u);
  EXPECT_TRUE(zw::File::Exists(folder.File("plan.aln")));
  EXPECT_FALSE(Doc()->IsModified());
  ASSERT_EQ(Doc()->ItemCount, 7);
  EXPECT_STREQ(Doc()->Items[nevada].Name, "Nevada Team");
  EXPECT_EQ(Doc()->Items[nevada].Parent, desert);
  EXPECT_EQ(TreePage()->Tree()->GetItemParent(TreePage()->NodeOf(nevada)), TreePage()->NodeOf(desert));
  const int nye = County("32023"), clark = County("32003"), mohave = County("04015");
  EXPECT_EQ(Doc()->Units[nye].Item, nevada);
  EXPECT_EQ(Doc()->Units[mohave].Item, arizona);
  ASSERT_GE(View()->AlignmentLayer, 1);
  EXPECT_EQ(std::string(Doc()->Layers[View()->AlignmentLayer].DisplayName), "County");

  // The map shows each county in the colour its territory had in the file.
  MapSettled();
  EXPECT_EQ(ShownAt(nye), FromColorref(0x2020E0));
  EXPECT_EQ(ShownAt(clark), FromColorref(0x2020E0));
  EXPECT_EQ(ShownAt(mohave), FromColorref(0xE04020));
  Screenshot("story-legacy-converted");
}

}  // namespace
