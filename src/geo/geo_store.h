// The geo part of the data store: the core part and the map view (centre, range and cursor).
#pragma once

#include "core/core_store.h"
#include "geo/coordinates.h"
#include "geo/map_view.h"

namespace velt {

struct GeoStore : CoreStore {
  using CoreStore::CoreStore;

  GeoState geo;
  MapView view;
};

}  // namespace velt
