// The KISS TCP port: non-blocking sockets, one KISS stream per connected computer.
#include "kiss_server.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace velttnc {

namespace {

// Output waiting for a computer that does not read is cut back to this much (the newest bytes).
constexpr std::size_t pendingCapacity = 64 * 1024;
constexpr int listenBacklog = 4;

// Reads errno itself, so it has to be called before any other call can change errno.
[[noreturn]] void fail(const std::string& what) {
  throw std::runtime_error(what + ": " + std::strerror(errno));
}

}  // namespace

KissServer::KissServer(int port) {
  // Non-blocking, so the accept loop in serve ends when no connection waits instead of stopping
  // the whole event loop.
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (listener_ < 0) fail("socket");
  const int on = 1;
  ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    // close may overwrite errno, and fail builds its message from it, so the bind error is kept
    // across the call.
    const int error = errno;
    ::close(listener_);
    errno = error;
    fail("TCP port " + std::to_string(port));
  }
  if (::listen(listener_, listenBacklog) != 0) fail("listen");
  // With port 0 the system picks the number at bind; reading the address back gives port() the
  // real one.
  socklen_t length = sizeof address;
  ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
  port_ = ntohs(address.sin_port);
}

KissServer::~KissServer() {
  for (Computer& computer : computers_) drop(computer);
  if (listener_ >= 0) ::close(listener_);
}

std::vector<pollfd> KissServer::pollSet() const {
  std::vector<pollfd> set = {{listener_, POLLIN, 0}};
  for (const Computer& computer : computers_) {
    short events = POLLIN;
    // A socket with room is writable nearly all the time, so asking for POLLOUT with nothing
    // queued would make poll return at once, over and over.
    if (!computer.pending.empty()) events |= POLLOUT;
    set.push_back({computer.fd, events, 0});
  }
  return set;
}

void KissServer::serve(const std::vector<pollfd>& polled, double nowSeconds, Channel& channel) {
  for (const pollfd& entry : polled) {
    if (entry.revents == 0) continue;
    if (entry.fd == listener_) {
      while (true) {
        const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) break;
        const int on = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        // The listener is the first entry of the set, so new computers are accepted before any
        // drop in this call closes a descriptor. A new descriptor therefore cannot carry the
        // number of a later entry. Its first bytes are read after the next poll.
        computers_.push_back(Computer{fd, {}, {}});
      }
      continue;
    }
    for (Computer& computer : computers_) {
      if (computer.fd != entry.fd) continue;
      // Hang-ups and errors go through recv as well: bytes still queued are read first, then its 0
      // or error leads to drop.
      if ((entry.revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
        char buffer[4096];
        while (computer.fd >= 0) {
          const ssize_t got = ::recv(computer.fd, buffer, sizeof buffer, 0);
          if (got > 0) {
            computer.kiss.computerBytes(std::string_view(buffer, static_cast<std::size_t>(got)),
                                        nowSeconds, channel);
            continue;
          }
          if (got < 0 && errno == EINTR) continue;
          if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
          drop(computer);  // closed, or a failed connection
        }
      }
      if (computer.fd >= 0 && (entry.revents & POLLOUT) != 0) flush(computer);
    }
  }
  // Dropped computers stay in the list with fd -1 until here, because erasing one inside the loops
  // above would invalidate their iterators.
  computers_.remove_if([](const Computer& computer) { return computer.fd < 0; });
}

void KissServer::send(std::string_view bytes) {
  if (bytes.empty()) return;
  for (Computer& computer : computers_) {
    computer.pending += bytes;
    // With 65000 bytes waiting and 1000 added, the 66000 exceed 65536 and the oldest 464 go.
    if (computer.pending.size() > pendingCapacity) {
      computer.pending.erase(0, computer.pending.size() - pendingCapacity);
    }
    flush(computer);
  }
  computers_.remove_if([](const Computer& computer) { return computer.fd < 0; });
}

void KissServer::flush(Computer& computer) {
  while (computer.fd >= 0 && !computer.pending.empty()) {
    // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise SIGPIPE
    // would end the process by default.
    const ssize_t put =
        ::send(computer.fd, computer.pending.data(), computer.pending.size(), MSG_NOSIGNAL);
    if (put > 0) {
      computer.pending.erase(0, static_cast<std::size_t>(put));
      continue;
    }
    if (put < 0 && errno == EINTR) continue;
    // The socket is full; what is left stays in pending, and pollSet then asks for POLLOUT.
    if (put < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    drop(computer);
  }
}

// Leaves the entry in the list, so serve and send must remove it once their loops are over. A
// second call does nothing more, as fd is already -1.
void KissServer::drop(Computer& computer) {
  if (computer.fd >= 0) ::close(computer.fd);
  computer.fd = -1;
  computer.pending.clear();
}

}  // namespace velttnc
