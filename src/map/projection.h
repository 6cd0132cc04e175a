// The map projection: latitude and longitude to screen pixels, and the view operations.
#pragma once

namespace velt {

struct MapStore;

// The map's grid and overlay lines are drawn until the next would lie this far from the centre.
constexpr float farthestLinePx = 9999;

// x = (centre longitude - longitude) x K x H + 320; unrounded, neither clipped nor tested.
float lonToScreenX(const MapStore& store, float longitude);
// y = (centre latitude - latitude) x K x V + Yc; unrounded, neither clipped nor tested.
float latToScreenY(const MapStore& store, float latitude);

// The first step of every full redraw: K = 10000 / range, H = 1.3714286 x C, panDivisor = K x V.
void recomputeScale(MapStore& store);

// The radius in kilometres of the circle around the view's centre that holds the whole map
// picture (its corners too), rounded up.
int viewRadiusKm(const MapStore& store);

// Multiplies the range by factor, centres the view on the cursor and redraws the map (which
// clamps the range to 0.125 ... 8192 miles).
void zoomView(MapStore& store, float factor);

// Moves the cursor by the given steps (one step is 1 / panDivisor degree; latitude up is north,
// longitude up is west) and shows the cursor readout.
void moveCursor(MapStore& store, float dLatSteps, float dLonSteps);

}  // namespace velt
