// The equal-area projection: its values against an independent closed-form
// Albers computation, the round trip, and the conversion of a document.
#include <gtest/gtest.h>

#include <cfloat>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>
#include <vector>

#include "document/Globals.h"
#include "mapview/ViewGlobals.h"
#include "document/ZonewrightDoc.h"
#include "document/Projection.h"
#include "mapview/ZonewrightView.h"
#include "platform/Settings.h"
#include "tests/support/CartographyFixture.h"
#include "tests/support/TestEnvironment.h"

namespace {

// Albers equal-area conic on the ellipsoid with the exact authalic function,
// written from the textbook formulas rather than the program's series.
struct ClosedFormAlbers {
  // Members are initialised in the order they are declared, so the axes must stay before e2, e and
  // deg, which the constructor's sums rely on.
  double a = 6378388.0, b = 6356912.0;
  double e2 = (a * a - b * b) / (a * a), e = std::sqrt(e2);
  double deg = std::numbers::pi / 180.0;
  // Takes radians. It grows with the area between the equator and the latitude, which is what
  // makes the projection equal-area.
  double q(double phi) const {
    const double s = std::sin(phi);
    return (1 - e2) * (s / (1 - e2 * s * s) - std::log((1 - e * s) / (1 + e * s)) / (2 * e));
  }
  // The radius of the parallel at phi, as a fraction of the equatorial radius a.
  double m(double phi) const { return std::cos(phi) / std::sqrt(1 - e2 * std::sin(phi) * std::sin(phi)); }
  double n = 0, C = 0, rho0 = 0;
  ClosedFormAlbers() {
    const double p1 = 29.5 * deg, p2 = 45.5 * deg;
    // The order is fixed: C needs n, and rho0 needs both. The two standard parallels give n of
    // about 0.6, so a degree of longitude turns the cone by about 0.6 degrees.
    n = (m(p1) * m(p1) - m(p2) * m(p2)) / (q(p2) - q(p1));
    C = m(p1) * m(p1) + n * q(p1);
    rho0 = a * std::sqrt(C - n * q(40 * deg)) / n;
  }
  void Forward(double lon, double lat, double& x, double& y) const {
    const double rho = a * std::sqrt(C - n * q(lat * deg)) / n;
    // The longitude difference is not wrapped, so this reference serves only points within 180
    // degrees of -95.5.
    const double theta = n * (lon + 95.5) * deg;
    // Metres become map units: 1,000,000 m is 7.874 units. At longitude -95.5 and latitude 40,
    // theta is 0 and rho equals rho0, which leaves just the offsets 20.84 and 16.01.
    x = rho * std::sin(theta) * 7.874e-06 + 20.84;
    y = (rho0 - rho * std::cos(theta)) * 7.874e-06 + 16.01;
  }
};

TEST(EqualAreaProjection, OriginOfTheMapProjectsToTheFalseOrigin) {
  float x = -95.5f, y = 40.0f;
  CZonewrightView view;
  view.InitProjection();
  // Both coordinates are overwritten in place: degrees go in, map units come out.
  view.ProjectPoint(&x, &y);
  EXPECT_NEAR(x, 20.84, 1e-5);
  EXPECT_NEAR(y, 16.01, 1e-5);
}

TEST(EqualAreaProjection, MatchesTheClosedFormOverTheCountry) {
  const ClosedFormAlbers reference;
  const zw::proj::Constants c = zw::proj::Compute();
  // The grid has 14 longitudes and 11 latitudes, 154 points in all, ending at -66.5 and 49.
  for (double lon = -125; lon <= -66; lon += 4.5) {
    for (double lat = 24; lat <= 50; lat += 2.5) {
      float x = static_cast<float>(lon), y = static_cast<float>(lat);
      zw::proj::Project(c, x, y);
      double rx = 0, ry = 0;
      // The reference gets the same float values as the program, so rounding of the input cannot
      // show up as an error of the projection.
      reference.Forward(static_cast<float>(lon), static_cast<float>(lat), rx, ry);
      // 1e-5 map units is about 1.3 m on the ground, since 1e-5 / 7.874e-06 = 1.27.
      EXPECT_NEAR(x, rx, 1e-5) << lon << ", " << lat;
      EXPECT_NEAR(y, ry, 1e-5) << lon << ", " << lat;
    }
  }
}

TEST(EqualAreaProjection, WestAndNorthMoveTheRightWay) {
  struct Case {
    float lon, lat;
    bool xBelow, yAbove;  // relative to the false origin
  };
  // Away from the central meridian the parallel curves upwards, so even a
  // point at 40 degrees lies above the false origin there.
  const Case cases[] = {
      {-110, 40, true, true},     {-80, 40, false, true},  {-95.5f, 48, false, true},
      {-95.5f, 30, false, false}, {-120, 47, true, true},  {-100, 25, true, false},
  };
  const zw::proj::Constants c = zw::proj::Compute();
  for (const Case& k : cases) {
    float x = k.lon, y = k.lat;
    zw::proj::Project(c, x, y);
    // The comparisons are strict, so a point on the central meridian, with x at 20.84f itself,
    // counts as not below.
    EXPECT_EQ(x < 20.84f, k.xBelow) << k.lon << ", " << k.lat;
    EXPECT_EQ(y > 16.01f, k.yAbove) << k.lon << ", " << k.lat;
  }
}

TEST(EqualAreaProjection, RoundTripsOverTheCountry) {
  const zw::proj::Constants c = zw::proj::Compute();
  for (double lon = -124.5; lon <= -67; lon += 3.25) {
    for (double lat = 25.25; lat <= 49.5; lat += 1.75) {
      // The double core: bisection tolerance around the documented bias.
      double px = 0, py = 0, blon = 0, blat = 0;
      zw::proj::Forward(c, lon, lat, px, py);
      zw::proj::Inverse(c, px, py, blon, blat);
      EXPECT_NEAR(blon, lon, 1e-6) << lon << ", " << lat;
      // Inverse returns the latitude lifted by kLatitudeBias, so the bias comes off before the
      // comparison.
      EXPECT_NEAR(blat - zw::proj::kLatitudeBias, lat, 1e-6) << lon << ", " << lat;

      // The stored f32 form: the same plus the rounding of floats.
      float x = static_cast<float>(lon), y = static_cast<float>(lat);
      zw::proj::Project(c, x, y);
      zw::proj::Unproject(c, x, y);
      // Floats between 64 and 128 are about 7.6e-6 apart, so 2e-5 allows fewer than three steps.
      // For latitudes from 32 to 64 the step is about 3.8e-6, which the 4e-6 in the next check
      // covers.
      EXPECT_NEAR(x, lon, 2e-5) << lon << ", " << lat;
      EXPECT_NEAR(y, lat, 2e-6 + 1e-6 + 4e-6) << lon << ", " << lat;
      // The grid's latitudes are multiples of a quarter degree and exact in float, so rounding of
      // the input cannot upset this comparison.
      EXPECT_GE(y, lat) << "the bias lifts the latitude";
    }
  }
}

TEST(EqualAreaProjection, FarLongitudesWrapAndComeBackOnTheirSide) {
  const zw::proj::Constants c = zw::proj::Compute();
  // dlambda beyond pi wraps to the other side; past a quarter turn of the
  // cone the inverse still answers the right longitude.
  struct Case {
    double lon, lat;
  };
  // Longitude 100 lies 195.5 degrees east of -95.5 and wraps to 164.5 degrees west. Times about
  // 0.6 that turns the cone by some 99 degrees, past the quarter turn, where a plain arctangent
  // would answer the wrong side.
  const Case cases[] = {{100, 40}, {150, 45}, {-160, 60}, {-20, 30}, {10, 50}};
  for (const Case& k : cases) {
    double x = 0, y = 0, lon = 0, lat = 0;
    zw::proj::Forward(c, k.lon, k.lat, x, y);
    ASSERT_TRUE(std::isfinite(x) && std::isfinite(y));
    zw::proj::Inverse(c, x, y, lon, lat);
    double expected = k.lon;
    // The inverse does not bring longitudes back into -180 to 180: 100 returns as -260 and 150 as
    // -210. The other cases lie within 180 degrees of -95.5 and return unchanged.
    if (expected + 95.5 > 180.0) expected -= 360.0;  // wrapped once
    EXPECT_NEAR(lon, expected, 1e-5) << k.lon;
    // The tolerance takes in the latitude bias, which is not subtracted here.
    EXPECT_NEAR(lat, k.lat, 3e-6) << k.lon;
  }
  // A point 100 degrees east of the central meridian lands west of it after
  // wrapping (the short way round).
  double x = 0, y = 0;
  zw::proj::Forward(c, 100, 40, x, y);
  EXPECT_LT(x, 20.84);
}

TEST(EqualAreaProjection, InverseStaysFiniteOutsideItsRange) {
  const zw::proj::Constants c = zw::proj::Compute();
  const float inputs[][2] = {{20.84f, -40.0f}, {NAN, 16.0f}, {20.84f, NAN}, {1e30f, 1e30f}};
  for (const auto& in : inputs) {
    float x = in[0], y = in[1];
    zw::proj::Unproject(c, x, y);  // must return, whatever it answers
    // A NaN input only has to return, without hanging. Finite input, even 1e30, must still give a
    // latitude from 0 to 90.
    if (std::isfinite(in[0]) && std::isfinite(in[1])) {
      EXPECT_TRUE(std::isfinite(y));
      EXPECT_GE(y, 0.0f);
      EXPECT_LE(y, 90.0f);
    }
  }
}

// --- the document ------------------------------------------------------------

class ReprojectDocumentTest : public zw::test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    using zw::test::MakeFixtureLayer;
    // The units are numbered across the layers from 1: Alpha is 1, Beta 2 and the city Gamma 3.
    // The tests below index doc->Geometry by these numbers.
    auto layer = MakeFixtureLayer(1, "States", SHAPE_POLYGON, LAYER_ALIGNMENT_CANDIDATE);
    layer.units.push_back(zw::test::SquareUnit("A", "Alpha", -100, 38, 2));
    layer.units.push_back(zw::test::SquareUnit("B", "Beta", -85, 42, 1.5f));
    auto points = MakeFixtureLayer(2, "Cities", SHAPE_POINT);
    points.units.push_back(zw::test::PointUnit("C", "Gamma", -90, 35));
    ASSERT_TRUE(zw::test::WriteCartography(ProgramDir(), {layer, points}));
    doc = std::make_unique<CZonewrightDoc>();
    view = std::make_unique<CZonewrightView>();
    view->SetDocument(doc.get());
    // The globals point at this document and view before InitMapDocument runs, as they would in
    // the program.
    g_pDoc = doc.get();
    g_pView = view.get();
    ASSERT_TRUE(view->InitMapDocument());
    ASSERT_EQ(doc->UnitCount, 3);

    // Each used slot has a free neighbour. The free pushpin and text hold the same coordinates as
    // the used ones, so only the flags can explain a difference in treatment.
    doc->Pushpins[0].Flags = PUSHPIN_IN_USE | 65;
    doc->Pushpins[0].X = -97, doc->Pushpins[0].Y = 41;
    doc->Pushpins[1].X = -97, doc->Pushpins[1].Y = 41;  // not in use
    doc->Texts[2].Flags = 0x1;
    doc->Texts[2].X = -110, doc->Texts[2].Y = 45;
    doc->Texts[3].X = -110, doc->Texts[3].Y = 45;  // not in use
    doc->Symbols[4].Kind = 32790;
    doc->Symbols[4].X1 = -105, doc->Symbols[4].Y1 = 30;
    doc->Symbols[4].X2 = -80, doc->Symbols[4].Y2 = 46;
  }
  void TearDown() override {
    // The globals are cleared before their objects go, and the view goes before the document it
    // was given.
    g_pDoc = nullptr;
    g_pView = nullptr;
    view.reset();
    doc.reset();
    ProgramTest::TearDown();
  }

  // Returns a copy, so a later conversion in place cannot change it. The array's entry 0 is
  // skipped: Geometry()[0] is doc->Geometry[1].
  std::vector<UnitGeometry> Geometry() const {
    return std::vector<UnitGeometry>(doc->Geometry + 1, doc->Geometry + 1 + doc->UnitCount);
  }
  // The flag states the wanted form; ReprojectDocument then brings the stored coordinates into
  // line with it.
  void SetProjection(bool on) {
    if (on)
      view->Flags |= VF_EQUAL_AREA;
    else
      view->Flags &= ~VF_EQUAL_AREA;
    view->ReprojectDocument();
  }
  // Works on its own copies of x and y in float, the form the document stores, so the tests can
  // ask for exact equality.
  static MapPointF Projected(float x, float y) {
    zw::proj::Project(zw::proj::Compute(), x, y);
    return {x, y};
  }

  std::unique_ptr<CZonewrightDoc> doc;
  std::unique_ptr<CZonewrightView> view;
};

TEST_F(ReprojectDocumentTest, ProjectsGeometryAndAnnotationsOnce) {
  const std::vector<UnitGeometry> geographic = Geometry();
  SetProjection(true);

  // The square's box is the box of its projected corners, its label point
  // projected; the city has no parts and keeps just its point.
  const UnitGeometry& a = doc->Geometry[1];
  const MapPointF label = Projected(geographic[0].LabelX, geographic[0].LabelY);
  EXPECT_EQ(a.LabelX, label.x);
  EXPECT_EQ(a.LabelY, label.y);
  // All four corners are needed, as each sets one side of the box. West of the central meridian
  // (-100, 38) gives the smallest x, (-98, 40) the largest, (-98, 38) the smallest y and (-100,
  // 40) the largest.
  const MapPointF corners[] = {Projected(-100, 38), Projected(-98, 38), Projected(-98, 40),
                               Projected(-100, 40)};
  float minX = FLT_MAX, maxX = -FLT_MAX, minY = FLT_MAX, maxY = -FLT_MAX;
  for (const MapPointF& p : corners) {
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  }
  // The box takes in the label point as well as the outline.
  minX = std::min(minX, label.x), maxX = std::max(maxX, label.x);
  minY = std::min(minY, label.y), maxY = std::max(maxY, label.y);
  EXPECT_EQ(a.MinX, minX);
  EXPECT_EQ(a.MaxX, maxX);
  EXPECT_EQ(a.MinY, minY);
  EXPECT_EQ(a.MaxY, maxY);

  const UnitGeometry& city = doc->Geometry[3];
  const MapPointF cityPoint = Projected(-90, 35);
  EXPECT_EQ(city.LabelX, cityPoint.x);
  EXPECT_EQ(city.MinX, cityPoint.x);
  EXPECT_EQ(city.MaxX, cityPoint.x);
  EXPECT_EQ(city.MinY, cityPoint.y);
  EXPECT_EQ(city.MaxY, cityPoint.y);

  const MapPointF pin = Projected(-97, 41);
  EXPECT_EQ(doc->Pushpins[0].X, pin.x);
  EXPECT_EQ(doc->Pushpins[0].Y, pin.y);
  EXPECT_EQ(doc->Pushpins[1].X, -97.0f) << "a free pushpin slot is left alone";
  EXPECT_EQ(doc->Texts[2].X, Projected(-110, 45).x);
  EXPECT_EQ(doc->Texts[3].X, -110.0f) << "a free text slot is left alone";
  EXPECT_EQ(doc->Symbols[4].X1, Projected(-105, 30).x);
  EXPECT_EQ(doc->Symbols[4].Y2, Projected(-80, 46).y);
  EXPECT_EQ(doc->Symbols[5].X1, 0.0f);

  // The same flag again changes nothing at all.
  const std::vector<UnitGeometry> once = Geometry();
  // Copies taken before the second call. The bytes are compared, so even a change in the last bit
  // of a coordinate would show.
  const MapPushpin pinOnce = doc->Pushpins[0];
  const MapSymbol symbolOnce = doc->Symbols[4];
  view->ReprojectDocument();
  const std::vector<UnitGeometry> twice = Geometry();
  for (size_t i = 0; i < once.size(); ++i)
    EXPECT_EQ(std::memcmp(&once[i], &twice[i], sizeof(UnitGeometry)), 0) << "unit " << i + 1;
  EXPECT_EQ(std::memcmp(&pinOnce, &doc->Pushpins[0], sizeof pinOnce), 0);
  EXPECT_EQ(std::memcmp(&symbolOnce, &doc->Symbols[4], sizeof symbolOnce), 0);
}

TEST_F(ReprojectDocumentTest, SwitchingBackRestoresUnitsExactlyAndAnnotationsClosely) {
  const std::vector<UnitGeometry> geographic = Geometry();
  // Three rounds let an error that grows with each switch add up. The units must match byte for
  // byte, which the inverse alone could not give, since it lifts every latitude.
  for (int round = 0; round < 3; ++round) {
    SetProjection(true);
    SetProjection(false);
    SetProjection(false);  // already geographic: nothing happens
    const std::vector<UnitGeometry> back = Geometry();
    for (size_t i = 0; i < back.size(); ++i)
      EXPECT_EQ(std::memcmp(&geographic[i], &back[i], sizeof(UnitGeometry)), 0) << "unit " << i + 1;
  }
  // Anchors drift by the inverse's bias each round trip, never more.
  const double drift = 3 * (3e-6 + 4e-6);
  EXPECT_NEAR(doc->Pushpins[0].X, -97, 1e-4);
  EXPECT_NEAR(doc->Pushpins[0].Y, 41, drift);
  EXPECT_NEAR(doc->Texts[2].Y, 45, drift);
  EXPECT_NEAR(doc->Symbols[4].X1, -105, 1e-4);
  EXPECT_NEAR(doc->Symbols[4].Y2, 46, drift);
  EXPECT_EQ(view->GeometryProjected, 0);
}

TEST_F(ReprojectDocumentTest, ShowsItsProgressAndEndsIt) {
  SetProjection(true);
  // Progress must be over once the call returns; that it was shown at all is read from the
  // collected status texts.
  EXPECT_FALSE(CurrentProgress().active);
  bool shown = false;
  for (const std::string& t : status.texts) shown |= t.find("Changing Projection:") != std::string::npos;
  EXPECT_TRUE(shown);
}

TEST_F(ReprojectDocumentTest, AutoProjectionLoadsProjected) {
  // The setting is written before the load, because the test expects InitMapDocument itself to
  // turn the flag on and project.
  zw::WriteSetting("AutoProjection", 1);
  ASSERT_TRUE(view->InitMapDocument());
  EXPECT_TRUE(view->Flags & VF_EQUAL_AREA);
  EXPECT_EQ(view->GeometryProjected, 1);
  EXPECT_EQ(doc->Geometry[3].LabelX, Projected(-90, 35).x);
  // A reload while projected reads geographic geometry and projects it once.
  ASSERT_TRUE(view->InitMapDocument());
  // Projecting twice would treat map units as degrees and move the city, so exact equality with a
  // single projection rules that out.
  EXPECT_EQ(doc->Geometry[3].LabelX, Projected(-90, 35).x);
  EXPECT_EQ(doc->Geometry[3].LabelY, Projected(-90, 35).y);
}

}  // namespace
