// The beacon log's lines: the beacon texts and message lines heard. The decoders fill it (through
// the log hook) and announce its newest line; files/beacon_log.h writes it out.
#pragma once

#include <array>

#include "core/fixed_text.h"

namespace velt {

constexpr int lastBeaconLogRow = 49;
// The log is written out before a line would pass this count.
constexpr int beaconLogWriteCount = 48;
// After a write the log keeps this many of its newest lines as context for the next file.
constexpr int beaconLogKeptLines = 10;

struct BeaconLog {
  std::array<FixedText<120>, 50> beaconLogLines{};  // 1..49 in use; 0 is not used
  int beaconLogCount = 0;
  // How many of the first lines are the newest lines of the last file written, the context that
  // file ends with: a second write in the same minute adds only the lines after them.
  int contextLines = 0;
};

}  // namespace velt
