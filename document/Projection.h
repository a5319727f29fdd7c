// The Albers equal-area conic projection fitted to the contiguous United
// States. Geographic points are (longitude, latitude) in degrees, west
// negative; projected points are in the view's projected map units.
// Pure functions: no view, no document.
#pragma once

namespace zw::proj {

struct Constants {
  double n = 0;     // cone constant
  double C1 = 0;    // (N1 cos phi1 / n)^2
  double C2 = 0;    // 2 Rq^2 / n
  double Q1 = 0;    // authalic series at the first standard parallel
  double rho0 = 0;  // radius at the latitude of origin
};

// Degrees per radian and pi as the stored maps were made with (not the exact values).
inline constexpr double kDegPerRad = 57.2957795;
inline constexpr double kPi = 3.1415927;
inline constexpr double kScale = 7.874e-06;
inline constexpr float kFalseEasting = 20.84f;
inline constexpr float kFalseNorthing = 16.01f;
// The inverse's latitude is the bisection's last midpoint plus this bias.
inline constexpr double kLatitudeBias = 2e-06;
inline constexpr double kBisectionTolerance = 1e-06;

Constants Compute();

// Double-precision cores; the f32 forms below round their results.
void Forward(const Constants& c, double lon, double lat, double& x, double& y);
void Inverse(const Constants& c, double x, double y, double& lon, double& lat);

void Project(const Constants& c, float& x, float& y);
void Unproject(const Constants& c, float& x, float& y);

}  // namespace zw::proj
