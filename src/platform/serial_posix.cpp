// The POSIX serial device: termios raw mode, non-blocking reads and writes, TIOCMGET/TIOCMSET.
#include "platform/serial_posix.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>

#include "platform/platform_error.h"

namespace velt {
namespace {

bool baudSpeed(int baud, speed_t& speed) {
  struct Rate {
    int baud;
    speed_t speed;
  };
  static constexpr Rate rates[] = {
      {50, B50},       {75, B75},         {110, B110},       {134, B134},     {150, B150},
      {200, B200},     {300, B300},       {600, B600},       {1200, B1200},   {1800, B1800},
      {2400, B2400},   {4800, B4800},     {9600, B9600},     {19200, B19200}, {38400, B38400},
      {57600, B57600}, {115200, B115200}, {230400, B230400},
  };
  for (const Rate& rate : rates) {
    if (rate.baud == baud) {
      speed = rate.speed;
      return true;
    }
  }
  return false;
}

bool deviceGone(int error) {
  return error == EIO || error == ENXIO || error == ENODEV || error == EBADF || error == EPIPE;
}

// Devices this program holds, by their identity: a second channel on the same device shares the
// first one's descriptor (the lock and TIOCEXCL would refuse a second opening).
struct HeldDevice {
  int fd = -1;  // kept by the table, so that the device stays held while any channel uses it
  int users = 0;
};

std::map<std::pair<dev_t, ino_t>, HeldDevice>& heldDevices() {
  static std::map<std::pair<dev_t, ino_t>, HeldDevice> held;
  return held;
}

std::mutex heldDevicesMutex;

}  // namespace

PosixSerialChannel::PosixSerialChannel(const std::string& path, const DeviceString& settings,
                                       int blockSize, bool openNow)
    : DeviceChannel(blockSize), path_(path), settings_(settings) {
  speed_t speed;
  if (!baudSpeed(settings.baud, speed)) {
    throw PlatformError(dosError::badFileName, "no such baud: " + std::to_string(settings.baud));
  }
  if (openNow) {
    openDevice();
  } else {
    startLost();
  }
}

PosixSerialChannel::~PosixSerialChannel() {
  closeDevice();
}

void PosixSerialChannel::openDevice() {
  const std::string& path = path_;
  speed_t speed = B9600;
  baudSpeed(settings_.baud, speed);
  struct stat named {};
  const bool exists = ::stat(path.c_str(), &named) == 0;
  const std::pair<dev_t, ino_t> identity{named.st_dev, named.st_ino};
  {
    std::lock_guard lock(heldDevicesMutex);
    auto held = heldDevices().find(identity);
    if (exists && held != heldDevices().end()) {
      fd_ = ::fcntl(held->second.fd, F_DUPFD_CLOEXEC, 0);
      if (fd_ < 0)
        throw PlatformError(dosError::deviceIoError,
                            "cannot share " + path + ": " + std::strerror(errno));
      ++held->second.users;
      int lines = 0;
      hasLines_ = ::ioctl(fd_, TIOCMGET, &lines) == 0;
      return;
    }
  }
  fd_ = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd_ < 0) {
    const int error = errno;
    if (error == EBUSY)
      throw PlatformError(dosError::deviceIoError, path + " is in use by another program");
    if (error == EISDIR)
      throw DeviceRefused(dosError::deviceIoError, path + " is not a serial device");
    throw PlatformError(dosError::deviceIoError,
                        "cannot open " + path + ": " + std::strerror(error), error);
  }
  const auto refuse = [&](const std::string& reason) {
    ::close(fd_);
    fd_ = -1;
    throw DeviceRefused(dosError::deviceIoError, reason);
  };
  // Only a terminal device (or a pipe) stands behind a port: a file or a disk named by mistake
  // must never receive what the station sends to its TNC, and the null device swallows everything
  // and is always readable (the station would spin on it).
  struct stat status {};
  if (::fstat(fd_, &status) != 0 || !(S_ISCHR(status.st_mode) || S_ISFIFO(status.st_mode))) {
    refuse(path + " is not a serial device");
  }
  if (S_ISCHR(status.st_mode) && major(status.st_rdev) == 1 && minor(status.st_rdev) == 3) {
    refuse(path + " is not a serial device");
  }
  // The device is this station's alone: a lock that other programs honour, and TIOCEXCL, which
  // makes the kernel refuse their opening.
  if (::flock(fd_, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
    ::close(fd_);
    fd_ = -1;
    throw PlatformError(dosError::deviceIoError, path + " is in use by another program");
  }
  if (S_ISCHR(status.st_mode)) ::ioctl(fd_, TIOCEXCL);
  termios mode{};
  if (::tcgetattr(fd_, &mode) == 0) {
    ::cfmakeraw(&mode);
    mode.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
#ifdef CMSPAR
    mode.c_cflag &= ~CMSPAR;
#endif
    mode.c_cflag |= CLOCAL | CREAD;
    static constexpr tcflag_t sizes[] = {CS5, CS6, CS7, CS8};
    mode.c_cflag |= sizes[settings_.dataBits - 5];
    if (settings_.stopBits == 2) mode.c_cflag |= CSTOPB;
    switch (settings_.parity) {
      case 'E':
        mode.c_cflag |= PARENB;
        break;
      case 'O':
        mode.c_cflag |= PARENB | PARODD;
        break;
#ifdef CMSPAR
      case 'M':
        mode.c_cflag |= PARENB | PARODD | CMSPAR;
        break;
      case 'S':
        mode.c_cflag |= PARENB | CMSPAR;
        break;
#endif
      default:
        break;
    }
    mode.c_iflag &= ~(IXON | IXOFF | IXANY);
    mode.c_cc[VMIN] = 0;
    mode.c_cc[VTIME] = 0;
    ::cfsetispeed(&mode, speed);
    ::cfsetospeed(&mode, speed);
    if (::tcsetattr(fd_, TCSANOW, &mode) != 0) {
      const int error = errno;
      ::close(fd_);
      fd_ = -1;
      throw PlatformError(dosError::deviceIoError,
                          "cannot set up " + path + ": " + std::strerror(error));
    }
  }
  int lines = 0;
  hasLines_ = ::ioctl(fd_, TIOCMGET, &lines) == 0;
  if (hasLines_) {
    // The port opens with DTR and RTS raised, as the PC's does.
    lines |= TIOCM_DTR | TIOCM_RTS;
    hasLines_ = ::ioctl(fd_, TIOCMSET, &lines) == 0;
  }
  if (::fstat(fd_, &status) == 0) {
    std::lock_guard lock(heldDevicesMutex);
    HeldDevice& held = heldDevices()[{status.st_dev, status.st_ino}];
    if (held.users == 0) held.fd = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
    ++held.users;
  }
}

void PosixSerialChannel::closeDevice() {
  if (fd_ < 0) return;
  struct stat status {};
  if (::fstat(fd_, &status) == 0) {
    std::lock_guard lock(heldDevicesMutex);
    auto held = heldDevices().find({status.st_dev, status.st_ino});
    if (held != heldDevices().end() && --held->second.users <= 0) {
      if (held->second.fd >= 0) ::close(held->second.fd);
      heldDevices().erase(held);
    }
  }
  ::close(fd_);
  fd_ = -1;
}

void PosixSerialChannel::onVanished() {
  closeDevice();
  unsent_.clear();
}

void PosixSerialChannel::reopen() {
  closeDevice();
  openDevice();
}

void PosixSerialChannel::discardWaiting() {
  char buffer[deviceReadBytes];
  for (int reads = 0; reads < 16 && fd_ >= 0; ++reads) {
    if (::read(fd_, buffer, sizeof buffer) <= 0) return;
  }
}

void PosixSerialChannel::receive(std::string& arrived) {
  if (fd_ < 0) return;
  flushOutput();
  char buffer[deviceReadBytes];
  const std::size_t limit = receiveLimit();
  while (arrived.size() < limit) {
    const ssize_t got = ::read(fd_, buffer, std::min(sizeof buffer, limit - arrived.size()));
    if (got > 0) {
      arrived.append(buffer, static_cast<std::size_t>(got));
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    if (got < 0 && !deviceGone(errno)) return;
    if (got == 0) {
      // No bytes: either nothing waits or the line has hung up; only the hang-up shows in poll.
      pollfd probe{fd_, POLLIN, 0};
      if (::poll(&probe, 1, 0) <= 0 || (probe.revents & (POLLHUP | POLLERR | POLLNVAL)) == 0) {
        return;
      }
    }
    throw PlatformError(dosError::deviceIoError, "the serial device has gone away");
  }
}

void PosixSerialChannel::flushOutput() {
  while (!unsent_.empty() && fd_ >= 0) {
    const ssize_t put = ::write(fd_, unsent_.data(), unsent_.size());
    if (put > 0) {
      unsent_.erase(0, static_cast<std::size_t>(put));
      continue;
    }
    if (put < 0 && errno == EINTR) continue;
    if (put < 0 && deviceGone(errno))
      throw PlatformError(dosError::deviceIoError, "the serial device has gone away");
    return;  // the device takes nothing more now; the rest goes out later
  }
}

void PosixSerialChannel::send(std::string_view bytes) {
  if (fd_ < 0) return;
  unsent_ += bytes;
  if (unsent_.size() > unsentLimit) unsent_.erase(0, unsent_.size() - unsentLimit);
  flushOutput();
}

bool PosixSerialChannel::readLines(int& lines) {
  if (!hasLines_ || fd_ < 0) return false;
  int status = 0;
  if (::ioctl(fd_, TIOCMGET, &status) != 0) return false;
  lines = ((status & TIOCM_DTR) ? dtrBit : 0) | ((status & TIOCM_RTS) ? rtsBit : 0);
  return true;
}

bool PosixSerialChannel::writeLines(int lines) {
  if (!hasLines_ || fd_ < 0) return false;
  int status = 0;
  if (::ioctl(fd_, TIOCMGET, &status) != 0) return false;
  status &= ~(TIOCM_DTR | TIOCM_RTS);
  if (lines & dtrBit) status |= TIOCM_DTR;
  if (lines & rtsBit) status |= TIOCM_RTS;
  return ::ioctl(fd_, TIOCMSET, &status) == 0;
}

}  // namespace velt
