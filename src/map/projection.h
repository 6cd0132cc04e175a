// The map projection: latitude and longitude to screen pixels, and the view operations.
#pragma once

namespace velt {

struct DataStore;

// x = (centre longitude - longitude) x K x H + 320; unrounded, neither clipped nor tested.
float lonToScreenX(const DataStore& store, float longitude);
// y = (centre latitude - latitude) x K x V + Yc; unrounded, neither clipped nor tested.
float latToScreenY(const DataStore& store, float latitude);

}  // namespace velt
