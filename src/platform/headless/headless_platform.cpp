// The headless adapter: keys from a queue, tones recorded by the platform, sleeps on poll().
#include "platform/headless/headless_platform.h"

#include <poll.h>

#include <cerrno>
#include <cmath>

namespace velt {

HeadlessPlatform::HeadlessPlatform(PlatformOptions options) : Platform(std::move(options)) {}

void HeadlessPlatform::pushKey(std::string keyText) {
  if (keyText.empty()) return;
  std::lock_guard lock(keysMutex_);
  keys_.push_back(std::move(keyText));
}

std::size_t HeadlessPlatform::keysQueued() const {
  std::lock_guard lock(keysMutex_);
  return keys_.size();
}

std::string HeadlessPlatform::readDeviceKey() {
  std::lock_guard lock(keysMutex_);
  if (keys_.empty()) return {};
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

void HeadlessPlatform::playTone(float hertz, float ticks) {
  // Nothing to hear: the platform has recorded the tone with its time.
  (void)hertz;
  (void)ticks;
}

void HeadlessPlatform::sleepForInput(float limitSeconds, const std::vector<int>& fds) {
  const int timeoutMs = static_cast<int>(std::ceil(std::max(limitSeconds, 0.0f) * 1000.0f));
  std::vector<pollfd> polled;
  for (int fd : fds) polled.push_back({fd, POLLIN, 0});
  if (::poll(polled.data(), polled.size(), timeoutMs) < 0 && errno != EINTR) return;
}

}  // namespace velt
