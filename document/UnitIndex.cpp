// The code and name indexes of the units and the lookup of a unit by its code
// and layer code, as the journal, the document files and the import name
// units.
#include "document/UnitIndex.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>

#include "document/Globals.h"
#include "document/UnitIndexSort.h"
#include "document/ZonewrightDoc.h"
#include "document/ViewCore.h"
#include "platform/Text.h"

namespace {

constexpr size_t kIndexText = sizeof(UnitIndexEntry::Text);
constexpr size_t kLookupChars = 15;      // a looked-up code is cut to this many characters
constexpr int32_t kNineDigitLayer = 600104;  // codes of this layer are known by their first five of nine digits

// The comparators take two entries and nothing else, so the document reaches CompareUnitNames
// through this pointer, which NameOrderScope sets and restores.
thread_local const CZonewrightDoc* t_nameOrderDoc = nullptr;

unsigned char Fold(unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + ('a' - 'A')) : c; }

// Compares instead of subtracting, since a - b can overflow for layer codes far apart.
int CompareSigned(int32_t a, int32_t b) { return a < b ? -1 : (a > b ? 1 : 0); }

int32_t Word(const void* record, int index) {
  int32_t w;
  std::memcpy(&w, static_cast<const unsigned char*>(record) + 4 * index, sizeof w);
  return w;
}

// Left-pads with '0' to width characters (the C library pads "%05s" with
// blanks, so this is done by hand).
std::string ZeroPad(const std::string& text, size_t width) {
  // The size test also keeps the unsigned width - text.size() from wrapping on longer text.
  return text.size() >= width ? text : std::string(width - text.size(), '0') + text;
}

}  // namespace

int16_t NameOrderState(const CZonewrightDoc* doc, uint32_t unit) {
  // A negative UnitCount is raised to 0 before the cast; otherwise it would turn into a huge
  // unsigned limit and let every unit through.
  if (!doc || !doc->Geometry || unit == 0 || unit > static_cast<uint32_t>(std::max(doc->UnitCount, 0)))
    return 0;
  return doc->Geometry[unit].StateCode;
}

int CompareIndexTexts(const char* a, const char* b) { return CompareIndexTextsFrom(a, b, 0); }

int CompareIndexTextsFrom(const char* a, const char* b, size_t from) {
  for (size_t k = from; k < kIndexText; ++k) {
    const unsigned char ca = Fold(static_cast<unsigned char>(a[k]));
    const unsigned char cb = Fold(static_cast<unsigned char>(b[k]));
    if (ca != cb) return ca < cb ? -1 : 1;
    // The bytes are equal here, so a NUL ends both texts at once. Texts that fill the field
    // without a NUL end with the loop.
    if (ca == 0) return 0;
  }
  return 0;
}

int CompareUnitCodes(const void* a, const void* b) {
  const auto* x = static_cast<const UnitIndexEntry*>(a);
  const auto* y = static_cast<const UnitIndexEntry*>(b);
  if (const int c = CompareIndexTexts(x->Text, y->Text)) return c;
  return CompareSigned(x->LayerCode, y->LayerCode);
}

int CompareUnitNames(const void* a, const void* b) {
  const auto* x = static_cast<const UnitIndexEntry*>(a);
  const auto* y = static_cast<const UnitIndexEntry*>(b);
  if (const int c = CompareIndexTexts(x->Text, y->Text)) return c;
  if (const int c = CompareSigned(x->LayerCode, y->LayerCode)) return c;
  const CZonewrightDoc* doc = t_nameOrderDoc ? t_nameOrderDoc : g_pDoc;
  return CompareSigned(NameOrderState(doc, x->Unit), NameOrderState(doc, y->Unit));
}

int ComparePairContainer(const void* a, const void* b) { return CompareSigned(Word(a, 0), Word(b, 0)); }
int ComparePairMember(const void* a, const void* b) { return CompareSigned(Word(a, 1), Word(b, 1)); }
int CompareAssignmentOrder(const void* a, const void* b) { return CompareSigned(Word(a, 2), Word(b, 2)); }

// The earlier pointer is kept for the destructor to put back, so nested scopes must end in reverse
// order of their creation.
NameOrderScope::NameOrderScope(const CZonewrightDoc& doc) : previous_(t_nameOrderDoc) { t_nameOrderDoc = &doc; }
NameOrderScope::~NameOrderScope() { t_nameOrderDoc = previous_; }

void CZonewrightDoc::SortUnitIndexes() {
  if (CodeIndex && CodeIndexCount > 0) SortCodeEntries(CodeIndex, static_cast<size_t>(CodeIndexCount));
  // FindUnitByCode searches by halves only below this count; entries appended later lie beyond it
  // until the next sort.
  SortedCodeCount = std::max(CodeIndexCount, 0);
  // Unread stays Unread, so sorting the codes does not force the names to be read from the layer
  // files.
  if (nameIndexState_ == NameIndexState::InOrder) nameIndexState_ = NameIndexState::Unsorted;
}

void CZonewrightDoc::ReadNameIndexOnFirstUse() {
  NameIndexCount = 0;
  nameIndexState_ = NameIndexState::Unread;
}

// Moves the name index from Unread through Unsorted to InOrder, doing only the steps still due.
// The span points into NameIndex itself, not a copy.
std::span<const UnitIndexEntry> CZonewrightDoc::SortedNameIndex() {
  if (nameIndexState_ == NameIndexState::Unread) ReadNameIndex();
  if (nameIndexState_ == NameIndexState::Unsorted) {
    if (NameIndex && NameIndexCount > 0) SortNameEntries(NameIndex, static_cast<size_t>(NameIndexCount), *this);
    nameIndexState_ = NameIndexState::InOrder;
  }
  if (!NameIndex || NameIndexCount <= 0) return {};
  return {NameIndex, static_cast<size_t>(NameIndexCount)};
}

// One entry per named unit in unit order, as the loader would have appended
// them: the name of the unit's record in its layer file.
void CZonewrightDoc::ReadNameIndex() {
  const CViewCore* view = View();
  // The names come from the view's layer files, so the view must be showing this document.
  // Returning here leaves the state Unread, and the next SortedNameIndex call tries again.
  if (!view || view->GetDocument() != this) return;
  NameIndexCount = 0;
  if (!NameIndex || !Units) return;
  const int32_t units = std::min<int64_t>(UnitCount, UnitCapacity());
  for (int32_t u = 1; u <= units; ++u) {
    const MapUnit& unit = Units[u];
    if (unit.Layer <= 0 || unit.Layer >= kLayerSlots) continue;
    const auto& file = view->LayerFiles[static_cast<size_t>(unit.Layer)];
    // The sum is made in 64 bits so that a large offset cannot wrap, and the whole record must lie
    // inside the mapped file.
    if (!file || uint64_t{unit.FileOffset} + sizeof(LayerFileUnit) > file->map.Size()) continue;
    const char* name =
        reinterpret_cast<const char*>(file->map.Data()) + unit.FileOffset + offsetof(LayerFileUnit, Name);
    // The length is bounded by the field because a name that fills it has no NUL.
    const size_t length = strnlen(name, sizeof(LayerFileUnit::Name));
    if (length == 0) continue;
    UnitIndexEntry& entry = NameIndex[NameIndexCount++];
    zw::CopyToField(entry.Text, sizeof entry.Text, std::string_view(name, length));
    entry.LayerCode = unit.LayerCode;
    entry.Unit = static_cast<uint32_t>(u);
  }
  nameIndexState_ = NameIndexState::Unsorted;
}

int CZonewrightDoc::FindUnit(const char* code, int layerCode) {
  // FindUnitByCode rewrites its argument, so it gets a copy; a null code is looked up as empty
  // text.
  std::string copy = code ? code : "";
  return FindUnitByCode(copy, layerCode);
}

// Brings the code to its stored form, then searches CodeIndex for it with the layer code. Returns
// the unit, or -1 when there is no match. If several entries match, the one the halving meets
// first is returned.
int CZonewrightDoc::FindUnitByCode(std::string& code, int layerCode) {
  // The cut comes before the hyphens are removed, so they count towards the 15 characters.
  std::string work = code.substr(0, std::min({code.find('\0'), code.size(), kLookupChars}));
  work.erase(std::remove(work.begin(), work.end(), '-'), work.end());

  // Slot 0 means that no layer has this code; the text is then searched without padding.
  int slot = 0;
  if (const CViewCore* view = View()) {
    for (int s = 1; s < kLayerSlots; ++s) {
      if (view->LayerCode[s] == layerCode) {
        slot = s;
        break;
      }
    }
  }
  if (slot != 0) {
    const size_t width = static_cast<size_t>(LayerCodeWidth(Layers[slot]));
    // "1234567" is padded to "001234567" and cut to "00123". Five characters or fewer take the
    // ordinary padding below instead.
    if (layerCode == kNineDigitLayer && work.size() > 5)
      work = ZeroPad(work, 9).substr(0, 5);
    else if (work.size() < width)
      work = ZeroPad(work, width);
  }
  // Written back before the search, so the caller gets the adjusted code even when the result is
  // -1.
  code = work;

  UnitIndexEntry key{};
  zw::CopyToField(key.Text, sizeof key.Text, work);
  key.LayerCode = layerCode;
  if (!CodeIndex) return -1;

  // Only the part sorted at the last sort can be searched by halves; entries
  // added since are not in order.
  const int32_t total = std::max(CodeIndexCount, 0);
  // The clamp keeps the search inside the present entries if CodeIndexCount has dropped since the
  // last sort.
  const int32_t sorted = std::clamp(SortedCodeCount, 0, total);
  int32_t lo = 0;
  int32_t hi = sorted - 1;
  while (lo <= hi) {
    const int32_t mid = lo + (hi - lo) / 2;
    const int c = CompareUnitCodes(&key, &CodeIndex[mid]);
    if (c == 0) return static_cast<int>(CodeIndex[mid].Unit);
    if (c > 0)
      lo = mid + 1;
    else
      hi = mid - 1;
  }

  // With layer code 0, entries added since the sort are tried one by one by text alone, whatever
  // their layer, and the earliest added wins. Other layer codes are looked up in the sorted part
  // only.
  if (layerCode == 0) {
    for (int32_t k = sorted; k < total; ++k) {
      const UnitIndexEntry& e = CodeIndex[k];
      if (e.Unit != 0 && CompareIndexTexts(e.Text, key.Text) == 0) return static_cast<int>(e.Unit);
    }
  }
  return -1;
}
