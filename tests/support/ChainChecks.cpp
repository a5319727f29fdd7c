/*
 * Walks the links between items and units and puts each contradiction into words. ChainProblems
 * first follows the child chains and records in which chain it met each item, then looks for live
 * items that no chain holds or that the root does not reach. The same is done for the member
 * chains of territories, after which each unit's own item number is compared with the chain that
 * held it. Links are range-checked before they are used as indices and the walks are bounded, so a
 * damaged document yields a report instead of a crash or an endless loop.
 */
#include "tests/support/ChainChecks.h"

#include <sstream>

#include "document/ZonewrightDoc.h"

namespace zw::test {
namespace {

// Gathers messages up to the limit and drops later ones. The outer loops ask Full() to stop early;
// inner code may go on calling Add, which then does nothing.
class Collector {
 public:
  explicit Collector(size_t limit) : limit_(limit) {}
  template <typename... Args>
  void Add(const Args&... args) {
    if (problems_.size() >= limit_) return;
    std::ostringstream s;
    (s << ... << args);
    problems_.push_back(s.str());
  }
  bool Full() const { return problems_.size() >= limit_; }
  std::vector<std::string> Take() { return std::move(problems_); }

 private:
  size_t limit_;
  std::vector<std::string> problems_;
};

// FirstChild means two things: an item number above territory level, a unit number in a territory.
// Following a territory's link as an item would mix up the two arrays.
bool HoldsItems(const HierarchyItem& item) { return item.Level > LEVEL_TERRITORY; }

// The slot is range-checked before it indexes Layers. Slot 0 and slots from kLayerSlots up count
// as not aligned.
bool UnitOfCandidateLayer(const CZonewrightDoc& doc, int u) {
  const int layer = doc.Units[u].Layer;
  return layer >= 1 && layer < kLayerSlots && (doc.Layers[layer].Flags & LAYER_ALIGNMENT_CANDIDATE);
}

}  // namespace

std::vector<int> ChildItems(const CZonewrightDoc& doc, int parent) {
  std::vector<int> out;
  if (parent < 0 || parent > doc.ItemCount) return out;
  uint32_t c = doc.Items[parent].FirstChild;
  // The size test ends a looping chain. It lets one entry more than the item count through, so
  // with 5 items a loop returns 6 entries, a length no sound chain can have.
  while (c != 0 && c <= static_cast<uint32_t>(doc.ItemCount) && out.size() <= static_cast<size_t>(doc.ItemCount)) {
    out.push_back(static_cast<int>(c));
    c = doc.Items[c].NextSibling;
  }
  return out;
}

std::vector<int> MemberUnits(const CZonewrightDoc& doc, int item) {
  std::vector<int> out;
  if (item < 0 || item > doc.ItemCount) return out;
  uint32_t m = doc.Items[item].FirstChild;
  // Bounded like ChildItems, here by the unit count. The caller must pass a territory, because the
  // links are read as unit numbers.
  while (m != 0 && m <= static_cast<uint32_t>(doc.UnitCount) && out.size() <= static_cast<size_t>(doc.UnitCount)) {
    out.push_back(static_cast<int>(m));
    m = doc.Units[m].NextMember;
  }
  return out;
}

std::vector<std::string> ChainProblems(const CZonewrightDoc& doc, size_t limit) {
  Collector problems(limit);
  const int items = doc.ItemCount;
  const int units = doc.UnitCount;
  // Later passes read Items[0] as the root without a further check, so a document without its
  // fixed items ends here.
  if (!doc.Items || items < 3) {
    problems.Add("the document holds no fixed items (item count ", items, ")");
    return problems.Take();
  }

  // Child chains of the items that hold child items.
  std::vector<int> chainOf(static_cast<size_t>(items) + 1, -1);
  for (int p = 0; p <= items && !problems.Full(); ++p) {
    const HierarchyItem& parent = doc.Items[p];
    if (!HoldsItems(parent)) continue;
    uint32_t prev = 0;
    uint32_t c = parent.FirstChild;
    int steps = 0;
    while (c != 0) {
      if (c > static_cast<uint32_t>(items)) {
        problems.Add("item ", p, ": chain links to ", c, ", beyond the items");
        break;
      }
      // Reached only by a chain that runs through all items and then links back into itself. A
      // shorter loop meets an item already marked in chainOf and is reported below.
      if (++steps > items) {
        problems.Add("item ", p, ": child chain does not end");
        break;
      }
      const HierarchyItem& child = doc.Items[c];
      // Stop at an item already claimed: its remaining links would only repeat the walk that
      // claimed it.
      if (chainOf[c] != -1) {
        problems.Add("item ", c, " is in the chain of ", chainOf[c], " and again in that of ", p);
        break;
      }
      chainOf[c] = p;
      // Wrong levels, parents or back links do not stop the walk, since the forward link can still
      // be followed.
      if (child.Level <= 0) problems.Add("deleted item ", c, " is in the chain of ", p);
      if (child.Parent != p) problems.Add("item ", c, " is in the chain of ", p, " but names parent ", child.Parent);
      if (child.PrevSibling != prev)
        problems.Add("item ", c, ": previous sibling ", child.PrevSibling, ", expected ", prev);
      prev = c;
      c = child.NextSibling;
    }
    // Only a walk that ran to its end (c is 0) can judge LastChild; after a break, prev is just
    // where it stopped. For an empty chain prev is 0, so LastChild must be 0 too.
    if (parent.LastChild != prev && c == 0)
      problems.Add("item ", p, ": last child ", parent.LastChild, ", chain ends at ", prev);
  }

  // Every live item sits in its parent's chain and is reached from the root.
  for (int i = 1; i <= items && !problems.Full(); ++i) {
    const HierarchyItem& item = doc.Items[i];
    if (item.Level <= 0) continue;
    if (chainOf[i] == -1) problems.Add("item ", i, " (parent ", item.Parent, ") is in no chain");
  }
  // Chain membership alone does not prove a tree: if item 5 is the only child of 6 and 6 the only
  // child of 5, both pass the checks above, yet no path leads to them from item 0.
  std::vector<uint8_t> reached(static_cast<size_t>(items) + 1, 0);
  std::vector<int> stack{0};
  reached[0] = 1;
  while (!stack.empty()) {
    const int p = stack.back();
    stack.pop_back();
    if (!HoldsItems(doc.Items[p])) continue;
    for (int c : ChildItems(doc, p)) {
      // Marking before pushing puts each item on the stack at most once, so the search ends even
      // when chains form a circle.
      if (reached[c]) continue;
      reached[c] = 1;
      stack.push_back(c);
    }
  }
  for (int i = 1; i <= items && !problems.Full(); ++i) {
    if (doc.Items[i].Level > 0 && !reached[i]) problems.Add("item ", i, " cannot be reached from the root");
  }

  // Member chains of the territories.
  std::vector<int> memberOf(static_cast<size_t>(units) + 1, -1);
  for (int t = 0; t <= items && !problems.Full(); ++t) {
    const HierarchyItem& territory = doc.Items[t];
    if (territory.Level != LEVEL_TERRITORY) continue;
    uint32_t prev = 0;
    uint32_t m = territory.FirstChild;
    int steps = 0;
    while (m != 0) {
      // Must come before Units[m] is read. Numbers from kAccountBase up are refused even if the
      // unit count would allow them.
      if (m >= static_cast<uint32_t>(kAccountBase) || m > static_cast<uint32_t>(units)) {
        problems.Add("territory ", t, ": member link ", m, " names no unit");
        break;
      }
      if (++steps > units) {
        problems.Add("territory ", t, ": member chain does not end");
        break;
      }
      if (memberOf[m] != -1) {
        problems.Add("unit ", m, " is in the chain of ", memberOf[m], " and again in that of ", t);
        break;
      }
      memberOf[m] = t;
      const MapUnit& unit = doc.Units[m];
      if (unit.Item != t) problems.Add("unit ", m, " is in the chain of ", t, " but names item ", unit.Item);
      if (unit.PrevMember != prev)
        problems.Add("unit ", m, ": previous member ", unit.PrevMember, ", expected ", prev);
      prev = m;
      m = unit.NextMember;
    }
    // As for child chains, LastChild is compared only when the walk reached the end of the chain.
    if (territory.LastChild != prev && m == 0)
      problems.Add("territory ", t, ": last member ", territory.LastChild, ", chain ends at ", prev);
  }

  // Every unit in exactly the chain of its item; only units of candidate
  // layers belong to items.
  for (int u = 1; u <= units && !problems.Full(); ++u) {
    const MapUnit& unit = doc.Units[u];
    // Item 0 means unassigned, which is right only for units outside the candidate layers. Aligned
    // units must name an item even when nobody has assigned them.
    if (unit.Item == 0) {
      if (memberOf[u] != -1) problems.Add("unit ", u, " has no item but is in the chain of ", memberOf[u]);
      if (UnitOfCandidateLayer(doc, u)) problems.Add("unit ", u, " of an alignment layer has no item");
      continue;
    }
    if (!UnitOfCandidateLayer(doc, u)) problems.Add("unit ", u, " of a layer that is not aligned names item ", unit.Item);
    // The range tests come first so that Items is not indexed with a bad number. The chain is
    // compared only for a live territory, as no other item had its member chain walked.
    if (unit.Item < 0 || unit.Item > items || doc.Items[unit.Item].Level != LEVEL_TERRITORY)
      problems.Add("unit ", u, " names item ", unit.Item, ", which is no live territory");
    else if (memberOf[u] != unit.Item)
      problems.Add("unit ", u, " names item ", unit.Item, " but is not in its chain");
  }
  return problems.Take();
}

testing::AssertionResult ChainsConsistent(const CZonewrightDoc& doc) {
  const std::vector<std::string> problems = ChainProblems(doc);
  if (problems.empty()) return testing::AssertionSuccess();
  testing::AssertionResult failure = testing::AssertionFailure();
  // One problem per line, up to ChainProblems' default limit.
  for (const std::string& p : problems) failure << "\n  " << p;
  return failure;
}

}  // namespace zw::test
