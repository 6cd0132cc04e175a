// Fuzz target: whatever bytes a receiver (or line noise at the wrong baud rate) may send, through
// the NMEA reader on all three roads: the instrument port read by the main loop's poll, a TNC-port
// line of a GPS sharing the port, and a sentence relayed in a packet. The first byte chooses the
// switches the reader looks at; the rest is the input.
#include <cstddef>
#include <cstdint>

#include "decode/received_line_parser.h"
#include "fuzz_station.h"
#include "instruments/nmea_gps.h"
#include "instruments/port_sharing.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static velt::fuzz::FuzzStation station({.clockStart = "2024-03-31 23:59:58"});
  return station.run(data, size, [](velt::DataStore& store, const velt::fuzz::FuzzInput& input) {
    store.settings.tncChannelEnabled = true;
    store.stations.stationRecord[0] = "N0CALL-7  312359 @312359/3853.00N/07702.00W'Own station";
    store.stamp.ddhhmm = "312359";
    store.stamp.withBlank = "312359 ";
    store.stamp.marked = "@312359";
    store.settings.gps = input.bit(0);
    store.settings.singlePort = input.bit(1);
    store.settings.sharedPort = input.bit(2);
    store.settings.gpsTimeRequest = input.bit(3);
    store.settings.utcOffsetHours = input.bit(4) ? -5 : (input.bit(5) ? 3 : 0);
    store.settings.dgps = input.bit(6);
    store.program.screenName = input.bit(7) ? "VIEW" : "MAP";
    // The instrument port, read as the main loop reads it, a pending fix committed after.
    station.instrument().send(input.bytes);
    velt::pollOwnGps(store);
    velt::commitPendingFix(store);
    // The same bytes as one sentence each on the TNC port and in a relayed packet.
    store.link.rxLine = input.bytes;
    velt::handleTncNmeaLine(store);
    store.link.rxLine = "K1ABC-9>GPS:" + input.bytes;
    store.parser.headerEnd = 11;
    store.parser.senderName = "K1ABC-9   ";
    velt::handleRelayedSentence(store);
    velt::handleSecondLineCourse(store);
    velt::readSatnav(store, input.bytes);
    velt::commitPendingFix(store);
  });
}
