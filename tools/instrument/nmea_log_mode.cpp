// The "nmea" mode: a receiver log played at the pace of its own UTC times.
#include <algorithm>
#include <cctype>
#include <optional>

#include "base/calendar.h"
#include "instrument/modes.h"

namespace veltinst {

namespace {

constexpr const char* sentenceEnd = "\r\n";

// Field n (1 = the first after the sentence name) of a sentence, without the checksum.
std::string field(const std::string& sentence, int n) {
  std::size_t start = 0;
  for (int i = 0; i < n; ++i) {
    start = sentence.find(',', start);
    if (start == std::string::npos) return {};
    ++start;
  }
  std::size_t end = sentence.find_first_of(",*", start);
  return sentence.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// "hhmmss" or "hhmmss.ss" as seconds of the day.
std::optional<double> timeOfDay(const std::string& text) {
  if (text.size() < 6) return std::nullopt;
  for (int i = 0; i < 6; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
  }
  const int hours = std::stoi(text.substr(0, 2));
  const int minutes = std::stoi(text.substr(2, 2));
  const int seconds = std::stoi(text.substr(4, 2));
  if (hours > 23 || minutes > 59 || seconds > 60) return std::nullopt;
  return hours * 3600.0 + minutes * 60.0 + seconds;
}

// The UTC time a sentence carries (whole seconds), if it is of a type that carries one.
std::optional<double> sentenceTime(const std::string& sentence) {
  if (sentence.size() < 7 || sentence[0] != '$') return std::nullopt;
  const std::string type = sentence.substr(3, 3);
  if (type == "GGA" || type == "RMC" || type == "GNS" || type == "ZDA") {
    return timeOfDay(field(sentence, 1));
  }
  if (type == "GLL") return timeOfDay(field(sentence, 5));
  return std::nullopt;
}

// Each sentence of a burst as its own chunk, due when its last character has come over a line
// of that many baud; a line still busy with the burst before delays the next.
Playlist overSerialLine(const Playlist& bursts, double baud) {
  const double secondsPerCharacter = 10 / baud;
  Playlist lines;
  double lineFree = 0;
  for (const Chunk& burst : bursts) {
    double at = std::max(burst.seconds, lineFree);
    std::size_t start = 0;
    while (start < burst.bytes.size()) {
      std::size_t end = burst.bytes.find('\n', start);
      end = end == std::string::npos ? burst.bytes.size() : end + 1;
      at += static_cast<double>(end - start) * secondsPerCharacter;
      lines.push_back({at, burst.bytes.substr(start, end - start)});
      start = end;
    }
    lineFree = at;
  }
  return lines;
}

}  // namespace

Playlist nmeaLogPlaylist(std::string_view text, const PaceOptions& pace) {
  Playlist playlist;
  std::optional<double> lastTime;
  double at = 0;
  int count = 0;
  for (const std::string& line : splitLines(text)) {
    if (line.empty() || line[0] == '#') continue;
    if (pace.intervalSeconds > 0) {
      at = count * pace.intervalSeconds;
    } else if (std::optional<double> time = sentenceTime(line)) {
      if (lastTime && *time != *lastTime) {
        double step = *time - *lastTime;
        if (step < -velt::secondsPerDay / 2) step += velt::secondsPerDay;  // past midnight
        at += (step > 0 && step <= maxLogStepSeconds) ? step : 1;
      }
      lastTime = time;
    }
    // Sentences of the same moment go out as one burst, as a receiver sends them.
    if (!playlist.empty() && playlist.back().seconds == at) {
      playlist.back().bytes += line + sentenceEnd;
    } else {
      playlist.push_back({at, line + sentenceEnd});
    }
    ++count;
  }
  if (playlist.empty()) throw InputError(0, "the log holds no sentence");
  applyPace(playlist, pace);
  if (pace.baud > 0) playlist = overSerialLine(playlist, pace.baud);
  return playlist;
}

}  // namespace veltinst
