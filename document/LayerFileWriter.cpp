#include "document/LayerFileWriter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/Text.h"

namespace zw::cart {

namespace {

// Appends the raw bytes of a value; the files are little-endian, as memory is.
template <typename T>
void Put(std::vector<uint8_t>& out, const T& value) {
  const auto* p = reinterpret_cast<const uint8_t*>(&value);
  out.insert(out.end(), p, p + sizeof(T));
}

void PutPoints(std::vector<uint8_t>& out, const std::vector<MapPointF>& points) {
  const auto* p = reinterpret_cast<const uint8_t*>(points.data());
  out.insert(out.end(), p, p + points.size() * sizeof(MapPointF));
}

LabelStyle DefaultLabelStyle() {
  LabelStyle style{};
  style.Font.Height = -12;
  style.Font.Weight = 400;
  CopyToField(style.Font.FaceName, sizeof style.Font.FaceName, "Arial");
  style.TextColour = 0x000000;
  style.BackColour = 0xFFFFFF;
  style.Flags = 0;
  return style;
}

}  // namespace

LayerRecord MakeLayerHeader(const std::string& name, const std::string& displayName,
                            int shapeType, uint32_t extraFlags) {
  LayerRecord header{};
  CopyToField(header.Name, sizeof header.Name, name);
  CopyToField(header.DisplayName, sizeof header.DisplayName, displayName);
  header.Flags = (static_cast<uint32_t>(shapeType) & LAYER_SHAPE_MASK) | extraFlags |
                 LAYER_DISPLAYED;
  header.LineColour = 0x000000;
  header.PenStyle = 0;  // solid
  header.PenWidth = 1;
  header.HatchPattern = 0;
  for (LabelStyle& style : header.LabelStyles) style = DefaultLabelStyle();
  return header;
}

bool FillBounds(UnitGeometry& g, const std::vector<std::vector<MapPointF>>& parts) {
  float minX = std::numeric_limits<float>::max(), minY = minX;
  float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
  bool any = false;
  for (const auto& part : parts) {
    for (const MapPointF& p : part) {
      minX = std::min(minX, p.x);
      maxX = std::max(maxX, p.x);
      minY = std::min(minY, p.y);
      maxY = std::max(maxY, p.y);
      any = true;
    }
  }
  if (!any) return false;
  g.MinX = minX;
  g.MaxX = maxX;
  g.MinY = minY;
  g.MaxY = maxY;
  if (g.LabelX == 0.0f && g.LabelY == 0.0f) {
    MapPointF label = InteriorPoint(parts, g.ShapeType);
    g.LabelX = label.x;
    g.LabelY = label.y;
  }
  return true;
}

MapPointF InteriorPoint(const std::vector<std::vector<MapPointF>>& parts, int shapeType) {
  // Bounding box of all parts; fallback label is its centre.
  float minX = std::numeric_limits<float>::max(), minY = minX;
  float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
  for (const auto& part : parts) {
    for (const MapPointF& p : part) {
      minX = std::min(minX, p.x);
      maxX = std::max(maxX, p.x);
      minY = std::min(minY, p.y);
      maxY = std::max(maxY, p.y);
    }
  }
  if (minX > maxX) return MapPointF{0.0f, 0.0f};
  const MapPointF centre{(minX + maxX) * 0.5f, (minY + maxY) * 0.5f};
  if (shapeType != SHAPE_POLYGON && shapeType != SHAPE_POLYGON4) {
    // Points and lines: the first point lies on the unit.
    if (shapeType == SHAPE_POINT) return parts.front().front();
    return centre;
  }

  // A horizontal scan line through the middle of the box crosses the rings
  // an even number of times (even-odd rule over all rings, so holes are left
  // out). The midpoint of the widest inside span is inside the polygon.
  // When the middle line happens to run along a vertex, try a few others.
  static constexpr double kTries[] = {0.5, 0.4375, 0.5625, 0.375, 0.625, 0.25, 0.75};
  for (double fraction : kTries) {
    const double y = minY + (static_cast<double>(maxY) - minY) * fraction;
    std::vector<double> xs;
    for (const auto& part : parts) {
      const size_t n = part.size();
      for (size_t i = 0; i < n; ++i) {
        const MapPointF& a = part[i];
        const MapPointF& b = part[(i + 1) % n];
        // Half-open test so that a vertex on the line counts once.
        if ((a.y <= y) != (b.y <= y)) {
          const double t = (y - a.y) / (static_cast<double>(b.y) - a.y);
          xs.push_back(a.x + t * (static_cast<double>(b.x) - a.x));
        }
      }
    }
    if (xs.size() < 2) continue;
    std::sort(xs.begin(), xs.end());
    double bestWidth = 0.0, bestX = 0.0;
    for (size_t i = 0; i + 1 < xs.size(); i += 2) {
      const double width = xs[i + 1] - xs[i];
      if (width > bestWidth) {
        bestWidth = width;
        bestX = (xs[i] + xs[i + 1]) * 0.5;
      }
    }
    if (bestWidth > 0.0) return MapPointF{static_cast<float>(bestX), static_cast<float>(y)};
  }
  return centre;
}

bool LayerFileWriter::Open(const std::string& path, const LayerRecord& header) {
  holder_ = std::make_unique<SafeFileWriter>(path);
  out_ = holder_.get();
  units_ = 0;
  buffer_.clear();
  ok_ = out_->Begin();
  if (ok_) {
    Put(buffer_, header);
    ok_ = Flush(false);
  }
  return ok_;
}

bool LayerFileWriter::Flush(bool always) {
  // Whole units are collected and written in large blocks.
  if (!ok_) return false;
  if (buffer_.empty() || (!always && buffer_.size() < (1u << 20))) return true;
  ok_ = out_->Write(buffer_.data(), buffer_.size());
  buffer_.clear();
  return ok_;
}

bool LayerFileWriter::AddUnit(const UnitSpec& unit) {
  if (!ok_ || out_ == nullptr) return false;
  // The reader's and the drawing code's buffers hold 8,000 points per part,
  // and the first count is stored as i16: refuse the unit rather than write
  // a part nobody can read back. Empty parts would end the unit early.
  for (const auto& part : unit.parts) {
    if (part.empty() || part.size() > static_cast<size_t>(kMaxPartPoints)) return false;
  }

  LayerFileUnit rec{};
  CopyToField(rec.Code, sizeof rec.Code, unit.code);
  CopyToField(rec.Name, sizeof rec.Name, unit.name);
  rec.Geometry = unit.geometry;
  rec.RecordFlags = unit.recordFlags;
  rec.Geometry.FirstPartCount =
      unit.parts.empty() ? 0 : static_cast<int16_t>(unit.parts.front().size());
  if (unit.fillBounds) FillBounds(rec.Geometry, unit.parts);

  Put(buffer_, rec);
  if (!unit.parts.empty()) {
    PutPoints(buffer_, unit.parts.front());
    for (size_t i = 1; i < unit.parts.size(); ++i) {
      Put(buffer_, static_cast<int32_t>(unit.parts[i].size()));
      PutPoints(buffer_, unit.parts[i]);
    }
    Put(buffer_, int32_t{0});
  }
  ++units_;
  return Flush(false);
}

bool LayerFileWriter::Close() {
  if (out_ == nullptr) return false;
  bool ok = Flush(true) && out_->Commit();
  holder_.reset();
  out_ = nullptr;
  buffer_.clear();
  ok_ = false;
  return ok;
}

bool WriteCartographyTable(const std::string& path,
                           const std::vector<std::pair<int32_t, std::string>>& entries,
                           uint32_t version) {
  std::vector<uint8_t> bytes;
  Put(bytes, version);
  for (const auto& [code, name] : entries) {
    Put(bytes, code);
    Put(bytes, static_cast<int32_t>(name.size()));
    bytes.insert(bytes.end(), name.begin(), name.end());
  }
  SafeFileWriter out(path);
  return out.Begin() && out.Write(bytes.data(), bytes.size()) && out.Commit();
}

}  // namespace zw::cart
