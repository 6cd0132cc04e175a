// A TCP server on the loopback interface for tests of the network services (a feed of monitor
// lines, gpsd): it takes one connection at a time, keeps every byte each connection brought, and
// sends what the test gives it, once or again and again.
#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace velt::test {

// A TCP port of the loopback address that nothing listens on now (the system's choice for a socket
// bound to port 0, closed again).
int freeLoopbackPort();

class StandInServer {
 public:
  // Listens on 127.0.0.1 at a port the system chooses.
  StandInServer();
  ~StandInServer();
  StandInServer(const StandInServer&) = delete;
  StandInServer& operator=(const StandInServer&) = delete;

  int port() const { return port_; }
  // "127.0.0.1:PORT".
  std::string hostPort() const;

  // The connections taken so far, and the bytes connection number (from 1) brought.
  int connections() const;
  std::string received(int connection) const;
  // True when the connection has closed (by either side).
  bool closed(int connection) const;
  // Waits (real time, at most limitSeconds) until the connection has brought text; false when
  // it did not.
  bool waitForReceived(int connection, std::string_view text, double limitSeconds = 60) const;
  // Waits until the connection has closed.
  bool waitForClosed(int connection, double limitSeconds = 60) const;

  // Sends to the connection open now (nothing when none is).
  void send(std::string_view text);
  // Sends the text to every connection every so many seconds (real time), from now on.
  void repeat(std::string text, double everySeconds);
  // Closes the connection open now, after taking what it had already brought.
  void dropConnection();

 private:
  struct Connection {
    int fd = -1;
    std::string received;
    bool closed = false;
  };
  void serve();
  void takeInput(Connection& connection);

  int listener_ = -1;
  int port_ = 0;
  int wake_[2] = {-1, -1};
  bool stopping_ = false;
  std::string repeated_;
  double repeatSeconds_ = 0;
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::vector<Connection> connections_;
  std::thread thread_;
};

}  // namespace velt::test
