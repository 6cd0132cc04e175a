// Fuzz target: whatever bytes a TNC (or line noise) may send, through the received-line parser.
// The first byte chooses the switches the parser reads and whether every table is already full
// (stations, objects, heard list, messages, traffic, beacon log, track memory); the rest arrives
// on the TNC channel.
#include <cstddef>
#include <cstdint>

#include "decode/received_line_parser.h"
#include "fuzz_station.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static velt::fuzz::FuzzStation station({.ownFolder = true});
  return station.run(data, size, [](velt::DataStore& store, const velt::fuzz::FuzzInput& input) {
    store.settings.tncChannelEnabled = true;
    store.settings.aeaTnc = input.bit(0);
    store.switches.otherPackets = !input.bit(1);
    store.settings.singlePort = input.bit(2);
    store.program.screenName = input.bit(3) ? "VIEW" : "MAP";
    store.settings.gps = store.settings.dgps = input.bit(4);
    store.parser.gridMode = input.bit(5);
    store.switches.cw = input.bit(6);
    store.timers.pathFactor = (input.bit(5) && input.bit(6)) ? 2 : 1;
    if (input.bit(7)) {
      velt::fuzz::fillTables(store);
      store.switches.log = input.bit(1);
    } else if (input.switches & 3) {
      // A few known stations, so that reports also update entries and not only add them.
      store.stations.stationCount = 2;
      store.stations.stationRecord[1] = "W3DCA     211500 !******/3854.20N/07702.05W-DC Radio Club";
      store.stations.stationRecord[2] = "MARATHON  211500 *211500/3853.30N/07703.00W.Water stop";
      store.heard.heardCount = 1;
      store.heard.heardRecord[1] = "W3DCA     211500 NEW";
    }
    station.tnc().send(input.bytes);
    velt::processReceivedLines(store);
  });
}
