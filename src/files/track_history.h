// Track memory: the moves of stations kept for the track history.
#pragma once

#include <array>

#include "core/fixed_text.h"

namespace velt {

constexpr int lastTrackIndex = 199;

struct TrackMemory {
  std::array<FixedText<80>, 200> trackRecords{};  // 0..199
  int trackCount = 0;
};

}  // namespace velt
