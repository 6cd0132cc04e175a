// Fuzz target: whatever names a serial port. The input is a "COM1:..." device string (as the
// configuration file and the set-up give it) up to the first zero byte, opened on the platform
// with memory peers behind both ports, and a command line after it, one argument between zero
// bytes (so "--com1" and its value, "--com2=...", ...). A tcp:HOST:PORT device of the command
// line is taken apart without connecting: nothing leaves the machine.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "base/text_helpers.h"
#include "fuzz_station.h"
#include "platform/serial_device.h"
#include "platform/serial_tcp.h"

namespace {

std::vector<std::string> arguments(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t zero = std::min(text.find('\0', start), text.size());
    out.push_back(text.substr(start, zero - start));
    start = zero + 1;
  }
  return out;
}

void takeApart(const std::string& device) {
  if (!velt::beginsWith(device, "tcp:")) return;
  try {
    velt::TcpSerialChannel lost(device.substr(4), 1024, false);
  } catch (const velt::PlatformError& error) {
    if (error.number() != 64) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static velt::fuzz::FuzzStation station;
  return station.run(data, size, [](velt::DataStore& store, const velt::fuzz::FuzzInput& input) {
    const auto [deviceString, commandLine] = input.splitAtZero();
    try {
      const velt::DeviceString parsed = velt::parseDeviceString(deviceString);
      if (parsed.port < 1 || parsed.port > 2 || parsed.baud <= 0 || parsed.dataBits < 5 ||
          parsed.dataBits > 8 || parsed.stopBits < 1 || parsed.stopBits > 2) {
        std::abort();
      }
    } catch (const velt::PlatformError& error) {
      if (error.number() != 64) std::abort();
    }
    // Opened as the station opens its ports; the TNC channel is opened again for the next input.
    const int channel = input.bit(0) ? velt::instrumentChannel : velt::tncChannel;
    try {
      store.platform.openChannel(channel, deviceString, input.bit(1) ? 1 : 2048);
      store.platform.channel(channel).write("x");
    } catch (const velt::PlatformError&) {
    }
    store.platform.openChannel(
        channel,
        std::string(channel == velt::tncChannel ? "COM1:9600" : "COM2:4800") + velt::channelOptions,
        channel == velt::tncChannel ? velt::tncBlockBytes : velt::instrumentBlockBytes);
    if (commandLine.empty()) return;
    const velt::CommandLine line = velt::parseCommandLine(arguments(commandLine));
    if (line.error.empty()) {
      takeApart(line.platform.com1Device);
      takeApart(line.platform.com2Device);
    }
  });
}
