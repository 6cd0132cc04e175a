// Fuzz target: whatever bytes a KISS modem (or line noise on its serial line) may send, through
// the KISS decoder, the AX.25 frame decoder and the emulated TNC-2 that shows them as monitor
// lines. A frame that decodes must encode again to the same frame.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "ax25/frame_codec.h"
#include "ax25/kiss.h"
#include "ax25/kiss_tnc.h"
#include "ax25/monitor_format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);

  velt::ax25::KissDecoder decoder;
  for (const velt::ax25::KissFrame& kiss : decoder.feed(input)) {
    auto frame = velt::ax25::decodeFrame(kiss.data, nullptr);
    if (!frame) continue;
    auto bytes = velt::ax25::encodeFrame(*frame);
    if (!bytes) std::abort();
    auto again = velt::ax25::decodeFrame(*bytes, nullptr);
    if (!again || velt::ax25::textFrame(*again) != velt::ax25::textFrame(*frame)) std::abort();
  }
  // The bytes as the frame content alone, without KISS around them.
  velt::ax25::decodeFrame(input, nullptr);

  // The emulated TNC with the monitor settings the station uses, and with their defaults.
  velt::ax25::KissTnc tnc(0);
  tnc.computerBytes("MCOM ON\r", 0);
  tnc.modemBytes(input, 1);
  tnc.computerBytes("AUTOLF OFF\rMRPT OFF\rHEADERLN ON\rMSTAMP ON\r", 2);
  tnc.modemBytes(input, 3);
  tnc.takeComputerOutput();
  tnc.takeModemOutput();
  return 0;
}
