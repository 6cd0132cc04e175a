// Fuzz target: whatever a velt-tnc traffic script holds, through the script reader and, when it is
// taken, played on the scripted channel in front of the TNC command interpreter as velt-tnc plays
// it: every event falls due, the station's converse lines are heard back through the scripted
// digipeaters and the TNC's output is taken. The first byte chooses the TNC style, the monitor
// settings and whether the station talks.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ax25/tnc_commands.h"
#include "fuzz_station.h"
#include "tnc/scripted_channel.h"

namespace {

constexpr std::time_t clockAtStart = 1766364000;  // 22-Dec-26 00:40:00
constexpr int mostSteps = 4000;
// As far as a run of velt-tnc can get: events later than that are never heard.
constexpr double longestRunSeconds = 10 * 365 * 86400.0;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return velt::fuzz::withInput(data, size, [](const velt::fuzz::FuzzInput& input) {
    velttnc::Script script;
    try {
      script = velttnc::parseScript(input.bytes);
    } catch (const velttnc::ScriptError& error) {
      if (error.lineNumber() < 1) std::abort();
      return;
    }
    velttnc::ScriptedChannel channel(std::move(script), nullptr);
    velt::ax25::TncCommandInterpreter tnc(
        input.bit(0) ? velt::ax25::TncStyle::aea : velt::ax25::TncStyle::tnc2, channel,
        clockAtStart);
    std::string settings = "MYCALL N0CALL\rMYALIAS RELAY\r";
    if (input.bit(1)) settings += "MCON ON\rMCOM ON\r";
    if (input.bit(2)) settings += "HEADERLN ON\rMSTAMP ON\r";
    if (input.bit(3)) settings += "MRPT OFF\r";
    if (input.bit(4)) settings += "SCREENLN 20\r";
    if (input.bit(5)) settings += "UNPROTO VELT VIA RELAY,WIDE\rCONV\rhello\r";
    tnc.computerBytes(settings, 0);
    double now = 0;
    for (int step = 0; step < mostSteps; ++step) {
      channel.deliverDue(now, tnc);
      tnc.tick(now);
      tnc.takeOutput();
      std::optional<double> next = channel.nextEventSeconds();
      if (auto timer = tnc.nextTimerSeconds(); timer && (!next || *timer < *next)) next = timer;
      if (!next || *next > longestRunSeconds) break;
      now = std::max(now, *next);
    }
  });
}
