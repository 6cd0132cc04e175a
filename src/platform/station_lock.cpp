// The lock that keeps a second velt out of a station directory.
#include "platform/station_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace velt {

namespace {

// The process number written in the lock file, or "" when it holds none.
std::string holderOf(int fd) {
  char text[32] = {};
  const ssize_t got = ::pread(fd, text, sizeof text - 1, 0);
  std::string holder(text, got > 0 ? static_cast<std::size_t>(got) : 0);
  while (!holder.empty() && (holder.back() == '\n' || holder.back() == ' ')) holder.pop_back();
  if (holder.empty() || holder.find_first_not_of("0123456789") != std::string::npos) return {};
  return holder;
}

}  // namespace

StationLock::StationLock(const std::string& directory) {
  const std::string path = (std::filesystem::path(directory) / stationLockName).string();
  // Close-on-exec: the command interpreter that the station runs does not inherit the lock.
  fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd_ < 0) {
    std::fprintf(stderr,
                 "velt: the station directory %s cannot be locked (%s); nothing keeps a second "
                 "velt from using it at the same time\n",
                 directory.c_str(), std::strerror(errno));
    return;
  }
  int locked = -1;
  do {
    locked = ::flock(fd_, LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0) {
    const int reason = errno;
    const std::string holder = holderOf(fd_);
    ::close(fd_);
    fd_ = -1;
    if (reason != EWOULDBLOCK) {
      std::fprintf(stderr,
                   "velt: the station directory %s cannot be locked (%s); nothing keeps a "
                   "second velt from using it at the same time\n",
                   directory.c_str(), std::strerror(reason));
      return;
    }
    throw std::runtime_error("the station directory " + directory + " is in use by another velt" +
                             (holder.empty() ? "" : " (process " + holder + ")") +
                             ": both would save into the same files. End that one first, or "
                             "give this one a station of its own with --home");
  }
  const std::string number = std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd_, 0) == 0) static_cast<void>(::pwrite(fd_, number.data(), number.size(), 0));
}

StationLock::~StationLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace velt
