// Which units lie inside which: pairs (container, member) between the units
// of the containment layers and the polygons of the alignment-candidate
// layers. Computing them is slow, so they are cached in "cartxref.tbl" in the
// user folder and rebuilt only when the loaded layers no longer match it.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

#include "document/ContainmentTable.h"
#include "document/Globals.h"
#include "document/VirtualArrays.h"
#include "document/ZonewrightDoc.h"
#include "document/ViewCore.h"
#include "platform/AppFolders.h"
#include "platform/File.h"
#include "resources/StatusTexts.h"

namespace zw::containment {

bool PointInPolygon(float x, float y, const MapPointF* p, int n) {
  if (n <= 1) return false;
  bool inside = false;
  for (int i = 0; i + 1 < n; ++i) {
    const MapPointF& a = p[i];
    const MapPointF& b = p[i + 1];
    if (!(std::min(a.y, b.y) < y && y <= std::max(a.y, b.y) && x <= std::max(a.x, b.x))) continue;
    if (a.y == b.y) continue;
    if (a.x == b.x) {
      inside = !inside;
      continue;
    }
    const float cross = (y - a.y) * (b.x - a.x) / (b.y - a.y) + a.x;
    if (x <= cross) inside = !inside;
  }
  return inside;
}

bool RecordContainsPoint(const uint8_t* data, uint64_t size, uint64_t offset, float x, float y) {
  if (!data || offset > size || size - offset < sizeof(LayerFileUnit)) return false;
  LayerFileUnit rec;
  std::memcpy(&rec, data + offset, sizeof rec);
  uint64_t pos = offset + sizeof rec;
  int32_t count = rec.Geometry.FirstPartCount;
  std::vector<MapPointF> points;
  // The first part's count is the record's; each later part is preceded by
  // its own count, and a count of 0 ends the unit. A count the file cannot
  // hold ends the test: the rest of the record is damaged.
  while (count > 0 && count <= kMaxPartPoints) {
    const uint64_t bytes = static_cast<uint64_t>(count) * sizeof(MapPointF);
    if (pos > size || size - pos < bytes) return false;
    points.resize(static_cast<size_t>(count));
    std::memcpy(points.data(), data + pos, bytes);
    pos += bytes;
    if (PointInPolygon(x, y, points.data(), count)) return true;
    if (size - pos < sizeof(int32_t)) return false;
    std::memcpy(&count, data + pos, sizeof count);
    pos += sizeof count;
  }
  return false;
}

}  // namespace zw::containment

namespace {

constexpr const char* kCacheName = "cartxref.tbl";

// One layer slot of the cache: the slot's layer code, the layer's four code
// characters and the number of units the layer had when the pairs were made.
struct CacheLayerEntry {
  int32_t LayerCode;
  char Code[4];
  uint32_t UnitCount;
};
static_assert(sizeof(CacheLayerEntry) == 12);

// The answer of the previous FindContainingAlignmentUnit call; checked
// against the current pairs and alignment layer before every use.
uint32_t g_lastContainer = 0;

int32_t ViewLayerCode(const CZonewrightDoc& doc, int layer) {
  const CViewCore* view = doc.View();
  return view && layer >= 0 && layer < kLayerSlots ? view->LayerCode[layer] : 0;
}

int ViewAlignmentLayer(const CZonewrightDoc& doc) { return doc.View() ? doc.View()->AlignmentLayer : -1; }

bool IsContainerLayer(uint32_t flags) {
  return (flags & (LAYER_CONTAINMENT | LAYER_ALIGNMENT_CANDIDATE)) ==
         (LAYER_CONTAINMENT | LAYER_ALIGNMENT_CANDIDATE);
}

// Layer slot of a unit, or 0 when the unit number or its layer is out of range.
int LayerOf(const CZonewrightDoc& doc, uint32_t unit) {
  if (unit == 0 || unit > static_cast<uint32_t>(doc.UnitCount) || !doc.Units) return 0;
  const int layer = doc.Units[unit].Layer;
  return layer >= 1 && layer <= doc.LayerCount && layer < kLayerSlots ? layer : 0;
}

std::vector<uint32_t> UnitsPerLayer(const CZonewrightDoc& doc) {
  std::vector<uint32_t> counts(kLayerSlots, 0);
  for (int u = 1; doc.Units && u <= doc.UnitCount; ++u) {
    const int layer = doc.Units[u].Layer;
    if (layer >= 0 && layer < kLayerSlots) ++counts[static_cast<size_t>(layer)];
  }
  return counts;
}

bool CanContain(const CZonewrightDoc& doc, uint32_t unit) {
  const UnitGeometry& g = doc.Geometry[unit];
  return g.ShapeType == SHAPE_POLYGON && g.FirstPartCount != 0;
}

// A pair the build could have made from the loaded layers.
bool PairIsSound(const CZonewrightDoc& doc, const ContainmentPair& p) {
  const int c = LayerOf(doc, p.Container);
  const int m = LayerOf(doc, p.Member);
  if (c == 0 || m == 0 || p.Container == p.Member) return false;
  if (!IsContainerLayer(doc.Layers[c].Flags) || !(doc.Layers[m].Flags & LAYER_CONTAINMENT)) return false;
  if (!CanContain(doc, p.Container)) return false;
  return c != m || doc.Geometry[p.Member].FirstPartCount == 0;
}

// Units of one candidate layer that can contain anything, bucketed by the
// grid cells their bounding boxes touch. Every cell lists its units in number
// order, so the first unit of a cell that qualifies is the first unit of the
// whole layer that qualifies: a point strictly inside a box always falls in
// one of the cells the box touches.
class LayerGrid {
 public:
  void Build(const CZonewrightDoc& doc, int first, int last) {
    std::vector<uint32_t> units;
    double minX = INFINITY, maxX = -INFINITY, minY = INFINITY, maxY = -INFINITY;
    for (int u = first; u <= last; ++u) {
      if (!CanContain(doc, static_cast<uint32_t>(u))) continue;
      const UnitGeometry& g = doc.Geometry[u];
      // A box that no point lies strictly inside (empty, inverted or NaN)
      // can contain nothing.
      if (!(g.MinX < g.MaxX && g.MinY < g.MaxY) || !std::isfinite(g.MinX) || !std::isfinite(g.MaxX) ||
          !std::isfinite(g.MinY) || !std::isfinite(g.MaxY))
        continue;
      units.push_back(static_cast<uint32_t>(u));
      minX = std::min(minX, static_cast<double>(g.MinX));
      maxX = std::max(maxX, static_cast<double>(g.MaxX));
      minY = std::min(minY, static_cast<double>(g.MinY));
      maxY = std::max(maxY, static_cast<double>(g.MaxY));
    }
    starts_.assign(1, 0);
    ids_.clear();
    if (units.empty()) return;
    x0_ = minX;
    y0_ = minY;
    const int side = std::clamp(static_cast<int>(std::ceil(std::sqrt(static_cast<double>(units.size())))), 1, 1024);
    nx_ = ny_ = side;
    cw_ = (maxX - minX) / nx_;
    ch_ = (maxY - minY) / ny_;
    std::vector<uint32_t> counts(static_cast<size_t>(nx_) * ny_ + 1, 0);
    auto forCells = [&](const UnitGeometry& g, auto&& visit) {
      const int ix0 = CellX(g.MinX), ix1 = CellX(g.MaxX);
      const int iy0 = CellY(g.MinY), iy1 = CellY(g.MaxY);
      for (int iy = iy0; iy <= iy1; ++iy)
        for (int ix = ix0; ix <= ix1; ++ix) visit(static_cast<size_t>(iy) * nx_ + ix);
    };
    for (uint32_t u : units) forCells(doc.Geometry[u], [&](size_t cell) { ++counts[cell + 1]; });
    for (size_t i = 1; i < counts.size(); ++i) counts[i] += counts[i - 1];
    starts_ = counts;
    ids_.resize(counts.back());
    for (uint32_t u : units) forCells(doc.Geometry[u], [&](size_t cell) { ids_[counts[cell]++] = u; });
  }

  // The units whose boxes may hold the point, in number order.
  std::pair<const uint32_t*, const uint32_t*> Candidates(float x, float y) const {
    if (ids_.empty() || !std::isfinite(x) || !std::isfinite(y)) return {nullptr, nullptr};
    const size_t cell = static_cast<size_t>(CellY(y)) * nx_ + CellX(x);
    return {ids_.data() + starts_[cell], ids_.data() + starts_[cell + 1]};
  }

 private:
  static int Cell(double v, double origin, double size, int n) {
    if (!(size > 0)) return 0;
    const double c = std::floor((v - origin) / size);
    if (!(c > 0)) return 0;
    return c >= n - 1 ? n - 1 : static_cast<int>(c);
  }
  int CellX(double x) const { return Cell(x, x0_, cw_, nx_); }
  int CellY(double y) const { return Cell(y, y0_, ch_, ny_); }

  double x0_ = 0, y0_ = 0, cw_ = 0, ch_ = 0;
  int nx_ = 1, ny_ = 1;
  std::vector<uint32_t> starts_{0};
  std::vector<uint32_t> ids_;
};

bool UnitContainsPoint(const CZonewrightDoc& doc, uint32_t unit, float x, float y) {
  const CViewCore* view = doc.View();
  if (!view) return false;
  const int layer = doc.Units[unit].Layer;
  const auto& file = view->LayerFiles[static_cast<size_t>(layer)];
  if (!file || !file->map.IsOpen()) return false;
  return zw::containment::RecordContainsPoint(file->map.Data(), file->map.Size(), doc.Units[unit].FileOffset, x,
                                              y);
}

// Puts the pairs into a fresh committed block, ordered by container (and by
// member within a container), and the member-ordered copy beside it.
void InstallPairs(CZonewrightDoc& doc, std::vector<ContainmentPair> pairs) {
  VirtualArrayFree(doc.Containment);
  doc.Containment = nullptr;
  doc.ContainmentCount = 0;
  doc.ContainmentSortColumn = 0;
  doc.ContainmentByMember.clear();
  if (pairs.empty()) return;
  auto* block = static_cast<ContainmentPair*>(
      VirtualArrayAlloc(nullptr, pairs.size() * sizeof(ContainmentPair), VirtualArrayType::Commit));
  if (!block) return;  // refused memory: the map works without the relation
  SetStatusText(250u);
  doc.ContainmentByMember = pairs;
  std::stable_sort(doc.ContainmentByMember.begin(), doc.ContainmentByMember.end(),
                   [](const ContainmentPair& a, const ContainmentPair& b) { return a.Member < b.Member; });
  std::sort(pairs.begin(), pairs.end(), [](const ContainmentPair& a, const ContainmentPair& b) {
    return a.Container != b.Container ? a.Container < b.Container : a.Member < b.Member;
  });
  std::memcpy(block, pairs.data(), pairs.size() * sizeof(ContainmentPair));
  doc.Containment = block;
  doc.ContainmentCount = static_cast<int32_t>(pairs.size());
}

std::vector<CacheLayerEntry> CurrentLayerEntries(const CZonewrightDoc& doc) {
  const std::vector<uint32_t> counts = UnitsPerLayer(doc);
  std::vector<CacheLayerEntry> entries;
  for (int k = 1; k <= doc.LayerCount && k < kLayerSlots; ++k) {
    CacheLayerEntry e{};
    e.LayerCode = ViewLayerCode(doc, k);
    std::memcpy(e.Code, doc.Layers[k].Code, sizeof e.Code);
    e.UnitCount = counts[static_cast<size_t>(k)];
    entries.push_back(e);
  }
  return entries;
}

// The pairs of the cache when it was made from exactly the loaded layers and
// every pair in it is one the build could have made; false otherwise.
bool ReadCache(const CZonewrightDoc& doc, const std::string& path, std::vector<ContainmentPair>& pairs) {
  zw::File file;
  if (!file.Open(path, zw::File::kRead)) return false;
  const uint64_t length = file.Length();
  uint32_t n = 0;
  if (length < sizeof n || file.Read(&n, sizeof n) != sizeof n) return false;
  const std::vector<CacheLayerEntry> expected = CurrentLayerEntries(doc);
  if (n != expected.size()) return false;
  const uint64_t head = sizeof n + sizeof(CacheLayerEntry) * static_cast<uint64_t>(n);
  if (length < head || (length - head) % sizeof(ContainmentPair) != 0) return false;
  for (const CacheLayerEntry& want : expected) {
    CacheLayerEntry got{};
    if (file.Read(&got, sizeof got) != sizeof got) return false;
    if (got.LayerCode != want.LayerCode || std::memcmp(got.Code, want.Code, sizeof got.Code) != 0 ||
        got.UnitCount != want.UnitCount)
      return false;
  }
  const uint64_t count = (length - head) / sizeof(ContainmentPair);
  // Every member finds at most one container per layer.
  if (count > static_cast<uint64_t>(doc.UnitCount) * kLayerSlots) return false;
  pairs.resize(static_cast<size_t>(count));
  const bool started = BeginProgress(245u, static_cast<int>(std::min<uint64_t>(length, INT32_MAX)));
  const size_t chunk = 65536;
  bool ok = true;
  for (size_t i = 0; i < pairs.size() && ok; i += chunk) {
    const size_t take = std::min(chunk, pairs.size() - i);
    ok = file.Read(pairs.data() + i, take * sizeof(ContainmentPair)) == take * sizeof(ContainmentPair);
    if (started) StepProgress(static_cast<int>(std::min<uint64_t>(file.Position(), INT32_MAX)));
  }
  if (started) EndProgress();
  if (!ok) return false;
  // The pairs were written in member order, one container layer after the
  // other for each member; anything else is not a cache this program wrote.
  for (size_t i = 0; i < pairs.size(); ++i) {
    if (!PairIsSound(doc, pairs[i])) return false;
    if (i > 0) {
      const ContainmentPair& prev = pairs[i - 1];
      if (prev.Member > pairs[i].Member) return false;
      if (prev.Member == pairs[i].Member && LayerOf(doc, prev.Container) >= LayerOf(doc, pairs[i].Container))
        return false;
    }
  }
  return true;
}

// Writes the cache whole, or leaves the old file as it was.
bool WriteCache(const CZonewrightDoc& doc, const std::vector<ContainmentPair>& pairs) {
  const std::vector<CacheLayerEntry> entries = CurrentLayerEntries(doc);
  const uint32_t n = static_cast<uint32_t>(entries.size());
  zw::SafeFileWriter out(zw::UserFolder() + kCacheName);
  return out.Begin() && out.Write(&n, sizeof n) &&
         out.Write(entries.data(), entries.size() * sizeof(CacheLayerEntry)) &&
         out.Write(pairs.data(), pairs.size() * sizeof(ContainmentPair)) && out.Commit();
}

// The pairs of the loaded layers in the order the scan over members, then
// container layers, then container units finds them.
std::vector<ContainmentPair> ComputePairs(const CZonewrightDoc& doc) {
  std::vector<ContainmentPair> pairs;
  if (!doc.Units || !doc.Geometry) return pairs;
  const int layers = std::min(doc.LayerCount, kLayerSlots - 1);
  // Each layer's units are consecutive in load order.
  std::vector<int> first(kLayerSlots, 0), last(kLayerSlots, -1);
  int members = 0;
  for (int u = 1; u <= doc.UnitCount; ++u) {
    const int layer = doc.Units[u].Layer;
    if (layer < 1 || layer > layers) continue;
    if (first[static_cast<size_t>(layer)] == 0) first[static_cast<size_t>(layer)] = u;
    last[static_cast<size_t>(layer)] = u;
    if (doc.Layers[layer].Flags & LAYER_CONTAINMENT) ++members;
  }
  std::vector<int> containerLayers;
  std::vector<LayerGrid> grids(kLayerSlots);
  for (int c = 1; c <= layers; ++c) {
    if (!IsContainerLayer(doc.Layers[c].Flags) || first[static_cast<size_t>(c)] == 0) continue;
    containerLayers.push_back(c);
    grids[static_cast<size_t>(c)].Build(doc, first[static_cast<size_t>(c)], last[static_cast<size_t>(c)]);
  }
  const bool started = BeginProgress(244u, members);
  int done = 0;
  for (int m = 1; m <= doc.UnitCount; ++m) {
    const int own = doc.Units[m].Layer;
    if (own < 1 || own > layers || !(doc.Layers[own].Flags & LAYER_CONTAINMENT)) continue;
    if (started) StepProgress(++done);
    if (containerLayers.empty()) continue;
    const UnitGeometry& mg = doc.Geometry[m];
    const float x = mg.LabelX, y = mg.LabelY;
    for (int c : containerLayers) {
      // Within its own layer only a unit without parts (a marker) is
      // looked for in the polygons.
      if (c == own && mg.FirstPartCount != 0) continue;
      auto [it, end] = grids[static_cast<size_t>(c)].Candidates(x, y);
      for (; it != end; ++it) {
        const uint32_t u = *it;
        const UnitGeometry& g = doc.Geometry[u];
        if (!(x > g.MinX && x < g.MaxX && y > g.MinY && y < g.MaxY)) continue;
        if (!UnitContainsPoint(doc, u, x, y)) continue;
        pairs.push_back({u, static_cast<uint32_t>(m)});
        break;
      }
    }
  }
  if (started) EndProgress();
  return pairs;
}

}  // namespace

void CZonewrightDoc::LoadContainmentTable() {
  std::vector<ContainmentPair> pairs;
  if (!ReadCache(*this, zw::UserFolder() + kCacheName, pairs)) {
    BuildContainmentTable();
    return;
  }
  InstallPairs(*this, std::move(pairs));
}

void CZonewrightDoc::BuildContainmentTable() {
  std::vector<ContainmentPair> pairs = ComputePairs(*this);
  // A cache that cannot be written costs only time at the next load.
  WriteCache(*this, pairs);
  InstallPairs(*this, std::move(pairs));
}

int CZonewrightDoc::FindPairByContainer(uint32_t container) {
  if (!Containment || ContainmentCount <= 0) return -1;
  const ContainmentPair* begin = Containment;
  const ContainmentPair* end = begin + ContainmentCount;
  const ContainmentPair* it = std::lower_bound(
      begin, end, container, [](const ContainmentPair& p, uint32_t c) { return p.Container < c; });
  return it != end && it->Container == container ? static_cast<int>(it - begin) : -1;
}

int CZonewrightDoc::FindPairByMember(uint32_t member) {
  if (!Containment || ContainmentCount <= 0) return -1;
  if (ContainmentByMember.size() != static_cast<size_t>(ContainmentCount)) {
    ContainmentByMember.assign(Containment, Containment + ContainmentCount);
    std::stable_sort(ContainmentByMember.begin(), ContainmentByMember.end(),
                     [](const ContainmentPair& a, const ContainmentPair& b) { return a.Member < b.Member; });
  }
  auto it = std::lower_bound(ContainmentByMember.begin(), ContainmentByMember.end(), member,
                             [](const ContainmentPair& p, uint32_t m) { return p.Member < m; });
  return it != ContainmentByMember.end() && it->Member == member
             ? static_cast<int>(it - ContainmentByMember.begin())
             : -1;
}

bool CZonewrightDoc::IsContainedIn(uint32_t member, uint32_t container) {
  const int first = FindPairByContainer(container);
  if (first < 0) return false;
  for (int i = first; i < ContainmentCount && Containment[i].Container == container; ++i)
    if (Containment[i].Member == member) return true;
  return false;
}

uint32_t CZonewrightDoc::FindContainingAlignmentUnit(uint32_t member) {
  const int alignment = ViewAlignmentLayer(*this);
  const int layer = LayerOf(*this, member);
  if (layer == 0) return 0;  // no such unit (accounts included)
  if (layer == alignment) return member;
  const uint32_t last = g_lastContainer;
  if (last != 0 && LayerOf(*this, last) == alignment && IsContainedIn(member, last)) return last;
  g_lastContainer = 0;
  const int first = FindPairByMember(member);
  if (first < 0) return 0;
  const UnitGeometry& mg = Geometry[member];
  // A member has at most one container per layer, so the first alignment-layer
  // container in unit order is the only one.
  for (size_t i = static_cast<size_t>(first);
       i < ContainmentByMember.size() && ContainmentByMember[i].Member == member; ++i) {
    const uint32_t v = ContainmentByMember[i].Container;
    if (LayerOf(*this, v) != alignment) continue;
    const UnitGeometry& g = Geometry[v];
    if (mg.LabelX >= g.MinX && mg.LabelX <= g.MaxX && mg.LabelY >= g.MinY && mg.LabelY <= g.MaxY) {
      g_lastContainer = v;
      return v;
    }
  }
  return 0;
}
