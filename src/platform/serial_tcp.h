// The TCP serial device ("tcp:HOST:PORT"): a client connection standing in for a serial line.
#pragma once

#include <string>

#include "platform/serial_device.h"

namespace velt {

class TcpSerialChannel : public DeviceChannel {
 public:
  // Connects to HOST:PORT (the text after "tcp:"), waiting at most a few seconds; the connection is
  // then non-blocking. A peer that has died without closing (a server that rebooted, a network
  // that went down) is found by the connection's keepalive within deadPeerSeconds, whether or not
  // the station sends anything, and the connection counts as closed. Throws PlatformError(64) for a text without a port and 57 when no
  // connection can be made. The register is kept in memory: a connection has no modem lines.
  // With openNow false the channel starts as a connection lost, to be made again.
  TcpSerialChannel(const std::string& hostPort, int blockSize, bool openNow = true);
  ~TcpSerialChannel() override;
  int pollDescriptor() const override { return fd_; }
  static constexpr int deadPeerSeconds = 15;

 protected:
  // Takes at most what the receive block has room for; the rest waits in the kernel.
  void receive(std::string& arrived) override;
  // Takes at most limit bytes.
  void receiveUpTo(std::string& arrived, std::size_t limit);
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
