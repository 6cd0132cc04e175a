// The station table (positions, entry 0 the own station) and the heard list, with their operations.
//
// Heard header (50 columns): the header of the station's last packet up to and including its colon.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/fixed_text.h"

namespace velt {

struct DecodeStore;

constexpr int stationCapacity = 80;   // entries 1..79 over the air (0 is the own station, 81 spare)
constexpr int heardCapacity = 60;     // entries 1..59 over the air (0 is the own status text)
constexpr int lastHourRow = 25;       // rows 0..25 of hourlyCount
constexpr int lastKeptHourSlot = 23;  // at most 23 hour columns are kept
constexpr int maxHourlyCount = 99;    // packet counts saturate here
constexpr float newEntryTransmitPeriod = 8;  // seconds, for an entry just added

// Movement thresholds, in minutes of the position texts read as numbers.
constexpr float normalMoveThreshold = 0.04f;  // about 80 yards
constexpr float fineMoveThreshold = 0.005f;   // about 30 feet
constexpr float movedResult = 2;              // the movement result of a report that moved

using StationRecord = FixedText<80>;
using HeardRecord = FixedText<120>;

// The columns of both records: the name, a blank and the time heard ("DDHHMM"), then from
// column 18 the station record's report or the heard record's payload.
constexpr ColumnRange nameColumns{1, 9};
constexpr ColumnRange nameAndBlankColumns{1, 10};
constexpr ColumnRange heardTimeColumns{11, 16};
// The heard record from column 18: "NEW" or the last beacon payload.
constexpr std::size_t heardPayloadColumn = 18;
// The station record (80 columns) from column 18: the report type, the report time ("******"
// when none), "/", latitude, a separator, longitude, the symbol, then course "/" speed and the
// comment.
constexpr std::size_t reportTypeColumn = 18;
constexpr ColumnRange reportTimeColumns{19, 24};
constexpr ColumnRange markedTimeColumns{18, 24};   // the type and the time: a marked stamp
constexpr ColumnRange reportStampColumns{18, 25};  // the type, the time and its "/"
constexpr std::size_t reportSlashColumn = 25;
constexpr ColumnRange latitudeColumns{26, 33};
constexpr ColumnRange latitudeValueColumns{26, 32};  // without the hemisphere
constexpr std::size_t positionSeparatorColumn = 34;
constexpr ColumnRange longitudeColumns{35, 43};
constexpr ColumnRange longitudeValueColumns{35, 42};  // without the hemisphere
constexpr ColumnRange positionColumns{26, 43};
constexpr std::size_t symbolColumn = 44;
constexpr ColumnRange commentColumns{45, 80};  // course/speed and comment
constexpr ColumnRange courseColumns{45, 47};
constexpr ColumnRange speedColumns{49, 51};
constexpr std::size_t courseSlashColumn = 48;  // the "/" between course and speed
constexpr std::size_t speedSlashColumn = 52;   // the "/" after the speed
// After the course/speed group: a direction finder's "/bbb/nrq" group from its "/", and the
// comment after the group.
constexpr ColumnRange bearingGroupColumns{52, 80};
constexpr ColumnRange afterGroupColumns{53, 80};
// The name, a blank, the time heard and a blank: where both records' own report begins.
constexpr ColumnRange nameAndStampColumns{1, 17};

// The value of a course or speed field of a station record (courseColumns, speedColumns): 0 when
// it holds a "%".
float fieldValue(std::string_view text);

// The tail of the record made for a station heard for the first time (after name and stamp).
constexpr const char* firstHeardTail = "@******/0000.00N/00000.00W/000/000";

struct StationTable {
  std::array<StationRecord, 82> stationRecord{};  // 0..81
  std::array<float, 82> markFlag{};               // parallel to stationRecord; -1 marked, 0 not
  int stationCount = 0;                           // last used record; 0: only the own record
};

struct HeardList {
  std::array<HeardRecord, 62> heardRecord{};    // 0..61; entry 0 is the own status text
  std::array<FixedText<50>, 62> heardHeader{};  // parallel to heardRecord
  // [hour slot 0..25][heard index 0..60]; index 0 of a slot holds the clock hour it counts.
  std::array<std::array<std::int16_t, 61>, 26> hourlyCount{};
  int heardCount = 0;  // last used entry
  int hourSlot = 0;    // the slot now counted; 0 before the first hour change
};

// Working values shared by the decoders.
struct StationWork {
  std::string pendingRecord;  // a station record under construction; blank: no position found
  int currentStation = 0;     // -1: none
  int currentHeard = 0;       // -1: none
  int trackedStation = -1;    // the station the map follows; -1: none
  int alarmStation = -1;      // the station whose movement sounds the alarm; -1: none
  bool alarmPending = false;  // the alarm station has moved
};

// Finding: the first entry from index 0 whose first 9 characters equal the first 9 characters of
// name (exact and case-sensitive; a name shorter than 9 compares as itself, so callers pass the
// blank-padded 9-character name). -1 when there is none.
int findStation(const DecodeStore& store, std::string_view name);
int findHeard(const DecodeStore& store, std::string_view name);

// Adding from the air: appends an entry made from the first 10 characters of name (the 9-character
// name and a blank); a full list drops its oldest entry (index 1). Sets currentStation /
// currentHeard and returns the index.
int addStation(DecodeStore& store, std::string_view name);
int addHeard(DecodeStore& store, std::string_view name);

// The operator's add of a station or object never shifts: when either list is full this writes the
// "ARRAYS ARE FULL" banner on row 23 and returns true (nothing may be added).
bool refuseFullLists(DecodeStore& store);
// The "ARRAYS ARE FULL" banner on row 23.
void showArraysFull(DecodeStore& store);

// Adds one to the current hour's count of heard entry index (> 0); counts stay at most 99.
void countPacket(DecodeStore& store, int index);

// Opens a new hour slot for the clock hour; at most 23 slots are kept, the oldest is dropped.
void advanceHourSlot(DecodeStore& store, int hour);

// Removes position-list entry index (1 or more); the later entries move down.
void deleteStation(DecodeStore& store, int index);

// Empties both lists (the own record and own status text stay).
void clearLists(DecodeStore& store);

// Stores pendingRecord at currentStation: the movement test, the track memory, the display.
void storePendingRecord(DecodeStore& store);
// The same, for the pending GPS fix: fixRecord is stored at fixStation.
void storePendingFix(DecodeStore& store, std::string_view fixRecord, int fixStation);
// The short form for the operator's own entry: no movement test, the caller's movement result
// (movedResult sends the record to the track memory).
void storeEnteredRecord(DecodeStore& store, float movementResult);

}  // namespace velt
