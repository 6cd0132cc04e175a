// The "doppler" and "pelma" modes: a Doppler direction finder that sends the bearings it
// measured, as numbers (the Doppler Systems unit) or as letter codes (the PELMA design).
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "instrument/modes.h"

namespace veltinst {

namespace {

constexpr double degreesPerRadian = 57.3;  // the measure the station reads the finder in

// One line of the input: "SECONDS BEARING [BEARING ...]", true bearings in degrees.
struct Bearings {
  double seconds = 0;
  std::vector<double> degrees;
};

template <typename Encode>
Playlist finderPlaylist(std::string_view text, const PaceOptions& pace, Encode encode) {
  Playlist playlist;
  int number = 0;
  double last = 0;
  for (const std::string& line : splitLines(text)) {
    ++number;
    if (line.empty() || line[0] == '#') continue;
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    if (words.size() < 2) throw InputError(number, "a line is SECONDS BEARING [BEARING ...]");
    Bearings bearings;
    bearings.seconds = readNumber(words[0], number, "number of seconds", 0, 1e9);
    if (bearings.seconds < last) throw InputError(number, "the seconds go backwards");
    last = bearings.seconds;
    for (std::size_t i = 1; i < words.size(); ++i) {
      bearings.degrees.push_back(readNumber(words[i], number, "bearing (0 to 360)", 0, 360));
    }
    const double at = pace.intervalSeconds > 0
                          ? static_cast<double>(playlist.size()) * pace.intervalSeconds
                          : bearings.seconds;
    playlist.push_back({at, encode(bearings.degrees)});
  }
  if (playlist.empty()) throw InputError(0, "the file holds no bearing");
  applyPace(playlist, pace);
  return playlist;
}

}  // namespace

std::string dopplerAngle(double bearingDegrees) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4f", (90 - bearingDegrees) / degreesPerRadian);
  return text;
}

char pelmaLetter(double bearingDegrees) {
  return static_cast<char>('@' + static_cast<int>(std::lround(bearingDegrees / 22.5)) % 16);
}

Playlist dopplerPlaylist(std::string_view text, const PaceOptions& pace) {
  return finderPlaylist(text, pace, [](const std::vector<double>& degrees) {
    std::string chunk;
    for (double bearing : degrees) {
      if (!chunk.empty()) chunk += ",";
      chunk += dopplerAngle(bearing);
    }
    return chunk + "\r\n";
  });
}

Playlist pelmaPlaylist(std::string_view text, const PaceOptions& pace) {
  return finderPlaylist(text, pace, [](const std::vector<double>& degrees) {
    std::string chunk;
    for (double bearing : degrees) chunk += pelmaLetter(bearing);
    return chunk;
  });
}

}  // namespace veltinst
