// Fuzz target: whatever a replay file ("--com1 replay:FILE") holds, through the parser and through
// the replay device as the station reads it: opened on the platform, then read as the virtual
// clock moves on. A file the parser refuses must be refused by the device, and a file it takes
// must arrive whole, chunk by chunk in time order. The first byte chooses how far each wait looks
// ahead.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_station.h"
#include "platform/serial_replay.h"

namespace {

constexpr float lookAheads[] = {0.05f, 1, 30, 3600};
constexpr int mostWaits = 2000;
constexpr int blockBytes = 1 << 16;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static velt::fuzz::FuzzStation station({.ownFolder = true});
  return velt::fuzz::withInput(data, size, [](const velt::fuzz::FuzzInput& input) {
    bool parsed = true;
    std::string expected;
    try {
      for (const velt::ReplayChunk& chunk : velt::parseReplayText(input.bytes)) {
        expected += chunk.text;
      }
    } catch (const velt::PlatformError& error) {
      if (error.number() != 57) std::abort();
      parsed = false;
    }
    station.writeFile("FUZZ.RPL", input.bytes);
    velt::PlatformOptions options;
    options.homeDirectory = station.home();
    options.com1Device = "replay:" + station.home() + "/FUZZ.RPL";
    options.virtualClockStart = "2024-03-21 15:30:00";
    const auto platform = velt::makePlatform(options, true);
    try {
      platform->openChannel(velt::tncChannel, "COM1:9600,N,8,1", blockBytes);
    } catch (const velt::PlatformError& error) {
      if (parsed || error.number() != 57) std::abort();
      return;
    }
    if (!parsed) std::abort();
    velt::SerialChannel& channel = platform->channel(velt::tncChannel);
    std::string arrived;
    const float lookAhead = lookAheads[input.switches & 3];
    int waits = 0;
    try {
      for (; waits < mostWaits; ++waits) {
        const int waiting = channel.waiting();
        if (waiting > 0) arrived += channel.read(waiting);
        if (channel.nextArrivalRunSeconds() < 0) break;
        platform->idle(lookAhead);
      }
    } catch (const velt::PlatformError& error) {
      // More at once than the receive block holds is the overflow error, and nothing else.
      if (error.number() != 69) std::abort();
      return;
    }
    // Everything arrived, in time order, when the file's last chunk fell due within the waits.
    if (waits < mostWaits && arrived != expected) std::abort();
  });
}
