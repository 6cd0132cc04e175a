// Fuzz target: whatever the TNC answers when the station asks it for its unproto path (at start-up
// and after the operator sets a new one), through the reader of the answer. The path it keeps goes
// out in the station's packets and into the configuration file, which must keep its lines. The
// first byte chooses the question (the path alone, or a new path sent first) and the TNC's baud
// rate; the rest is the TNC's answer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/configuration.h"
#include "fuzz_station.h"
#include "decode/tnc_setup.h"

namespace {

constexpr const char* bauds[] = {"9600", "1200", "4800", "2400"};
constexpr int configurationLines = 33;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static velt::fuzz::FuzzStation station;
  return station.run(data, size, [](velt::DataStore& store, const velt::fuzz::FuzzInput& input) {
    store.settings.tncChannelEnabled = true;
    store.settings.tncBaudText = bauds[(input.switches >> 1) & 3];
    store.settings.unprotoPath = "RELAY,WIDE";
    // The TNC answers each question for its path.
    velt::MemoryPeer& tnc = station.tnc();
    tnc.onWrite([&](std::string_view written) {
      if (written.find("UN") != std::string_view::npos) tnc.send(input.bytes);
    });
    if (input.bit(0)) {
      velt::sendUnprotoPath(store, "WIDE2-2");
    } else {
      velt::readUnprotoPath(store);
    }
    tnc.onWrite(nullptr);
    const std::string text = velt::configurationText(store);
    std::size_t lineEnds = 0, breaks = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
      if (text.compare(at, 2, "\r\n") == 0) {
        ++lineEnds;
        ++at;
      } else if (text[at] == '\r' || text[at] == '\n') {
        ++breaks;
      }
    }
    if (lineEnds != configurationLines || breaks != 0) std::abort();
  });
}
