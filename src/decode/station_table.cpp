// The station table and the heard list: finding, adding, deleting, counting and storing reports.
#include "decode/station_table.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "base/text_helpers.h"
#include "core/number_text.h"
#include "core/screen_names.h"
#include "decode/decode_store.h"
#include "geo/coordinates.h"
#include "platform/ega_colours.h"
#include "platform/screen_geometry.h"

namespace velt {

namespace {

constexpr const char* arraysFullText =
    "***  ARRAYS ARE FULL.  DELETE SOME STATIONS FROM EITHER THE  P  or L  LISTS ***";

// A new entry: the first 10 characters of the name argument (blank-padded), the stamp and the
// tail, cut at the record's end.
template <std::size_t N>
void makeEntry(FixedText<N>& record, std::string_view name, std::string_view stamp,
               std::string_view tail) {
  constexpr std::size_t nameWidth = nameAndBlankColumns.width();
  record = name.substr(0, std::min(name.size(), nameWidth));
  record.setColumns(heardTimeColumns.first, stamp);
  record.setColumns(heardTimeColumns.first + stamp.size(), tail);
}

template <typename Records>
int findIn(const Records& records, int count, std::string_view name) {
  std::string_view key = name.substr(0, std::min<std::size_t>(name.size(), 9));
  if (key.size() == 9) {
    // The usual padded name: its first eight characters are compared as one word, then the ninth.
    std::uint64_t head = 0;
    std::memcpy(&head, key.data(), sizeof head);
    for (int index = 0; index <= count; ++index) {
      const std::string_view text = records[index].view();
      std::uint64_t recordHead = 0;
      std::memcpy(&recordHead, text.data(), sizeof recordHead);
      if (recordHead == head && text[8] == key[8]) return index;
    }
    return -1;
  }
  for (int index = 0; index <= count; ++index) {
    if (records[index].view().substr(0, 9) == key) return index;
  }
  return -1;
}

// Moves position-list entry from into entry to, with its side arrays and its mark.
void moveStationEntry(DecodeStore& store, int to, int from) {
  store.stations.stationRecord[to] = store.stations.stationRecord[from];
  store.stations.markFlag[to] = store.stations.markFlag[from];
  store.schedule.nextTransmitTime[to] = store.schedule.nextTransmitTime[from];
  store.schedule.transmitPeriod[to] = store.schedule.transmitPeriod[from];
}

// The movement test: 2 when the position texts of the pending and the stored record differ by
// more than the threshold (or a weather or direction-finding report under the fine filter).
float movementTest(DecodeStore& store) {
  const std::string& pending = store.work.pendingRecord;
  const StationRecord& stored = store.stations.stationRecord[store.work.currentStation];
  const bool fine = store.switches.filter;
  const float threshold = fine ? fineMoveThreshold : normalMoveThreshold;
  float result = threshold;
  const char symbol = pending.size() >= 44 ? pending[43] : ' ';
  if (fine && (symbol == '_' || symbol == '\\')) result = movedResult;
  // The degree-and-minute digits are read as one number, so a degree boundary counts as a move.
  // (Columns past the end of the pending record read as blanks, which add nothing to a value.)
  if (std::fabs(
          textValue(columnsWithin(pending, latitudeValueColumns.first, latitudeValueColumns.last)) -
          textValue(columnsWithin(stored.view(), latitudeValueColumns.first,
                                  latitudeValueColumns.last))) > threshold) {
    result = movedResult;
  }
  if (std::fabs(textValue(columnsWithin(pending, longitudeValueColumns.first,
                                        longitudeValueColumns.last)) -
                textValue(columnsWithin(stored.view(), longitudeValueColumns.first,
                                        longitudeValueColumns.last))) > threshold) {
    result = movedResult;
  }
  if (result == movedResult && store.work.currentStation == store.work.alarmStation) {
    store.work.alarmPending = true;
  }
  return result;
}

// Keeps a tracked station on the map: when it passes 100 % of the view's reach on one axis, the
// map is recentred so that it sits at 80 % on the same side and centred on the other axis.
void followTrackedStation(DecodeStore& store) {
  StationWork& work = store.work;
  if (work.trackedStation < 0 || work.trackedStation != work.currentStation) return;
  MapView& view = store.view;
  LatLon station = parsePosition(store.stations.stationRecord[work.currentStation].view());
  float dLat = view.centreLatitude - station.latitude;
  float dLon = view.centreLongitude - station.longitude;
  const float lonLimit = view.rangeMiles / (75 * view.C);
  bool passed = false;
  if (std::fabs(dLon) > lonLimit) {
    dLat = 0;
    dLon = 0.8f * lonLimit * (dLon > 0 ? 1.0f : -1.0f);
    passed = true;
  } else {
    const float latLimit = 0.7f * view.rangeMiles / 75;
    if (std::fabs(dLat) > latLimit) {
      dLon = 0;
      dLat = 0.8f * latLimit * (dLat > 0 ? 1.0f : -1.0f);
      passed = true;
    }
  }
  if (!passed) return;
  view.centreLatitude = station.latitude + dLat;
  view.centreLongitude = station.longitude + dLon;
  if (store.decoderOutput.fullRedraw) store.decoderOutput.fullRedraw();
}

// The record, the track memory and the display of a stored position.
void storeWithMovement(DecodeStore& store, float movementResult) {
  const int index = store.work.currentStation;
  if (index < 0 || index > stationCapacity) return;
  StationRecord& record = store.stations.stationRecord[index];
  record = store.work.pendingRecord;
  if (movementResult > 1 && store.decoderOutput.addTrackRecord) {
    store.decoderOutput.addTrackRecord(record.view());
  }
  if (!isMapScreen(store.program.screenName)) {
    // On a list screen the record's list line is rewritten; nothing is drawn on the map.
    if (store.decoderOutput.showListLine) store.decoderOutput.showListLine(record.view(), "Pos");
    return;
  }
  followTrackedStation(store);
  if (store.decoderOutput.plotStation) store.decoderOutput.plotStation(index);
}

}  // namespace

int findStation(const DecodeStore& store, std::string_view name) {
  return findIn(store.stations.stationRecord, store.stations.stationCount, name);
}

int findHeard(const DecodeStore& store, std::string_view name) {
  return findIn(store.heard.heardRecord, store.heard.heardCount, name);
}

int addStation(DecodeStore& store, std::string_view name) {
  StationTable& table = store.stations;
  ++table.stationCount;
  store.parser.lineStatus = "Add:";
  // The operator's add can leave 80 entries, so a count of 81 is possible here too.
  if (table.stationCount >= stationCapacity) {
    table.stationCount = stationCapacity - 1;
    // Entries 2..80 move down one place, each array in one move.
    auto dropFirst = [](auto& entries) {
      std::copy(entries.begin() + 2, entries.begin() + stationCapacity + 1, entries.begin() + 1);
    };
    dropFirst(table.stationRecord);
    dropFirst(table.markFlag);
    dropFirst(store.schedule.nextTransmitTime);
    dropFirst(store.schedule.transmitPeriod);
    store.platform.bell();
  }
  const int index = table.stationCount;
  store.work.currentStation = index;
  makeEntry(table.stationRecord[index], name, store.stamp.withBlank, firstHeardTail);
  table.markFlag[index] = 0;
  store.schedule.nextTransmitTime[index] = 0;
  store.schedule.transmitPeriod[index] = newEntryTransmitPeriod;
  return index;
}

int addHeard(DecodeStore& store, std::string_view name) {
  HeardList& heard = store.heard;
  store.parser.lineStatus = "Add:";
  ++heard.heardCount;
  if (heard.heardCount >= heardCapacity) {
    heard.heardCount = heardCapacity - 1;
    // Entries 2..60 move down one place, each array (and each counted hour) in one move.
    auto dropFirst = [](auto& entries) {
      std::copy(entries.begin() + 2, entries.begin() + heardCapacity + 1, entries.begin() + 1);
    };
    dropFirst(heard.heardRecord);
    dropFirst(heard.heardHeader);
    for (int slot = 1; slot <= heard.hourSlot; ++slot) dropFirst(heard.hourlyCount[slot]);
    store.platform.bell();
  }
  const int index = heard.heardCount;
  store.work.currentHeard = index;
  makeEntry(heard.heardRecord[index], name, store.stamp.withBlank, "NEW");
  // A station heard for the first time has no header and no counts yet, whatever the slot held.
  heard.heardHeader[index] = "";
  for (int slot = 1; slot <= lastHourRow; ++slot) heard.hourlyCount[slot][index] = 0;
  return index;
}

bool refuseFullLists(DecodeStore& store) {
  if (store.stations.stationCount < stationCapacity && store.heard.heardCount < heardCapacity) {
    return false;
  }
  showArraysFull(store);
  return true;
}

void showArraysFull(DecodeStore& store) {
  Screen& screen = store.platform.screen();
  screen.locate(23, 1);
  screen.print(arraysFullText, false);
  screen.box(0, store.program.rows.h22 - 1, screenWidthPx - 1, store.program.rows.h23,
             colour::warningFrame);
}

void countPacket(DecodeStore& store, int index) {
  if (index < 0 || index > heardCapacity) return;
  HeardList& heard = store.heard;
  std::int16_t& count = heard.hourlyCount[heard.hourSlot][index];
  if (index > 0) ++count;
  if (count > maxHourlyCount) count = maxHourlyCount;
}

void advanceHourSlot(DecodeStore& store, int hour) {
  HeardList& heard = store.heard;
  ++heard.hourSlot;
  heard.hourlyCount[heard.hourSlot][0] = static_cast<std::int16_t>(hour);
  if (heard.hourSlot > lastKeptHourSlot) {
    for (int slot = 1; slot <= heard.hourSlot; ++slot) {
      for (int entry = 0; entry <= heard.heardCount; ++entry) {
        heard.hourlyCount[slot][entry] = heard.hourlyCount[slot + 1][entry];
      }
    }
    heard.hourSlot = lastKeptHourSlot;
  }
}

float fieldValue(std::string_view text) {
  return text.find('%') != std::string_view::npos ? 0 : textValue(text);
}

void deleteStation(DecodeStore& store, int index) {
  StationTable& table = store.stations;
  if (index < 1 || index > table.stationCount) return;
  --table.stationCount;
  for (int i = index; i <= table.stationCount; ++i) moveStationEntry(store, i, i + 1);
  table.markFlag[table.stationCount + 1] = 0;
  // The hooked entry is gone; a second D must not delete the entry that moved into its place.
  store.keys.hooked = false;
}

void clearLists(DecodeStore& store) {
  HeardList& heard = store.heard;
  for (int i = 1; i <= heard.heardCount; ++i) {
    heard.heardRecord[i] = "";
    for (int slot = 1; slot <= heard.hourSlot; ++slot) heard.hourlyCount[slot][i] = 0;
  }
  heard.heardCount = 0;
  StationTable& table = store.stations;
  for (int i = 1; i <= table.stationCount; ++i) {
    table.stationRecord[i] = "";
    table.markFlag[i] = 0;
  }
  table.stationCount = 0;
  store.work.alarmStation = -1;
  // With no alarm station left there is nothing for a pending alarm to show.
  store.work.alarmPending = false;
  store.work.trackedStation = -1;
  store.keys.lastCommandKey = "L";
  store.beaconLog.beaconLogCount = 0;
  heard.hourSlot = 0;
}

void storePendingRecord(DecodeStore& store) {
  // A GPS fix still waiting for its course and speed is not stored any more.
  store.timers.deferredUpdateTime = 0;
  const int index = store.work.currentStation;
  if (index < 0 || index > stationCapacity) return;
  storeWithMovement(store, movementTest(store));
}

void storePendingFix(DecodeStore& store, std::string_view fixRecord, int fixStation) {
  store.work.pendingRecord = std::string(fixRecord);
  store.work.currentStation = fixStation;
  storePendingRecord(store);
}

void storeEnteredRecord(DecodeStore& store, float movementResult) {
  storeWithMovement(store, movementResult);
}

}  // namespace velt
