// The replay serial device ("replay:FILE"): timed chunks of received text from a file.
//
// One chunk per line, "SECONDS<TAB>TEXT": the chunk arrives when the run has lasted SECONDS of
// program time, with nothing added. TEXT uses the escapes \r \n \t \\ and \xHH. Empty lines and
// lines starting with "#" are passed over. What the station writes is only logged. When the last
// chunk has arrived, one line on the terminal says that the replay has ended.
#pragma once

#include <fstream>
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
  // Checks the file now; throws PlatformError(57) when it cannot be read or is malformed. A file
  // in time order is then read a chunk at a time as the run reaches it, so that a recording of
  // millions of lines takes no more memory than one.
  ReplayChannel(const std::string& path, int blockSize, std::function<double()> runSeconds);
  double nextArrivalRunSeconds() const override;

 protected:
  void receive(std::string& arrived) override;
  void send(std::string_view bytes) override { (void)bytes; }

 private:
  // The next chunk to arrive, from the file or from the sorted chunks of a file out of order.
  void readAhead();

  std::function<double()> runSeconds_;
  std::string path_;
  std::ifstream file_;
  std::string line_;  // the line read last, kept so that its room serves the next one
  int lineNumber_ = 0;
  std::vector<ReplayChunk> chunks_;  // only for a file out of time order
  std::size_t next_ = 0;
  ReplayChunk ahead_;
  bool haveAhead_ = false;
  long delivered_ = 0;      // chunks that have arrived
  double lastArrival_ = 0;  // the run seconds of the last of them
  bool endSaid_ = false;    // the end of the replay is said on the terminal once
};

}  // namespace velt
