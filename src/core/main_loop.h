// The main loop and its five-second task.
#pragma once

#include <string>

namespace velt {

struct DataStore;

struct LoopTimers {
  float fiveSecondMark = 0;
  float deferredUpdateTime = 0;
  float nmeaMark = 0;
  float toggleMark = 0;
  float instrumentMark = 0;
  float pathFactor = 1;  // 2 on HF, 1 on VHF
  std::string instrumentLine;
};

}  // namespace velt
