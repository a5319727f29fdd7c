// The document's listeners: who hears what, in which order, and what is left
// when a listener or the document goes first.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "document/DocumentListener.h"
#include "document/Globals.h"
#include "document/ProgramContext.h"
#include "document/ViewCore.h"
#include "document/ZonewrightDoc.h"
#include "tests/support/JournalFixture.h"

namespace zw::test {
namespace {

// Writes down every event it hears as "name item".
class RecordingListener : public IDocumentListener {
 public:
  // The log is held by reference, so it must outlive the listener. Several recorders can share one
  // log, which then shows the order of calls across them; the prefix tells them apart.
  explicit RecordingListener(std::vector<std::string>& log, std::string name = "")
      : log_(log), name_(std::move(name)) {}
  void ItemInserted(int item) override { Note("inserted", item); }
  void ItemAdded(int item) override { Note("added", item); }
  void ItemMoved(int item) override { Note("moved", item); }
  void ItemIconChanged(int item) override { Note("icon", item); }
  void ItemRenamed(int item) override { Note("renamed", item); }
  void ItemDeleted(int item) override { Note("deleted", item); }
  void ItemExpandStateRead(int item) override { Note("expand", item); }
  void ItemsRefreshed() override { Note("refreshed"); }
  void TreeRebuilt() override { Note("rebuilt"); }
  void TreeCleared() override { Note("cleared"); }
  void DocumentClosing() override { Note("closing"); }

 private:
  // The default item of -1 marks an event that carries no item, and a number is appended only from
  // 0 up. With the prefix "a:", Note("moved", 7) logs "a:moved 7", while Note("rebuilt") logs
  // "a:rebuilt".
  void Note(const std::string& what, int item = -1) {
    log_.push_back(name_ + what + (item >= 0 ? " " + std::to_string(item) : ""));
  }
  std::vector<std::string>& log_;
  std::string name_;
};

// A view that writes to the same kind of log as RecordingListener, so one vector can show whether
// listeners or view heard the closing first. The override does not call the base class version.
class ClosingView : public CViewCore {
 public:
  explicit ClosingView(std::vector<std::string>& log) : log_(log) {}
  void DocumentClosing() override { log_.push_back("view closing"); }

 private:
  std::vector<std::string>& log_;
};

class DocumentListeners : public JournalDocumentTest {};

TEST_F(DocumentListeners, EveryListenerHearsEachEventInTheOrderTheyStarted) {
  MakeDocument();
  std::vector<std::string> log;
  RecordingListener first(log, "a:"), second(log, "b:");
  first.ListenTo(doc.get());
  second.ListenTo(doc.get());
  EXPECT_EQ(first.ListenedDocument(), doc.get());
  doc->Notify(&IDocumentListener::ItemMoved, 7);
  // Passing null ends the listening. The next event therefore reaches only the first listener,
  // which is why the expected log has three entries and not four.
  second.ListenTo(nullptr);
  doc->Notify(&IDocumentListener::TreeRebuilt);
  EXPECT_EQ(log, (std::vector<std::string>{"a:moved 7", "b:moved 7", "a:rebuilt"}));
}

TEST_F(DocumentListeners, AListenerThatStopsDuringAnEventIsNotCalledAfterIt) {
  MakeDocument();
  std::vector<std::string> log;
  RecordingListener later(log, "later:");
  // Reacts to TreeCleared by detaching another listener while the document is still going through
  // its listeners. That is the moment when a loop over a changing list could reach an entry that
  // has just been removed.
  class Stopper : public IDocumentListener {
   public:
    explicit Stopper(IDocumentListener& other) : other_(other) {}
    void TreeCleared() override { other_.ListenTo(nullptr); }

   private:
    IDocumentListener& other_;
  } stopper(later);
  // The stopper has to start first. Events go out in the order of starting, so with the two calls
  // swapped the other listener would log "later:cleared" before it was stopped.
  stopper.ListenTo(doc.get());
  later.ListenTo(doc.get());
  doc->Notify(&IDocumentListener::TreeCleared);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(later.ListenedDocument(), nullptr);
}

TEST_F(DocumentListeners, WhicheverGoesFirstTheOtherIsLeftClean) {
  MakeDocument();
  std::vector<std::string> log;
  {
    // The inner scope destroys the listener while it is still attached, so its destruction alone
    // must take it off the document's list.
    RecordingListener gone(log);
    gone.ListenTo(doc.get());
  }
  EXPECT_FALSE(doc->HasListeners());
  doc->Notify(&IDocumentListener::ItemsRefreshed);  // reaches nobody, touches nothing
  EXPECT_TRUE(log.empty());

  RecordingListener stays(log);
  stays.ListenTo(doc.get());
  CloseDocument();  // destroys view and document
  EXPECT_EQ(stays.ListenedDocument(), nullptr);
  // Detaching again after the document has gone must do no harm: the listener's document pointer
  // is already null, so there is nothing left to leave.
  stays.ListenTo(nullptr);

  // The view outliving its document no longer points at it.
  auto lone = std::make_unique<CZonewrightDoc>();
  CViewCore outliving;
  // One call links both sides: the document's View() gives this view, and the view's GetDocument()
  // gives the document.
  outliving.SetDocument(lone.get());
  EXPECT_EQ(lone->View(), &outliving);
  lone.reset();
  EXPECT_EQ(outliving.GetDocument(), nullptr);
}

TEST_F(DocumentListeners, ClosingTellsTheListenersAndThenTheView) {
  std::vector<std::string> log;
  auto closing = std::make_unique<CZonewrightDoc>();
  ClosingView core(log);
  core.SetDocument(closing.get());
  RecordingListener pane(log);
  pane.ListenTo(closing.get());
  g_pDoc = closing.get();
  CZonewrightDoc* destroyed = nullptr;
  // The destroyer is called from within CloseDocument and here really frees the document. The
  // pointer is noted before the reset and is afterwards only compared, never followed.
  SetDocumentDestroyer([&](CZonewrightDoc* d) {
    destroyed = d;
    closing.reset();
  });
  // The plain pointer is kept because the unique_ptr is emptied during the call, and the address
  // is still needed for the comparison below.
  CZonewrightDoc* address = closing.get();
  address->CloseDocument();
  // The lambda refers to locals of this test, so it must be taken out before they go out of scope.
  SetDocumentDestroyer(nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"closing", "view closing"}));
  EXPECT_EQ(destroyed, address);
  EXPECT_EQ(g_pDoc, nullptr);
  EXPECT_TRUE(Program().NoDocument);
  EXPECT_EQ(core.GetDocument(), nullptr);
}

TEST_F(DocumentListeners, TheReplayInsertsParentsBeforeChildrenThenRefreshes) {
  // The territory is numbered first, its region last.
  JournalBuilder b;
  // Numbers run against the hierarchy on purpose: item 4 belongs under 5, and 5 under 6. Inserting
  // by rising number would put 4 in before its parent existed.
  const HierarchyItem territory = MakeItemImage(4, "Bay", 3);
  const HierarchyItem district = MakeItemImage(5, "Coast", 4);
  const HierarchyItem region = MakeItemImage(6, "West", 5);
  const Time32 today = static_cast<Time32>(kTestNow);
  b.Add(MakeJournalRecord(-1, ItemCode(4), 3, 0, today), &territory);
  b.Add(MakeJournalRecord(-1, ItemCode(5), 4, 0, today), &district);
  b.Add(MakeJournalRecord(-1, ItemCode(6), 5, 0, today), &region);
  // The records without an image set the parents through their fourth argument: 0 for item 6, then
  // 6 for item 5, then 5 for item 4.
  b.Add(MakeJournalRecord(0, ItemCode(6), 5, 0, today));
  b.Add(MakeJournalRecord(0, ItemCode(5), 4, 6, today));
  b.Add(MakeJournalRecord(0, ItemCode(4), 3, 5, today));
  b.SavedLengthIsEnd();
  ASSERT_TRUE(b.WriteTo(JournalPath()));
  Program().DocPath = WorkDir() + "plan.atr";
  MakeDocument();
  ASSERT_TRUE(Load());
  std::vector<std::string> log;
  RecordingListener tree(log);
  // Listening starts after Load, so the log holds only what the replay itself sends.
  tree.ListenTo(doc.get());
  doc->ReplayJournal();
  ASSERT_EQ(doc->ItemCount, 6);
  ASSERT_EQ(doc->Items[4].Parent, 5);
  EXPECT_EQ(log, (std::vector<std::string>{"inserted 6", "inserted 5", "inserted 4", "refreshed"}));
}

}  // namespace
}  // namespace zw::test
