// The map projection: plain equirectangular, longitude shrunk by the cosine of the centre latitude.
#include "map/projection.h"

#include "core/data_store.h"

namespace velt {

float lonToScreenX(const DataStore& store, float longitude) {
  const MapView& view = store.view;
  return (view.centreLongitude - longitude) * view.K * view.H + store.geometry.centreX;
}

float latToScreenY(const DataStore& store, float latitude) {
  const MapView& view = store.view;
  return (view.centreLatitude - latitude) * view.K * store.geometry.V + store.geometry.centreY;
}

}  // namespace velt
