// The one-letter commands on the entry under the list cursor, on "POSITS" and on the heard lists.
#include "ui/hooked_commands.h"

#include <algorithm>
#include <string>

#include "core/screen_names.h"
#include "decode/station_table.h"
#include "map/plotting.h"
#include "platform/ega_colours.h"
#include "ui/hook_state.h"
#include "ui/list_screens.h"
#include "ui/prompts.h"
#include "ui/ui_store.h"

namespace velt {

namespace {

// A managed object's schedule starts again: due now, then on the decaying periods from 8 seconds.
constexpr float restartPeriodSeconds = 8;
constexpr int flagColumn = 10;

constexpr const char* positionCommandsText =
    " CMDS:  Alarm, Change, Delete, Kill, Move, QuitXmit, Show, Track, Uplink, #Mark";
constexpr const char* heardCommandsText =
    "*****|   HOOKED COMMANDS:   Show,  All beacons,  Create posit,  Delete   |*****";

// The command menu on row 25, framed light cyan; the key the operator answers.
std::string commandMenu(UiStore& store, const char* text) {
  Screen& screen = store.platform.screen();
  screen.locate(25, 1);
  screen.print(text, false);
  const float h = store.geometry.h;
  screen.box(0, 24 * h, screenWidthPx - 1, 25 * h - 1, colour::promptFrame);
  const std::string key = waitKey(store);
  screen.locate(25, 1);
  screen.print(std::string(textColumns, ' '), false);
  return key;
}

void restartSchedule(UiStore& store, int index) {
  if (index < 0 || index >= static_cast<int>(store.schedule.transmitPeriod.size())) return;
  store.schedule.transmitPeriod[index] = restartPeriodSeconds;
  store.schedule.nextTransmitTime[index] = store.platform.seconds();
}

// "T" and "A": the entry becomes the tracked (alarm) station, or stops being it.
void toggleTracked(UiStore& store, int index) {
  int& tracked = store.work.trackedStation;
  tracked = tracked != index ? index : -1;
}

void toggleAlarm(UiStore& store, int index) {
  StationWork& work = store.work;
  if (work.alarmStation != index) {
    work.alarmStation = index;
  } else {
    work.alarmStation = -1;
    work.alarmPending = false;
  }
}

// After a command: the line at the cursor is written again from its flag on, and the cursor mark
// with it; a cursor off the rows redraws the whole list.
void rewriteCursorLine(UiStore& store, int index) {
  const int top = store.lists.positionTop;
  if (rowToIndex(store, top) == -2 || index > store.stations.stationCount) {
    showPositions(store);
    return;
  }
  const int row = rowToIndex(store, top) - top + 6;
  Screen& screen = store.platform.screen();
  screen.locate(row, flagColumn);
  screen.print(positionLine(store, index).substr(flagColumn - 1), false);
  redrawListCursor(store);
}

// "D" on a heard list or on "POSITS": the rows from the deleted one are written again and the
// cursor moves up a row.
void afterListDelete(UiStore& store, int index) {
  rewriteListFrom(store, index);
  stepListCursor(store, -1);
}

}  // namespace

void positionCommands(UiStore& store) {
  StationWork& work = store.work;
  const int index = rowToIndex(store, store.lists.positionTop);
  work.currentStation = index;
  if (index < 0 || index > store.stations.stationCount || store.lists.symbolListShown) return;
  // The entry would be drawn on the map here; over the list its glyph and label would garble
  // the rows, so it is drawn when the map comes back.
  const std::string key = commandMenu(store, positionCommandsText);
  StationRecord& record = store.stations.stationRecord[index];
  const char type = record.at(reportTypeColumn);
  if (key == "C" || key == "M") {
    // Hooked on the map: the operator moves the cursor and presses Ins, which re-positions it
    // with the entry dialog.
    fullRedraw(store);
    hookStation(store);
    return;
  }
  if (key == "S") {
    record.setAt(positionSeparatorColumn, '/');
    showStation(store);  // the map replaces the list
    return;
  }
  if (key == "Q") {
    if (type == '+') record.setAt(reportTypeColumn, '*');
  } else if (key == "K") {
    if (type == '+') {
      record.setAt(reportTypeColumn, '_');
      restartSchedule(store, index);
    }
  } else if (key == "#") {
    float& mark = store.stations.markFlag[index];
    mark = mark != 0 ? 0 : -1;
  } else if (key == "U") {
    record.setAt(reportTypeColumn, '+');
    if (store.switches.uplink) restartSchedule(store, index);
  } else if (key == "T") {
    toggleTracked(store, index);
  } else if (key == "A") {
    toggleAlarm(store, index);
  } else if (key == "D") {
    if (index >= 1) {
      deleteListedStation(store, index);
      afterListDelete(store, index);
    }
    return;
  }
  rewriteCursorLine(store, index);
}

void heardCommands(UiStore& store) {
  StationWork& work = store.work;
  const int index = rowToIndex(store, store.lists.heardTop);
  work.currentHeard = index;
  if (index < 0 || index > store.heard.heardCount) return;
  const std::string key = commandMenu(store, heardCommandsText);
  if (key == "D") {
    if (index > 0 && store.program.screenName == screen_name::latestBeacons) {
      deleteHeard(store);
      afterListDelete(store, index);
    }
    return;
  }
  const std::string name = store.heard.heardRecord[index].columns(nameAndBlankColumns);
  const int station = findStation(store, name);
  if (station >= 0) work.currentStation = station;
  if (key == "S") {
    if (station >= 0) showStation(store);
  } else if (key == "A") {
    showOnlyFrom(store, index);
  } else if (key == "C") {
    if (station >= 0) {
      showStation(store);
      return;
    }
    // The operator's entry is refused rather than push the oldest station out of a full list.
    if (store.stations.stationCount >= stationCapacity - 1) {
      showArraysFull(store);
      return;
    }
    addStation(store, name);  // a first-heard record without a position
    fullRedraw(store);
    hookStation(store);  // Ins places it at the cursor
  }
}

void deleteHeard(UiStore& store) {
  HeardList& heard = store.heard;
  const int index = store.work.currentHeard;
  if (index < 1 || index > heard.heardCount) return;
  --heard.heardCount;
  store.lists.heardLast = std::min(store.lists.heardLast, heard.heardCount);
  const int lastSlot = std::clamp(heard.hourSlot, 0, lastHourRow);
  for (int i = index; i <= heard.heardCount; ++i) {
    heard.heardRecord[i] = heard.heardRecord[i + 1];
    heard.heardHeader[i] = heard.heardHeader[i + 1];
    for (int slot = 1; slot <= lastSlot; ++slot) {
      heard.hourlyCount[slot][i] = heard.hourlyCount[slot][i + 1];
    }
  }
}

}  // namespace velt
