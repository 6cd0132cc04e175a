// The map projection: plain equirectangular, longitude shrunk by the cosine of the centre latitude.
#include "map/projection.h"

#include <algorithm>
#include <cmath>

#include "map/map_store.h"
#include "geo/coordinates.h"
#include "map/cursor_readout.h"
#include "map/plotting.h"
#include "platform/screen_geometry.h"

namespace velt {

namespace {

// 48/35: the width-to-height pixel ratio of a 640 x 350 picture on a 4:3 screen (also used at 200).
constexpr float pixelAspect = 1.3714286f;
constexpr float pixelsPerDegreeAtOneMile = 10000;
constexpr float maxLatitude = 90;
constexpr double kmPerDegree = 111.195;  // a degree of a great circle on the mean earth

}  // namespace

float lonToScreenX(const MapStore& store, float longitude) {
  const MapView& view = store.view;
  // Single precision, in this order: the difference times K, then times H, then plus the centre.
  float x = (view.centreLongitude - longitude) * view.K;
  x = x * view.H;
  return x + store.geometry.centreX;
}

float latToScreenY(const MapStore& store, float latitude) {
  const MapView& view = store.view;
  float y = (view.centreLatitude - latitude) * view.K;
  y = y * store.geometry.V;
  return y + store.geometry.centreY;
}

void recomputeScale(MapStore& store) {
  MapView& view = store.view;
  view.K = pixelsPerDegreeAtOneMile / view.rangeMiles;
  view.H = pixelAspect * view.C;
  view.panDivisor = view.K * store.geometry.V;
  view.drawn = true;
}

int viewRadiusKm(const MapStore& store) {
  // From the range, not K: the scale of a view not drawn yet is still the default one.
  const double perPixel = static_cast<double>(store.view.rangeMiles) / pixelsPerDegreeAtOneMile;
  // Half the picture's height in degrees of latitude, half its width in degrees of a great circle.
  const double north = store.geometry.mapHalfHeight * perPixel / store.geometry.V;
  const double east = screenWidthPx / 2.0 * perPixel / pixelAspect;
  return static_cast<int>(std::ceil(std::hypot(north, east) * kmPerDegree));
}

void zoomView(MapStore& store, float factor) {
  MapView& view = store.view;
  view.rangeMiles = view.rangeMiles * factor;
  view.centreLatitude = view.cursorLatitude;
  view.centreLongitude = view.cursorLongitude;
  fullRedraw(store);
}

void moveCursor(MapStore& store, float dLatSteps, float dLonSteps) {
  MapView& view = store.view;
  // The cursor stops at the poles: a latitude past 90 is no position, and recentred there the
  // map would be drawn mirrored.
  view.cursorLatitude =
      std::clamp(view.cursorLatitude + dLatSteps / view.panDivisor, -maxLatitude, maxLatitude);
  view.cursorLongitude = view.cursorLongitude + dLonSteps / view.panDivisor;
  showCursorReadout(store);
}

}  // namespace velt
