// Overlays drawn over the map.
#pragma once

#include <array>

#include "core/fixed_text.h"

namespace velt {

struct Overlays {
  std::array<FixedText<24>, 38> overlayRows{};  // 0..37
};

}  // namespace velt
