// Document Statistics over a small document: its path, the dates of its
// journal and file as the file system keeps them, and the counts under the
// levels' current names.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <wx/stattext.h>

#include <ctime>
#include <fstream>
#include <string>

#include "document/LevelNames.h"
#include "document/ViewCore.h"
#include "document/ZonewrightDoc.h"
#include "platform/gui/ModalDialog.h"
#include "shell/DocumentStatisticsDlg.h"
#include "shell/ZonewrightApp.h"
#include "tests/support/JournalFixture.h"

namespace {

// "%B %d, %Y" of a file's statx time, through the C library's own
// formatting (the program's is independent of it).
std::string StatxDate(const std::string& path, bool birth) {
  struct statx info {};
  if (statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME | STATX_MTIME, &info) != 0) return "?";
  const bool useBirth = birth && (info.stx_mask & STATX_BTIME);
  const std::time_t t = static_cast<std::time_t>(useBirth ? info.stx_btime.tv_sec : info.stx_mtime.tv_sec);
  std::tm parts{};
  localtime_r(&t, &parts);
  char text[64];
  std::strftime(text, sizeof text, "%B %d, %Y", &parts);
  return text;
}

std::string Shown(wxDialog& d, int id) { return d.FindWindow(id)->GetLabel().ToStdString(); }

class DocumentStatistics : public zw::test::BasicJournalDocumentTest<CViewCore> {
 protected:
  void TearDown() override {
    SetModalDialogHook(nullptr);
    BasicJournalDocumentTest::TearDown();
  }
  // Opens the dialog from the document's command; `look` runs inside the
  // dialog's modal loop before OK.
  void Open(std::function<void(CDocumentStatisticsDlg&)> look) {
    bool ran = false;
    SetModalDialogHook([&](wxDialog& d) {
      auto* dialog = dynamic_cast<CDocumentStatisticsDlg*>(&d);
      if (!dialog) return;
      ran = true;
      d.CallAfter([dialog, look] {
        look(*dialog);
        dialog->EndModal(wxID_OK);
      });
    });
    doc->OnViewDocumentStatistics();
    SetModalDialogHook(nullptr);
    EXPECT_TRUE(ran);
  }
};

TEST_F(DocumentStatistics, ASavedDocumentInADottedFolderShowsItsPathDatesAndCounts) {
  const std::string folder = WorkDir() + "a.b/";
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  zw::test::PrepareFreshJournalAt(folder);
  { std::ofstream(folder + "plan.atr") << "saved"; }
  const timespec saved[2] = {{1700000000, 0}, {1700000000, 0}};  // November 14, 2023
  ASSERT_EQ(utimensat(AT_FDCWD, (folder + "plan.atr").c_str(), saved, 0), 0);
  MakeDocument();
  ASSERT_TRUE(Load());
  const int region = AddItem(LEVEL_REGION, "East", 0);
  const int district = AddItem(LEVEL_DISTRICT, "Coast", region);
  AddItem(LEVEL_TERRITORY, "North", district);
  AddItem(LEVEL_TERRITORY, "South", district);
  const int gone = AddItem(LEVEL_TERRITORY, "Gone", district);
  doc->Items[gone].Level = -LEVEL_TERRITORY;  // deleted items are not counted

  Open([&](CDocumentStatisticsDlg& d) {
    EXPECT_EQ(d.GetTitle(), "Document Statistics");
    EXPECT_EQ(Shown(d, CDocumentStatisticsDlg::ID_NAME), folder + "plan.atr");
    EXPECT_EQ(Shown(d, CDocumentStatisticsDlg::ID_CREATION_DATE), StatxDate(folder + "plan.aln", true))
        << "the journal of the whole base name, dot in the folder kept";
    EXPECT_EQ(Shown(d, CDocumentStatisticsDlg::ID_SAVE_DATE), StatxDate(folder + "plan.atr", false));
    EXPECT_EQ(Shown(d, CDocumentStatisticsDlg::ID_TERRITORY_COUNT), "2");
    EXPECT_EQ(Shown(d, CDocumentStatisticsDlg::ID_DISTRICT_COUNT), "1");
    EXPECT_EQ(Shown(d, CDocumentStatisticsDlg::ID_REGION_COUNT), "1");
    EXPECT_EQ(Shown(d, CDocumentStatisticsDlg::ID_TERRITORY_LABEL), g_LevelNames.Names[3] + " Count");
    EXPECT_FALSE(d.FindWindow(CDocumentStatisticsDlg::ID_LINKED_LABEL)->IsShown());
    EXPECT_FALSE(d.FindWindow(CDocumentStatisticsDlg::ID_LINKED_LIST)->IsShown());
  });
}

TEST_F(DocumentStatistics, AnUntitledDocumentSaysItWasNotSavedAndHasNoSaveDate) {
  Program().DocPath.clear();
  MakeDocument();
  ASSERT_TRUE(Load());
  ASSERT_FALSE(doc->TempBase.empty());
  Open([](CDocumentStatisticsDlg& d) {
    EXPECT_EQ(Shown(d, CDocumentStatisticsDlg::ID_NAME), "");
    EXPECT_EQ(Shown(d, CDocumentStatisticsDlg::ID_CREATION_DATE), "The document has not been saved.");
    EXPECT_EQ(Shown(d, CDocumentStatisticsDlg::ID_SAVE_DATE), "");
  });
}

TEST_F(DocumentStatistics, ARenamedLevelLabelsItsCountAndFilesThatCannotBeExaminedShowNoDate) {
  zw::test::PrepareFreshJournalAt(WorkDir());
  MakeDocument();
  ASSERT_TRUE(Load());
  g_LevelNames.Names[4] = "Area";
  // The document file was never written: its save date stays empty, never
  // the first day of 1970.
  Open([](CDocumentStatisticsDlg& d) {
    EXPECT_EQ(Shown(d, CDocumentStatisticsDlg::ID_DISTRICT_LABEL), "Area Count");
    EXPECT_EQ(Shown(d, CDocumentStatisticsDlg::ID_SAVE_DATE), "");
    EXPECT_EQ(Shown(d, CDocumentStatisticsDlg::ID_TERRITORY_COUNT), "0");
  });
}

}  // namespace
