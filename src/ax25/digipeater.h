// Digipeating: which frames a station repeats and what the repeated frame looks like.
#pragma once

#include <optional>
#include <vector>

#include "ax25/frame.h"

namespace velt::ax25 {

// The frame as a digipeater answering to any of `names` repeats it: when the first digipeater of
// the path without the repeated mark is one of the names exactly (call and SSID), that address
// gets the mark and nothing else changes, so listeners see "RELAY*". No duplicate checking and no
// hop counting. Nothing when the frame is not for this digipeater.
std::optional<Frame> repeatedFrame(const Frame& frame, const std::vector<Address>& names);

}  // namespace velt::ax25
