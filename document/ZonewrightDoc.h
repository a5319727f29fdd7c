// The one document of the running program: the map units loaded from the
// cartography, the sales hierarchy, the alignment, the layer and level styles
// and the annotations. Large arrays live in reserved address space
// (VirtualArrays.h) and are addressed by unit and item numbers.
#pragma once

#include <wx/event.h>

#include <cstdint>
#include <memory>
#include <string>

#include "document/Records.h"
#include "platform/File.h"

class CZonewrightView;

class CZonewrightDoc : public wxEvtHandler {
 public:
  CZonewrightDoc();
  ~CZonewrightDoc() override;
  CZonewrightDoc(const CZonewrightDoc&) = delete;
  CZonewrightDoc& operator=(const CZonewrightDoc&) = delete;

  // --- construction and state -------------------------------------------
  void ResetContents();
  virtual bool IsModified() const { return modified_; }
  virtual void SetModifiedFlag(bool modified = true) { modified_ = modified; }
  void MarkModified() { SetModifiedFlag(true); }

  // --- arrays ------------------------------------------------------------
  // Each returns false when the system refused the memory; the caller then
  // ends the load with the out-of-memory message (ShowOutOfMemory).
  bool ReserveUnitArrays();
  bool CommitUnitSlot();
  bool GrowItemArrays(int n);
  void FreeArrays();
  // Units the per-unit arrays were reserved for (CountMapUnits at construction).
  uint32_t UnitCapacity() const { return unitCapacity_; }
  // Items the item arrays currently hold (numbers 0 .. ItemCapacity()-1).
  int ItemCapacity() const { return itemCapacityItems_; }

  // --- unit indexes ------------------------------------------------------
  void SortUnitIndexes();
  int FindUnit(const char* code, int layerCode);
  int FindUnitByCode(std::string& code, int layerCode);

  // --- containment table -------------------------------------------------
  void LoadContainmentTable();
  void BuildContainmentTable();
  int FindPairByContainer(uint32_t container);
  int FindPairByMember(uint32_t member);
  bool IsContainedIn(uint32_t member, uint32_t container);
  uint32_t FindContainingAlignmentUnit(uint32_t member);

  // --- hierarchy model ---------------------------------------------------
  int NextItem(int item, int top);
  bool IsDescendant(int item, int ancestor);
  bool CanUserAccessItem(int item);
  bool CanUserAccessUnit(int unit);
  int GetHighestLevel(int slot);
  void RebuildSiblingChains();
  void SortItemAmongSiblings(int item);
  void ClearAlignment();
  void ApplyPendingAssignments(int count);

  // --- journal -----------------------------------------------------------
  // Opens or creates the journal for the current document path (untitled:
  // the first free TempAlign file); false when none could be opened, after
  // telling the user.
  bool OpenDocumentJournal();
  bool ReadJournalHeader(JournalHeader& header);
  bool WriteJournalHeader(const JournalHeader& header);
  void InitJournalHeader(JournalHeader& header, const std::string& ownPath);
  // Cuts the journal back to its last-saved length (when its header is sound).
  void CutJournalBack();
  uint32_t AppendJournalRecord(int type, const char* code, int layerCode, int level, int parent,
                               uint32_t prevPos, const HierarchyItem* image);
  bool ReplayJournal();
  bool OpenJournalForReplay();
  void RewriteJournalRecord(uint32_t pos, const JournalRecord& record);
  bool ChangedByRecordDate(Time32 date);
  int NextLogObject(uint32_t& pos, JournalRecord& record);
  bool IsInDeletionBlock(uint32_t pos);

  // --- document files ----------------------------------------------------
  bool WriteDocumentFile(const std::string& path);
  bool ReadDocumentFile(const std::string& path);
  void CloseDocument();
  bool ConfirmSave();
  bool ReadLegacyFile(const std::string& path);
  bool OnSaveDocument(const std::string& path);
  void OnCloseDocument();
  bool SaveModified();
  void OnFileClose();
  void OnFileSaveAs();

  // --- passwords ---------------------------------------------------------
  void LoadPasswordList();
  void SavePasswordList();
  bool AskPassword();

  // --- new documents -----------------------------------------------------
  std::string MakeTemplateItemName(int level, int parent);

  // --- members -------------------------------------------------------------
  MapUnit* Units = nullptr;
  UnitGeometry* Geometry = nullptr;
  UnitIndexEntry* CodeIndex = nullptr;
  UnitIndexEntry* NameIndex = nullptr;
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
  bool modified_ = false;
  uint32_t unitCapacity_ = 0;
  int itemCapacityItems_ = 0;
};

// The default font of labels, texts and pushpins: 12 pixels, weight 400, Arial.
LogFont DefaultLogFont();
