// velt-tnc's KISS port on TCP: a listening socket on the loopback address and the computers
// connected to it, each with its own KISS stream. Nothing leaves the machine.
#pragma once

#include <poll.h>

#include <list>
#include <string>
#include <string_view>
#include <vector>

#include "kiss_modem.h"

namespace velttnc {

class KissServer {
 public:
  // Listens on 127.0.0.1:port (0 lets the system choose). Throws std::runtime_error when it
  // cannot.
  explicit KissServer(int port);
  ~KissServer();
  KissServer(const KissServer&) = delete;
  KissServer& operator=(const KissServer&) = delete;

  int port() const { return port_; }

  // The descriptors to poll: the listener, then each computer (with POLLOUT while it has output
  // waiting).
  std::vector<pollfd> pollSet() const;
  // After poll: accepts new computers, reads what they sent (their frames go onto the channel)
  // and writes what waits. The set is the one pollSet gave, with its revents.
  void serve(const std::vector<pollfd>& polled, double nowSeconds, Channel& channel);
  // Queues bytes for every connected computer and writes what the sockets take now.
  void send(std::string_view bytes);

 private:
  struct Computer {
    int fd = -1;
    KissComputer kiss;
    std::string pending;
  };
  void flush(Computer& computer);
  void drop(Computer& computer);

  int listener_ = -1;
  int port_ = 0;
  std::list<Computer> computers_;
};

}  // namespace velttnc
