#include "document/ZonewrightDoc.h"

#include <cstdio>
#include <cstring>

#include "document/BaseName.h"
#include "document/Cartography.h"
#include "document/LevelNames.h"
#include "document/ViewCore.h"
#include "document/VirtualArrays.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "platform/Text.h"
#include "resources/StringTable.h"
#include "resources/StatusTexts.h"
#include "document/ProgramContext.h"

LogFont DefaultLogFont() {
  LogFont font{};
  font.Height = -12;
  font.Weight = 400;
  zw::CopyToField(font.FaceName, sizeof font.FaceName, "Arial");
  return font;
}

namespace {

void SetUpFixedItem(HierarchyItem& item, const char* code, const std::string& name, int level,
                    int parent, COLORREF colour) {
  item = HierarchyItem{};
  zw::CopyToField(item.Code, sizeof item.Code, code);
  zw::CopyToField(item.Name, sizeof item.Name, name);
  item.Word84 = -1;
  item.Level = static_cast<int16_t>(level);
  item.Parent = static_cast<int16_t>(parent);
  item.Colour = colour;
  item.Flags = ITEM_DISPLAYED | ITEM_NO_MEMBERS;
}

}  // namespace

CZonewrightDoc::CZonewrightDoc() {
  InBatch = 0;
  const bool reserved = ReserveUnitArrays();
  // One message for the whole construction, however many arrays were refused.
  if (!ResetFields() || !reserved) ShowOutOfMemory();
  Program().NoDocument = false;
}

bool CZonewrightDoc::ResetContents() {
  if (ResetFields()) return true;
  ShowOutOfMemory();
  return false;
}

bool CZonewrightDoc::ResetFields() {
  for (int& c : AltItemCount) c = 0;
  ItemCount = 0;
  // Room for the four fixed items before they are written.
  const bool haveItems = GrowItemArrays(3) && Items;

  ContainmentCount = 0;
  CodeIndexCount = 0;
  SortedCodeCount = 0;
  NameIndexCount = 0;
  UnitCount = 0;
  AccountCount = 0;
  LayerCount = 0;
  CurrentUser = 0;
  CurrentItem[2] = 0;
  CurrentItem[6] = 0;
  Locked = false;
  TopLevel = 6;
  // Without item arrays the document holds no item at all, so that no walk
  // over the items reaches the missing array.
  ItemCount = haveItems ? 3 : -1;

  AlignmentDate = zw::TodayMidnight32();
  RecordDate = AlignmentDate;

  for (int i = 0; i < kLayerSlots; ++i) {
    LayerLoaded[i] = false;
    DrawOrder[i] = -1;
    Layers[i] = LayerRecord{};
  }
  zw::CopyToField(Layers[0].DisplayName, sizeof Layers[0].DisplayName, zw::LoadString(365));

  const LogFont font = DefaultLogFont();
  for (MapPushpin& pin : Pushpins) {
    pin = MapPushpin{};
    pin.Font = font;
    pin.TextColour = 0;
    pin.BackColour = 0xFFFFFF;
    pin.Style = 1;
    pin.SymbolColour = 0;
    pin.Flags = 0x278;
  }
  DefaultPushpin = Pushpins[0];
  for (MapText& text : Texts) {
    text = MapText{};
    text.Font = font;
    text.TextColour = 0;
    text.BackColour = 0xFFFFFF;
    text.Style = 3;
    text.Flags = 0;
  }
  DefaultText = Texts[0];
  for (MapSymbol& symbol : Symbols) symbol = MapSymbol{};
  for (MapSymbol& symbol : DefaultSymbols) {
    symbol = MapSymbol{};
    symbol.PenWidth = 1;
  }
  for (DataDotStyle& dot : DataDots) {
    dot = DataDotStyle{};
    dot.Word0 = -1;
    dot.Word4 = -1;
    dot.Word8 = 61;
    dot.Word12 = 10;
    dot.Word16 = 255;
    dot.Scale = 1.0;
    dot.Flags = 0;
  }

  if (haveItems) {
    SetUpFixedItem(Items[0], "H000", zw::LoadString(144), LEVEL_ROOT, 0, 0);
    for (int i = 1; i <= 3; ++i) {
      const int level = 6 - i;  // 5, 4, 3
      CurrentItem[level] = i;
      char code[8];
      std::snprintf(code, sizeof code, "H00%d", i);
      SetUpFixedItem(Items[i], code, "Unassigned", level, i - 1, 0xDFDFDF);
      Items[i - 1].FirstChild = static_cast<uint32_t>(i);
      Items[i - 1].LastChild = static_cast<uint32_t>(i);

      LayerRecord& style = LevelStyles[level];
      style = LayerRecord{};
      // The level name can be longer than the style's fields: cut it there.
      zw::CopyToField(style.Name, sizeof style.Name, g_LevelNames.Names[level]);
      zw::CopyToField(style.DisplayName, sizeof style.DisplayName, g_LevelNames.Names[level]);
      LabelStyle& names = style.LabelStyles[1];
      names.Font = font;
      names.TextColour = 0;
      names.BackColour = 0xFFFFFF;
      names.Flags = 0x103;
      style.Flags = 0x3040008;
    }
  }

  for (PasswordEntry& entry : Passwords) entry = PasswordEntry{};
  return haveItems;
}

CZonewrightDoc::~CZonewrightDoc() {
  // Windows that outlive the document stop showing it.
  for (IDocumentListener* listener : listeners_) listener->listened_ = nullptr;
  listeners_.clear();
  if (view_ && view_->GetDocument() == this) view_->DocumentDestroyed();
  // The journal made for a version 1.1 file that was not converted holds
  // nothing of the user's.
  const bool unconverted = !LegacyJournalPath.empty() && JournalFile && JournalFile->Path() == LegacyJournalPath;
  if (JournalFile) {
    CutJournalBack();
    JournalFile.reset();
  }
  if (unconverted) zw::File::Remove(LegacyJournalPath);
  PasswordFile.reset();
  // A version 1.1 document that did not convert is not remembered.
  if (!Program().DocPath.empty() && !zw::IsLegacyDocumentPath(Program().DocPath))
    zw::WriteProfileString(Program().Section, "PreviousSession", Program().DocPath);
  FreeArrays();
}

// The journal header helpers and the cut-back live in JournalFile.cpp.
