// Help screens and the on-screen help strip.
#pragma once

#include <array>

#include "core/fixed_text.h"

namespace velt {

struct DataStore;

struct HelpState {
  std::array<FixedText<16>, 42> helpLines{};  // 0..41
};

}  // namespace velt
