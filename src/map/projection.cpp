// The map projection: plain equirectangular, longitude shrunk by the cosine of the centre latitude.
#include "map/projection.h"

#include <algorithm>

#include "core/data_store.h"
#include "geo/coordinates.h"
#include "map/cursor_readout.h"
#include "map/plotting.h"

namespace velt {

namespace {

// 48/35: the width-to-height pixel ratio of a 640 x 350 picture on a 4:3 screen (also used at 200).
constexpr float pixelAspect = 1.3714286f;
constexpr float pixelsPerDegreeAtOneMile = 10000;
constexpr float maxLatitude = 90;

}  // namespace

float lonToScreenX(const DataStore& store, float longitude) {
  const MapView& view = store.view;
  // Single precision, in this order: the difference times K, then times H, then plus the centre.
  float x = (view.centreLongitude - longitude) * view.K;
  x = x * view.H;
  return x + store.geometry.centreX;
}

float latToScreenY(const DataStore& store, float latitude) {
  const MapView& view = store.view;
  float y = (view.centreLatitude - latitude) * view.K;
  y = y * store.geometry.V;
  return y + store.geometry.centreY;
}

void recomputeScale(DataStore& store) {
  MapView& view = store.view;
  view.K = pixelsPerDegreeAtOneMile / view.rangeMiles;
  view.H = pixelAspect * view.C;
  view.panDivisor = view.K * store.geometry.V;
}

void zoomView(DataStore& store, float factor) {
  MapView& view = store.view;
  view.rangeMiles = view.rangeMiles * factor;
  view.centreLatitude = view.cursorLatitude;
  view.centreLongitude = view.cursorLongitude;
  fullRedraw(store);
}

void moveCursor(DataStore& store, float dLatSteps, float dLonSteps) {
  MapView& view = store.view;
  // The cursor stops at the poles: a latitude past 90 is no position, and recentred there the
  // map would be drawn mirrored.
  view.cursorLatitude =
      std::clamp(view.cursorLatitude + dLatSteps / view.panDivisor, -maxLatitude, maxLatitude);
  view.cursorLongitude = view.cursorLongitude + dLonSteps / view.panDivisor;
  showCursorReadout(store);
}

}  // namespace velt
