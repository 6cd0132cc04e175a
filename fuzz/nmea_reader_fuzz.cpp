// Fuzz target: whatever bytes a receiver (or line noise at the wrong baud rate) may send, through
// the NMEA reader on all three roads: the instrument port read by the main loop's poll, a TNC-port
// line of a GPS sharing the port, and a sentence relayed in a packet. The first byte chooses the
// switches the reader looks at; the rest is the input.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "app/hooks.h"
#include "core/data_store.h"
#include "decode/received_line_parser.h"
#include "instruments/nmea_gps.h"
#include "instruments/port_sharing.h"
#include "platform/platform.h"
#include "tnc/serial_ports.h"

namespace {

// The platform keeps a log of every tone; a fresh one now and then keeps memory flat.
constexpr int runsPerPlatform = 5000;

struct FuzzStation {
  std::unique_ptr<velt::Platform> platform;
  std::shared_ptr<velt::MemoryPeer> tnc;
  std::shared_ptr<velt::MemoryPeer> instrument;
  int runs = 0;

  void renew() {
    platform.reset();
    velt::PlatformOptions options;
    options.homeDirectory = "/tmp";
    options.com1Device = "memory";
    options.com2Device = "memory";
    options.virtualClockStart = "2024-03-31 23:59:58";
    platform = velt::makePlatform(options, true);
    tnc = std::make_shared<velt::MemoryPeer>();
    instrument = std::make_shared<velt::MemoryPeer>();
    platform->attachMemoryPeer(1, tnc);
    platform->attachMemoryPeer(2, instrument);
    platform->openChannel(velt::tncChannel, std::string("COM1:9600") + velt::channelOptions,
                          velt::tncBlockBytes);
    platform->openChannel(velt::instrumentChannel, std::string("COM2:4800") + velt::channelOptions,
                          velt::instrumentBlockBytes);
    runs = 0;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static FuzzStation station;
  if (!station.platform || ++station.runs > runsPerPlatform) station.renew();
  if (size == 0) return 0;

  velt::DataStore store(*station.platform);
  velt::connectHooks(store);
  store.settings.tncChannelEnabled = true;
  store.stations.stationRecord[0] = "N0CALL-7  312359 @312359/3853.00N/07702.00W'Own station";
  store.stamp.ddhhmm = "312359";
  store.stamp.withBlank = "312359 ";
  store.stamp.marked = "@312359";
  const std::uint8_t switches = data[0];
  store.settings.gps = switches & 1;
  store.settings.singlePort = switches & 2;
  store.settings.sharedPort = switches & 4;
  store.settings.gpsTimeRequest = switches & 8;
  store.settings.utcOffsetHours = (switches & 16) ? -5 : ((switches & 32) ? 3 : 0);
  store.settings.dgps = switches & 64;
  store.program.screenName = (switches & 128) ? "VIEW" : "MAP";
  const std::string input(reinterpret_cast<const char*>(data + 1), size - 1);

  try {
    // The instrument port, read as the main loop reads it, a pending fix committed after.
    station.instrument->send(input);
    velt::pollOwnGps(store);
    velt::commitPendingFix(store);
    // The same bytes as one sentence each on the TNC port and in a relayed packet.
    store.parser.rxLine = input;
    velt::handleTncNmeaLine(store);
    store.parser.rxLine = "K1ABC-9>GPS:" + input;
    store.parser.headerEnd = 11;
    store.parser.senderName = "K1ABC-9   ";
    velt::handleRelayedSentence(store);
    velt::handleSecondLineCourse(store);
    velt::readSatnav(store, input);
    velt::commitPendingFix(store);
  } catch (const velt::RunEnd&) {
  }
  // Whatever a read left unread goes with this store.
  velt::readAllWaiting(store, velt::tncChannel);
  velt::readAllWaiting(store, velt::instrumentChannel);
  station.tnc->takeWritten();
  station.instrument->takeWritten();
  return 0;
}
