// The document file (".atr"): everything of a document that is neither
// cartography nor hierarchy. The writer builds the whole file in memory and
// writes it safely, then stamps the journal; the reader checks the whole
// file before it changes anything of the document, and of a damaged file
// takes what lies before the damage.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "document/BaseName.h"
#include "document/ByteReader.h"
#include "document/DocumentFiles.h"
#include "document/Globals.h"
#include "document/LevelNames.h"
#include "document/ZonewrightDoc.h"
#include "document/ViewMapping.h"
#include "document/ViewCore.h"
#include "platform/File.h"
#include "platform/Text.h"
#include "platform/UiServices.h"
#include "resources/StringTable.h"
#include "document/ProgramContext.h"

namespace {

using zw::docfile::kEdition;
using zw::docfile::kMaxStoredText;
using zw::docfile::kSymbolDeleted;
using zw::docfile::kTextDeleted;
using zw::docfile::kTextInUse;
using zw::docfile::kVersion;

constexpr size_t kOldViewBlockSize = 384;
constexpr int kPushpins = 500;
constexpr int kTexts = 500;
constexpr int kSymbols = 100;
constexpr uint32_t kLayerStyleFlags = 0x0300FF00;

class ByteWriter {
 public:
  void Put(const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    bytes_.insert(bytes_.end(), p, p + size);
  }
  template <typename T>
  void Value(T v) { Put(&v, sizeof v); }
  void Field(const std::string& text, size_t size) {
    std::vector<char> field(size, 0);
    zw::CopyToField(field.data(), size, text);
    Put(field.data(), size);
  }
  // u32 length, then the bytes without a NUL.
  void Text(const std::string& text) {
    Value(static_cast<uint32_t>(text.size()));
    Put(text.data(), text.size());
  }
  const std::vector<uint8_t>& Bytes() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

struct StoredLevel {
  int32_t currentItem = 0;
  int32_t nextNumber = 0;
  std::string name;
  std::string templ;
};

struct StoredItem {
  int16_t codeLabel = 0, nameLabel = 0, words[2] = {}, state = 0;
};

struct StoredUnitLabel {
  char code[13] = {};
  int32_t layerCode = 0;
  int16_t codeLabel = 0, nameLabel = 0, words[2] = {};
};

// The parts of the file in their order; a damaged part and every part after
// it take their defaults.
enum class FilePart : unsigned {
  None, Header, Levels, Items, UnitLabels, Pushpins, Texts, Symbols, Layers, LevelStyles, View
};

// The string naming a part in the message about a damaged file.
unsigned PartNameId(FilePart part) { return 10139u + static_cast<unsigned>(part); }

// Everything the file holds, checked, before any of it reaches the document.
struct StoredDocument {
  uint32_t version = 0;
  FilePart damaged = FilePart::None;
  int levelsRead = 0;
  int pushpinsRead = 0;
  int textsRead = 0;
  int symbolsRead = 0;
  bool layersRead = false;
  bool viewRead = false;
  StoredLevel levels[6];
  std::vector<StoredItem> items;
  std::vector<StoredUnitLabel> unitLabels;
  MapPushpin pushpins[kPushpins] = {};
  MapText texts[kTexts] = {};
  std::string textStrings[kTexts];
  MapSymbol symbols[kSymbols] = {};
  int layerSlots = kLayerSlots;
  int32_t drawOrder[kLayerSlots] = {};
  LayerRecord layers[kLayerSlots] = {};
  bool hasLevelStyles = false;
  LayerRecord levelStyles[6] = {};
  bool oldViewBlock = false;
  ViewBlock view = {};
  uint8_t oldView[kOldViewBlockSize] = {};
};

enum class ParseResult { Ok, TooNew, WrongEdition };

// Reads the parts in order up to the first damage, which `out.damaged` names
// (a read past the end or a stored length beyond what the writer produces).
ParseResult ParseDocument(const std::vector<uint8_t>& bytes, StoredDocument& out) {
  zw::ByteReader in(bytes.data(), bytes.size());
  auto damaged = [&out](FilePart part) {
    out.damaged = part;
    return ParseResult::Ok;
  };
  out.version = in.Value<uint32_t>();
  const uint32_t edition = in.Value<uint32_t>();
  if (!in.Ok()) return damaged(FilePart::Header);
  if (out.version > kVersion) return ParseResult::TooNew;
  if (edition != kEdition) return ParseResult::WrongEdition;
  if (out.version < 110) {
    in.Rewind();  // no banner and no journal path
  } else if (!in.Skip(sizeof(zw::docfile::FileHead) - 8)) {
    return damaged(FilePart::Header);
  }

  for (StoredLevel& level : out.levels) {
    StoredLevel read;
    read.currentItem = in.Value<int32_t>();
    in.Skip(8);
    read.nextNumber = in.Value<int32_t>();
    read.name = in.Text(kMaxStoredText);
    read.templ = in.Text(kMaxStoredText);
    if (!in.Ok()) return damaged(FilePart::Levels);
    level = read;
    ++out.levelsRead;
  }

  const uint32_t n = in.Value<uint32_t>();
  if (!in.Ok() || n > static_cast<uint32_t>(kMaxItemNumber)) return damaged(FilePart::Items);
  out.items.reserve(std::min<size_t>(n, in.Remaining() / 10));
  for (uint32_t i = 0; i < n; ++i) {
    StoredItem item;
    item.codeLabel = in.Value<int16_t>();
    item.nameLabel = in.Value<int16_t>();
    item.words[0] = in.Value<int16_t>();
    item.words[1] = in.Value<int16_t>();
    item.state = in.Value<int16_t>();
    if (!in.Ok()) return damaged(FilePart::Items);
    out.items.push_back(item);
  }

  for (;;) {
    const uint8_t marker = in.Value<uint8_t>();
    if (!in.Ok()) return damaged(FilePart::UnitLabels);
    if (marker == 0) break;
    StoredUnitLabel entry;
    in.Get(entry.code, 12);
    entry.layerCode = in.Value<int32_t>();
    entry.codeLabel = in.Value<int16_t>();
    entry.nameLabel = in.Value<int16_t>();
    entry.words[0] = in.Value<int16_t>();
    entry.words[1] = in.Value<int16_t>();
    if (!in.Ok()) return damaged(FilePart::UnitLabels);
    out.unitLabels.push_back(entry);
  }

  for (MapPushpin& pin : out.pushpins) {
    if (!in.Get(&pin, sizeof pin)) return damaged(FilePart::Pushpins);
    ++out.pushpinsRead;
  }
  for (int i = 0; i < kTexts; ++i) {
    MapText text{};
    in.Get(&text, sizeof text);
    std::string string = in.Text(kMaxStoredText);
    if (!in.Ok()) return damaged(FilePart::Texts);
    out.texts[i] = text;
    out.textStrings[i] = std::move(string);
    ++out.textsRead;
  }
  for (MapSymbol& symbol : out.symbols) {
    if (!in.Get(&symbol, sizeof symbol)) return damaged(FilePart::Symbols);
    ++out.symbolsRead;
  }

  out.layerSlots = out.version < 150 ? 21 : kLayerSlots;
  in.Get(out.drawOrder, sizeof(int32_t) * static_cast<size_t>(out.layerSlots));
  in.Get(out.layers, sizeof(LayerRecord) * static_cast<size_t>(out.layerSlots));
  if (!in.Ok()) return damaged(FilePart::Layers);
  out.layersRead = true;
  if (out.version >= 110) {
    if (!in.Get(out.levelStyles, sizeof out.levelStyles)) return damaged(FilePart::LevelStyles);
    out.hasLevelStyles = true;
  }
  if (out.version >= 150) {
    in.Get(&out.view, sizeof out.view);
  } else {
    out.oldViewBlock = true;
    in.Get(out.oldView, sizeof out.oldView);
  }
  if (!in.Ok()) return damaged(FilePart::View);
  out.viewRead = true;
  return ParseResult::Ok;
}

// The 384-byte view block of files older than version 150, laid over the
// view's current (reset) state.
ViewBlock ConvertOldViewBlock(const uint8_t* old, const ViewBlock& current) {
  ViewBlock block = current;
  auto* to = reinterpret_cast<uint8_t*>(&block);
  auto copy = [&](size_t from, size_t size, size_t at) { std::memcpy(to + at, old + from, size); };
  copy(0, 48, 0);
  copy(48, 84, 48);
  copy(132, 4, 252);
  copy(180, 44, 300);
  copy(224, 20, 344);
  copy(296, 8, 416);
  copy(304, 8, 424);
  uint32_t stored;
  std::memcpy(&stored, old + 376, 4);
  block.Flags = (stored & 0x1FFFu) | (((stored >> 14) & 0x3Fu) << 13) | (current.Flags & 0xFFF80000u);
  return block;
}

bool SameName(const char* a, const char* b, size_t size) { return std::strncmp(a, b, size) == 0; }

template <typename T>
T InRange(T value, T low, T high, T fallback) {
  return value >= low && value <= high ? value : fallback;
}


// Far more than the largest document the writer produces (about 14 MB):
// what lies beyond is past the view block, where nothing is read.
constexpr uint64_t kMaxDocumentFileSize = 64ull << 20;

// The file's bytes, at most kMaxDocumentFileSize of them; false when it
// cannot be opened or read.
bool ReadDocumentBytes(const std::string& path, std::vector<uint8_t>& bytes) {
  zw::File file;
  if (!file.Open(path, zw::File::kRead)) return false;
  bytes.resize(static_cast<size_t>(std::min(file.Length(), kMaxDocumentFileSize)));
  return file.Read(bytes.data(), bytes.size()) == bytes.size();
}

bool AnnotationsProjected(const CViewCore* view) { return view && view->GeometryProjected != 0; }

// The writer's part of a unit's label choices that differ from the load's
// defaults (the load shows the names of point units of layers other than 8).
bool UnitLabelsDiffer(const CZonewrightDoc& doc, int u) {
  const MapUnit& unit = doc.Units[u];
  if (unit.CodeLabelShown != 0 || unit.LabelWords[0] != 0 || unit.LabelWords[1] != 0) return true;
  const int layer = unit.Layer;
  const bool layerIsArea = layer >= 0 && layer < kLayerSlots && (doc.Layers[layer].Flags & LAYER_SHAPE_MASK) == 8;
  const bool point = doc.Geometry && doc.Geometry[u].ShapeType == SHAPE_POINT;
  const int16_t loadDefault = point && !layerIsArea ? 1 : 0;
  return unit.NameLabelShown != loadDefault;
}

}  // namespace

namespace zw::docfile {

void ShowFileMessage(unsigned id, const std::string& insert, const std::string& second) {
  std::string text = zw::LoadString(id);
  size_t at = text.find("%s");
  if (at != std::string::npos) {
    text.replace(at, 2, insert);
    at = text.find("%s", at + insert.size());
    if (at != std::string::npos) text.replace(at, 2, second);
  }
  text = Program().ReplaceMessageTokens(text);
  const std::string product = Program().ProductName.empty() ? zw::LoadString(101) : Program().ProductName;
  char caption[512];
  std::snprintf(caption, sizeof caption, zw::LoadString(210).c_str(), product.c_str(), static_cast<int>(id));
  zw::Ui().MessageBox(text, caption, zw::MsgButtons::Ok, zw::MsgIcon::Exclamation);
}

void AddToRecentFiles(const std::string& path) { Program().AddToRecentFiles(path); }

// Stored selections and indexes that point outside their tables are dropped.
void CheckViewIndexes(CViewCore& view, const CZonewrightDoc& doc) {
  view.HierarchySlot = 0;
  view.SelectedShape = InRange(view.SelectedShape, -1, kSymbols - 1, -1);
  view.SelectedText = InRange(view.SelectedText, -1, kTexts - 1, -1);
  view.SelectedPushpin = InRange(view.SelectedPushpin, -1, kPushpins - 1, -1);
  view.LastText = InRange(view.LastText, 0, kTexts - 1, 0);
  view.LastPushpin = InRange(view.LastPushpin, 0, kPushpins - 1, 0);
  // The Labels tool switches code (0) or name (1) labels of a level's items
  // (3 to 5) or of a loaded layer's units (10 + layer); anything else is
  // reset as a new view sets it.
  view.LabelStyleIndex = InRange(view.LabelStyleIndex, 0, 1, 0);
  const int32_t target = view.LabelTarget;
  if (!((target >= LEVEL_TERRITORY && target <= LEVEL_REGION) || (target >= 11 && target <= 10 + doc.LayerCount)))
    view.LabelTarget = -1;
  view.CurrentLevel = InRange(view.CurrentLevel, 3, 6, 3);
  view.HandleIndex = InRange(view.HandleIndex, -1, 7, -1);
  for (int32_t& hit : view.HitUnit) hit = InRange(hit, 0, doc.UnitCount, 0);
}

void MergeStoredLayers(CZonewrightDoc& doc, const int32_t* drawOrder, const LayerRecord* layers, int storedLayers,
                       int K, bool withLabelOffsets, int32_t* storedToLoaded) {
  // Stored layer styles go to the loaded layers of the same display name;
  // without them every loaded layer takes a draw-order place of its own.
  int32_t loadedToStored[kLayerSlots];
  for (int i = 0; i < kLayerSlots; ++i) storedToLoaded[i] = loadedToStored[i] = -1;
  for (int j = 0; j < storedLayers; ++j) {
    const LayerRecord& from = layers[j];
    for (int k = 0; k < K; ++k) {
      if (!doc.LayerLoaded[k] || !SameName(doc.Layers[k].DisplayName, from.DisplayName, sizeof from.DisplayName)) continue;
      LayerRecord& to = doc.Layers[k];
      to.Flags = (to.Flags & ~kLayerStyleFlags) | (from.Flags & kLayerStyleFlags);
      to.LineColour = from.LineColour;
      to.PenStyle = from.PenStyle;
      to.PenWidth = from.PenWidth;
      if (withLabelOffsets) std::memcpy(to.Unused72 + 8, from.Unused72 + 8, 8);
      std::memcpy(to.LabelStyles, from.LabelStyles, sizeof to.LabelStyles);
      storedToLoaded[j] = k;
      loadedToStored[k] = j;
      break;
    }
  }
  for (int i = 0; i < K; ++i) {
    const int32_t j = storedLayers > 0 ? drawOrder[i] : -1;
    doc.DrawOrder[i] = j >= 0 && j < storedLayers ? storedToLoaded[j] : -1;
  }
  for (int k = 0; k < K; ++k) {
    if (!doc.LayerLoaded[k] || loadedToStored[k] != -1 || doc.Layers[k].DisplayName[0] == 0) continue;
    for (int i = 0; i < K; ++i) {
      if (doc.DrawOrder[i] == -1) {
        doc.DrawOrder[i] = k;
        break;
      }
    }
  }
  // Older files place layers 21 to 50 in the draw order too.
  if (K < kLayerSlots) {
    for (int k = K; k < kLayerSlots; ++k) {
      if (!doc.LayerLoaded[k] || doc.Layers[k].DisplayName[0] == 0) continue;
      for (int i = 0; i < kLayerSlots; ++i) {
        if (doc.DrawOrder[i] == -1) {
          doc.DrawOrder[i] = k;
          break;
        }
      }
    }
  }
}

uint32_t SavedJournalLengthIn(const std::string& documentFilePath) {
  zw::File file;
  FileHead head{};
  if (!file.Open(documentFilePath, zw::File::kRead) || file.Read(&head, sizeof head) != sizeof head) return 0;
  if (head.Version < 110 || head.Version > kVersion || head.Edition != kEdition) return 0;
  // Earlier writers may have filled the field with a long path.
  if (!std::memchr(head.JournalPath, 0, sizeof head.JournalPath)) return 0;
  return head.SavedJournalLength >= sizeof(JournalHeader) ? head.SavedJournalLength : 0;
}

}  // namespace zw::docfile

bool CZonewrightDoc::WriteDocumentFile(const std::string& path) {
  zw::WaitCursor wait;
  CViewCore* view = View();
  const std::string base = zw::BaseName(path);
  const std::string atr = base + ".atr";

  const bool hasJournal = JournalFile && JournalFile->IsOpen();
  // Every change must be in the journal before the pair is saved.
  if (hasJournal && !FlushJournal()) {
    zw::docfile::ShowFileMessage(10125, JournalFile->Path());
    return false;
  }
  // The journal must carry the document's name before the pair is saved.
  if (hasJournal && zw::CanonicalBaseName(JournalFile->Path()) != zw::CanonicalBaseName(atr)) {
    if (!zw::docfile::RelocateSideFiles(*this, atr)) return false;
  }
  if (Locked && CurrentUser == 0) SavePasswordList();
  // The records the document file counts as saved are on the disk first.
  uint32_t journalLength = 0;
  if (JournalFile && JournalFile->IsOpen()) {
    if (!JournalFile->Sync()) {
      zw::docfile::ShowFileMessage(10125, JournalFile->Path());
      return false;
    }
    journalLength = static_cast<uint32_t>(JournalLength());
  }

  const bool slot = view && view->HierarchySlot != 0;
  ByteWriter out;
  zw::docfile::FileHead head{};
  head.Version = kVersion;
  head.Edition = kEdition;
  zw::CopyToField(head.Banner, sizeof head.Banner, zw::LoadString(105));
  zw::CopyToField(head.JournalPath, sizeof head.JournalPath, base + ".aln");
  head.SavedJournalLength = journalLength;
  out.Value(head);

  for (int k = 0; k < 6; ++k) {
    out.Value<int32_t>(slot ? 6 - k : CurrentItem[k]);
    out.Value<int32_t>(0);
    out.Value<int32_t>(0);
    out.Value<int32_t>(g_LevelNames.NextNumber[k]);
    out.Text(g_LevelNames.Names[k].substr(0, kMaxStoredText));
    out.Text(g_LevelNames.Templates[k].substr(0, kMaxStoredText));
  }

  const int32_t itemCount = slot ? AltItemCount[0] : ItemCount;
  const HierarchyItem* items = slot ? AltItems[0] : Items;
  const uint32_t n = items && itemCount > 0 ? static_cast<uint32_t>(itemCount) : 0;
  out.Value<uint32_t>(n);
  for (uint32_t i = 1; i <= n; ++i) {
    const HierarchyItem& item = items[i];
    out.Value<int16_t>(item.CodeLabelShown);
    out.Value<int16_t>(item.NameLabelShown);
    out.Value<int16_t>(item.LabelWords[0]);
    out.Value<int16_t>(item.LabelWords[1]);
    out.Value<int16_t>(static_cast<int16_t>((item.Flags & ITEM_DISPLAYED) + ((item.Flags & ITEM_COLLAPSED) ? 2 : 0)));
  }

  for (int u = 1; Units && u <= UnitCount; ++u) {
    if (!UnitLabelsDiffer(*this, u)) continue;
    const MapUnit& unit = Units[u];
    out.Value<uint8_t>(0xFF);
    out.Put(unit.Code, 12);
    out.Value<int32_t>(unit.LayerCode);
    out.Value<int16_t>(unit.CodeLabelShown);
    out.Value<int16_t>(unit.NameLabelShown);
    out.Value<int16_t>(unit.LabelWords[0]);
    out.Value<int16_t>(unit.LabelWords[1]);
  }
  out.Value<uint8_t>(0);

  // Annotation coordinates in the file are geographic.
  const bool projected = AnnotationsProjected(view);
  for (MapPushpin pin : Pushpins) {
    if (projected && (pin.Flags & PUSHPIN_IN_USE)) view->UnprojectPoint(&pin.X, &pin.Y);
    out.Value(pin);
  }
  for (int i = 0; i < kTexts; ++i) {
    MapText text = Texts[i];
    if (projected && (text.Flags & kTextInUse)) view->UnprojectPoint(&text.X, &text.Y);
    out.Value(text);
    out.Text(TextStrings[i].substr(0, kMaxStoredText));
  }
  for (MapSymbol symbol : Symbols) {
    if (projected && symbol.Kind != 0) {
      view->UnprojectPoint(&symbol.X1, &symbol.Y1);
      view->UnprojectPoint(&symbol.X2, &symbol.Y2);
    }
    out.Value(symbol);
  }
  out.Put(DrawOrder, sizeof DrawOrder);
  out.Put(Layers, sizeof Layers);
  out.Put(LevelStyles, sizeof LevelStyles);
  ViewBlock block{};
  if (view) block = zw::viewmap::MakeViewBlock(*view);
  out.Value(block);

  zw::SafeFileWriter writer(atr);
  if (!writer.Begin() || !writer.Write(out.Bytes().data(), out.Bytes().size()) || !writer.Commit()) {
    zw::docfile::ShowFileMessage(10121, atr);
    return false;
  }
  Program().DocPath = atr;
  zw::docfile::AddToRecentFiles(atr);

  // Only now that the file is in place does the journal count as saved. A
  // stamp that does not happen is made good by the next open, which reads
  // the length from the document file.
  JournalHeader header{};
  if (ReadJournalHeader(header)) {
    header.Version = kJournalVersion;
    header.SavedLength = journalLength;
    WriteJournalHeader(header);
  }
  JournalShortOpenLength = 0;
  TempBase.clear();
  SetModifiedFlag(false);
  return true;
}

namespace {

// After a failed read the document must not keep the path of the file it
// could not read, or a Save would overwrite it: it becomes untitled, with a
// journal of its own.
void DetachFromUnreadableFile(CZonewrightDoc& doc) {
  Program().DocPath.clear();
  doc.JournalFile.reset();
  doc.OpenUntitledJournal();
}

}  // namespace

bool CZonewrightDoc::ReadDocumentFile(const std::string& path) {
  zw::WaitCursor wait;
  if (zw::IsLegacyDocumentPath(path)) return ReadLegacyFile(path);
  SetModifiedFlag(false);
  CViewCore* view = View();

  const std::string atr = zw::BaseName(path) + ".atr";
  std::vector<uint8_t> bytes;
  if (!ReadDocumentBytes(atr, bytes)) {
    DetachFromUnreadableFile(*this);
    return false;
  }
  zw::docfile::NoTreeRefreshScope noRefresh(view);

  auto stored = std::make_unique<StoredDocument>();
  switch (ParseDocument(bytes, *stored)) {
    case ParseResult::Ok:
      break;
    case ParseResult::TooNew:
      Program().ShowError(10069);
      DetachFromUnreadableFile(*this);
      return false;
    case ParseResult::WrongEdition:
      Program().ShowError(10022);
      DetachFromUnreadableFile(*this);
      return false;
  }
  const StoredDocument& s = *stored;
  zw::docfile::AddToRecentFiles(atr);

  // The journal holds the hierarchy and the alignment, whatever became of
  // the document file.
  ReplayJournal();

  CLevelNames defaults;
  defaults.Reset();
  for (int k = 0; k < 6; ++k) {
    if (k >= s.levelsRead) {
      g_LevelNames.NextNumber[k] = defaults.NextNumber[k];
      g_LevelNames.Names[k] = defaults.Names[k];
      g_LevelNames.Templates[k] = defaults.Templates[k];
      continue;
    }
    const StoredLevel& level = s.levels[k];
    if (level.currentItem >= 0 && level.currentItem <= ItemCount) CurrentItem[k] = level.currentItem;
    g_LevelNames.NextNumber[k] = level.nextNumber;
    g_LevelNames.Names[k] = level.name;
    g_LevelNames.Templates[k] = level.templ;
  }

  for (size_t i = 1; i <= s.items.size(); ++i) {
    if (static_cast<int64_t>(i) > ItemCount) break;  // entries beyond the items are ignored
    const StoredItem& stored_item = s.items[i - 1];
    HierarchyItem& item = Items[i];
    item.CodeLabelShown = stored_item.codeLabel;
    item.NameLabelShown = stored_item.nameLabel;
    item.LabelWords[0] = stored_item.words[0];
    item.LabelWords[1] = stored_item.words[1];
    if (stored_item.state > 1)
      item.Flags |= ITEM_COLLAPSED;
    else
      item.Flags &= ~static_cast<uint32_t>(ITEM_COLLAPSED);
    if (CanUserAccessItem(static_cast<int>(i)))
      item.Flags = (item.Flags & ~static_cast<uint32_t>(ITEM_DISPLAYED)) | (stored_item.state & 1);
    Notify(&IDocumentListener::ItemExpandStateRead, static_cast<int>(i));
  }

  for (const StoredUnitLabel& entry : s.unitLabels) {
    const int u = FindUnit(entry.code, entry.layerCode);
    if (u < 1 || u > UnitCount) continue;
    MapUnit& unit = Units[u];
    unit.CodeLabelShown = entry.codeLabel;
    unit.NameLabelShown = entry.nameLabel;
    unit.LabelWords[0] = entry.words[0];
    unit.LabelWords[1] = entry.words[1];
  }

  // Coordinates are geographic in the file; they follow the geometry's state.
  // Records the file did not deliver keep the load's.
  const bool projected = AnnotationsProjected(view);
  for (int i = 0; i < s.pushpinsRead; ++i) {
    MapPushpin pin = s.pushpins[i];
    if (pin.Flags & PUSHPIN_DELETED) pin = MapPushpin{};
    if (projected && (pin.Flags & PUSHPIN_IN_USE)) view->ProjectPoint(&pin.X, &pin.Y);
    Pushpins[i] = pin;
  }
  for (int i = 0; i < s.textsRead; ++i) {
    MapText text = s.texts[i];
    if (text.Flags & kTextDeleted) text = MapText{};
    if (projected && (text.Flags & kTextInUse)) view->ProjectPoint(&text.X, &text.Y);
    Texts[i] = text;
    TextStrings[i] = s.textStrings[i];
  }
  for (int i = 0; i < s.symbolsRead; ++i) {
    MapSymbol symbol = s.symbols[i];
    if (symbol.Flags & kSymbolDeleted) symbol = MapSymbol{};
    if (projected && symbol.Kind != 0) {
      view->ProjectPoint(&symbol.X1, &symbol.Y1);
      view->ProjectPoint(&symbol.X2, &symbol.Y2);
    }
    Symbols[i] = symbol;
  }

  const int K = s.layersRead ? s.layerSlots : kLayerSlots;
  int32_t storedToLoaded[kLayerSlots];
  zw::docfile::MergeStoredLayers(*this, s.drawOrder, s.layers, s.layersRead ? K : 0, K, true, storedToLoaded);

  if (s.hasLevelStyles) std::memcpy(LevelStyles, s.levelStyles, sizeof LevelStyles);

  if (view) {
    if (s.viewRead) {
      const ViewBlock block =
          s.oldViewBlock ? ConvertOldViewBlock(s.oldView, zw::viewmap::MakeViewBlock(*view)) : s.view;
      zw::viewmap::ApplyViewBlock(*view, block, storedToLoaded, K);
      zw::docfile::CheckViewIndexes(*view, *this);
      // The stored flags may switch the projection: bring geometry and
      // annotations to their state.
      view->ReprojectDocument();
    }
    if (!(view->Flags & VF_SHOW_UNASSIGNED) && Items && ItemCount >= 3)
      Items[3].Flags &= ~static_cast<uint32_t>(ITEM_DISPLAYED);
  }
  Notify(&IDocumentListener::ItemsRefreshed);
  // Damage is told once everything else is in place; the document keeps its
  // name, and a save writes the file whole again.
  if (s.damaged != FilePart::None) zw::docfile::ShowFileMessage(10126, atr, zw::LoadString(PartNameId(s.damaged)));
  return true;
}
