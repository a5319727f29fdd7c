// Converting a version 1.1 document (".zws"), read and checked when its
// journal was made (OpenLegacyJournal): the hierarchy and the alignment are
// rebuilt through the normal operations, so the new journal records them,
// the pictures beside the file go into the picture store, and the document
// file of the base name is written at once.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "document/BaseName.h"
#include "document/DocumentFiles.h"
#include "document/Globals.h"
#include "document/LegacyFormat.h"
#include "document/LevelNames.h"
#include "document/ProgramContext.h"
#include "document/ViewCore.h"
#include "document/ViewMapping.h"
#include "document/ZonewrightDoc.h"
#include "platform/File.h"
#include "platform/Text.h"
#include "platform/UiServices.h"

namespace {

using zw::legacy::ItemRecord;
using zw::legacy::LegacyDocument;

using zw::docfile::kSymbolDeleted;
using zw::docfile::kTextDeleted;
using zw::docfile::kTextInUse;
constexpr uint32_t kPushpinSymbol = 120;

int16_t Bit(uint32_t flags, uint32_t bit) { return (flags & bit) ? 1 : 0; }

// The label choices of an item or unit record.
template <typename Target>
void TakeLabelBits(Target& to, uint32_t flags) {
  to.CodeLabelShown = Bit(flags, zw::legacy::LEGACY_CODE_LABEL);
  to.NameLabelShown = Bit(flags, zw::legacy::LEGACY_NAME_LABEL);
  to.LabelWords[0] = Bit(flags, zw::legacy::LEGACY_LABEL_WORD_1);
  to.LabelWords[1] = Bit(flags, zw::legacy::LEGACY_LABEL_WORD_2);
}

void MakeItem(CZonewrightDoc& doc, int i, const ItemRecord& r) {
  HierarchyItem& it = doc.Items[i];
  std::memset(&it, 0, sizeof it);
  char code[16];
  std::snprintf(code, sizeof code, "H%04d", i);
  zw::CopyToField(it.Code, sizeof it.Code, code);
  zw::CopyToField(it.Name, sizeof it.Name, zw::FieldText(r.Name, sizeof r.Name));
  it.Word84 = doc.Items[0].Word84;
  it.Word88 = doc.Items[0].Word88;
  it.Level = r.Level;
  // The record's colour replaces the level's default colour at once.
  it.Flags = ITEM_NO_MEMBERS;
}

void TakeItemRecord(HierarchyItem& it, const ItemRecord& r) {
  it.Geometry = r.Geometry;
  it.Colour = r.Colour;
  it.Created = r.Created;
  it.Changed = r.Changed;
  it.Flags = (it.Flags & ~static_cast<uint32_t>(ITEM_DISPLAYED)) |
             ((r.Flags & zw::legacy::LEGACY_ITEM_DISPLAYED) ? ITEM_DISPLAYED : 0u);
  TakeLabelBits(it, r.Flags);
}

// A stored current item is kept when it names an item of its level.
void TakeCurrentItems(CZonewrightDoc& doc, const LegacyDocument& f) {
  for (int k = 0; k < 6; ++k) {
    const int32_t v = f.Levels[k].CurrentItem;
    if (v < 0 || v > doc.ItemCount) continue;
    if (k >= LEVEL_TERRITORY && v != 0 && doc.Items[v].Level != k) continue;
    doc.CurrentItem[k] = v;
  }
}

// Links every new item under its stored parent, regions first.
void LinkItems(CZonewrightDoc& doc, CViewCore& view) {
  for (int level = LEVEL_REGION; level >= LEVEL_TERRITORY; --level) {
    for (int i = kFirstUserItem; i <= doc.ItemCount; ++i) {
      if (doc.Items[i].Level != level) continue;
      doc.CurrentItem[level + 1] = doc.Items[i].Parent;
      doc.Items[i].Parent = 0;
      view.ReparentItem(i, false);
      doc.Notify(&IDocumentListener::ItemMoved, i);
    }
  }
}

void AssignUnits(CZonewrightDoc& doc, const LegacyDocument& f) {
  const int32_t territory = doc.CurrentItem[LEVEL_TERRITORY];
  std::vector<PendingAssignment> pending;
  pending.reserve(std::min<size_t>(f.Units.size(), static_cast<size_t>(std::max(doc.UnitCount, 0))));
  for (const zw::legacy::UnitRecord& r : f.Units) {
    char code[sizeof r.Code + 1] = {};
    std::memcpy(code, r.Code, sizeof r.Code);
    const int u = doc.FindUnit(code, r.LayerCode);
    if (u < 1 || u > doc.UnitCount) continue;
    if (r.OrderKey != 0) pending.push_back({u, r.Item, static_cast<int32_t>(r.OrderKey)});
    TakeLabelBits(doc.Units[u], r.Flags);
  }
  doc.PendingAssignments = pending.data();
  doc.ApplyPendingAssignments(static_cast<int>(pending.size()));
  doc.PendingAssignments = nullptr;
  doc.CurrentItem[LEVEL_TERRITORY] = territory;
}

// Annotation anchors are geographic in the file and follow the geometry.
void TakeAnnotations(CZonewrightDoc& doc, CViewCore& view, const LegacyDocument& f) {
  const bool projected = view.GeometryProjected != 0;
  for (int i = 0; i < zw::legacy::kPushpins; ++i) {
    const zw::legacy::PushpinRecord& r = f.Pushpins[i];
    MapPushpin pin{};
    pin.X = r.X;
    pin.Y = r.Y;
    pin.Bounds = r.Bounds;
    pin.Font = r.Font;
    pin.TextColour = r.TextColour;
    pin.BackColour = r.BackColour;
    pin.Style = r.Style;
    zw::CopyToField(pin.Label, sizeof pin.Label, zw::FieldText(r.Label, sizeof r.Label));
    pin.SymbolColour = 0;
    pin.Flags = kPushpinSymbol | ((r.Flags & 1) ? PUSHPIN_IN_USE : 0u) | ((r.Flags & 2) ? PUSHPIN_LABEL_SHOWN : 0u);
    if (projected && (pin.Flags & PUSHPIN_IN_USE)) view.ProjectPoint(&pin.X, &pin.Y);
    doc.Pushpins[i] = pin;
  }
  for (int i = 0; i < f.TextCount; ++i) {
    MapText text = f.Texts[i];
    text.Flags &= ~kTextDeleted;
    if (projected && (text.Flags & kTextInUse)) view.ProjectPoint(&text.X, &text.Y);
    doc.Texts[i] = text;
    doc.TextStrings[i] = f.TextStrings[i];
  }
  for (int i = 0; i < zw::legacy::kSymbols; ++i) {
    MapSymbol symbol = f.Symbols[i];
    symbol.Flags &= ~kSymbolDeleted;
    if (projected && symbol.Kind != 0) {
      view.ProjectPoint(&symbol.X1, &symbol.Y1);
      view.ProjectPoint(&symbol.X2, &symbol.Y2);
    }
    doc.Symbols[i] = symbol;
  }
}

// The pictures beside the file become the records of a new picture store
// (its lookup takes the first record of an id, so records behind old ones
// would never show). A picture that cannot be read is left out.
void ConvertPictures(CZonewrightDoc& doc, const LegacyDocument& f, const std::string& base) {
  const std::vector<int> slots = zw::legacy::SlotsWithPictures(f, base);
  if (slots.empty()) return;
  std::vector<uint8_t> store;
  for (int slot : slots) {
    zw::File file;
    if (!file.Open(zw::legacy::PicturePath(base, slot), zw::File::kRead)) continue;
    std::vector<uint8_t> picture(static_cast<size_t>(file.Length()));
    if (file.Read(picture.data(), picture.size()) != picture.size()) continue;
    const uint32_t head[2] = {static_cast<uint32_t>(slot), static_cast<uint32_t>(picture.size())};
    const auto* h = reinterpret_cast<const uint8_t*>(head);
    store.insert(store.end(), h, h + sizeof head);
    store.insert(store.end(), picture.begin(), picture.end());
    // A pasted picture carries its image id in the pen-width field.
    doc.Symbols[slot].PenWidth = static_cast<int16_t>(slot);
  }
  const std::string path = base + ".vbm";
  zw::SafeFileWriter writer(path);
  if (!writer.Begin() || !writer.Write(store.data(), store.size()) || !writer.Commit())
    zw::docfile::ShowFileMessage(10090, path);
}

bool UsableLimits(const float* limits) {
  for (int i = 0; i < 5; ++i)
    if (!std::isfinite(limits[i]) || limits[i] < 0) return false;
  return true;
}

void TakeView(CZonewrightDoc& doc, CViewCore& view, const LegacyDocument& f, const int32_t* storedToLoaded) {
  const ViewBlock block = zw::legacy::ConvertLegacyViewBlock(f.View, zw::viewmap::MakeViewBlock(view));
  zw::viewmap::ApplyViewBlock(view, block, storedToLoaded, f.LayerSlots);
  view.SetTool(block.CurrentTool);
  if (UsableLimits(block.PointClassLimits))
    std::memcpy(view.PointClassLimits, block.PointClassLimits, sizeof view.PointClassLimits);
  zw::docfile::CheckViewIndexes(view, doc);
  // The stored flags may switch the projection.
  view.ReprojectDocument();
  if (!(view.Flags & VF_SHOW_UNASSIGNED)) doc.Items[3].Flags &= ~static_cast<uint32_t>(ITEM_DISPLAYED);
}

// Parents before their children, each among its siblings in order.
void BuildTree(CZonewrightDoc& doc) {
  for (int level = LEVEL_REGION; level >= LEVEL_TERRITORY; --level) {
    for (int i = kFirstUserItem; i <= doc.ItemCount; ++i) {
      if (doc.Items[i].Level != level) continue;
      doc.SortItemAmongSiblings(i);
      doc.Items[i].Flags &= ~static_cast<uint32_t>(ITEM_CHANGED);
      doc.Notify(&IDocumentListener::ItemInserted, i);
    }
  }
  doc.Notify(&IDocumentListener::ItemsRefreshed);
}

// A conversion that cannot finish leaves an untitled, empty, unmodified
// document; the journal made for it goes (the old files were replaced with
// the user's consent, the ".zws" itself is untouched).
bool AbandonConversion(CZonewrightDoc& doc) {
  doc.ClearAlignment();
  const bool ownJournal = doc.JournalFile && doc.JournalFile->Path() == doc.LegacyJournalPath;
  doc.JournalFile.reset();
  doc.JournalAppend.File = nullptr;
  if (ownJournal) zw::File::Remove(doc.LegacyJournalPath);
  doc.LegacyContents.reset();
  doc.LegacyJournalPath.clear();
  Program().DocPath.clear();
  doc.OpenUntitledJournal();
  doc.SetModifiedFlag(false);
  return false;
}

// Rebuilds hierarchy, alignment, annotations, layer styles and view from
// the file; false when the item arrays could not grow (the user was told).
bool ConvertContents(CZonewrightDoc& doc, CViewCore& view, const LegacyDocument& f, const std::string& base) {
  for (int k = 0; k < 6; ++k) g_LevelNames.Names[k] = f.Levels[k].Name;
  doc.ClearAlignment();
  const int n = static_cast<int>(f.Items.size());
  if (n >= kFirstUserItem && !doc.GrowItemArrays(n)) {
    ShowOutOfMemory();
    return false;
  }
  for (int i = 1; i <= n; ++i) {
    const ItemRecord& r = f.Items[static_cast<size_t>(i) - 1];
    HierarchyItem& it = doc.Items[i];
    if (i >= kFirstUserItem) {
      MakeItem(doc, i, r);
      doc.ItemCount = i;
      it.Created = it.Changed = doc.RecordDate;
    } else {
      it.Flags = (it.Flags & ~static_cast<uint32_t>(ITEM_NO_MEMBERS)) |
                 ((r.Flags & zw::legacy::LEGACY_ITEM_EMPTY) ? ITEM_NO_MEMBERS : 0u);
    }
    TakeItemRecord(it, r);
    if (i >= kFirstUserItem) {
      doc.AppendJournalRecord(JOURNAL_NEW_ITEM, i, JOURNAL_ITEM);
      it.Parent = r.Parent;
    }
  }
  TakeCurrentItems(doc, f);
  LinkItems(doc, view);
  AssignUnits(doc, f);
  TakeAnnotations(doc, view, f);
  ConvertPictures(doc, f, base);

  int32_t storedToLoaded[kLayerSlots];
  zw::docfile::MergeStoredLayers(doc, f.DrawOrder, f.Layers, f.LayerSlots, f.LayerSlots, false, storedToLoaded);
  if (f.HasLevelStyles) std::memcpy(doc.LevelStyles, f.LevelStyles, sizeof doc.LevelStyles);
  TakeView(doc, view, f, storedToLoaded);
  BuildTree(doc);
  // What the conversion did cannot be undone.
  view.UndoPos = 0;
  view.UndoLimit = 0;
  return true;
}

}  // namespace

bool CZonewrightDoc::ReadLegacyFile(const std::string& path) {
  CViewCore* view = View();
  const std::shared_ptr<const LegacyDocument> contents = LegacyContents;
  if (!contents || !view || !Items || LegacyJournalPath != JournalPathOf(path)) return AbandonConversion(*this);
  MarkModified();
  bool converted;
  {
    zw::docfile::NoTreeRefreshScope noRefresh(view);
    // The conversion's records reach the journal in as few writes as can be.
    JournalAction action(*this);
    converted = ConvertContents(*this, *view, *contents, zw::BaseName(path));
  }
  if (!converted || !WriteDocumentFile(zw::BaseName(path) + ".atr")) return AbandonConversion(*this);
  LegacyContents.reset();
  LegacyJournalPath.clear();
  return true;
}
