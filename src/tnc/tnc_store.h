// The TNC part of the data store: the geo part and the TNC link.
#pragma once

#include "geo/geo_store.h"
#include "tnc/serial_ports.h"

namespace velt {

struct TncStore : GeoStore {
  using GeoStore::GeoStore;

  TncLink link;
};

}  // namespace velt
