// File Close: the save prompt, then the document closes and is destroyed
// with its view, which stops being the program's current one.
#include <gtest/gtest.h>

#include "document/Globals.h"
#include "document/ProgramContext.h"
#include "document/ZonewrightDoc.h"
#include "mapview/ViewGlobals.h"
#include "platform/File.h"
#include "platform/Settings.h"
#include "platform/UiServices.h"
#include "tests/support/JournalMapFixture.h"

namespace zw::test {
namespace {

class DocumentClose : public JournalMapTest {
 protected:
  // A saved document "plan" with one territory holding C1.
  void MakeSavedPlan() {
    Program().DocPath.clear();
    MakeDocument();
    ASSERT_TRUE(Load());
    territory = AddItem(LEVEL_TERRITORY, "North", 2);
    MoveUnit(Unit("C1"), territory);
    ASSERT_TRUE(doc->WriteDocumentFile(Plan()));
    ASSERT_FALSE(doc->IsModified());
  }
  std::string Plan() const { return WorkDir() + "plan.atr"; }
  int territory = 0;
};

TEST_F(DocumentClose, CloseClearsTheCurrentDocumentAndDestroysIt) {
  MakeSavedPlan();
  MoveUnit(Unit("C2"), territory);
  CZonewrightDoc* destroyed = nullptr;
  SetDocumentDestroyer([&](CZonewrightDoc* d) {
    destroyed = d;
    view.reset();
    doc.reset();
  });
  CZonewrightDoc* closing = doc.get();

  ui.QueueAnswer(ID_MSG_CANCEL);
  closing->OnFileClose();
  EXPECT_EQ(g_pDoc, closing);  // Cancel keeps it open
  EXPECT_EQ(destroyed, nullptr);

  ui.QueueAnswer(ID_MSG_NO);
  closing->OnFileClose();
  SetDocumentDestroyer(nullptr);
  EXPECT_EQ(destroyed, closing);
  EXPECT_EQ(g_pDoc, nullptr);
  EXPECT_EQ(g_pView, nullptr);
  EXPECT_TRUE(Program().NoDocument);
  EXPECT_EQ(GetProfileString(Program().Section, "PreviousSession"), Plan());
  // The unsaved move was cut from the journal.
  EXPECT_EQ(ReadJournalHeaderOf(WorkDir() + "plan.aln").SavedLength, File::SizeOf(WorkDir() + "plan.aln"));
}

}  // namespace
}  // namespace zw::test
