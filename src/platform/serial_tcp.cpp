// The TCP serial device: a non-blocking client socket.
#include "platform/serial_tcp.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/platform_error.h"

namespace velt {
namespace {

constexpr int connectTimeoutMs = 3000;
// A connection made again while the station runs holds the program up for at most this long.
constexpr int reconnectTimeoutMs = 500;
// The keepalive: the first probe after 5 s without a word from the peer, then one every 2 s; a
// peer silent for deadPeerSeconds while probes or data wait for its answer ends the connection.
// A probe is a few bytes every few seconds of silence, nothing beside a station's traffic.
constexpr int keepaliveIdleSeconds = 5;
constexpr int keepaliveIntervalSeconds = 2;
constexpr int keepaliveProbes = 5;
static_assert(keepaliveIdleSeconds + keepaliveIntervalSeconds * keepaliveProbes <=
              TcpSerialChannel::deadPeerSeconds);

void watchForDeadPeer(int fd) {
  const int on = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
  ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &keepaliveIdleSeconds, sizeof keepaliveIdleSeconds);
  ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &keepaliveIntervalSeconds,
               sizeof keepaliveIntervalSeconds);
  ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &keepaliveProbes, sizeof keepaliveProbes);
  // Keepalive probes are not sent while written data waits for its acknowledgement; this limit
  // covers that case.
  const unsigned int unacknowledgedMs = TcpSerialChannel::deadPeerSeconds * 1000U;
  ::setsockopt(fd, IPPROTO_TCP, TCP_USER_TIMEOUT, &unacknowledgedMs, sizeof unacknowledgedMs);
}

// Connects one address without waiting longer than the time-out; -1 on failure, with the reason
// in reason.
int connectAddress(const addrinfo& address, int timeoutMs, int& reason) {
  // The socket is non-blocking from the start, so connect below returns at once and the wait is
  // left to poll, which has a time-out.
  const int fd = ::socket(address.ai_family, address.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                          address.ai_protocol);
  if (fd < 0) {
    reason = errno;
    return -1;
  }
  if (::connect(fd, address.ai_addr, address.ai_addrlen) == 0) return fd;
  // EINPROGRESS means the handshake is still running. Any other error is final, and errno is saved
  // before close can overwrite it.
  if (errno != EINPROGRESS) {
    reason = errno;
    ::close(fd);
    return -1;
  }
  pollfd probe{fd, POLLOUT, 0};
  int ready;
  do {
    ready = ::poll(&probe, 1, timeoutMs);
  } while (ready < 0 && errno == EINTR);
  int error = 0;
  socklen_t length = sizeof error;
  // A writable socket only shows that the attempt has ended; SO_ERROR tells whether it succeeded.
  if (ready <= 0 || ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) {
    // A time-out sets no errno, so it is named here. A refused connection arrives in error, and a
    // failed poll or getsockopt in errno.
    reason = ready == 0 ? ETIMEDOUT : error != 0 ? error : errno;
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

TcpSerialChannel::TcpSerialChannel(const std::string& hostPort, int blockSize, bool openNow)
    : DeviceChannel(blockSize), hostPort_(hostPort) {
  const std::size_t colon = hostPort.rfind(':');
  if (colon == std::string::npos || colon + 1 >= hostPort.size()) {
    throw PlatformError(dosError::badFileName,
                        "tcp device needs HOST:PORT, not \"" + hostPort + "\"");
  }
  host_ = hostPort.substr(0, colon);
  port_ = hostPort.substr(colon + 1);
  if (host_.size() >= 2 && host_.front() == '[' && host_.back() == ']') {
    host_ = host_.substr(1, host_.size() - 2);
  }
  if (host_.empty()) host_ = "localhost";
  if (openNow) {
    connect(connectTimeoutMs);
  } else {
    startLost();
  }
}

void TcpSerialChannel::connect(int timeoutMs) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  const int status = ::getaddrinfo(host_.c_str(), port_.c_str(), &hints, &found);
  if (status != 0) {
    throw PlatformError(dosError::deviceIoError,
                        "cannot find " + hostPort_ + ": " + ::gai_strerror(status));
  }
  int reason = ECONNREFUSED;
  for (addrinfo* address = found; address && fd_ < 0; address = address->ai_next) {
    fd_ = connectAddress(*address, timeoutMs, reason);
  }
  ::freeaddrinfo(found);
  if (fd_ < 0) {
    throw PlatformError(dosError::deviceIoError,
                        "cannot connect to " + hostPort_ + ": " + std::strerror(reason));
  }
  const int on = 1;
  ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  watchForDeadPeer(fd_);
}

void TcpSerialChannel::reopen() {
  if (fd_ >= 0) ::close(fd_);
  // Without this reset connect would skip its loop and keep the closed descriptor.
  fd_ = -1;
  connect(reconnectTimeoutMs);
}

void TcpSerialChannel::discardWaiting() {
  char buffer[deviceReadBytes];
  // The count is bounded so that a peer that never stops sending cannot hold the program here. A
  // close or an error also ends the loop and is left for receive to report.
  for (int reads = 0; reads < 16 && fd_ >= 0; ++reads) {
    if (::recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT) <= 0) return;
  }
}

TcpSerialChannel::~TcpSerialChannel() {
  if (fd_ >= 0) ::close(fd_);
}

void TcpSerialChannel::onVanished() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  // Output meant for the lost connection must not open the next one.
  unsent_.clear();
}

void TcpSerialChannel::receive(std::string& arrived) {
  receiveUpTo(arrived, blockRoom());
}

void TcpSerialChannel::receiveUpTo(std::string& arrived, std::size_t most) {
  if (fd_ < 0) return;
  flushOutput();
  char buffer[deviceReadBytes];
  const std::size_t limit = arrived.size() + most;
  while (arrived.size() < limit) {
    const ssize_t got = ::recv(fd_, buffer, std::min(sizeof buffer, limit - arrived.size()), 0);
    if (got > 0) {
      arrived.append(buffer, static_cast<std::size_t>(got));
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    if (got < 0 && errno == ETIMEDOUT)
      throw PlatformError(dosError::deviceIoError, "the peer has stopped answering");
    throw PlatformError(dosError::deviceIoError, "the connection has closed");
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
    if (put < 0 && errno == ETIMEDOUT)
      throw PlatformError(dosError::deviceIoError, "the peer has stopped answering");
    throw PlatformError(dosError::deviceIoError, "the connection has closed");
  }
}

void TcpSerialChannel::send(std::string_view bytes) {
  if (fd_ < 0) return;
  unsent_ += bytes;
  // The oldest bytes go first: 65000 waiting plus 1000 new make 66000, so the first 464 are
  // dropped.
  if (unsent_.size() > unsentLimit) unsent_.erase(0, unsent_.size() - unsentLimit);
  flushOutput();
}

}  // namespace velt
