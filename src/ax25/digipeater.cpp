// Digipeating: the repeated mark set on the first unrepeated digipeater that names this station.
#include "ax25/digipeater.h"

namespace velt::ax25 {

std::optional<Frame> repeatedFrame(const Frame& frame, const std::vector<Address>& names) {
  const Address* next = firstUnrepeated(frame);
  if (next == nullptr) return std::nullopt;
  for (const Address& name : names) {
    if (!name.call.empty() && next->sameStation(name)) {
      Frame repeated = frame;
      firstUnrepeated(repeated)->repeated = true;
      return repeated;
    }
  }
  return std::nullopt;
}

}  // namespace velt::ax25
