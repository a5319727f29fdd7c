/*
 * Reads the code index or the name index of the open document and answers what a row says, its
 * colour, the unit it names and where a typed text falls in the order. Attach picks the document
 * and the index, then Update builds slots_, the sorted table from layer code to slot that SlotOf
 * searches for the row methods. Entries looks the index up again on each call and is empty once
 * doc_ is no longer the open document, so its span is for use at once, not for keeping.
 */
#include "sidepanel/ShownUnitIndex.h"

#include <algorithm>
#include <cstring>

#include "document/Globals.h"
#include "document/UnitIndex.h"
#include "document/ViewCore.h"
#include "document/ZonewrightDoc.h"
#include "resources/StringTable.h"

namespace {

constexpr unsigned kFirstStateString = 5000;

// Stops at the field's size, so a text that fills its array without a terminating NUL is still
// read correctly.
std::string_view FieldText(const char* field, size_t size) { return {field, strnlen(field, size)}; }

}  // namespace

void CShownUnitIndex::Attach(CZonewrightDoc* doc, const CViewCore* view, bool byCode) {
  doc_ = doc;
  byCode_ = byCode;
  // Runs last because Update reads both doc_ and byCode_.
  Update(view);
}

void CShownUnitIndex::Update(const CViewCore* view) {
  slots_.clear();
  if (doc_ && view)
    for (int s = 0; s < kLayerSlots; ++s) slots_.emplace_back(view->LayerCode[s], s);
  // Stable, so the first slot of a code comes first among its equals.
  std::stable_sort(slots_.begin(), slots_.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  // Codes 7, 7, 9 in slots 2, 5, 1 shrink to (7, 2) and (9, 1), since unique keeps the first of
  // each run.
  slots_.erase(std::unique(slots_.begin(), slots_.end(),
                           [](const auto& a, const auto& b) { return a.first == b.first; }),
               slots_.end());
  if (doc_ && !byCode_) doc_->SortedNameIndex();
}

void CShownUnitIndex::Detach() {
  doc_ = nullptr;
  slots_.clear();
}

std::span<const UnitIndexEntry> CShownUnitIndex::Entries() const {
  // Only the open document is read: one closed meanwhile is gone.
  if (!doc_ || doc_ != g_pDoc || !doc_->Units || doc_->UnitCount <= 0) return {};
  const UnitIndexEntry* entries = byCode_ ? doc_->CodeIndex : doc_->NameIndex;
  const int32_t count = byCode_ ? doc_->CodeIndexCount : doc_->NameIndexCount;
  if (!entries || count <= 0) return {};
  // An index holds one entry per unit at most; no more are in memory.
  return {entries, static_cast<size_t>(std::min(count, doc_->UnitCount))};
}

int CShownUnitIndex::SlotOf(const UnitIndexEntry& entry) const {
  // The binary search relies on the ascending, duplicate-free order Update leaves behind.
  const auto it = std::lower_bound(slots_.begin(), slots_.end(), entry.LayerCode,
                                   [](const auto& slot, int32_t code) { return slot.first < code; });
  return it != slots_.end() && it->first == entry.LayerCode ? it->second : -1;
}

const Account* CShownUnitIndex::AccountOf(const UnitIndexEntry& entry) const {
  // An entry may hold a plain account number or one already raised by kAccountBase; both come down
  // to the same position. Accounts count from 1, so 0 is refused. Callers check doc_ first.
  const uint32_t a = entry.Unit >= static_cast<uint32_t>(kAccountBase) ? entry.Unit - kAccountBase : entry.Unit;
  if (!doc_->Accounts || a < 1 || a > static_cast<uint32_t>(std::max(doc_->AccountCount, 0))) return nullptr;
  return &doc_->Accounts[a];
}

bool CShownUnitIndex::OnDisplayedLayer(const UnitIndexEntry& entry) const {
  const int slot = SlotOf(entry);
  if (slot < 0 || !doc_) return false;
  // In code order slot 0 holds accounts, which are shown one by one: bit 0 of the account's own
  // flags decides, not the layer's.
  if (slot == 0 && byCode_) {
    const Account* account = AccountOf(entry);
    return account && (account->Flags & 1);
  }
  return (doc_->Layers[slot].Flags & LAYER_DISPLAYED) != 0;
}

int32_t CShownUnitIndex::FirstDisplayed() const {
  const auto entries = Entries();
  const auto it = std::find_if(entries.begin(), entries.end(),
                               [this](const UnitIndexEntry& e) { return OnDisplayedLayer(e); });
  return it == entries.end() ? 0 : static_cast<int32_t>(it - entries.begin());
}

int32_t CShownUnitIndex::Search(const std::string& text, int32_t top) const {
  const auto entries = Entries();
  if (entries.empty()) return -1;
  top = std::clamp<int32_t>(top, 0, static_cast<int32_t>(entries.size()) - 1);
  // The index is sorted by its texts first, in this comparison's order, so
  // the first entry not below the text is a partition point.
  const char* key = text.c_str();
  // A text below the entry at top can only match earlier, so the search restarts at 0. Otherwise
  // it begins at top, which keeps the place among equal texts.
  const auto from = CompareIndexTexts(key, entries[static_cast<size_t>(top)].Text) < 0 ? entries.begin()
                                                                                     : entries.begin() + top;
  const auto it = std::partition_point(from, entries.end(),
                                       [key](const UnitIndexEntry& e) { return CompareIndexTexts(key, e.Text) > 0; });
  return it == entries.end() ? -1 : static_cast<int32_t>(it - entries.begin());
}

std::string CShownUnitIndex::RowText(const UnitIndexEntry& entry) const {
  std::string text(FieldText(entry.Text, sizeof entry.Text));
  if (!doc_) return text;
  if (!byCode_ && entry.Unit >= 1 && entry.Unit <= static_cast<uint32_t>(std::max(doc_->UnitCount, 0)) &&
      doc_->Geometry) {
    const int16_t state = doc_->Geometry[entry.Unit].StateCode;
    // The state code is an offset into the string table: 12 loads string 5012. Zero and negative
    // codes add nothing to the row.
    const std::string postal = state > 0 ? zw::LoadString(kFirstStateString + static_cast<unsigned>(state)) : "";
    if (!postal.empty()) text += ", " + postal;
  }
  const int slot = SlotOf(entry);
  if (slot >= 0) {
    const LayerRecord& layer = doc_->Layers[slot];
    text += "  (";
    text += FieldText(layer.DisplayName, sizeof layer.DisplayName);
    text += ")";
  }
  return text;
}

COLORREF CShownUnitIndex::RowColour(const UnitIndexEntry& entry) const {
  const int slot = SlotOf(entry);
  if (slot < 0 || !OnDisplayedLayer(entry)) return kGrey;
  // Displayed accounts are drawn in black, COLORREF 0, whatever line colour slot 0 has.
  if (slot == 0 && byCode_) return 0;
  return doc_->Layers[slot].LineColour;
}

int32_t CShownUnitIndex::UnitAt(int32_t index) const {
  const auto entries = Entries();
  if (index < 0 || index >= static_cast<int32_t>(entries.size())) return -1;
  const UnitIndexEntry& entry = entries[static_cast<size_t>(index)];
  // Gives accounts an id from kAccountBase upwards so they cannot be taken for plain units; an id
  // already in that range is not raised twice.
  if (byCode_ && entry.LayerCode == 0)
    return static_cast<int32_t>(entry.Unit >= static_cast<uint32_t>(kAccountBase) ? entry.Unit : kAccountBase + entry.Unit);
  return static_cast<int32_t>(entry.Unit);
}
