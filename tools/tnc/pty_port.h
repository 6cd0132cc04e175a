// The pseudo-terminal that velt-tnc offers as its serial port, linked at a path of the caller's
// choice.
#pragma once

#include <string>
#include <string_view>

namespace velttnc {

class PtyPort {
 public:
  // Opens a pseudo-terminal in raw mode and makes linkPath a symbolic link to its slave device,
  // replacing an old link there. Throws std::runtime_error when it cannot.
  explicit PtyPort(std::string linkPath);
  // Closes the pseudo-terminal and removes the link (when it still points to this one).
  ~PtyPort();
  PtyPort(const PtyPort&) = delete;
  PtyPort& operator=(const PtyPort&) = delete;

  int masterFd() const { return master_; }
  const std::string& slaveName() const { return slaveName_; }

  // True while no program has the slave device open. The master then reports a hang-up
  // continuously, so the event loop leaves it out of its poll and calls checkPeer now and then.
  bool peerAbsent() const { return peerAbsent_; }
  // Looks whether a program has opened the slave device again.
  void checkPeer();
  // After poll reported a hang-up on the master: the program has closed the slave device.
  void peerClosed();

  // Everything the program has written so far (empty when nothing waits).
  std::string readAvailable();
  // Queues bytes for the program; while nobody has the slave open they are dropped.
  void send(std::string_view bytes);
  // Writes as much of the queue as the pseudo-terminal takes now.
  void flush();
  bool hasPending() const { return !pending_.empty(); }

 private:
  std::string linkPath_;
  std::string slaveName_;
  int master_ = -1;
  bool peerAbsent_ = true;
  std::string pending_;
};

}  // namespace velttnc
