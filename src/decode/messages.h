// Message tables: inbound message numbers, outgoing messages with their retry times, traffic lines.
#pragma once

#include <array>
#include <string>

#include "core/fixed_text.h"

namespace velt {

struct MessageTables {
  std::array<std::string, 23> inboundMessageIds{};  // 0..22
  std::array<float, 23> inboundMessageCounts{};
  std::array<std::string, 11> outgoingMessages{};   // 0..10
  std::array<float, 11> messageNextTime{};
  std::array<float, 11> messageInterval{};
  std::array<FixedText<80>, 25> trafficLines{};     // 0..24
};

}  // namespace velt
