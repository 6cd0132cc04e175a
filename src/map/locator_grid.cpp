// The locator grid: lines along the field or square edges, drawn outward from the map centre.
#include "map/locator_grid.h"

#include <cmath>

#include "geo/grid_squares.h"
#include "map/map_store.h"
#include "map/projection.h"
#include "platform/ega_colours.h"
#include "platform/screen_geometry.h"

namespace velt {

namespace {

// A view so squeezed that the lines crowd below a pixel apart still ends: past this many pairs
// every further line lies on pixels already drawn.
constexpr int mostLinePairs = 2000;

// Meridians at the multiples of stepDegrees, in pairs outward from the centre.
void drawMeridians(MapStore& store, float stepDegrees) {
  const MapView& view = store.view;
  Screen& screen = store.platform.screen();
  const float bottom = egaHeightPx * store.geometry.V;
  const float base = std::floor(view.centreLongitude / stepDegrees) * stepDegrees;
  const float centreX = lonToScreenX(store, view.centreLongitude);
  for (int k = 0; k < mostLinePairs; ++k) {
    const float east = lonToScreenX(store, base - static_cast<float>(k) * stepDegrees);
    const float west = lonToScreenX(store, base + static_cast<float>(k + 1) * stepDegrees);
    const bool eastNear = std::fabs(east - centreX) <= farthestLinePx;
    const bool westNear = std::fabs(west - centreX) <= farthestLinePx;
    if (!eastNear && !westNear) break;
    if (eastNear) screen.line(east, 0, east, bottom, colour::blue);
    if (westNear) screen.line(west, 0, west, bottom, colour::blue);
  }
}

// Parallels at the multiples of stepDegrees, in pairs outward from the centre; none beyond the
// poles, where there is nothing to divide.
void drawParallels(MapStore& store, float stepDegrees) {
  const MapView& view = store.view;
  Screen& screen = store.platform.screen();
  const float base = std::floor(view.centreLatitude / stepDegrees) * stepDegrees;
  const float centreY = latToScreenY(store, view.centreLatitude);
  for (int k = 0; k < mostLinePairs; ++k) {
    const float southLatitude = base - static_cast<float>(k) * stepDegrees;
    const float northLatitude = base + static_cast<float>(k + 1) * stepDegrees;
    const float south = latToScreenY(store, southLatitude);
    const float north = latToScreenY(store, northLatitude);
    const bool southNear = std::fabs(south - centreY) <= farthestLinePx;
    const bool northNear = std::fabs(north - centreY) <= farthestLinePx;
    if (!southNear && !northNear) break;
    if (southNear && southLatitude >= -90)
      screen.line(0, south, screenRightPx, south, colour::blue);
    if (northNear && northLatitude <= 90) screen.line(0, north, screenRightPx, north, colour::blue);
  }
}

}  // namespace

std::string cursorLocator(MapStore& store) {
  const MapView& view = store.view;
  // A view whose numbers went wrong draws no grid from them.
  if (std::isfinite(view.centreLatitude) && std::isfinite(view.centreLongitude) &&
      std::isfinite(view.K) && std::isfinite(view.H)) {
    const bool fields = view.rangeMiles >= fieldGridRangeMiles;
    drawMeridians(store, fields ? 20 : 2);
    drawParallels(store, fields ? 10 : 1);
  }
  const std::string locator = positionLocator(view.cursorLatitude, view.cursorLongitude);
  Screen& screen = store.platform.screen();
  screen.locate(4, 1);
  screen.print(" Grid-SQ " + locator, false);
  screen.box(0, 0, readoutBoxRightPx, store.program.rows.h4, colour::lightGreen);
  return locator;
}

}  // namespace velt
