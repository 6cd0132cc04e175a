// The "script" mode: timed chunks as they stand, for any instrument.
#include <cmath>
#include <cstdlib>

#include "instrument/modes.h"

namespace veltinst {

Playlist scriptPlaylist(std::string_view text, const PaceOptions& pace) {
  Playlist playlist;
  int number = 0;
  double last = 0;
  for (const std::string& line : splitLines(text)) {
    // Counted before comments and blank lines are skipped, so that errors name the line of the
    // file.
    ++number;
    if (line.empty() || line[0] == '#') continue;
    const std::size_t tab = line.find('\t');
    if (tab == std::string::npos) throw InputError(number, "no tab after the seconds");
    const std::string secondsText = line.substr(0, tab);
    char* end = nullptr;
    const double seconds = std::strtod(secondsText.c_str(), &end);
    // Written as !(seconds >= 0) so that NaN is refused along with negative numbers; strtod also
    // reads "inf", which isfinite refuses.
    if (secondsText.empty() || end != secondsText.c_str() + secondsText.size() ||
        !(seconds >= 0) || !std::isfinite(seconds)) {
      throw InputError(number, "\"" + secondsText + "\" is not a number of seconds");
    }
    // Equal times are allowed and keep file order. The file's own times are checked even when an
    // interval replaces them below.
    if (seconds < last) throw InputError(number, "the seconds go backwards");
    last = seconds;
    std::string bytes;
    try {
      bytes = decodeEscapes(std::string_view(line).substr(tab + 1));
    } catch (const InputError& error) {
      throw InputError(number, error.what());
    }
    // The size before the push is this chunk's index: with an interval of 2 the third chunk gets
    // 4, before applyPace.
    const double at = pace.intervalSeconds > 0
                          ? static_cast<double>(playlist.size()) * pace.intervalSeconds
                          : seconds;
    playlist.push_back({at, std::move(bytes)});
  }
  if (playlist.empty()) throw InputError(0, "the script holds no chunk");
  applyPace(playlist, pace);
  return playlist;
}

}  // namespace veltinst
