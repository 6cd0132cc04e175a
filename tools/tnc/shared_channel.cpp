// The shared channel: one Unix datagram socket per velt-tnc process in the channel's folder; a
// transmission is one datagram (the frame in TNC-2 text form) to every other socket there.
#include "shared_channel.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "ax25/monitor_format.h"

namespace velttnc {

namespace {

constexpr std::size_t longestChannelName = 64;
// A frame in text form is far shorter: 10 addresses and at most 256 bytes of information.
constexpr std::size_t datagramCapacity = 4096;
constexpr const char* socketSuffix = ".sock";
constexpr int maxSocketsPerProcess = 100;

[[noreturn]] void fail(const std::string& what) {
  throw std::runtime_error(what + ": " + std::strerror(errno));
}

// Makes the folder (mode 0700) when it is missing and refuses one that is not a folder of this
// user's own, or that others may enter: nobody else can then put a socket of theirs on the channel.
void ensurePrivateFolder(const std::string& path) {
  if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) fail("cannot make " + path);
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0) fail("cannot look at " + path);
  if (!S_ISDIR(info.st_mode) || info.st_uid != getuid() || (info.st_mode & 077) != 0) {
    errno = EPERM;
    fail(path + " is not a private folder of this user");
  }
}

sockaddr_un socketAddress(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) {
    errno = ENAMETOOLONG;
    fail("cannot use " + path);
  }
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return address;
}

bool endsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

bool validChannelName(const std::string& name) {
  if (name.empty() || name.size() > longestChannelName || name[0] == '.') return false;
  for (char c : name) {
    const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                         (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
    if (!allowed) return false;
  }
  return true;
}

std::string channelFolder(const std::string& name) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::string base = runtime != nullptr && runtime[0] == '/'
                         ? std::string(runtime) + "/velt-tnc"
                         : "/tmp/velt-tnc-" + std::to_string(getuid());
  return base + "/" + name;
}

SharedChannel::SharedChannel(const std::string& name, Channel& local) : local_(local) {
  if (!validChannelName(name)) {
    throw std::runtime_error("the channel name \"" + name +
                             "\" is not 1 to 64 letters, digits, -, _ or . (not first)");
  }
  folder_ = channelFolder(name);
  ensurePrivateFolder(folder_.substr(0, folder_.rfind('/')));
  ensurePrivateFolder(folder_);
  socket_ = socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (socket_ < 0) fail("cannot make a socket");
  // The first free name of this process: "PID-N.sock" (two channels of one process differ in N,
  // and a socket left behind by an ended process of the same number is passed over).
  for (int n = 0;; ++n) {
    ownName_ = std::to_string(getpid()) + "-" + std::to_string(n) + socketSuffix;
    sockaddr_un address = socketAddress(folder_ + "/" + ownName_);
    if (bind(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return;
    if (errno != EADDRINUSE || n >= maxSocketsPerProcess) {
      const int error = errno;
      close(socket_);
      errno = error;
      fail("cannot join the channel at " + folder_);
    }
  }
}

SharedChannel::~SharedChannel() {
  if (socket_ >= 0) close(socket_);
  unlink((folder_ + "/" + ownName_).c_str());
}

void SharedChannel::deliverDue(double nowSeconds, ChannelListener& listener) {
  local_.deliverDue(nowSeconds, listener);
  std::vector<char> buffer(datagramCapacity);
  for (;;) {
    const ssize_t got = recv(socket_, buffer.data(), buffer.size(), 0);
    if (got < 0) return;  // nothing more waits (EAGAIN), or the socket failed: nothing heard
    // A datagram that is not a frame (another program in the folder, a cut datagram) is noise.
    if (auto frame = parseTextFrame(std::string_view(buffer.data(), static_cast<std::size_t>(got)),
                                    nullptr)) {
      listener.frameHeard(*frame, nowSeconds);
    }
  }
}

std::optional<double> SharedChannel::nextEventSeconds() const {
  return local_.nextEventSeconds();
}

void SharedChannel::transmit(const Frame& frame, double nowSeconds) {
  local_.transmit(frame, nowSeconds);
  const std::string text = textFrame(frame);
  DIR* folder = opendir(folder_.c_str());
  if (folder == nullptr) return;
  while (const dirent* entry = readdir(folder)) {
    const std::string name = entry->d_name;
    if (name == ownName_ || !endsWith(name, socketSuffix)) continue;
    const std::string path = folder_ + "/" + name;
    sockaddr_un address{};
    if (path.size() >= sizeof address.sun_path) continue;
    address = socketAddress(path);
    const ssize_t sent = sendto(socket_, text.data(), text.size(), MSG_DONTWAIT,
                                reinterpret_cast<const sockaddr*>(&address), sizeof address);
    // A station that ended without leaving (killed) left its socket behind: nobody listens there.
    if (sent < 0 && errno == ECONNREFUSED) unlink(path.c_str());
  }
  closedir(folder);
}

void SharedChannel::requestConnect(const Address& station, double nowSeconds) {
  local_.requestConnect(station, nowSeconds);
}

void SharedChannel::requestDisconnect(double nowSeconds) {
  local_.requestDisconnect(nowSeconds);
}

}  // namespace velttnc
