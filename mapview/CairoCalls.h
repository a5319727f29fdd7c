// The cairo calls the unit drawing makes itself, taken from the running
// program: wx links cairo (its graphics context draws through it on GTK), but
// cairo's headers are not part of wx's, so the calls are looked up by name
// once. Contexts and surfaces are passed as opaque pointers.
#pragma once

namespace zw::paint {

struct CairoMatrix {
  double xx, yx, xy, yy, x0, y0;
};

struct CairoCalls {
  // Paths and drawing.
  void (*newPath)(void*) = nullptr;
  void (*moveTo)(void*, double, double) = nullptr;
  void (*lineTo)(void*, double, double) = nullptr;
  void (*rectangle)(void*, double, double, double, double) = nullptr;
  void (*setSourceRgba)(void*, double, double, double, double) = nullptr;
  void (*setFillRule)(void*, int) = nullptr;
  void (*fill)(void*) = nullptr;
  void (*fillPreserve)(void*) = nullptr;
  void (*stroke)(void*) = nullptr;
  void (*clip)(void*) = nullptr;
  void (*setLineWidth)(void*, double) = nullptr;
  void (*setLineCap)(void*, int) = nullptr;
  void (*setLineJoin)(void*, int) = nullptr;
  void (*setDash)(void*, const double*, int, double) = nullptr;
  void (*translate)(void*, double, double) = nullptr;
  void (*userToDeviceDistance)(void*, double*, double*) = nullptr;
  // The state a context draws with.
  void (*getMatrix)(void*, CairoMatrix*) = nullptr;
  void (*clipExtents)(void*, double*, double*, double*, double*) = nullptr;
  int (*getAntialias)(void*) = nullptr;
  void (*setAntialias)(void*, int) = nullptr;
  double (*getTolerance)(void*) = nullptr;
  void (*setTolerance)(void*, double) = nullptr;
  int (*getOperator)(void*) = nullptr;
  // Surfaces.
  void* (*getTarget)(void*) = nullptr;
  void* (*create)(void*) = nullptr;
  void* (*imageSurfaceCreate)(int, int, int) = nullptr;
  int (*surfaceType)(void*) = nullptr;
  void (*surfaceDeviceOffset)(void*, double*, double*) = nullptr;
  void (*surfaceDeviceScale)(void*, double*, double*) = nullptr;
  void (*surfaceFlush)(void*) = nullptr;
  void (*surfaceMarkDirtyRectangle)(void*, int, int, int, int) = nullptr;
  unsigned char* (*imageData)(void*) = nullptr;
  int (*imageFormat)(void*) = nullptr;
  int (*imageWidth)(void*) = nullptr;
  int (*imageHeight)(void*) = nullptr;
  int (*imageStride)(void*) = nullptr;
  bool complete = false;  // every call was found
};

const CairoCalls& Cairo();

// cairo's values of its enums.
inline constexpr int kCairoFillRuleEvenOdd = 1;
inline constexpr int kCairoLineCapRound = 1;
inline constexpr int kCairoLineJoinRound = 1;
inline constexpr int kCairoOperatorOver = 2;
inline constexpr int kCairoFormatArgb32 = 0;
inline constexpr int kCairoFormatRgb24 = 1;
inline constexpr int kCairoSurfaceTypeImage = 0;

}  // namespace zw::paint
