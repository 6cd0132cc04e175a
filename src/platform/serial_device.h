// The part every serial adapter shares: the device string, the receive block with its overflow
// rule, the modem-control register and the raw log of written bytes.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "platform/platform_error.h"
#include "platform/serial.h"

namespace velt {

// What the station keeps for a device that cannot take its output yet; beyond this the oldest
// bytes would be stale anyway, and a stuck device must not grow memory without bound.
constexpr std::size_t unsentLimit = 1 << 16;

// "COM1:9600,N,8,1,CS0,DS0,CD0": the port (1 or 2), the baud, the parity ('N', 'E', 'O', 'S' or
// 'M'), data bits (5..8) and stop bits (1 or 2). Options after the stop bits (CS, DS, CD, RS, ...)
// are accepted and change nothing: writing never waits for a handshake line.
struct DeviceString {
  int port = 1;
  int baud = 300;
  char parity = 'N';
  int dataBits = 8;
  int stopBits = 1;
};

// A device that can never serve as a port (a file, a folder, /dev/null): it is not retried.
struct DeviceRefused : PlatformError {
  using PlatformError::PlatformError;
};

// Throws PlatformError(64) for a text that is not a COM device string.
DeviceString parseDeviceString(std::string_view text);

// The modem-control register after opening: DTR, RTS and OUT2 set, as the PC's port is opened.
constexpr int openedModemControl = 0x0B;
constexpr int dtrBit = 1;
constexpr int rtsBit = 2;

// A channel over a device that delivers bytes when asked. Subclasses provide receive and send.
class DeviceChannel : public SerialChannel {
 public:
  explicit DeviceChannel(int blockSize);

  int waiting() override;
  std::string read(int count) override;
  void write(std::string_view bytes) override;
  int modemControl() override;
  void setModemControl(int value) override;
  bool pump() override;

  // Every byte written to the device goes to this log too, raw (several channels of one port may
  // share it).
  void setWriteLog(std::shared_ptr<std::ostream> log) { writeLog_ = std::move(log); }
  // The port's name ("COM1"): a device that vanishes is then named on the terminal, once.
  void setPortName(std::string name) { portName_ = std::move(name); }
  int blockSize() const { return static_cast<int>(blockSize_); }
  // True once the device has vanished: nothing more arrives and writes go nowhere.
  bool vanished() const { return vanished_; }

  // A device that can be opened again by its name (a tty, a pty's link, a TCP feed) is reopened
  // after it vanished: 1 s later, then after 2, 4, 8 and 16 s, then every 30 s, by the program
  // clock given here. Each change of state is one line on the terminal.
  void setRunClock(std::function<double()> runSeconds) { runSeconds_ = std::move(runSeconds); }
  // The device could not be opened at all: the channel starts as gone, to be reopened.
  void startLost();
  double nextRetryRunSeconds() const override;
  // Opens a vanished device again now, whatever its retry times (for an adapter that carries this
  // device inside another and keeps the retry times itself). Throws PlatformError when it cannot.
  void reopenNow();
  bool linkLost() const override { return vanished_ && reopenable(); }
  bool takeReopened() override;
  bool takesInput() const override;
  static constexpr double firstRetrySeconds = 1;
  static constexpr double longestRetrySeconds = 30;

 protected:
  bool lineWaiting() override;
  std::optional<std::string> takeLine() override;
  std::optional<std::string> takeThrough(std::string_view enders, char& ender) override;

  // Appends the bytes the device has received to arrived, without waiting. Throws
  // PlatformError(57) when the device has vanished.
  virtual void receive(std::string& arrived) = 0;
  // Sends the bytes without waiting. Throws PlatformError(57) when the device has vanished.
  virtual void send(std::string_view bytes) = 0;
  // False for a device that drops what is written to it (the write log then leaves it out).
  virtual bool takesWrites() const { return true; }
  // The device's own DTR (bit 0) and RTS (bit 1) lines: false when it has none, and the register
  // is then kept in memory only. writeLines gets the whole register; only its lines matter.
  virtual bool readLines(int& lines) {
    (void)lines;
    return false;
  }
  virtual bool writeLines(int lines) {
    (void)lines;
    return false;
  }
  // Called once when the device has vanished (to close it).
  virtual void onVanished() {}
  // True when reopen can bring the device back; reopen throws PlatformError when it cannot yet.
  virtual bool reopenable() const { return false; }
  virtual void reopen() {}
  // The most receive should take at one call: what the block has room for, plus one read (so
  // that an overflow is seen). A device that delivers endlessly must not grow memory.
  std::size_t receiveLimit() const;
  // What the receive block has room for. A stream source (a TCP connection) takes no more than
  // this at one call: the rest stays with the kernel, which holds it until the station reads.
  std::size_t blockRoom() const;
  // Throws away what the device still holds after an overflow (bounded: a device that never
  // stops delivering is read a few times at most).
  virtual void discardWaiting() {}

 private:
  void markVanished(const char* reason);
  void throwPending();
  void tryReopen();

  std::string block_;
  std::string arrived_;  // what one pump received; kept so that its room serves the next pump
  std::size_t blockSize_;
  int pendingError_ = 0;
  std::string pendingReason_;  // what the device said of its failure
  bool vanished_ = false;
  int register_ = openedModemControl;
  std::shared_ptr<std::ostream> writeLog_;
  std::string portName_;
  std::function<double()> runSeconds_;
  double retryDelay_ = firstRetrySeconds;
  double nextRetry_ = -1;
  bool reopened_ = false;
  std::size_t notSent_ = 0;  // bytes written while the device was away
};

// One read of a device adapter: the most a receive holds beyond the block's room.
constexpr std::size_t deviceReadBytes = 4096;

}  // namespace velt
