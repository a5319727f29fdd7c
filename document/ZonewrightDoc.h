// The one document of the running program: the map units loaded from the
// cartography, the sales hierarchy, the alignment, the layer and level styles
// and the annotations. Large arrays live in reserved address space
// (VirtualArrays.h) and are addressed by unit and item numbers.
#pragma once

#include <wx/event.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "document/DocumentListener.h"
#include "document/JournalState.h"
#include "document/Records.h"
#include "platform/File.h"

class CViewCore;
namespace zw::legacy {
struct LegacyDocument;
}

class CZonewrightDoc : public wxEvtHandler {
 public:
  CZonewrightDoc();
  ~CZonewrightDoc() override;
  CZonewrightDoc(const CZonewrightDoc&) = delete;
  CZonewrightDoc& operator=(const CZonewrightDoc&) = delete;

  // --- construction and state -------------------------------------------
  // False when the item arrays could not hold the fixed items: the user has
  // been told (out of memory), ItemCount is -1 and a load must stop.
  bool ResetContents();
  virtual bool IsModified() const { return modified_; }
  virtual void SetModifiedFlag(bool modified = true) { modified_ = modified; }
  void MarkModified() { SetModifiedFlag(true); }

  // --- the windows ---------------------------------------------------------
  // The view showing this document (CViewCore::SetDocument sets it).
  CViewCore* View() const { return view_; }
  void SetView(CViewCore* view) { view_ = view; }
  // Calls one event of every listener (IDocumentListener::ListenTo), in the
  // order they started listening; a listener that stops meanwhile is skipped.
  template <typename Event, typename... Args>
  void Notify(Event event, const Args&... args) {
    const std::vector<IDocumentListener*> listeners = listeners_;
    for (IDocumentListener* listener : listeners)
      if (IsListening(listener)) (listener->*event)(args...);
  }
  bool HasListeners() const { return !listeners_.empty(); }
  // Many hierarchy changes in one go (the table import): while a batch runs
  // the windows leave the icons, check boxes and empty flags they recompute
  // after each change, and hear ItemsRefreshed once the outermost ends.
  class RefreshBatch {
   public:
    explicit RefreshBatch(CZonewrightDoc& doc);
    ~RefreshBatch();
    RefreshBatch(const RefreshBatch&) = delete;
    RefreshBatch& operator=(const RefreshBatch&) = delete;

   private:
    CZonewrightDoc& doc_;
  };
  bool RefreshDeferred() const { return refreshBatches_ > 0; }

  // --- arrays ------------------------------------------------------------
  // Each returns false when the system refused the memory; the caller then
  // ends the load with the out-of-memory message (ShowOutOfMemory).
  bool ReserveUnitArrays();
  bool CommitUnitSlot();
  bool GrowItemArrays(int n);
  void FreeArrays();
  // Units the per-unit arrays were reserved for (CountMapUnits at construction).
  uint32_t UnitCapacity() const { return unitCapacity_; }
  // True when no load has used unit u's slots since the arrays were
  // committed: its bytes in every per-unit array still read zero.
  bool UnitSlotIsFresh(int32_t u) const { return u > unitSlotsHandedOut_; }
  // Items the item arrays currently hold (numbers 0 .. ItemCapacity()-1).
  int ItemCapacity() const { return itemCapacityItems_; }

  // --- unit indexes ------------------------------------------------------
  // Sorts the code index. Nothing needs the name index while a map loads:
  // SortedNameIndex reads and sorts it when first asked.
  void SortUnitIndexes();
  // The name index (NameIndex, NameIndexCount) in name order. After a layer
  // load it is first read back from the layer files that the view showing
  // this document (View()) holds open; it stays empty without that view.
  std::span<const UnitIndexEntry> SortedNameIndex();
  // The loader's: the name index is to be read from the units' layer files.
  void ReadNameIndexOnFirstUse();
  int FindUnit(const char* code, int layerCode);
  int FindUnitByCode(std::string& code, int layerCode);

  // --- containment table -------------------------------------------------
  void LoadContainmentTable();
  void BuildContainmentTable();
  int FindPairByContainer(uint32_t container);
  int FindPairByMember(uint32_t member);
  bool IsContainedIn(uint32_t member, uint32_t container);
  uint32_t FindContainingAlignmentUnit(uint32_t member);
  // FindPairByMember answers an index into ContainmentByMember (the same pairs
  // ordered by member); Containment itself stays ordered by container.
  const ContainmentPair* PairsByMember() const { return ContainmentByMember.data(); }

  // --- hierarchy model ---------------------------------------------------
  // Pre-order successor of item; with top, the walk stays inside top's
  // subtree (0 after its last descendant).
  int NextItem(int item, int top = 0);
  bool IsDescendant(int item, int ancestor);
  bool CanUserAccessItem(int item);
  bool CanUserAccessUnit(int unit);
  int GetHighestLevel();
  void RebuildSiblingChains();
  void SortItemAmongSiblings(int item);
  void ClearAlignment();
  void ApplyPendingAssignments(int count);

  // --- journal -----------------------------------------------------------
  // Opens or creates the journal for the current document path (untitled:
  // the first free TempAlign file); false when none could be opened, after
  // telling the user.
  bool OpenDocumentJournal();
  bool OpenUntitledJournal();
  bool OpenTitledJournal(const std::string& path);
  // A version 1.1 document's journal: the file is read and checked first,
  // then the user agrees to replace the files of its base name, which are
  // deleted, and a new journal is made. False when any step refused.
  bool OpenLegacyJournal(const std::string& path);
  bool CreateJournalAt(const std::string& path);
  // True when the journal names no password list or the user opened it.
  bool PasswordListAllowsChanges();
  bool ReadJournalHeader(JournalHeader& header);
  bool WriteJournalHeader(const JournalHeader& header);
  void InitJournalHeader(JournalHeader& header, const std::string& ownPath);
  // Cuts the journal back to its last-saved length (when its header is sound).
  void CutJournalBack();
  // Appends one record for object n of the kind (JournalKind). Outside a
  // user action the record is written at once; inside one it waits for the
  // action's end. A record the file refuses stays pending (the user is told
  // once), and the document stays modified.
  void AppendJournalRecord(int type, int n, uint16_t kind);
  // Writes the pending records; true when every record appended so far is
  // in the file.
  bool FlushJournal();
  // The journal's length with the pending records.
  uint64_t JournalLength();
  // Holds the records of one user action in memory and writes them with as
  // few writes as it can when the outermost action ends. Anything that reads
  // the journal writes them first.
  class JournalAction {
   public:
    explicit JournalAction(CZonewrightDoc& doc);
    ~JournalAction();
    JournalAction(const JournalAction&) = delete;
    JournalAction& operator=(const JournalAction&) = delete;

   private:
    CZonewrightDoc& doc_;
  };
  void ReplayJournal();
  bool OpenJournalForReplay();
  void RewriteJournalRecord();
  // False when the record date is earlier than the object's last change.
  bool ChangedByRecordDate(int n, bool item);
  bool NextLogObject();
  bool IsInDeletionBlock();
  // Reads one record at the file position into Journal; false at the end.
  bool ReadJournalRecord();
  // The replay's steps for the current record.
  void ReplayMovedUnit(CViewCore& view);
  void ReplayMovedItem(CViewCore& view);
  void ReplayNewItem(bool applied, Time32 day);
  void ReplayChangedItem();
  void ReplayMergedItem(CViewCore& view);
  // The journal length the document was last saved with: the header's, or
  // the one its document file records when that is larger (a save cut off
  // between the two).
  uint64_t SavedJournalLength(const JournalHeader& header);
  // The append's two ends: the record's bytes join the pending ones, or a
  // record that no 32-bit position can hold is given up (and told).
  void QueueJournalBytes(const void* bytes, size_t size);
  void DropJournalRecord();
  JournalState Journal;
  JournalAppendState JournalAppend;
  // The journal's length when it was found shorter than its saved length on
  // opening (0 otherwise): closing cuts it back no further.
  uint64_t JournalShortOpenLength = 0;

  // --- document files ----------------------------------------------------
  bool WriteDocumentFile(const std::string& path);
  bool ReadDocumentFile(const std::string& path);
  void CloseDocument();
  bool ConfirmSave();
  bool ReadLegacyFile(const std::string& path);
  // The version 1.1 file the journal was opened for, read and checked, and
  // the journal made for it; both go once the file is converted.
  std::shared_ptr<const zw::legacy::LegacyDocument> LegacyContents;
  std::string LegacyJournalPath;
  bool OnSaveDocument(const std::string& path);
  void OnCloseDocument();
  bool SaveModified();
  // File Close: the save prompt, the close, the frame repainted (defined
  // with the frame's commands in shell/).
  void OnFileClose();
  void OnFileSaveAs();
  // Alignment > Alignment from Data Source: the wizard's data-source steps
  // into this document (defined with the wizard in shell/).
  void OnAlignmentFromDataSource();
  // Save As; false when the chooser was cancelled or the save did not happen.
  bool DoFileSaveAs();
  // File Export: the alignment written as a table (defined with the export
  // in datasources/).
  void OnFileExport();
  // View > Document Statistics (defined with its dialog in shell/).
  void OnViewDocumentStatistics();
  // The document's title: its file name without folder, cut before the first '.'.
  std::string Title;

  // --- passwords ---------------------------------------------------------
  void LoadPasswordList();
  void SavePasswordList();
  bool AskPassword();

  // --- new documents -----------------------------------------------------
  // The next template name of a level (3, 4 or 5) for a child of parent;
  // advances the level's next number. The first form takes the current item
  // of the level above as the parent.
  std::string MakeTemplateItemName(int level);
  std::string MakeTemplateItemName(int level, int parent);

  // --- members -------------------------------------------------------------
  MapUnit* Units = nullptr;
  UnitGeometry* Geometry = nullptr;
  UnitIndexEntry* CodeIndex = nullptr;
  UnitIndexEntry* NameIndex = nullptr;  // filled by SortedNameIndex
  uint32_t* UnitWords[5] = {};

  HierarchyItem* Items = nullptr;
  HierarchyItem* AltItems[3] = {};
  int32_t AltItemCount[3] = {};

  ContainmentPair* Containment = nullptr;
  PendingAssignment* PendingAssignments = nullptr;
  Account* Accounts = nullptr;

  int32_t LayerCount = 0;
  int32_t UnitCount = 0;
  int32_t ItemCount = 0;
  int32_t AccountCount = 0;
  int32_t CodeIndexCount = 0;
  int32_t SortedCodeCount = 0;
  int32_t NameIndexCount = 0;
  int32_t ContainmentCount = 0;
  int32_t ContainmentSortColumn = 0;
  std::vector<ContainmentPair> ContainmentByMember;

  std::unique_ptr<zw::File> JournalFile;
  std::unique_ptr<zw::File> PasswordFile;
  std::string TempBase;
  std::string TemplateName;

  Time32 AlignmentDate = 0;
  Time32 RecordDate = 0;

  uint8_t InBatch = 0;
  bool Locked = false;
  int32_t CurrentUser = 0;
  int32_t TopLevel = 6;
  int32_t CurrentItem[7] = {};

  bool LayerLoaded[kLayerSlots] = {};
  int32_t DrawOrder[kLayerSlots] = {};
  LayerRecord Layers[kLayerSlots] = {};
  LayerRecord LevelStyles[6] = {};

  PasswordEntry Passwords[256] = {};

  MapSymbol Symbols[100] = {};
  MapText Texts[500] = {};
  std::string TextStrings[500];
  MapPushpin Pushpins[500] = {};
  DataDotStyle DataDots[6] = {};
  MapSymbol DefaultSymbols[3] = {};
  MapText DefaultText = {};
  MapPushpin DefaultPushpin = {};
  std::string ClipTextString;
  MapText ClipText = {};
  MapSymbol ClipSymbol = {};
  MapPushpin ClipPushpin = {};

 private:
  friend class IDocumentListener;
  bool IsListening(const IDocumentListener* listener) const;
  bool ResetFields();  // the reset without the message

  void ReadNameIndex();

  // What SortedNameIndex still has to do.
  enum class NameIndexState : uint8_t { InOrder, Unsorted, Unread };
  NameIndexState nameIndexState_ = NameIndexState::InOrder;
  bool modified_ = false;
  uint32_t unitCapacity_ = 0;
  bool unitSlotsCommitted_ = false;  // every per-unit array committed whole
  int32_t unitSlotsHandedOut_ = 0;   // the highest unit CommitUnitSlot was asked for
  int itemCapacityItems_ = 0;
  CViewCore* view_ = nullptr;
  std::vector<IDocumentListener*> listeners_;
  int refreshBatches_ = 0;
};

// Destroys a closed document together with its view and frame; the program
// installs its own. Without one, CloseDocument leaves the object to its owner.
void SetDocumentDestroyer(std::function<void(CZonewrightDoc*)> destroyer);

// The journal of a document path: its base name followed by ".aln".
std::string JournalPathOf(const std::string& documentPath);

// The default font of labels, texts and pushpins: 12 pixels, weight 400, Arial.
LogFont DefaultLogFont();
