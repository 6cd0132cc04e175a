// The main loop's marks: when the five-second task, the instrument reads and the shared port's
// switches last ran.
#pragma once

#include <string>

namespace velt {

struct LoopTimers {
  float fiveSecondMark = 0;      // clock at the last five-second task
  float deferredUpdateTime = 0;  // when the pending GPS fix was built; 0 when none is pending
  float nmeaMark = 0;            // last instrument read or end of a GPS phase of the shared port
  float toggleMark = 0;          // when the shared port was last switched to the GPS
  float instrumentMark = 0;      // last weather-station or direction-finder poll
  float pathFactor = 1;          // 2 on HF, 1 on VHF
  std::string instrumentLine;    // the last SATNAV line read
};

}  // namespace velt
