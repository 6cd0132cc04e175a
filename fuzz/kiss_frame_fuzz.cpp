// Fuzz target: whatever bytes a KISS modem (or line noise on its serial line) may send, through
// the KISS decoder, the AX.25 frame decoder and the emulated TNC-2 that shows them as monitor
// lines. A frame that decodes must encode again to the same frame. The first byte chooses how many
// bytes arrive at a time and the monitor settings (bit 2: MCOM ON; bit 3: AUTOLF OFF, MRPT OFF,
// HEADERLN ON, MSTAMP ON); the rest is what the modem sends.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "ax25/frame_codec.h"
#include "ax25/kiss.h"
#include "ax25/kiss_tnc.h"
#include "ax25/monitor_format.h"
#include "fuzz_station.h"

namespace {

constexpr std::size_t pieceSizes[] = {1, 7, 64, 4096};

// The round trip every decoded frame must survive.
void checkRoundTrip(std::string_view stream) {
  velt::ax25::KissDecoder decoder;
  for (const velt::ax25::KissFrame& kiss : decoder.feed(stream)) {
    auto frame = velt::ax25::decodeFrame(kiss.data, nullptr);
    if (!frame) continue;
    auto bytes = velt::ax25::encodeFrame(*frame);
    if (!bytes) std::abort();
    auto again = velt::ax25::decodeFrame(*bytes, nullptr);
    if (!again || velt::ax25::textFrame(*again) != velt::ax25::textFrame(*frame)) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return velt::fuzz::withInput(data, size, [](const velt::fuzz::FuzzInput& input) {
    checkRoundTrip(input.bytes);
    // The bytes as the content of one frame, without KISS around them.
    velt::ax25::decodeFrame(input.bytes, nullptr);

    velt::ax25::KissTnc tnc(0);
    tnc.computerBytes("MYCALL N0VLT\rMYA RELAY\r", 0);
    if (input.bit(2)) tnc.computerBytes("MCOM ON\r", 0);
    if (input.bit(3)) tnc.computerBytes("AUTOLF OFF\rMRPT OFF\rHEADERLN ON\rMSTAMP ON\r", 0);
    const std::size_t piece = pieceSizes[input.switches & 3];
    double now = 1;
    for (std::size_t at = 0; at < input.bytes.size(); at += piece) {
      tnc.modemBytes(std::string_view(input.bytes).substr(at, piece), now);
      now += 0.5;
      tnc.takeComputerOutput();
      tnc.takeModemOutput();
    }
    tnc.takeDropReason();
  });
}
