// Loading the cartography into a freshly opened or created document: the
// journal, the password list, every layer file, the unit indexes, the
// containment table and the projection.
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "document/Cartography.h"
#include "document/Globals.h"
#include "document/ZonewrightDoc.h"
#include "document/ViewCore.h"
#include "platform/AppFolders.h"
#include "platform/FixedField.h"
#include "platform/Settings.h"
#include "platform/Text.h"
#include "platform/UiServices.h"
#include "resources/StringTable.h"
#include "resources/StatusTexts.h"
#include "document/ProgramContext.h"

namespace {

// Why the last layer load stopped early.
enum class LoadStop { None, UnitLimit, OutOfMemory };
LoadStop g_loadStop = LoadStop::None;

// Unit numbers stay below the limit, and never beyond the slots the document
// reserved (the layer files may have grown since they were counted).
int64_t UnitLimitFor(const CZonewrightDoc& doc) {
  const int64_t reserved = static_cast<int64_t>(doc.UnitCapacity()) + 1;
  const int64_t limit = MapUnitLimit();
  return reserved < limit ? reserved : limit;
}

void ShowDamagedLayerFile(const std::string& path) {
  const std::string format = zw::LoadString(10081);
  const std::string product = Program().ProductName.empty() ? zw::LoadString(101) : Program().ProductName;
  std::string text;
  const size_t at = format.find("%s");
  text = at == std::string::npos ? format : format.substr(0, at) + path + format.substr(at + 2);
  char caption[512];
  std::snprintf(caption, sizeof caption, zw::LoadString(210).c_str(), product.c_str(), 10081);
  zw::Ui().MessageBox(text, caption, zw::MsgButtons::Ok, zw::MsgIcon::Exclamation);
}

// Absolute area of one part (fan from its first point), in map units squared.
double PartArea(const uint8_t* points, int32_t n) {
  if (n < 3) return 0.0;
  MapPointF p0, a, b;
  std::memcpy(&p0, points, sizeof p0);
  std::memcpy(&a, points + 8, sizeof a);
  double sum = 0.0;
  for (int32_t k = 1; k <= n - 2; ++k) {
    std::memcpy(&b, points + 8 * static_cast<size_t>(k + 1), sizeof b);
    sum += (static_cast<double>(a.x) - p0.x) * (static_cast<double>(b.y) - p0.y) -
           (static_cast<double>(a.y) - p0.y) * (static_cast<double>(b.x) - p0.x);
    a = b;
  }
  return std::fabs(sum * 0.5);
}

uint32_t UnitFlagsFromRecord(uint32_t recordFlags) {
  uint32_t flags = UNIT_DRAWN;
  if (recordFlags & RECORD_SINGLE_PART) flags |= UNIT_SINGLE_PART;
  flags |= ((recordFlags & RECORD_SIZE_CLASS_MASK) >> RECORD_SIZE_CLASS_SHIFT) << UNIT_SIZE_CLASS_SHIFT;
  return flags;
}

// A record's unit code with every byte from its first NUL on cleared, as
// the code index and the unit record keep it (CopyToField of FieldText).
class RecordCode {
 public:
  explicit RecordCode(const char (&code)[12]) {
    std::memcpy(&head_, code, sizeof head_);
    std::memcpy(&tail_, code + sizeof head_, sizeof tail_);
    if (zw::ClearFromFirstNul(head_)) {
      tail_ = 0;
    } else {
      uint64_t tail = tail_;
      zw::ClearFromFirstNul(tail);
      tail_ = static_cast<uint32_t>(tail);
    }
  }
  // All 12 bytes, then NULs.
  void CopyTo(char (&text)[20]) const {
    std::memcpy(text, &head_, sizeof head_);
    std::memcpy(text + 8, &tail_, sizeof tail_);
    std::memset(text + 12, 0, 8);
  }
  // At most 11 bytes: the last one ends the text.
  void CopyTo(char (&code)[12]) const {
    const uint32_t tail = tail_ & 0x00FFFFFFu;
    std::memcpy(code, &head_, sizeof head_);
    std::memcpy(code + 8, &tail, sizeof tail);
  }

 private:
  uint64_t head_;
  uint32_t tail_;
};

}  // namespace

// Leaves the document without units after a load that had to stop: no index
// entry and no member link may name a unit that is gone. The layers keep
// their slots.
static void DropLoadedUnits(CZonewrightDoc& doc, CViewCore& view) {
  doc.UnitCount = 0;
  doc.CodeIndexCount = 0;
  doc.SortedCodeCount = 0;
  doc.NameIndexCount = 0;
  doc.ContainmentCount = 0;
  if (doc.Items) {
    for (int i = 0; i <= doc.ItemCount && i < doc.ItemCapacity(); ++i) {
      HierarchyItem& item = doc.Items[i];
      if (item.Level == LEVEL_TERRITORY || item.Level == -LEVEL_TERRITORY) {
        item.FirstChild = 0;
        item.LastChild = 0;
        item.Flags |= ITEM_NO_MEMBERS;
      }
    }
  }
  for (int l = 1; l < kLayerSlots; ++l) {
    if (doc.LayerLoaded[l]) view.FirstUnit[l] = 1;
  }
  view.Extent[0] = FLT_MAX;
  view.Extent[1] = -FLT_MAX;
  view.Extent[2] = FLT_MAX;
  view.Extent[3] = -FLT_MAX;
  view.CenterX = view.CenterY = 0;
  view.PrevCenterX = view.PrevCenterY = 0;
}

void CViewCore::LoadMapLayer(int layerCode, const std::string& path) {
  CZonewrightDoc* doc = GetDocument();
  if (!doc) return;
  auto file = std::make_unique<OpenLayerFile>();
  if (!file->map.Open(path)) return;  // skipped silently: the layer takes no slot
  const int L = doc->LayerCount + 1;
  if (L >= kLayerSlots) return;  // the slots are full
  doc->LayerCount = L;
  if (doc->LayerLoaded[L]) return;

  file->path = path;
  LayerCode[L] = layerCode;
  LayerFiles[L] = std::move(file);
  LayerFileOpen[L] = 1;
  const zw::MappedFile& map = LayerFiles[L]->map;
  const uint8_t* data = map.Data();
  const uint64_t length = map.Size();

  LayerRecord& layer = doc->Layers[L];
  layer = LayerRecord{};
  map.ReadAt(0, &layer, sizeof layer);
  if (AlignmentLayer < 0 && (layer.Flags & LAYER_ALIGNMENT_CANDIDATE)) {
    AlignmentLayer = L;
    Program().AlignmentLayer = L;
  }
  const int displayAKHI = zw::GetSetting("DisplayAKHI", 0);
  layer.Flags &= ~LAYER_DISPLAYED;
  doc->LayerLoaded[L] = true;

  const int total = length > static_cast<uint64_t>(INT_MAX) ? INT_MAX : static_cast<int>(length);
  const bool started = BeginProgress(
      zw::LoadString(200) + "  " + zw::FieldText(layer.Name, sizeof layer.Name), total);
  // The bar shows 1,000 steps; stepping it more often changes nothing.
  const uint64_t stride = length / 1000 + 1;
  uint64_t nextStep = stride;

  doc->CurrentItem[3] = 3;
  doc->ReadNameIndexOnFirstUse();  // names are read back from the files when first needed
  FirstUnit[L] = doc->UnitCount + 1;
  const bool polygonLayer = (layer.Flags & LAYER_SHAPE_MASK) == SHAPE_POLYGON;
  const bool isAlignmentLayer = L == AlignmentLayer;
  const int64_t limit = UnitLimitFor(*doc);
  // Every unit joins the same territory: the first one marks it and its
  // ancestors changed (with their tree icons) and the document modified;
  // each further one would only mark them again.
  const uint8_t treeRefresh = NoTreeRefresh;

  uint64_t pos = sizeof(LayerRecord);
  for (;;) {
    uint64_t next = 0;
    const UnitBlockStep step = NextUnitBlock(data, length, pos, next);
    if (step == UnitBlockStep::End) break;
    if (step == UnitBlockStep::Damaged) {
      ShowDamagedLayerFile(path);
      break;
    }
    std::memcpy(&CurUnitRec, data + pos, sizeof CurUnitRec);

    const int32_t u = doc->UnitCount + 1;
    doc->UnitCount = u;
    if (u >= limit) {
      g_loadStop = LoadStop::UnitLimit;  // this block is not stored
      break;
    }
    const bool freshSlot = doc->UnitSlotIsFresh(u);
    if (!doc->CommitUnitSlot()) {
      doc->UnitCount = u - 1;
      g_loadStop = LoadStop::OutOfMemory;
      break;
    }
    const uint32_t unit = static_cast<uint32_t>(u);
    const RecordCode code(CurUnitRec.Code);
    UnitIndexEntry& entry = doc->CodeIndex[doc->CodeIndexCount++];
    code.CopyTo(entry.Text);
    entry.LayerCode = layerCode;
    entry.Unit = unit;

    // Slots committed by an earlier load still hold that load's values.
    MapUnit& mu = doc->Units[u];
    mu = MapUnit{};
    code.CopyTo(mu.Code);
    mu.LayerCode = layerCode;
    mu.Layer = L;
    mu.FileOffset = static_cast<uint32_t>(pos);
    mu.Level = LEVEL_UNIT;
    mu.Flags = UnitFlagsFromRecord(CurUnitRec.RecordFlags);
    const UnitGeometry& g = CurUnitRec.Geometry;
    doc->Geometry[u] = g;
    if (!freshSlot)
      for (uint32_t* words : doc->UnitWords) words[u] = 0;

    RelinkUnit(unit, doc->CurrentItem[3]);
    if (mu.Item != 0) NoTreeRefresh = 1;
    if (!polygonLayer && g.ShapeType == SHAPE_POINT) mu.NameLabelShown = 1;

    if (isAlignmentLayer && (displayAKHI != 0 || (g.StateCode != 2 && g.StateCode != 15))) {
      if (g.MinX < Extent[0]) Extent[0] = g.MinX;
      if (g.MaxX > Extent[1]) Extent[1] = g.MaxX;
      if (g.MinY < Extent[2]) Extent[2] = g.MinY;
      if (g.MaxY > Extent[3]) Extent[3] = g.MaxY;
    }

    if (g.ShapeType == SHAPE_POLYGON) {
      // The block was checked whole: every count and point lies in the file.
      double area = 0.0;
      uint64_t p = pos + sizeof(LayerFileUnit);
      int32_t n = g.FirstPartCount;
      while (n != 0) {
        area += PartArea(data + p, n);
        p += 8ull * static_cast<uint64_t>(n);
        std::memcpy(&n, data + p, 4);
        p += 4;
      }
      mu.Area = static_cast<float>(area);
    }

    pos = next;
    if (started && pos >= nextStep) {
      StepProgress(static_cast<int>(pos > static_cast<uint64_t>(total) ? total : pos));
      nextStep = pos + stride;
    }
  }
  NoTreeRefresh = treeRefresh;

  CenterX = (Extent[0] + Extent[1]) * 0.5f;
  CenterY = (Extent[2] + Extent[3]) * 0.5f;
  PrevZoom = Zoom;
  PrevCenterX = CenterX;
  PrevCenterY = CenterY;
  if (started) EndProgress();
}

bool CViewCore::InitMapDocument() {
  CZonewrightDoc* doc = GetDocument();
  if (!doc) return false;

  if (doc->JournalFile) {
    doc->JournalFile.reset();
    doc->TempBase.clear();
  }
  doc->ResetContents();
  ResetViewState();
  for (auto& file : LayerFiles) file.reset();  // those of an earlier load
  if (!doc->Items) return false;                // the reset has told the user

  if (!doc->OpenDocumentJournal()) return false;

  const bool wasCurrent = g_pDoc == doc;
  doc->LoadPasswordList();
  if (Program().NoDocument || (wasCurrent && g_pDoc != doc)) return false;

  zw::WaitCursor wait;
  const uint32_t cartDisplay = static_cast<uint32_t>(zw::GetSetting("CartDisplay", 1));

  const std::string folder = zw::ProgramFolder();
  std::vector<CartographyEntry> entries;
  if (!ReadCartographyTable(folder + kCartographyTable, entries)) {
    Program().ShowError(10023);
    return false;
  }
  InitProjection();

  g_loadStop = LoadStop::None;
  for (const CartographyEntry& entry : entries) {
    const int before = doc->LayerCount;
    LoadMapLayer(entry.layerCode, LayerFilePath(folder, entry.name));
    const int L = doc->LayerCount;
    if (L != before && doc->LayerLoaded[L] && ((cartDisplay >> ((L - 1) % 32)) & 1u))
      doc->Layers[L].Flags |= LAYER_DISPLAYED;
    if (g_loadStop == LoadStop::OutOfMemory) {
      DropLoadedUnits(*doc, *this);
      SetStatusText(std::string());
      ShowOutOfMemory();
      return false;
    }
    if (g_loadStop == LoadStop::UnitLimit) {
      Program().ShowError(10033);
      DropLoadedUnits(*doc, *this);
      break;
    }
  }

  if (doc->UnitCount > 0) {
    SetStatusText(250u);
    doc->SortUnitIndexes();
    doc->LoadContainmentTable();
  }

  if (zw::GetSetting("AutoProjection", 0) & 1) {
    Flags |= VF_EQUAL_AREA;
    ReprojectDocument();
  } else {
    Flags &= ~VF_EQUAL_AREA;
  }

  SetStatusText(std::string());
  return true;
}
