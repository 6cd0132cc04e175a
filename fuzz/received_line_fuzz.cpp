// Fuzz target: whatever bytes a TNC (or line noise) may send, through the received-line parser.
// The first byte chooses the switches the parser reads; the rest arrives on the TNC channel.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "app/hooks.h"
#include "core/data_store.h"
#include "decode/received_line_parser.h"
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
    options.virtualClockStart = "2024-03-21 15:30:00";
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
  store.stations.stationRecord[0] = "N0CALL    211530 @211530/3853.00N/07702.00W-Own station";
  store.stamp.ddhhmm = "211530";
  store.stamp.withBlank = "211530 ";
  const std::uint8_t switches = data[0];
  store.settings.aeaTnc = switches & 1;
  store.switches.otherPackets = !(switches & 2);
  store.settings.singlePort = switches & 4;
  store.program.screenName = (switches & 8) ? "VIEW" : "MAP";
  store.settings.gps = store.settings.dgps = switches & 16;
  store.parser.gridMode = switches & 32;
  store.switches.cw = switches & 64;
  store.timers.pathFactor = (switches & 128) ? 2 : 1;
  // A few known stations, so that reports also update entries and not only add them.
  if (switches & 3) {
    store.stations.stationCount = 2;
    store.stations.stationRecord[1] = "W3DCA     211500 !******/3854.20N/07702.05W-DC Radio Club";
    store.stations.stationRecord[2] = "MARATHON  211500 *211500/3853.30N/07703.00W.Water stop";
    store.heard.heardCount = 1;
    store.heard.heardRecord[1] = "W3DCA     211500 NEW";
  }

  station.tnc->send(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
  try {
    velt::processReceivedLines(store);
  } catch (const velt::RunEnd&) {
  }
  // Whatever a line left unread (an unfinished line in the reader) goes with this store.
  velt::readAllWaiting(store, velt::tncChannel);
  velt::readAllWaiting(store, velt::instrumentChannel);
  station.tnc->takeWritten();
  station.instrument->takeWritten();
  return 0;
}
