// The modes of the instrument stand-in: each turns one kind of input file into a playlist. A new
// instrument is one more entry in modeTable().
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
// With a baud rate, each sentence arrives as it would over a serial line of that speed.
constexpr double maxLogStepSeconds = 10;
Playlist nmeaLogPlaylist(std::string_view text, const PaceOptions& pace);

// "script": timed chunks of any instrument, SECONDS<TAB>TEXT per line with the escapes of
// decodeEscapes (the station's replay format); nothing is added to the text. Lines that are empty
// or begin with "#" are skipped. An interval replaces the seconds (one chunk every interval).
Playlist scriptPlaylist(std::string_view text, const PaceOptions& pace);

// "weather": a weather station. Each line of the file is a reading, "SECONDS DIRECTION SPEED
// TEMPERATURE RAIN [kmh]" (degrees, mph or with "kmh" km/h, degrees F, the rain gauge's counter);
// lines that are empty or begin with "#" are skipped. The station sends its reading as one line
// ended by CR LF: "!" ("#" for km/h), the direction in 16ths of the circle, the speed and the
// temperature + 56 in two hexadecimal digits each, "0000", the rain counter in four. It repeats
// the line every weatherRepeatSeconds until the next reading is due (the last one for
// weatherLastReadingSeconds). An interval replaces the readings' seconds.
constexpr double weatherRepeatSeconds = 2;
constexpr double weatherLastReadingSeconds = 60;
// A weather file that would need more lines than this is refused.
constexpr double weatherMostLines = 100000;
constexpr int weatherTemperatureOffset = 56;
Playlist weatherPlaylist(std::string_view text, const PaceOptions& pace);

// "doppler" and "pelma": a Doppler direction finder. Each line of the file is
// "SECONDS BEARING [BEARING ...]", the true bearings (degrees) the finder measured at that second;
// lines that are empty or begin with "#" are skipped. The Doppler Systems unit ("doppler") sends
// each bearing as an angle in radians counter-clockwise from east ((90 - bearing) / 57.3, four
// decimals), separated by commas, the line ended by CR LF; the PELMA design ("pelma") sends one
// letter per bearing, "@" (north) to "O" in steps of 22.5 degrees, with no line end. An interval
// replaces the lines' seconds.
Playlist dopplerPlaylist(std::string_view text, const PaceOptions& pace);
Playlist pelmaPlaylist(std::string_view text, const PaceOptions& pace);
// How each finder writes one bearing.
std::string dopplerAngle(double bearingDegrees);
char pelmaLetter(double bearingDegrees);

}  // namespace veltinst
