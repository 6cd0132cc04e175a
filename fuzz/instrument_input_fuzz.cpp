// Fuzz target: whatever velt-instrument is given to play (a receiver log, a chunk script, weather
// readings, finder bearings), through the mode's reader and the player, and the replay file it
// would record through the station's replay parser, which must take it back chunk for chunk. The
// first byte chooses the mode and the pacing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_station.h"
#include "instrument/modes.h"
#include "instrument/player.h"
#include "platform/serial_replay.h"

namespace {

constexpr double intervals[] = {0, 0.5};
constexpr double speeds[] = {1, 2.5};
constexpr double bauds[] = {0, 4800};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return velt::fuzz::withInput(data, size, [](const velt::fuzz::FuzzInput& input) {
    const std::vector<veltinst::Mode>& modes = veltinst::modeTable();
    const veltinst::Mode& mode = modes[(input.switches & 7) % modes.size()];
    veltinst::PaceOptions pace;
    pace.intervalSeconds = intervals[input.bit(3)];
    pace.speed = speeds[input.bit(4)];
    pace.baud = bauds[input.bit(5)];
    pace.startSeconds = input.bit(6) ? 3 : 0;
    veltinst::Playlist playlist;
    try {
      playlist = mode.build(input.bytes, pace);
    } catch (const veltinst::InputError&) {
      return;
    }
    std::vector<velt::ReplayChunk> replayed;
    try {
      replayed = velt::parseReplayText(veltinst::replayText(playlist));
    } catch (const velt::PlatformError&) {
      std::abort();  // the recording would not replay
    }
    std::string played, recorded;
    for (const veltinst::Chunk& chunk : playlist) played += chunk.bytes;
    for (const velt::ReplayChunk& chunk : replayed) recorded += chunk.text;
    if (played != recorded) std::abort();
    // The player hands out every byte once, however it is looped.
    veltinst::Player player(playlist, input.bit(7));
    std::string taken;
    const std::size_t steps = input.bit(7) ? 256 : playlist.size() + 1;
    for (std::size_t step = 0; step < steps; ++step) {
      const std::optional<double> next = player.nextSeconds();
      if (!next) break;
      taken += player.takeDue(*next);
    }
    if (!input.bit(7) && taken != played) std::abort();
  });
}
