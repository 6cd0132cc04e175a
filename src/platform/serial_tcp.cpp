// The TCP serial device: a non-blocking client socket.
#include "platform/serial_tcp.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/platform_error.h"

namespace velt {
namespace {

constexpr int connectTimeoutMs = 3000;
constexpr std::size_t unsentLimit = 1 << 16;

// Connects one address without waiting longer than the time-out; -1 on failure, with the reason
// in reason.
int connectAddress(const addrinfo& address, int& reason) {
  const int fd = ::socket(address.ai_family, address.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                          address.ai_protocol);
  if (fd < 0) {
    reason = errno;
    return -1;
  }
  if (::connect(fd, address.ai_addr, address.ai_addrlen) == 0) return fd;
  if (errno != EINPROGRESS) {
    reason = errno;
    ::close(fd);
    return -1;
  }
  pollfd probe{fd, POLLOUT, 0};
  int ready;
  do {
    ready = ::poll(&probe, 1, connectTimeoutMs);
  } while (ready < 0 && errno == EINTR);
  int error = 0;
  socklen_t length = sizeof error;
  if (ready <= 0 || ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) {
    reason = ready == 0 ? ETIMEDOUT : error != 0 ? error : errno;
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

TcpSerialChannel::TcpSerialChannel(const std::string& hostPort, int blockSize)
    : DeviceChannel(blockSize) {
  const std::size_t colon = hostPort.rfind(':');
  if (colon == std::string::npos || colon + 1 >= hostPort.size()) {
    throw PlatformError(64, "tcp device needs HOST:PORT, not \"" + hostPort + "\"");
  }
  std::string host = hostPort.substr(0, colon);
  const std::string port = hostPort.substr(colon + 1);
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
    host = host.substr(1, host.size() - 2);
  }
  if (host.empty()) host = "localhost";
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  const int status = ::getaddrinfo(host.c_str(), port.c_str(), &hints, &found);
  if (status != 0) {
    throw PlatformError(57, "cannot find " + hostPort + ": " + ::gai_strerror(status));
  }
  int reason = ECONNREFUSED;
  for (addrinfo* address = found; address && fd_ < 0; address = address->ai_next) {
    fd_ = connectAddress(*address, reason);
  }
  ::freeaddrinfo(found);
  if (fd_ < 0) {
    throw PlatformError(57, "cannot connect to " + hostPort + ": " + std::strerror(reason));
  }
  const int on = 1;
  ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

TcpSerialChannel::~TcpSerialChannel() {
  if (fd_ >= 0) ::close(fd_);
}

void TcpSerialChannel::onVanished() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  unsent_.clear();
}

void TcpSerialChannel::receive(std::string& arrived) {
  if (fd_ < 0) return;
  flushOutput();
  char buffer[4096];
  while (true) {
    const ssize_t got = ::recv(fd_, buffer, sizeof buffer, 0);
    if (got > 0) {
      arrived.append(buffer, static_cast<std::size_t>(got));
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    throw PlatformError(57, "the connection has closed");
  }
}

void TcpSerialChannel::flushOutput() {
  while (!unsent_.empty() && fd_ >= 0) {
    const ssize_t put = ::send(fd_, unsent_.data(), unsent_.size(), MSG_NOSIGNAL);
    if (put > 0) {
      unsent_.erase(0, static_cast<std::size_t>(put));
      continue;
    }
    if (put < 0 && errno == EINTR) continue;
    if (put < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    throw PlatformError(57, "the connection has closed");
  }
}

void TcpSerialChannel::send(std::string_view bytes) {
  if (fd_ < 0) return;
  unsent_ += bytes;
  if (unsent_.size() > unsentLimit) unsent_.erase(0, unsent_.size() - unsentLimit);
  flushOutput();
}

}  // namespace velt
