// The map list: every map with its centre and coverage, read once at start-up.
#pragma once

#include <array>

#include "core/fixed_text.h"

namespace velt {

struct DataStore;

constexpr int lastMapListIndex = 140;

struct MapList {
  std::array<FixedText<12>, 141> name{};  // 1..count
  std::array<float, 141> latitude{};
  std::array<float, 141> longitude{};   // west positive
  std::array<float, 141> coverage{};    // miles
  int count = 0;
};

}  // namespace velt
