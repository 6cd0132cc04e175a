// Fuzz target: whatever velt-gpx is given (a track-history file or a backup), through its readers
// and the GPX document it writes, which must stay well formed: every element it opens is closed
// and no byte of the input reaches the document unescaped. The first byte chooses the kind of
// file, the month of the first record and the clock's offset from UTC.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_station.h"
#include "gpx_tracks.h"

namespace {

constexpr int years[] = {0, 2024, 1970, 2099};
constexpr double offsets[] = {0, -5, 14, -14};

std::size_t count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
    ++n;
  }
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return velt::fuzz::withInput(data, size, [](const velt::fuzz::FuzzInput& input) {
    veltgpx::TimeOptions time;
    time.year = years[(input.switches >> 1) & 3];
    time.month = time.year ? 1 + (input.switches >> 3) % 12 : 0;
    time.utcOffsetHours = offsets[(input.switches >> 6) & 3];
    veltgpx::TrackCollector collector(time);
    std::string reason;
    const bool taken = input.bit(0) ? collector.addBackup(input.bytes, reason)
                                    : collector.addTrackHistory(input.bytes, reason);
    // A refused input always says why.
    if (!taken && reason.empty()) std::abort();
    const std::vector<veltgpx::Track> tracks = collector.tracks();
    const std::string gpx = veltgpx::gpxDocument(tracks, time);
    if (count(gpx, "<trk>") != tracks.size() || count(gpx, "</trk>") != tracks.size() ||
        count(gpx, "<trkpt ") != count(gpx, "</trkpt>")) {
      std::abort();
    }
    for (unsigned char c : gpx) {
      if (c > 126 || (c < 32 && c != '\n')) std::abort();
    }
  });
}
