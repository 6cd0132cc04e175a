// The table of modes.
#include "instrument/modes.h"

namespace veltinst {

// Ties each --mode name to the function that builds its playlist. The table is built on the first
// call, so it is ready even for a caller that runs during static initialisation, and findMode's
// pointers into it stay valid while the program runs.
const std::vector<Mode>& modeTable() {
  static const std::vector<Mode> table = {
      {"nmea", "an NMEA-0183 log, one sentence a line, paced by its UTC times", nmeaLogPlaylist},
      {"script", "SECONDS<TAB>TEXT lines with escapes, sent as they stand", scriptPlaylist},
      {"weather", "SECONDS DIRECTION SPEED TEMPERATURE RAIN [kmh]: a weather station's readings",
       weatherPlaylist},
      {"doppler", "SECONDS BEARING...: a Doppler Systems finder's bearings, as radians",
       dopplerPlaylist},
      {"pelma", "SECONDS BEARING...: a PELMA finder's bearings, as letter codes", pelmaPlaylist},
  };
  return table;
}

const Mode* findMode(std::string_view name) {
  for (const Mode& mode : modeTable()) {
    if (mode.name == name) return &mode;
  }
  return nullptr;
}

}  // namespace veltinst
