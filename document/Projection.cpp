// The equal-area projection and the conversion of the whole document between
// geographic and projected coordinates.
#include "document/Projection.h"

#include <cmath>
#include <cstring>

#include "document/Cartography.h"
#include "document/ZonewrightDoc.h"
#include "document/ViewCore.h"
#include "platform/UiServices.h"
#include "resources/StatusTexts.h"

namespace zw::proj {

namespace {
constexpr double kA = 6378388.0;
constexpr double kB = 6356912.0;
constexpr double kParallel1 = 29.5;
constexpr double kParallel2 = 45.5;
constexpr double kOriginLatitude = 40.0;
constexpr double kCentralMeridian = 95.5;  // degrees west, used as positive

struct Series {
  double c2, c4, c6;
};

Series SeriesFor(double e2) {
  return {(2.0 / 3.0) * e2, 0.6 * e2 * e2, 0.5714285 * e2 * e2 * e2};
}

// The authalic series normalised to 1 at the pole.
double Q(const Series& k, double s) {
  const double s2 = s * s;
  const double s4 = s2 * s2;
  const double s6 = s4 * s2;
  return s * (1.0 + k.c2 * s2 + k.c4 * s4 + k.c6 * s6) / (1.0 + k.c2 + k.c4 + k.c6);
}

// The radius for a sine of latitude; never the root of a negative number.
double Rho(const Constants& c, const Series& k, double s) {
  const double r2 = c.C1 + c.C2 * (c.Q1 - Q(k, s));
  return r2 > 0.0 ? std::sqrt(r2) : 0.0;
}

const Series& TheSeries() {
  static const Series series = SeriesFor((kA * kA - kB * kB) / (kA * kA));
  return series;
}
}  // namespace

Constants Compute() {
  const double D = kDegPerRad;
  const double phi1 = kParallel1 / D;
  const double phi2 = kParallel2 / D;
  const double e2 = (kA * kA - kB * kB) / (kA * kA);
  const double e = std::sqrt(e2);
  const Series k = SeriesFor(e2);

  const double rq2 =
      kA * kA * (1.0 - e2) * (0.5 / (1.0 - e2) + (0.25 / e) * std::log((1.0 + e) / (1.0 - e)));
  const double s1 = std::sin(std::fabs(phi1));
  const double s2 = std::sin(std::fabs(phi2));
  const double n1 = kA / std::sqrt(1.0 - e2 * std::sin(phi1) * std::sin(phi1));
  const double n2 = kA / std::sqrt(1.0 - e2 * std::sin(phi2) * std::sin(phi2));
  const double q1 = Q(k, s1);
  const double q2 = Q(k, s2);
  const double m1 = n1 * std::cos(std::fabs(phi1));
  const double m2 = n2 * std::cos(std::fabs(phi2));

  Constants c;
  c.n = (m1 * m1 - m2 * m2) / (2.0 * rq2 * (q2 - q1));
  c.C1 = (m1 / c.n) * (m1 / c.n);
  c.C2 = 2.0 * rq2 / c.n;
  c.Q1 = q1;
  c.rho0 = Rho(c, k, std::sin(std::fabs(kOriginLatitude / D)));
  return c;
}

void Forward(const Constants& c, double lon, double lat, double& x, double& y) {
  const double D = kDegPerRad;
  const double phi = lat / D;
  double dlambda = kCentralMeridian / D + lon / D;
  // Both standard parallels are north of the equator: the sine keeps its sign.
  const double s = std::sin(phi);
  const double rho = Rho(c, TheSeries(), s);
  if (std::fabs(dlambda) > kPi) {
    const double wrapped = 2.0 * kPi - std::fabs(dlambda);
    dlambda = dlambda < 0.0 ? wrapped : -wrapped;
  }
  const double theta = c.n * std::fabs(dlambda);
  double X = rho * std::sin(theta) * kScale;
  if (dlambda < 0.0) X = -X;
  const double Y = (c.rho0 - rho * std::cos(theta)) * kScale;
  x = X + static_cast<double>(kFalseEasting);
  y = Y + static_cast<double>(kFalseNorthing);
}

void Inverse(const Constants& c, double x, double y, double& lon, double& lat) {
  const double D = kDegPerRad;
  const double lambda0 = kCentralMeridian / D;
  const double Y = y - 16.01;
  const double east = (x - 20.84) / kScale;  // rho sin theta
  const double north = c.rho0 - Y / kScale;  // rho cos theta
  // The full angle, so that points beyond a quarter turn from the central
  // meridian come back on their own side.
  const double theta = std::atan2(east, north);
  const double L = (lambda0 - theta / c.n) * D;
  const double cosTheta = std::cos(c.n * std::fabs(lambda0 - L / D));

  // Latitudes south of the equator are not covered: they come back near 0.
  const Series& k = TheSeries();
  double lo = 0.0, hi = 90.0, m = 0.0;
  do {
    m = (lo + hi) * 0.5;
    const double rho = Rho(c, k, std::sin(std::fabs(m / D)));
    const double ym = (c.rho0 - rho * cosTheta) * kScale;
    // Beyond a quarter turn of the cone the cosine is negative and Ym falls
    // as the latitude rises: the comparison turns round with it.
    if (cosTheta >= 0.0 ? ym < Y : ym > Y)
      lo = m;
    else
      hi = m;
  } while (hi - lo > kBisectionTolerance);
  lon = -L;
  lat = m + kLatitudeBias;
}

void Project(const Constants& c, float& x, float& y) {
  double px = 0, py = 0;
  Forward(c, x, y, px, py);
  x = static_cast<float>(px);
  y = static_cast<float>(py);
}

void Unproject(const Constants& c, float& x, float& y) {
  double lon = 0, lat = 0;
  Inverse(c, x, y, lon, lat);
  x = static_cast<float>(lon);
  y = static_cast<float>(lat);
}

}  // namespace zw::proj

namespace {
// Computed before first use, so a point converted before any map load is
// still right; InitProjection recomputes the same values.
zw::proj::Constants g_projection = zw::proj::Compute();

void GrowBox(UnitGeometry& g, float x, float y) {
  if (x < g.MinX) g.MinX = x;
  if (x > g.MaxX) g.MaxX = x;
  if (y < g.MinY) g.MinY = y;
  if (y > g.MaxY) g.MaxY = y;
}
}  // namespace

void CViewCore::InitProjection() { g_projection = zw::proj::Compute(); }

void CViewCore::ProjectPoint(float* x, float* y) { zw::proj::Project(g_projection, *x, *y); }

void CViewCore::UnprojectPoint(float* x, float* y) {
  zw::proj::Unproject(g_projection, *x, *y);
}

// The unit's whole block in its layer file, or null when the file is not
// open or the block does not lie whole inside it.
const uint8_t* CViewCore::UnitBlockInFile(const MapUnit& unit, uint64_t* end) const {
  const int layer = unit.Layer;
  if (layer < 1 || layer >= kLayerSlots || !LayerFileOpen[layer] || !LayerFiles[layer])
    return nullptr;
  const zw::MappedFile& map = LayerFiles[layer]->map;
  uint64_t next = 0;
  if (NextUnitBlock(map.Data(), map.Size(), unit.FileOffset, next) != UnitBlockStep::Unit)
    return nullptr;
  if (end) *end = next;
  return map.Data();
}

void CViewCore::ReprojectDocument() {
  CZonewrightDoc* doc = GetDocument();
  if (!doc) return;
  const bool project = (Flags & VF_EQUAL_AREA) != 0;
  // The geometry is wholly in one state; converting it twice would move it.
  if ((GeometryProjected != 0) == project) return;

  zw::WaitCursor wait;
  const bool started = BeginProgress(212u, doc->UnitCount);
  InitProjection();

  const bool haveUnits = doc->Units && doc->Geometry;
  for (int32_t u = 1; haveUnits && u <= doc->UnitCount; ++u) {
    if (started) StepProgress(u);
    UnitGeometry& g = doc->Geometry[u];
    const MapUnit& unit = doc->Units[u];
    uint64_t end = 0;
    const uint8_t* data = UnitBlockInFile(unit, &end);
    if (project) {
      ProjectPoint(&g.LabelX, &g.LabelY);
      g.MinX = g.MaxX = g.LabelX;
      g.MinY = g.MaxY = g.LabelY;
      if (g.FirstPartCount == 0 || !data) continue;
      std::memcpy(&CurUnitRec, data + unit.FileOffset, sizeof CurUnitRec);
      uint64_t p = unit.FileOffset + sizeof(LayerFileUnit);
      int32_t n = CurUnitRec.Geometry.FirstPartCount;
      // The block was checked whole: every count and point lies in the file.
      while (n > 0 && p < end) {
        for (int32_t i = 0; i < n; ++i) {
          MapPointF pt;
          std::memcpy(&pt, data + p + 8ull * static_cast<uint64_t>(i), sizeof pt);
          ProjectPoint(&pt.x, &pt.y);
          GrowBox(g, pt.x, pt.y);
        }
        p += 8ull * static_cast<uint64_t>(n);
        std::memcpy(&n, data + p, 4);
        p += 4;
      }
    } else if (data) {
      std::memcpy(&CurUnitRec, data + unit.FileOffset, sizeof CurUnitRec);
      g = CurUnitRec.Geometry;
    } else {
      // The layer file is gone: bring back what the projected geometry holds.
      UnprojectPoint(&g.LabelX, &g.LabelY);
      UnprojectPoint(&g.MinX, &g.MinY);
      UnprojectPoint(&g.MaxX, &g.MaxY);
    }
  }

  auto convert = [this, project](float& x, float& y) {
    if (project)
      ProjectPoint(&x, &y);
    else
      UnprojectPoint(&x, &y);
  };
  for (MapPushpin& pin : doc->Pushpins)
    if (pin.Flags & PUSHPIN_IN_USE) convert(pin.X, pin.Y);
  for (MapText& text : doc->Texts)
    if (text.Flags & 0x1u) convert(text.X, text.Y);
  for (MapSymbol& symbol : doc->Symbols) {
    if (symbol.Kind == 0) continue;
    convert(symbol.X1, symbol.Y1);
    convert(symbol.X2, symbol.Y2);
  }

  GeometryProjected = project ? 1 : 0;
  if (started) EndProgress();
}
