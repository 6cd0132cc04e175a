// Fuzz target: whatever the computer sends to velt-tnc's serial line, through the TNC command
// interpreter (the AX.25 library's, shared with the station's emulated TNC) in front of a scripted
// channel that hears stations, connects and disconnects one and repeats the TNC's frames through a
// digipeater. The first byte chooses the TNC style, how many bytes arrive at a time and how much
// time passes between them; the rest is what the computer sends.
#include <cstddef>
#include <cstdint>
#include <string>

#include "ax25/tnc_commands.h"
#include "fuzz_station.h"
#include "tnc/scripted_channel.h"

namespace {

constexpr std::time_t clockAtStart = 1766364000;  // 22-Dec-26 00:40:00
constexpr std::size_t pieceSizes[] = {1, 3, 16, 4096};
constexpr double gaps[] = {0, 0.5, 7, 95};

constexpr const char* channelScript =
    "0\tdigipeater\tRELAY,WIDE=N3XYZ-1\n"
    "1\theard\tK1ABC-9>VELT,N3XYZ-1*,WIDE:!3853.00N/07702.00W>Mobile\n"
    "2\tconnect\tK1ABC\n"
    "3\theard\tK1ABC>NOCALL <I C S0R0>:hello there\n"
    "4\theard\tW3DCA>VELT,RELAY*:>status\n"
    "6\tdisconnect\t\n"
    "8\traw\t$GPGGA,154500,3853.000,N,07702.000,W,1,05,1.5,100.0,M,,,,*00\\r\\n\n"
    "20\tconnect\tW3DCA-5\n"
    "40\theard\tW3DCA-5>NOCALL <I C S1R1>:bye\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const velttnc::Script script = velttnc::parseScript(channelScript);
  return velt::fuzz::withInput(data, size, [](const velt::fuzz::FuzzInput& input) {
    velttnc::ScriptedChannel channel(script, nullptr);
    velt::ax25::TncCommandInterpreter tnc(
        input.bit(0) ? velt::ax25::TncStyle::aea : velt::ax25::TncStyle::tnc2, channel,
        clockAtStart);
    const std::size_t piece = pieceSizes[(input.switches >> 1) & 3];
    const double gap = gaps[(input.switches >> 3) & 3];
    double now = 0;
    for (std::size_t at = 0; at < input.bytes.size(); at += piece) {
      tnc.computerBytes(std::string_view(input.bytes).substr(at, piece), now);
      now += gap;
      channel.deliverDue(now, tnc);
      tnc.tick(now);
      tnc.takeOutput();
    }
    // The timers that are left (a connect request's retries, beacons) run for a while.
    for (int step = 0; step < 64; ++step) {
      std::optional<double> next = channel.nextEventSeconds();
      if (auto timer = tnc.nextTimerSeconds(); timer && (!next || *timer < *next)) next = timer;
      if (!next || *next > now + 3600) break;
      now = std::max(now, *next);
      channel.deliverDue(now, tnc);
      tnc.tick(now);
      tnc.takeOutput();
    }
  });
}
