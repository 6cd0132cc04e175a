// The station table (positions, entry 0 the own station) and the heard list, with their operations.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/fixed_text.h"

namespace velt {

struct DataStore;

constexpr int stationCapacity = 80;   // entries 1..80 (0 is the own station, 81 spare)
constexpr int heardCapacity = 60;     // entries 1..60 (0 is the own status text, 61 spare)
constexpr int lastHourRow = 25;       // rows 0..25 of hourlyCount

using StationRecord = FixedText<80>;
using HeardRecord = FixedText<120>;

struct StationTable {
  std::array<StationRecord, 82> stationRecord{};  // 0..81
  std::array<float, 82> markFlag{};              // parallel to stationRecord
  int stationCount = 0;
};

struct HeardList {
  std::array<HeardRecord, 62> heardRecord{};     // 0..61; entry 0 is the own status text
  std::array<FixedText<50>, 62> heardHeader{};   // parallel to heardRecord
  std::array<std::array<std::int16_t, 61>, 26> hourlyCount{};  // [0..25][0..60]
  int heardCount = 0;
};

// Working values shared by the decoders.
struct StationWork {
  std::string pendingRecord;
  int currentStation = 0;
  int currentHeard = 0;
  int trackedStation = -1;
  int alarmStation = -1;
  bool alarmPending = false;
};

}  // namespace velt
