// The loopback stand-in server: one thread polls the listening socket and the open connection.
#include "support/stand_in_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>

namespace velt::test {

namespace {

using Clock = std::chrono::steady_clock;

// Runs a loopback TCP server on one thread, which accepts clients, gathers what they send and can
// repeat a text to them. The test's calls and serve() share the connections, the repeated text and
// the stop flag under mutex_, and changed_ wakes the waiting calls. A byte written to the wake_
// pipe gets the thread out of poll early. Connections are numbered from 1 in order of arrival and
// stay listed after closing; only the newest can be open.
std::chrono::milliseconds toMilliseconds(double seconds) {
  return std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
}

}  // namespace

int freeLoopbackPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  int port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = ntohs(address.sin_port);
  }
  ::close(fd);
  return port;
}

StandInServer::StandInServer() {
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // The zeroed address leaves the port at 0, so the system picks a free one, which getsockname
  // then reports.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
      ::listen(listener_, 8) != 0 ||
      ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
      ::pipe2(wake_, O_CLOEXEC) != 0) {
    throw std::runtime_error("the stand-in server cannot listen");
  }
  port_ = ntohs(address.sin_port);
  // Started last, because serve() uses the listener and the pipe at once.
  thread_ = std::thread([this] { serve(); });
}

StandInServer::~StandInServer() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  (void)!::write(wake_[1], "x", 1);
  // The descriptors are closed only after the join, since the thread may still be polling them.
  // From here on no lock is needed.
  thread_.join();
  for (Connection& connection : connections_) {
    if (connection.fd >= 0) ::close(connection.fd);
  }
  ::close(listener_);
  ::close(wake_[0]);
  ::close(wake_[1]);
}

std::string StandInServer::hostPort() const {
  return "127.0.0.1:" + std::to_string(port_);
}

int StandInServer::connections() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(connections_.size());
}

std::string StandInServer::received(int connection) const {
  std::lock_guard lock(mutex_);
  if (connection < 1 || connection > static_cast<int>(connections_.size())) return "";
  return connections_[connection - 1].received;
}

bool StandInServer::closed(int connection) const {
  std::lock_guard lock(mutex_);
  // A connection that has not arrived yet counts as not closed.
  if (connection < 1 || connection > static_cast<int>(connections_.size())) return false;
  return connections_[connection - 1].closed;
}

bool StandInServer::waitForReceived(int connection, std::string_view text,
                                    double limitSeconds) const {
  std::unique_lock lock(mutex_);
  // The connection may still be to come: the condition is tested again at each notification, and
  // the result is false if the limit passes first.
  return changed_.wait_for(lock, toMilliseconds(limitSeconds), [&] {
    return connection <= static_cast<int>(connections_.size()) &&
           connections_[connection - 1].received.find(text) != std::string::npos;
  });
}

bool StandInServer::waitForClosed(int connection, double limitSeconds) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, toMilliseconds(limitSeconds), [&] {
    return connection <= static_cast<int>(connections_.size()) &&
           connections_[connection - 1].closed;
  });
}

void StandInServer::send(std::string_view text) {
  std::lock_guard lock(mutex_);
  // Text goes to the newest connection only, and is dropped when there is none open.
  if (connections_.empty() || connections_.back().closed) return;
  (void)!::send(connections_.back().fd, text.data(), text.size(), MSG_NOSIGNAL);
}

void StandInServer::repeat(std::string text, double everySeconds) {
  {
    std::lock_guard lock(mutex_);
    // An empty text ends the repeating.
    repeated_ = std::move(text);
    repeatSeconds_ = everySeconds;
  }
  (void)!::write(wake_[1], "x", 1);
}

// Called with the lock held: reads what the connection has brought without waiting.
void StandInServer::takeInput(Connection& connection) {
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::recv(connection.fd, buffer, sizeof buffer, MSG_DONTWAIT);
    if (got > 0) {
      connection.received.append(buffer, static_cast<std::size_t>(got));
      continue;
    }
    // A count of 0 means the client has closed its end. EAGAIN only means that nothing more is
    // waiting, and EINTR leaves the rest for the next call; other errors end the connection.
    if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
      connection.closed = true;
      ::close(connection.fd);
      connection.fd = -1;
    }
    break;
  }
  changed_.notify_all();
}

void StandInServer::dropConnection() {
  std::lock_guard lock(mutex_);
  if (connections_.empty() || connections_.back().closed) return;
  Connection& connection = connections_.back();
  // Takes bytes that have already arrived, so that received() still shows them after the drop.
  // This may itself find the connection closed, hence the second check.
  takeInput(connection);
  if (connection.closed) return;
  ::close(connection.fd);
  connection.fd = -1;
  connection.closed = true;
  changed_.notify_all();
}

void StandInServer::serve() {
  Clock::time_point nextRepeat = Clock::now();
  for (;;) {
    pollfd watched[3] = {{wake_[0], POLLIN, 0}, {listener_, POLLIN, 0}, {-1, POLLIN, 0}};
    // Limits how late a repeat can be: the due time is looked at once a round, so a text due every
    // 0.25 s may go out about 100 ms after that.
    int timeoutMs = 100;
    {
      std::lock_guard lock(mutex_);
      if (stopping_) return;
      if (!connections_.empty() && !connections_.back().closed) {
        // Without an open connection the entry keeps its fd of -1, which poll skips.
        watched[2].fd = connections_.back().fd;
        if (!repeated_.empty() && Clock::now() >= nextRepeat) {
          (void)!::send(watched[2].fd, repeated_.data(), repeated_.size(), MSG_NOSIGNAL);
          nextRepeat = Clock::now() + toMilliseconds(repeatSeconds_);
        }
      }
    }
    ::poll(watched, 3, timeoutMs);
    // The pipe is emptied, or the next poll would return at once.
    if (watched[0].revents & POLLIN) {
      char drained[64];
      (void)!::read(wake_[0], drained, sizeof drained);
    }
    std::lock_guard lock(mutex_);
    // The lock was free during poll, so dropConnection may have closed this connection and set its
    // fd to -1; the comparison catches that. Any event counts, not just POLLIN, because a hang-up
    // or error must also reach takeInput.
    if (watched[2].fd >= 0 && watched[2].revents != 0 && !connections_.empty() &&
        connections_.back().fd == watched[2].fd) {
      takeInput(connections_.back());
    }
    if (watched[1].revents & POLLIN) {
      const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) continue;
      // One connection at a time: a new one ends the one before, as a server does for a client
      // that logs in again.
      if (!connections_.empty() && !connections_.back().closed) {
        // Collects the old client's last bytes before its connection is ended.
        takeInput(connections_.back());
        if (!connections_.back().closed) {
          ::close(connections_.back().fd);
          connections_.back().fd = -1;
          connections_.back().closed = true;
        }
      }
      connections_.push_back({fd, "", false});
      // Makes the repeated text due at once for the new client, instead of after the rest of the
      // old interval.
      nextRepeat = Clock::now();
      changed_.notify_all();
    }
  }
}

}  // namespace velt::test
