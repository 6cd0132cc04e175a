// An in-memory serial peer for tests: the test plays the TNC or instrument, pushing the bytes it
// sends and reading what the station wrote, with no device or timing involved.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/serial_device.h"

namespace velt {

class MemoryPeer {
 public:
  // Bytes the peer sends: they wait on the station's channel at once.
  void send(std::string_view bytes);
  // Bytes that arrive when the program's run time reaches runSeconds (with the virtual clock the
  // platform's waits jump to that moment).
  void sendAt(double runSeconds, std::string_view bytes);
  // Everything the station has written to the port, and what it wrote since the last take.
  std::string written() const;
  std::string takeWritten();
  // What it wrote since the last take, and the peer keeps none of it: written() starts afresh (a
  // run of days holds no copy of everything the station sent).
  std::string releaseWritten();
  // Called with every write of the station (a test TNC answering commands); it may call send.
  void onWrite(std::function<void(std::string_view)> handler);

  // The station's modem-control register (bit 0 DTR, bit 1 RTS) and every value it wrote there.
  int modemControl() const;
  std::vector<int> modemControlWrites() const;

  // The device vanishes: the station's next look at the channel fails with error 57.
  void hangUp();
  // The device is back: the station's channel reopens it at its next attempt.
  void plugIn();
  // True while the station has a channel open on this peer.
  bool attached() const;

 private:
  friend class MemoryChannel;
  mutable std::mutex mutex_;
  std::string toStation_;
  std::vector<std::pair<double, std::string>> scheduled_;  // kept in time order
  std::string written_;
  std::size_t taken_ = 0;
  std::function<void(std::string_view)> writeHandler_;
  int register_ = openedModemControl;
  std::vector<int> registerWrites_;
  bool hungUp_ = false;
  int attachedChannels_ = 0;
};

// The station's side of a memory peer.
class MemoryChannel : public DeviceChannel {
 public:
  MemoryChannel(std::shared_ptr<MemoryPeer> peer, int blockSize,
                std::function<double()> runSeconds);
  ~MemoryChannel() override;
  double nextArrivalRunSeconds() const override;

 protected:
  void receive(std::string& arrived) override;
  void send(std::string_view bytes) override;
  bool readLines(int& lines) override;
  bool writeLines(int lines) override;
  bool reopenable() const override { return true; }
  void reopen() override;

 private:
  std::shared_ptr<MemoryPeer> peer_;
  std::function<double()> runSeconds_;
};

}  // namespace velt
