// The replay serial device ("replay:FILE"): timed chunks of received text from a file.
//
// One chunk per line, "SECONDS<TAB>TEXT": the chunk arrives when the run has lasted SECONDS of
// program time, with nothing added. TEXT uses the escapes \r \n \t \\ and \xHH. Empty lines and
// lines starting with "#" are passed over. What the station writes is only logged.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/serial_device.h"

namespace velt {

struct ReplayChunk {
  double runSeconds;
  std::string text;
};

// The chunks of a replay file's text, in time order (equal times keep their order). Throws
// PlatformError(57) naming the line of a malformed chunk.
std::vector<ReplayChunk> parseReplayText(std::string_view text);

class ReplayChannel : public DeviceChannel {
 public:
  // Reads the file now; throws PlatformError(57) when it cannot be read or is malformed.
  ReplayChannel(const std::string& path, int blockSize, std::function<double()> runSeconds);
  double nextArrivalRunSeconds() const override;

 protected:
  void receive(std::string& arrived) override;
  void send(std::string_view bytes) override { (void)bytes; }

 private:
  std::vector<ReplayChunk> chunks_;
  std::size_t next_ = 0;
  std::function<double()> runSeconds_;
};

}  // namespace velt
