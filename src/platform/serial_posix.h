// The POSIX serial device: a tty or pseudo-terminal path, in raw mode at the device string's baud.
#pragma once

#include <string>

#include "platform/serial_device.h"

namespace velt {

class PosixSerialChannel : public DeviceChannel {
 public:
  // Opens the path without waiting, without making it the controlling terminal, and sets raw mode,
  // the baud, parity, data and stop bits, CLOCAL (no waiting on carrier) and no flow control.
  // Throws PlatformError(57) when it cannot be opened and 64 for a baud the device cannot run at.
  // The device is held for this program alone (a lock and TIOCEXCL): one that another program
  // holds is 57, saying so. Two channels of this program on one device share it. With
  // openNow false the channel starts as a device gone away, to be reopened.
  PosixSerialChannel(const std::string& path, const DeviceString& settings, int blockSize,
                     bool openNow = true);
  ~PosixSerialChannel() override;
  int pollDescriptor() const override { return fd_; }
  // True when the device has real DTR and RTS lines (a pty has none).
  bool hasModemLines() const { return hasLines_; }

 protected:
  void receive(std::string& arrived) override;
  void send(std::string_view bytes) override;
  bool readLines(int& lines) override;
  bool writeLines(int lines) override;
  void onVanished() override;
  bool reopenable() const override { return true; }
  void reopen() override;
  void discardWaiting() override;

 private:
  void openDevice();
  void closeDevice();
  void flushOutput();

  std::string path_;
  DeviceString settings_;
  int fd_ = -1;
  bool hasLines_ = false;
  std::string unsent_;  // what the device could not take yet; sent before anything newer
};

}  // namespace velt
