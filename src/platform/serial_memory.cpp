// The in-memory serial peer and the station's channel on it.
#include "platform/serial_memory.h"

#include <algorithm>

#include "platform/platform_error.h"

namespace velt {

void MemoryPeer::send(std::string_view bytes) {
  std::lock_guard lock(mutex_);
  toStation_ += bytes;
}

void MemoryPeer::sendAt(double runSeconds, std::string_view bytes) {
  std::lock_guard lock(mutex_);
  const auto later =
      std::upper_bound(scheduled_.begin(), scheduled_.end(), runSeconds,
                       [](double seconds, const std::pair<double, std::string>& chunk) {
                         return seconds < chunk.first;
                       });
  scheduled_.insert(later, {runSeconds, std::string(bytes)});
}

std::string MemoryPeer::written() const {
  std::lock_guard lock(mutex_);
  return written_;
}

std::string MemoryPeer::takeWritten() {
  std::lock_guard lock(mutex_);
  std::string out = written_.substr(taken_);
  taken_ = written_.size();
  return out;
}

std::string MemoryPeer::releaseWritten() {
  std::lock_guard lock(mutex_);
  std::string out = written_.substr(taken_);
  written_.clear();
  taken_ = 0;
  return out;
}

void MemoryPeer::onWrite(std::function<void(std::string_view)> handler) {
  std::lock_guard lock(mutex_);
  writeHandler_ = std::move(handler);
}

int MemoryPeer::modemControl() const {
  std::lock_guard lock(mutex_);
  return register_;
}

std::vector<int> MemoryPeer::modemControlWrites() const {
  std::lock_guard lock(mutex_);
  return registerWrites_;
}

void MemoryPeer::hangUp() {
  std::lock_guard lock(mutex_);
  hungUp_ = true;
}

void MemoryPeer::plugIn() {
  std::lock_guard lock(mutex_);
  hungUp_ = false;
}

bool MemoryPeer::attached() const {
  std::lock_guard lock(mutex_);
  return attachedChannels_ > 0;
}

MemoryChannel::MemoryChannel(std::shared_ptr<MemoryPeer> peer, int blockSize,
                             std::function<double()> runSeconds)
    : DeviceChannel(blockSize), peer_(std::move(peer)), runSeconds_(std::move(runSeconds)) {
  std::lock_guard lock(peer_->mutex_);
  ++peer_->attachedChannels_;
}

MemoryChannel::~MemoryChannel() {
  std::lock_guard lock(peer_->mutex_);
  --peer_->attachedChannels_;
}

double MemoryChannel::nextArrivalRunSeconds() const {
  std::lock_guard lock(peer_->mutex_);
  return peer_->scheduled_.empty() ? -1 : peer_->scheduled_.front().first;
}

void MemoryChannel::receive(std::string& arrived) {
  std::lock_guard lock(peer_->mutex_);
  if (peer_->hungUp_) throw PlatformError(dosError::deviceIoError, "the memory peer hung up");
  const double now = runSeconds_ ? runSeconds_() : 0;
  auto& scheduled = peer_->scheduled_;
  std::size_t due = 0;
  while (due < scheduled.size() && scheduled[due].first <= now) {
    peer_->toStation_ += scheduled[due].second;
    ++due;
  }
  scheduled.erase(scheduled.begin(), scheduled.begin() + static_cast<std::ptrdiff_t>(due));
  arrived += peer_->toStation_;
  peer_->toStation_.clear();
}

void MemoryChannel::send(std::string_view bytes) {
  std::function<void(std::string_view)> handler;
  {
    std::lock_guard lock(peer_->mutex_);
    if (peer_->hungUp_) throw PlatformError(dosError::deviceIoError, "the memory peer hung up");
    peer_->written_ += bytes;
    handler = peer_->writeHandler_;
  }
  if (handler) handler(bytes);
}

void MemoryChannel::reopen() {
  std::lock_guard lock(peer_->mutex_);
  if (peer_->hungUp_)
    throw PlatformError(dosError::deviceIoError, "the memory peer is still hung up");
}

bool MemoryChannel::readLines(int& lines) {
  std::lock_guard lock(peer_->mutex_);
  lines = peer_->register_;
  return true;
}

bool MemoryChannel::writeLines(int lines) {
  std::lock_guard lock(peer_->mutex_);
  peer_->register_ = lines;
  peer_->registerWrites_.push_back(lines);
  return true;
}

}  // namespace velt
