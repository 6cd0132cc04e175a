// The pseudo-terminal of velt-tnc: raw mode, the link to its slave name, and non-blocking I/O that
// survives the program opening and closing the port many times.
#include "pty_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace velttnc {

namespace {

// Output waiting for a program that does not read is cut back to this much (the newest bytes).
constexpr std::size_t pendingCapacity = 64 * 1024;

[[noreturn]] void fail(const std::string& what) {
  throw std::runtime_error(what + ": " + std::strerror(errno));
}

}  // namespace

PtyPort::PtyPort(std::string linkPath) : linkPath_(std::move(linkPath)) {
  master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0) fail("posix_openpt");
  if (grantpt(master_) != 0 || unlockpt(master_) != 0) fail("grantpt/unlockpt");
  const char* name = ptsname(master_);
  if (name == nullptr) fail("ptsname");
  slaveName_ = name;
  int flags = fcntl(master_, F_GETFL);
  if (flags < 0 || fcntl(master_, F_SETFL, flags | O_NONBLOCK) != 0) fail("fcntl");
  // Raw mode on the pair: no echo of what velt-tnc writes, no line editing, no CR/LF changes.
  termios settings{};
  if (tcgetattr(master_, &settings) != 0) fail("tcgetattr");
  cfmakeraw(&settings);
  if (tcsetattr(master_, TCSANOW, &settings) != 0) fail("tcsetattr");
  // Opening and closing the slave once puts the master into the hung-up state: from now on it
  // tells when the last program closes the port.
  int slave = open(slaveName_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (slave < 0) fail("open " + slaveName_);
  close(slave);
  watch_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (watch_ >= 0 && inotify_add_watch(watch_, slaveName_.c_str(), IN_OPEN) < 0) {
    close(watch_);
    watch_ = -1;
  }

  std::string temporary = linkPath_ + ".new" + std::to_string(getpid());
  unlink(temporary.c_str());
  if (symlink(slaveName_.c_str(), temporary.c_str()) != 0) fail("symlink " + temporary);
  if (rename(temporary.c_str(), linkPath_.c_str()) != 0) {
    int error = errno;
    unlink(temporary.c_str());
    errno = error;
    fail("link " + linkPath_);
  }
  checkPeer();
}

PtyPort::~PtyPort() {
  char target[4096];
  ssize_t length = readlink(linkPath_.c_str(), target, sizeof target - 1);
  if (length >= 0) {
    target[length] = '\0';
    if (slaveName_ == target) unlink(linkPath_.c_str());
  }
  if (watch_ >= 0) close(watch_);
  if (master_ >= 0) close(master_);
}

void PtyPort::checkPeer() {
  if (watch_ >= 0) {
    char events[4096];
    while (read(watch_, events, sizeof events) > 0) {
    }
  }
  pollfd entry{master_, POLLIN, 0};
  if (poll(&entry, 1, 0) < 0) return;
  present_ = (entry.revents & POLLHUP) == 0;
}

void PtyPort::programClosed() {
  pending_.clear();
  dropUnread();
  checkPeer();
}

// What the program left unread stays queued on the slave side; a serial port would have lost it.
// The slave is opened for a moment to flush it (the open watch then reports that open too;
// checkPeer empties it).
void PtyPort::dropUnread() {
  int slave = open(slaveName_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (slave < 0) return;
  tcflush(slave, TCIFLUSH);
  close(slave);
}

std::string PtyPort::readAvailable() {
  std::string bytes;
  char buffer[4096];
  while (true) {
    ssize_t count = read(master_, buffer, sizeof buffer);
    if (count > 0) {
      bytes.append(buffer, static_cast<std::size_t>(count));
      continue;
    }
    if (count < 0 && errno == EINTR) continue;
    // EAGAIN: nothing more now; EIO: no program has the port open.
    return bytes;
  }
}

void PtyPort::send(std::string_view bytes) {
  if (bytes.empty() || !present_) return;
  pending_.append(bytes);
  if (pending_.size() > pendingCapacity) pending_.erase(0, pending_.size() - pendingCapacity);
  flush();
}

void PtyPort::flush() {
  while (!pending_.empty()) {
    ssize_t count = write(master_, pending_.data(), pending_.size());
    if (count > 0) {
      pending_.erase(0, static_cast<std::size_t>(count));
      continue;
    }
    if (count < 0 && errno == EINTR) continue;
    return;  // EAGAIN: the program is not reading; the rest waits
  }
}

}  // namespace velttnc
