// The instruments part of the data store: the decode part and the GPS, SATNAV, weather and
// direction-finding records. The files part is its sibling: neither sees the other.
#pragma once

#include "decode/decode_store.h"
#include "instruments/direction_finding.h"
#include "instruments/nmea_gps.h"
#include "instruments/port_sharing.h"
#include "instruments/weather.h"

namespace velt {

struct InstrumentStore : virtual DecodeStore {
  explicit InstrumentStore(Platform& platformServices) : DecodeStore(platformServices) {}

  GpsState gps;
  SatnavState satnav;
  WeatherState weather;
  DirectionFinding directionFinding;
};

}  // namespace velt
