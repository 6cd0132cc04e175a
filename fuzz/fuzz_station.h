// The station the instrument fuzz targets run on: the headless platform on the virtual clock with
// in-memory peers on both ports, renewed now and then so that its logs keep memory flat.
#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/platform.h"
#include "tnc/serial_ports.h"

namespace velt::fuzz {

// The platform keeps a log of every tone; a fresh one now and then keeps memory flat.
constexpr int runsPerPlatform = 5000;

struct FuzzStation {
  std::unique_ptr<Platform> platform;
  std::shared_ptr<MemoryPeer> tnc;
  std::shared_ptr<MemoryPeer> instrument;
  std::string home = "/tmp";
  int runs = 0;

  // The platform for the next run (a fresh one every runsPerPlatform runs).
  Platform& next() {
    if (!platform || ++runs > runsPerPlatform) renew();
    return *platform;
  }

  void renew() {
    platform.reset();
    PlatformOptions options;
    options.homeDirectory = home;
    options.com1Device = "memory";
    options.com2Device = "memory";
    options.virtualClockStart = "2024-03-21 15:30:00";
    platform = makePlatform(options, true);
    tnc = std::make_shared<MemoryPeer>();
    instrument = std::make_shared<MemoryPeer>();
    platform->attachMemoryPeer(1, tnc);
    platform->attachMemoryPeer(2, instrument);
    platform->openChannel(tncChannel, std::string("COM1:9600") + channelOptions, tncBlockBytes);
    platform->openChannel(instrumentChannel, std::string("COM2:2400") + channelOptions,
                          instrumentBlockBytes);
    runs = 0;
  }
};

}  // namespace velt::fuzz
