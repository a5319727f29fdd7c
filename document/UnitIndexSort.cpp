#include "document/UnitIndexSort.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#include "document/QuickSort.h"
#include "document/UnitIndex.h"
#include "document/VirtualArrays.h"

// How the sorts keep QuickSort's order. An entry's order is decided by a
// list of fields: the 8 bytes of its folded text prefix, then (when both
// texts go on past 8 bytes) the rest of the texts, then the fields after the
// text (the layer code; for names also the state). Each entry becomes a key
// that orders as its entry does. When the entries hold no two that compare
// equal, there is just one ascending order and any sort finds it: the keys
// go through a radix sort. When they do, the quicksort runs on the keys,
// which then move through exactly the steps the entries would have, so equal
// entries end where QuickSort leaves them.
namespace {

constexpr int kTextBytes = 8;

bool GoesOnPastPrefix(const char* text) { return std::memchr(text, '\0', kTextBytes) == nullptr; }

uint32_t TextByte(uint64_t prefix, int k) { return static_cast<uint32_t>(prefix >> (8 * (kTextBytes - 1 - k))) & 0xFF; }

// A state code as an unsigned number of the same order.
uint32_t StateKey(int16_t state) { return static_cast<uint16_t>(state) ^ 0x8000u; }

// The layer codes of a set of entries, numbered in ascending signed order.
class LayerRanks {
 public:
  LayerRanks(const UnitIndexEntry* entries, size_t count) {
    for (size_t i = 0; i < count; ++i)
      if (codes_.empty() || codes_.back() != entries[i].LayerCode) codes_.push_back(entries[i].LayerCode);
    std::sort(codes_.begin(), codes_.end());
    codes_.erase(std::unique(codes_.begin(), codes_.end()), codes_.end());
  }
  size_t Count() const { return codes_.size(); }
  // Entries come layer by layer, so the last answer is usually the next.
  uint32_t Of(int32_t code) {
    if (codes_[last_] != code)
      last_ = static_cast<uint32_t>(std::lower_bound(codes_.begin(), codes_.end(), code) - codes_.begin());
    return last_;
  }

 private:
  std::vector<int32_t> codes_;
  uint32_t last_ = 0;
};

// The fields after the text. Codes: the layer code. Names: the layer code,
// then the state of the unit. Combined packs them into a wide key's 32 bits.
class CodeTail {
 public:
  static constexpr int kFields = 1;
  CodeTail(const UnitIndexEntry* entries, size_t count) : ranks_(entries, count) {}
  bool FitsWideKey() const { return true; }
  size_t Domain(int) const { return ranks_.Count(); }
  uint32_t Value(int, const UnitIndexEntry& e) { return ranks_.Of(e.LayerCode); }
  uint32_t Combined(const UnitIndexEntry& e) { return ranks_.Of(e.LayerCode); }

 private:
  LayerRanks ranks_;
};

class NameTail {
 public:
  static constexpr int kFields = 2;
  static constexpr size_t kStates = 1u << 16;
  NameTail(const UnitIndexEntry* entries, size_t count, const CZonewrightDoc& doc)
      : ranks_(entries, count), doc_(doc) {}
  // A rank and a state share the 32 bits of Combined.
  bool FitsWideKey() const { return ranks_.Count() <= kStates; }
  size_t Domain(int field) const { return field == 0 ? ranks_.Count() : kStates; }
  uint32_t Value(int field, const UnitIndexEntry& e) {
    return field == 0 ? ranks_.Of(e.LayerCode) : StateKey(NameOrderState(&doc_, e.Unit));
  }
  uint32_t Combined(const UnitIndexEntry& e) { return Value(0, e) << 16 | Value(1, e); }

 private:
  LayerRanks ranks_;
  const CZonewrightDoc& doc_;
};

// Work memory of one sort, in one block: keys, then room for the sorted
// entries, whose front also serves first for the packed keys' tail values,
// then as the radix sort's second key array.
class SortWork {
 public:
  SortWork(size_t count, size_t keySize)
      : keyBytes_(count * keySize),
        block_(VirtualArrayAlloc(nullptr, keyBytes_ + count * std::max(keySize, sizeof(UnitIndexEntry)),
                                 VirtualArrayType::Commit)) {}
  ~SortWork() { VirtualArrayFree(block_); }
  SortWork(const SortWork&) = delete;
  SortWork& operator=(const SortWork&) = delete;

  bool Granted() const { return block_ != nullptr; }
  template <typename Key>
  Key* Keys() const { return static_cast<Key*>(block_); }
  template <typename Key>
  Key* Spare() const { return reinterpret_cast<Key*>(Rest()); }
  UnitIndexEntry* Entries() const { return reinterpret_cast<UnitIndexEntry*>(Rest()); }

 private:
  unsigned char* Rest() const { return static_cast<unsigned char*>(block_) + keyBytes_; }
  size_t keyBytes_;
  void* block_;
};

// Entry positionOf(k) becomes entry k, by way of out.
void GatherInto(UnitIndexEntry* entries, size_t count, UnitIndexEntry* out, auto positionOf) {
  for (size_t k = 0; k < count; ++k) out[k] = entries[positionOf(k)];
  std::memcpy(entries, out, count * sizeof(UnitIndexEntry));
}

// --- packed keys -------------------------------------------------------------
// One 64-bit key per entry: every field renumbered over the values the
// entries use (so it takes as few bits as it can), most significant first,
// and the entry's position in the lowest bits. Codes of a map (digits and a
// few letters, a few layers) fit easily.

class DenseField {
 public:
  explicit DenseField(size_t domain = 256) : code_(domain, 0) {}
  void Use(uint32_t value) { code_[value] = 1; }
  // Turns the marks into codes 0, 1, ... in ascending value; its bits.
  int Number() {
    uint32_t next = 0;
    for (uint32_t& c : code_) {
      const uint32_t used = c;
      c = next;
      next += used;
    }
    bits_ = next <= 1 ? 0 : std::bit_width(next - 1);
    return bits_;
  }
  uint32_t Code(uint32_t value) const { return code_[value]; }
  int Bits() const { return bits_; }

 private:
  std::vector<uint32_t> code_;
  int bits_ = 0;
};

template <typename Tail>
class PackedKeys {
 public:
  // Leaves each entry's text prefix in prefixes and its tail fields in
  // tailValues (kFields a key). False when the fields and the position need
  // more than 64 bits.
  bool Plan(const UnitIndexEntry* entries, size_t count, Tail& tail, uint64_t* prefixes, uint32_t* tailValues) {
    for (int f = 0; f < Tail::kFields; ++f) tail_[f] = DenseField(tail.Domain(f));
    uint64_t lastBytes = 0;
    for (size_t i = 0; i < count; ++i) {
      const uint64_t prefix = FoldedTextPrefix(entries[i].Text);
      prefixes[i] = prefix;
      lastBytes |= prefix;
      for (int k = 0; k < kTextBytes; ++k) text_[k].Use(TextByte(prefix, k));
      for (int f = 0; f < Tail::kFields; ++f) {
        const uint32_t value = tail.Value(f, entries[i]);
        tailValues[i * Tail::kFields + f] = value;
        tail_[f].Use(value);
      }
    }
    longTexts_ = (lastBytes & 0xFF) != 0;
    int textBits = 0;
    for (DenseField& field : text_) textBits += field.Number();
    tailBits_ = 0;
    for (DenseField& field : tail_) tailBits_ += field.Number();
    positionBits_ = std::bit_width(count - 1);
    keyBits_ = textBits + tailBits_;
    return keyBits_ + positionBits_ <= 64;
  }

  uint64_t Make(uint64_t prefix, const uint32_t* tailValues, size_t position) const {
    uint64_t key = 0;
    for (int k = 0; k < kTextBytes; ++k)
      if (const int bits = text_[k].Bits()) key = key << bits | text_[k].Code(TextByte(prefix, k));
    for (int f = 0; f < Tail::kFields; ++f)
      if (const int bits = tail_[f].Bits()) key = key << bits | tail_[f].Code(tailValues[f]);
    return key << positionBits_ | position;
  }

  int PositionBits() const { return positionBits_; }
  int KeyBits() const { return keyBits_; }
  int TailBits() const { return tailBits_; }
  // Whether any text goes on past its prefix.
  bool LongTexts() const { return longTexts_; }

 private:
  DenseField text_[kTextBytes];
  DenseField tail_[Tail::kFields];
  int positionBits_ = 0, keyBits_ = 0, tailBits_ = 0;
  bool longTexts_ = false;
};

// Compares packed keys as their entries compare.
class PackedOrder {
 public:
  PackedOrder(const UnitIndexEntry* entries, int positionBits, int tailBits)
      : entries_(entries), positionBits_(positionBits), tailBits_(tailBits) {}
  size_t Position(uint64_t key) const { return static_cast<size_t>(key & ((uint64_t{1} << positionBits_) - 1)); }
  uint64_t Fields(uint64_t key) const { return key >> positionBits_; }
  uint64_t TextPart(uint64_t key) const {
    const int shift = positionBits_ + tailBits_;
    return shift >= 64 ? 0 : key >> shift;
  }
  int operator()(uint64_t a, uint64_t b) const {
    const uint64_t ta = TextPart(a), tb = TextPart(b);
    if (ta != tb) return ta < tb ? -1 : 1;
    const char* textA = entries_[Position(a)].Text;
    if (GoesOnPastPrefix(textA)) {  // then so does the other: their prefixes are equal
      if (const int c = CompareIndexTextsFrom(textA, entries_[Position(b)].Text, kTextBytes)) return c;
    }
    const uint64_t fa = Fields(a), fb = Fields(b);
    return fa < fb ? -1 : (fa > fb ? 1 : 0);
  }

 private:
  const UnitIndexEntry* entries_;
  int positionBits_, tailBits_;
};

// Orders keys by their bits from `low` to `low + bits`, a stable counting
// pass per 11 of them; bits below `low` keep the order they had. Returns
// the array that holds the result, keys or spare.
uint64_t* RadixSortBits(uint64_t* keys, uint64_t* spare, size_t count, int low, int bits) {
  constexpr int kDigitBits = 11;
  std::vector<uint32_t> starts(size_t{1} << kDigitBits);
  for (int shift = low; shift < low + bits; shift += kDigitBits) {
    const int width = std::min(kDigitBits, low + bits - shift);
    const uint64_t mask = (uint64_t{1} << width) - 1;
    std::fill(starts.begin(), starts.end(), 0u);
    for (size_t i = 0; i < count; ++i) ++starts[(keys[i] >> shift) & mask];
    uint32_t next = 0;
    for (uint32_t& n : starts) {
      const uint32_t here = n;
      n = next;
      next += here;
    }
    for (size_t i = 0; i < count; ++i) spare[starts[(keys[i] >> shift) & mask]++] = keys[i];
    std::swap(keys, spare);
  }
  return keys;
}

// Keys whose texts share a prefix and go on past it are so far in order of
// their tail fields alone: each such run is put in order of the whole text.
template <typename Key, typename Order>
void OrderLongTexts(Key* keys, size_t count, const Order& order, auto textPart, auto textOf) {
  for (size_t start = 0; start < count;) {
    size_t end = start + 1;
    while (end < count && textPart(keys[end]) == textPart(keys[start])) ++end;
    if (end - start > 1 && GoesOnPastPrefix(textOf(keys[start])))
      std::sort(keys + start, keys + end, [&order](const Key& a, const Key& b) { return order(a, b) < 0; });
    start = end;
  }
}

template <typename Key, typename Order>
bool HasEqualNeighbours(const Key* keys, size_t count, const Order& order) {
  for (size_t k = 1; k < count; ++k)
    if (order(keys[k - 1], keys[k]) == 0) return true;
  return false;
}

// False, with nothing moved, when the keys do not fit or no memory was had.
template <typename Tail>
bool SortByPackedKeys(UnitIndexEntry* entries, size_t count, Tail& tail) {
  static_assert(Tail::kFields * sizeof(uint32_t) <= sizeof(uint64_t));
  SortWork work(count, sizeof(uint64_t));
  if (!work.Granted()) return false;
  uint64_t* keys = work.Keys<uint64_t>();
  uint64_t* spare = work.Spare<uint64_t>();
  PackedKeys<Tail> packed;
  // The tail values wait in the spare array until the keys are made.
  uint32_t* tailValues = reinterpret_cast<uint32_t*>(spare);
  if (!packed.Plan(entries, count, tail, keys, tailValues)) return false;
  for (size_t i = 0; i < count; ++i) keys[i] = packed.Make(keys[i], tailValues + i * Tail::kFields, i);
  const PackedOrder order(entries, packed.PositionBits(), packed.TailBits());

  uint64_t* sorted = RadixSortBits(keys, spare, count, packed.PositionBits(), packed.KeyBits());
  if (sorted != keys) std::memcpy(keys, sorted, count * sizeof(uint64_t));
  if (packed.LongTexts())
    OrderLongTexts(keys, count, order, [&order](uint64_t k) { return order.TextPart(k); },
                   [&](uint64_t k) { return entries[order.Position(k)].Text; });
  if (HasEqualNeighbours(keys, count, order)) {
    // Back to the entries' order, which each key knows, for the quicksort.
    for (size_t k = 0; k < count; ++k) spare[order.Position(keys[k])] = keys[k];
    std::memcpy(keys, spare, count * sizeof(uint64_t));
    zw::sort::QuickSortTyped(keys, count, order);
  }
  GatherInto(entries, count, work.Entries(), [&](size_t k) { return order.Position(keys[k]); });
  return true;
}

// --- wide keys ---------------------------------------------------------------
// Where packed keys do not fit: the prefix, the tail fields in 32 bits and
// the position, sorted by the quicksort itself.

struct WideKey {
  uint64_t text;  // FoldedTextPrefix of the entry's text
  uint32_t tail;
  uint32_t position;
};

class WideOrder {
 public:
  explicit WideOrder(const UnitIndexEntry* entries) : entries_(entries) {}
  int operator()(const WideKey& a, const WideKey& b) const {
    if (a.text != b.text) return a.text < b.text ? -1 : 1;
    if ((a.text & 0xFF) != 0) {  // both texts go on past their prefix
      if (const int c = CompareIndexTextsFrom(entries_[a.position].Text, entries_[b.position].Text, kTextBytes))
        return c;
    }
    return a.tail < b.tail ? -1 : (a.tail > b.tail ? 1 : 0);
  }

 private:
  const UnitIndexEntry* entries_;
};

template <typename Tail>
bool SortByWideKeys(UnitIndexEntry* entries, size_t count, Tail& tail) {
  if (!tail.FitsWideKey()) return false;
  SortWork work(count, sizeof(WideKey));
  if (!work.Granted()) return false;
  WideKey* keys = work.Keys<WideKey>();
  for (size_t i = 0; i < count; ++i)
    keys[i] = {FoldedTextPrefix(entries[i].Text), tail.Combined(entries[i]), static_cast<uint32_t>(i)};
  zw::sort::QuickSortTyped(keys, count, WideOrder(entries));
  GatherInto(entries, count, work.Entries(), [keys](size_t k) { return keys[k].position; });
  return true;
}

template <typename Tail>
bool SortByKeys(UnitIndexEntry* entries, size_t count, Tail& tail) {
  if (count < 2) return true;
  if (count > UINT32_MAX) return false;
  return SortByPackedKeys(entries, count, tail) || SortByWideKeys(entries, count, tail);
}

}  // namespace

void SortCodeEntries(UnitIndexEntry* entries, size_t count) {
  CodeTail tail(entries, count);
  if (SortByKeys(entries, count, tail)) return;
  QuickSort(entries, count, sizeof(UnitIndexEntry), CompareUnitCodes);
}

void SortNameEntries(UnitIndexEntry* entries, size_t count, const CZonewrightDoc& doc) {
  NameTail tail(entries, count, doc);
  if (SortByKeys(entries, count, tail)) return;
  const NameOrderScope scope(doc);
  QuickSort(entries, count, sizeof(UnitIndexEntry), CompareUnitNames);
}
