// The pseudo-terminal that velt-tnc offers as its serial port, linked at a path of the caller's
// choice.
#pragma once

#include <string>
#include <string_view>

namespace velttnc {

// The port behaves like a serial line: what the TNC writes while no program has the port open,
// or writes to a program that closes the port without reading it, is lost, so a program that
// opens the port reads only what comes after.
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

  // True while a program has the slave device open. While none has, the master reports a hang-up
  // continuously, so the event loop leaves it out of its poll and waits on openWatchFd instead.
  bool programPresent() const { return present_; }
  // Readable when a program opens the slave device; -1 when the system cannot tell (the event
  // loop then calls checkPeer now and then).
  int openWatchFd() const { return watch_; }
  // Looks whether a program has the slave device open now (and empties the open watch).
  void checkPeer();
  // After the master reported a hang-up: the program has closed the port. Drops what it left
  // unread.
  void programClosed();

  // Everything programs have written so far (empty when nothing waits).
  std::string readAvailable();
  // Queues bytes for the program and writes what the pseudo-terminal takes now; while no program
  // has the port open they are dropped.
  void send(std::string_view bytes);
  // Writes as much of the queue as the pseudo-terminal takes now.
  void flush();
  bool hasPending() const { return !pending_.empty(); }

 private:
  void dropUnread();

  std::string linkPath_;
  std::string slaveName_;
  int master_ = -1;
  int watch_ = -1;
  bool present_ = false;
  std::string pending_;
};

}  // namespace velttnc
