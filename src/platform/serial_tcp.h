// The TCP serial device ("tcp:HOST:PORT"): a client connection standing in for a serial line.
#pragma once

#include <string>

#include "platform/serial_device.h"

namespace velt {

class TcpSerialChannel : public DeviceChannel {
 public:
  // Connects to HOST:PORT (the text after "tcp:"), waiting at most a few seconds; the connection is
  // then non-blocking. Throws PlatformError(64) for a text without a port and 57 when no
  // connection can be made. The register is kept in memory: a connection has no modem lines.
  // With openNow false the channel starts as a connection lost, to be made again.
  TcpSerialChannel(const std::string& hostPort, int blockSize, bool openNow = true);
  ~TcpSerialChannel() override;
  int pollDescriptor() const override { return fd_; }

 protected:
  void receive(std::string& arrived) override;
  void send(std::string_view bytes) override;
  void onVanished() override;
  bool reopenable() const override { return true; }
  void reopen() override;
  void discardWaiting() override;

 private:
  void connect(int timeoutMs);
  void flushOutput();

  std::string host_, port_, hostPort_;
  int fd_ = -1;
  std::string unsent_;
};

}  // namespace velt
