// The KISS serial devices ("kiss:DEVICE[@BAUD]", "kiss-tcp:HOST:PORT"): a KISS TNC on a serial
// line or a KISS port over TCP, with a TNC-2 emulated in front of it, so that the station speaks
// to it as to any TNC-2.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ax25/kiss_tnc.h"
#include "platform/serial_device.h"

namespace velt {

// A serial KISS TNC runs at this speed unless the device string names one ("kiss:DEV@19200").
constexpr int defaultKissBaud = 9600;

// True for the device strings that name a KISS TNC.
bool isKissDevice(const std::string& device);

// Opens the KISS device the text names (with its "kiss:" or "kiss-tcp:" prefix). Throws
// PlatformError(64) for a malformed text, and what the serial or TCP device throws when it cannot
// be opened. With openNow false the channel starts as a device gone away, to be reopened.
std::unique_ptr<DeviceChannel> openKissDevice(const std::string& device, int blockSize,
                                              std::function<double()> runSeconds,
                                              bool openNow = true);

// The channel the station reads and writes: its text goes to the emulated TNC-2, the TNC-2's
// answers and monitor lines come back, and the frames pass as KISS bytes over the link (a serial
// or TCP device channel).
class KissSerialChannel : public DeviceChannel {
 public:
  KissSerialChannel(std::unique_ptr<DeviceChannel> link, int blockSize,
                    std::function<double()> runSeconds);
  int pollDescriptor() const override { return link_->pollDescriptor(); }
  // The emulated TNC's next beacon, so that a wait wakes for it.
  double nextArrivalRunSeconds() const override;

 protected:
  void receive(std::string& arrived) override;
  void send(std::string_view bytes) override;
  bool reopenable() const override { return true; }
  void reopen() override;

 private:
  void sendToModem();
  void reportDrops();

  std::unique_ptr<DeviceChannel> link_;
  std::function<double()> runSeconds_;
  ax25::KissTnc tnc_;
  std::string forStation_;  // TNC output the receive block had no room for yet
  bool dropReported_ = false;
};

}  // namespace velt
