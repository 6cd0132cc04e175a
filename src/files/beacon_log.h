// The beacon log: the last beacon texts heard, kept for the log file and the log pages.
#pragma once

#include <array>

#include "core/fixed_text.h"

namespace velt {

struct BeaconLog {
  std::array<FixedText<120>, 50> beaconLogLines{};  // 0..49
  int beaconLogCount = 0;
};

}  // namespace velt
