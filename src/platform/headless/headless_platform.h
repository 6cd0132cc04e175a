// The headless adapter: the screen in memory, keys from a queue, tones only recorded, and the real
// or the virtual clock. Tests and --headless runs use it.
#pragma once

#include <deque>
#include <mutex>
#include <string>

#include "platform/platform.h"

namespace velt {

class HeadlessPlatform : public Platform {
 public:
  explicit HeadlessPlatform(PlatformOptions options);

  // A key typed on the (imaginary) keyboard, as a DOS key text; it comes after the --keys script.
  void pushKey(std::string keyText);
  // Keys waiting on that keyboard.
  std::size_t keysQueued() const;
  // How often the command interpreter was asked for.
  int commandInterpreterRuns() const { return commandInterpreterRuns_; }

  void runCommandInterpreter() override { ++commandInterpreterRuns_; }

 protected:
  std::string readDeviceKey() override;
  void playTone(float hertz, float ticks) override;
  void playBell() override {}
  void sleepForInput(float limitSeconds, const std::vector<int>& fds) override;

 private:
  mutable std::mutex keysMutex_;
  std::deque<std::string> keys_;
  int commandInterpreterRuns_ = 0;
};

}  // namespace velt
