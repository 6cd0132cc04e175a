// The modes of the instrument stand-in: each turns one kind of input file into a playlist. A new
// instrument (a weather station, a direction finder) is one more entry in modeTable().
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "instrument/playlist.h"

namespace veltinst {

struct Mode {
  std::string_view name;     // the value of --mode
  std::string_view summary;  // one line for --help
  // Builds the playlist from the whole input file; throws InputError for a file it cannot play.
  Playlist (*build)(std::string_view text, const PaceOptions& pace);
};

// Every mode, in the order --help lists them.
const std::vector<Mode>& modeTable();
// The mode of that name, or nullptr.
const Mode* findMode(std::string_view name);

// "nmea": an NMEA-0183 receiver log. Lines that are empty or begin with "#" are skipped; every
// other line is one sentence, sent with CR LF as a receiver ends it. Paced by the sentences' own
// UTC time (GGA, RMC, GNS, ZDA field 1, GLL field 5): the sentences of one second come together,
// and the next second's follow when the time moves on (by as many seconds as it moved, 1 when it
// moved back or jumped more than maxLogStepSeconds). With an interval, one sentence every interval.
constexpr double maxLogStepSeconds = 10;
Playlist nmeaLogPlaylist(std::string_view text, const PaceOptions& pace);

// "script": timed chunks of any instrument, SECONDS<TAB>TEXT per line with the escapes of
// decodeEscapes (the station's replay format); nothing is added to the text. Lines that are empty
// or begin with "#" are skipped. An interval replaces the seconds (one chunk every interval).
Playlist scriptPlaylist(std::string_view text, const PaceOptions& pace);

}  // namespace veltinst
