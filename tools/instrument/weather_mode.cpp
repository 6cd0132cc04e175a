// The "weather" mode: a weather station that sends its current reading as one line every few
// seconds, each reading taken from a line of the input file.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "instrument/modes.h"

namespace veltinst {

namespace {

// One reading: "SECONDS DIRECTION SPEED TEMPERATURE RAIN [kmh]".
struct Reading {
  double seconds = 0;
  std::string line;  // the station's line, with its CR LF
};

std::string stationLine(double direction, double speed, double temperature, double rain, bool kmh) {
  char text[32];
  const int sixteenth = static_cast<int>(std::lround(direction / 22.5)) % 16;
  std::snprintf(text, sizeof text, "%c%X%02X%02X0000%04X", kmh ? '#' : '!', sixteenth,
                static_cast<unsigned>(std::lround(speed)),
                static_cast<unsigned>(std::lround(temperature) + weatherTemperatureOffset),
                static_cast<unsigned>(std::lround(rain)));
  return std::string(text) + "\r\n";
}

Reading readReading(const std::string& line, int number) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  if (words.size() != 5 && !(words.size() == 6 && words[5] == "kmh")) {
    throw InputError(number, "a reading is SECONDS DIRECTION SPEED TEMPERATURE RAIN [kmh]");
  }
  Reading reading;
  reading.seconds = readNumber(words[0], number, "number of seconds", 0, 1e9);
  const double direction = readNumber(words[1], number, "wind direction (0 to 360)", 0, 360);
  const double speed = readNumber(words[2], number, "wind speed (0 to 255)", 0, 255);
  const double temperature = readNumber(words[3], number, "temperature (-56 to 199 F)",
                                        -weatherTemperatureOffset, 255 - weatherTemperatureOffset);
  const double rain = readNumber(words[4], number, "rain counter (0 to 65535)", 0, 65535);
  reading.line = stationLine(direction, speed, temperature, rain, words.size() == 6);
  return reading;
}

}  // namespace

Playlist weatherPlaylist(std::string_view text, const PaceOptions& pace) {
  std::vector<Reading> readings;
  int number = 0;
  for (const std::string& line : splitLines(text)) {
    ++number;
    if (line.empty() || line[0] == '#') continue;
    Reading reading = readReading(line, number);
    if (!readings.empty() && reading.seconds < readings.back().seconds) {
      throw InputError(number, "the seconds go backwards");
    }
    if (pace.intervalSeconds > 0) {
      reading.seconds = static_cast<double>(readings.size()) * pace.intervalSeconds;
    }
    readings.push_back(std::move(reading));
  }
  if (readings.empty()) throw InputError(0, "the file holds no reading");
  // Each reading is sent every weatherRepeatSeconds until the next one is due; the last one for
  // weatherLastReadingSeconds, so that a station polling slowly still hears it.
  // The repeats are counted first: readings days apart would otherwise fill memory with lines.
  double repeats = 0;
  for (std::size_t i = 0; i < readings.size(); ++i) {
    const double until = i + 1 < readings.size() ? readings[i + 1].seconds
                                                 : readings[i].seconds + weatherLastReadingSeconds;
    repeats += std::max(1.0, std::ceil((until - readings[i].seconds) / weatherRepeatSeconds));
  }
  if (repeats > weatherMostLines) {
    throw InputError(0, "the readings are too far apart: repeated every 2 s they would need more "
                        "than 100000 lines");
  }
  Playlist playlist;
  for (std::size_t i = 0; i < readings.size(); ++i) {
    const double until = i + 1 < readings.size() ? readings[i + 1].seconds
                                                 : readings[i].seconds + weatherLastReadingSeconds;
    for (double at = readings[i].seconds; at < until || at == readings[i].seconds;
         at += weatherRepeatSeconds) {
      playlist.push_back({at, readings[i].line});
    }
  }
  applyPace(playlist, pace);
  return playlist;
}

}  // namespace veltinst
