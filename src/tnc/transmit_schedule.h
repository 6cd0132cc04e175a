// The transmit schedule: due times and decaying periods of the station's own transmissions.
#pragma once

#include <array>
#include <string>

namespace velt {

struct TransmitSchedule {
  float nextStatusTime = 0, statusPeriod = 120;
  float nextPositionTime = 0, positionPeriod = 30;
  std::array<float, 81> nextTransmitTime{};  // per station-table entry (objects)
  std::array<float, 81> transmitPeriod{};
  float maxPeriod = 750;
  float fixedPositionPeriod = 600;
  float nextObjectTime = 0;
  bool objectsActive = false;
  float lastScheduleTime = 0;
  std::string lastPositionPayload;
  std::string pendingTncCommand;
  int startupQueryCount = 0;
};

}  // namespace velt
