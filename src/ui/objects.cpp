// The object dialog and the INPUT POSITION menu.
#include "ui/objects.h"

#include <string>

#include "base/text_helpers.h"
#include "core/number_text.h"
#include "core/screen_names.h"
#include "decode/station_table.h"
#include "geo/coordinates.h"
#include "map/plotting.h"
#include "platform/ega_colours.h"
#include "platform/screen_geometry.h"
#include "ui/beam_heading.h"
#include "ui/hook_state.h"
#include "ui/position_entry.h"
#include "ui/prompts.h"
#include "ui/status_line.h"
#include "ui/symbol_choice.h"
#include "ui/ui_store.h"

namespace velt {

namespace {

constexpr int shownRecordColumns = 75;
// Station-record columns as offsets into a pending record held as a string.
constexpr std::size_t symbolOffset = symbolColumn - 1;
constexpr std::size_t courseOffset = courseColumns.first - 1;
// The "/" before the speed, then the speed and its "/".
constexpr std::size_t speedSlashOffset = speedColumns.first - 2;
constexpr std::size_t reportTimeOffset = reportTimeColumns.first - 1;
constexpr int plainCommentColumn = 45, movingCommentColumn = 53, finderCommentColumn = 61;
constexpr int headColumns = 25;  // name, stamps and type: what the heard entry of an object keeps
constexpr float largestCourse = 360;
constexpr const char* namePrompt = "Enter callsign or object name to add";
constexpr const char* timePrompt = "Enter DAY-TIME (DDHHMM) or CR if now";
constexpr const char* posCorPrompt = "PosCor position correct and accurate (y/n)";
constexpr const char* commentPrompt = "Enter new or modified comments ";
constexpr const char* noTncText =
    "****|  After all units are re-positioned,  upload Yard-wide with CTRL-U  |****";

void frameRow(UiStore& store, int row, int colour) {
  const float h = store.program.rows.h;
  store.platform.screen().box(0, (row - 1) * h, screenRightPx, row * h - 1, colour);
}

// The record being built, shown on row 24 after every step of the dialog.
void showPending(UiStore& store) {
  store.platform.screen().printAt(25, 1, std::string(80, ' '));
  store.platform.screen().printAt(24, 1,
                                  "POS: " + store.work.pendingRecord.substr(0, shownRecordColumns));
  frameRow(store, 24, colour::promptFrame);
}

// A question on the prompt row: the text from column 1 and the answer typed at column.
std::string ask(UiStore& store, const std::string& text, int column) {
  clearPromptRow(store);
  store.platform.screen().printAt(23, 1, text);
  store.platform.screen().locate(23, column);
  return store.platform.lineEntry("");
}

// A refused answer: the reason on row 22 and the bell; the question is asked again.
void refuse(UiStore& store, const std::string& reason) {
  std::string line = reason;
  line.resize(79, ' ');
  store.platform.screen().printAt(22, 1, line);
  store.platform.bell();
}

std::string zeroPadded(const std::string& digits, std::size_t width) {
  return lastCharacters(std::string(width, '0') + digits, width);
}

// A course or speed answer in digits (three at most, up to the limit), as three digits; Enter
// keeps the value shown.
std::string askThreeDigits(UiStore& store, const std::string& prompt, const std::string& shown,
                           float limit, const std::string& reason) {
  const std::string question = prompt + shown + ")";
  for (;;) {
    std::string answer = ask(store, question + std::string(26, ' '), question.size() + 2);
    if (answer.empty()) answer = shown;
    if (allDigits(answer) && answer.size() <= 3 && textValue(answer) <= limit) {
      return zeroPadded(answer, 3);
    }
    refuse(store, reason);
  }
}

// The object's time: up to six digits, padded on the left with zeros, a day of at most 31, an
// hour below 24 and a minute below 60; empty when the operator keeps the time of now.
std::string askTime(UiStore& store) {
  for (;;) {
    const std::string answer = ask(store, timePrompt + std::string(43, ' '), 38);
    if (answer.empty()) return answer;
    if (allDigits(answer) && answer.size() <= 6) {
      const std::string t = zeroPadded(answer, 6);
      if (textValue(t.substr(0, 2)) <= 31 && textValue(t.substr(2, 2)) <= 23 &&
          textValue(t.substr(4, 2)) <= 59) {
        return t;
      }
    }
    refuse(store, "The time is DDHHMM: day 01-31, hour 00-23, minute 00-59");
  }
}

// The PosCor question: true for "Y", false for "N"; anything else beeps and asks again.
bool confirmPosition(UiStore& store) {
  for (;;) {
    const std::string answer = upperCase(ask(store, posCorPrompt + std::string(12, ' '), 44));
    if (answer == "Y") return true;
    if (answer == "N") return false;
    store.platform.bell();
  }
}

// The position text of the map cursor.
std::string mapCursorPosition(const UiStore& store) {
  const PositionText text = formatPosition(store.view.cursorLatitude, store.view.cursorLongitude);
  return "/" + text.latitude + "/" + text.longitude;
}

// The dialog shared by adding and editing, for the entry at currentStation.
void runDialog(UiStore& store) {
  StationWork& work = store.work;
  const int index = work.currentStation;
  if (index < 0 || index > stationCapacity) return;
  if (store.geo.cursorPosition.size() != cursorPositionLength) return;
  const StationRecord& stored = store.stations.stationRecord[index];
  const CurrentStamp& stamp = store.stamp;
  // The pending record: an object ("+") or the own station ("@", "Z" when the PC clock runs on
  // UTC), stamped now, at the cursor position.
  const std::string type = index != 0 ? "+" : store.settings.utcOffsetHours != 0 ? "@" : "Z";
  std::string& pending = work.pendingRecord;
  pending = stored.columns(nameAndBlankColumns) + stamp.withBlank + type + stamp.ddhhmm +
            store.geo.cursorPosition + stored.columns(symbolColumn, StationRecord::width);
  pending.resize(StationRecord::width, ' ');
  // The stored record gives the course, speed and comment shown as defaults.
  loadStationScratch(store, stored, store.stations.markFlag[index] != 0);
  const StationScratch defaults = store.plotting.scratch;
  showPending(store);
  // The symbol; none chosen keeps the stored one.
  const std::string symbol = chooseSymbol(store);
  if (!symbol.empty()) pending[symbolOffset] = symbol[0];
  showPending(store);
  // The course and the speed.
  const std::string course =
      askThreeDigits(store, "Enter new COURSE (", defaults.courseText, largestCourse,
                     "The course is 0 to 360 degrees, in digits");
  pending.replace(courseOffset, 4, course + "/");
  showPending(store);
  const std::string speed = askThreeDigits(store, "Enter new SPEED  (", defaults.speedText, 999,
                                           "The speed is 0 to 999, in digits");
  pending.replace(speedSlashOffset, 5, "/" + speed + "/");
  showPending(store);
  // A direction finder's beam heading.
  const bool finder = pending[symbolOffset] == '\\';
  if (finder) {
    askBeamHeading(store, pending);
    pending.resize(StationRecord::width, ' ');
    storePendingRecord(store);
    showPending(store);
  }
  // The comment, from a column that depends on the kind of station.
  int column = plainCommentColumn;
  std::string hint = "(or hit CR)? ";
  if (finder) {
    column = finderCommentColumn;
    hint = "for  this  Direction Finder? ";
  } else if (textValue(course) != 0 || textValue(speed) != 0) {
    column = movingCommentColumn;
    hint = "(or hit CR if same)? ";
  }
  std::string comment = ask(store, commentPrompt + hint + std::string(20, ' '), column);
  if (comment.empty()) comment = defaults.comment;
  pending = pending.substr(0, column - 1) + comment;
  pending.resize(StationRecord::width, ' ');
  showPending(store);
  // The time; an empty answer keeps the current one.
  const std::string time = askTime(store);
  if (!time.empty()) pending.replace(reportTimeOffset, reportTimeColumns.width(), time);
  showPending(store);
  // The position is confirmed, or the dialog ends without a change.
  ObjectEntry& entry = store.objects;
  entry.repositionCount += 1;
  if (!confirmPosition(store)) {
    entry.repositionCount -= 1;
    closePromptRow(store);
    return;
  }
  closePromptRow(store);
  // An added object gets the next station and heard entry.
  if (entry.addMode == "ADD") {
    store.stations.stationCount = index;
    store.heard.heardCount = work.currentHeard;
    store.heard.heardRecord[work.currentHeard] =
        pending.substr(0, headColumns) + pending.substr(column - 1);
  }
  storeEnteredRecord(store, movedResult);
  // The stored station is hooked, except for the own fixed position.
  if (entry.addMode != "FIX") {
    hookStation(store);
  }
  // The station is due to be sent at once, at the period of a new object.
  const float now = store.platform.seconds();
  TransmitSchedule& schedule = store.schedule;
  schedule.transmitPeriod[index] = newObjectPeriod;
  schedule.nextTransmitTime[index] = now;
  if (index == 0) {
    schedule.positionPeriod = newObjectPeriod;
    schedule.nextPositionTime = now;
  }
  // A position given ends the notice of a defaulted map.
  if (store.settings.ownPositionUnset) {
    store.settings.ownPositionUnset = false;
    showStatusLine(store);
  }
  // Without a TNC, row 25 says nothing is sent.
  if (store.settings.tncMode != "TNC") {
    store.platform.screen().printAt(25, 1, noTncText);
    frameRow(store, 25, colour::statusFrame);
  } else {
    entry.repositionCount = 0;
  }
}

}  // namespace

void inputPositionMenu(UiStore& store) {
  const std::string key = menuPrompt(store, inputPositionPrompt);
  if (key == "A") {
    // The object goes at the map cursor. Over a list the map is shown first, so that the name
    // typed next always goes to the name prompt and never runs as commands.
    if (!isMapUnderneath(store.program.screenName)) fullRedraw(store);
    store.objects.addMode = "ADD";
    store.geo.cursorPosition = mapCursorPosition(store);
    addObject(store);
  } else if (key == "F") {
    store.geo.cursorPosition.clear();
    enterPosition(store);
    if (store.geo.cursorPosition.size() == cursorPositionLength) {
      store.work.currentStation = 0;
      store.objects.addMode = "FIX";
      editObject(store);
    }
  } else if (key == "I") {
    store.geo.cursorPosition.clear();
    enterPosition(store);
    store.objects.addMode = "ADD";
    if (store.geo.cursorPosition.size() == cursorPositionLength) addObject(store);
  }
  store.keys.keyText.clear();
  store.keys.lastCommandKey.clear();
}

void addObject(UiStore& store) {
  StationWork& work = store.work;
  // Full lists take no object.
  if (refuseFullLists(store)) {
    dropTypedAhead(store);
    return;
  }
  work.currentStation = store.stations.stationCount + 1;
  work.currentHeard = store.heard.heardCount + 1;
  // The object's name.
  clearPromptRow(store);
  const std::string answer = store.platform.lineEntry(namePrompt);
  if (answer.empty()) {
    work.currentStation = 0;
    closePromptRow(store);
    return;
  }
  // The name fills columns 1-9; column 10 stays the blank that ends it, however long the
  // answer.
  std::string name = answer.substr(0, nameColumns.width());
  name.resize(nameAndBlankColumns.width(), ' ');
  store.stations.stationRecord[work.currentStation] =
      name + store.stamp.withBlank + "+******" + store.geo.cursorPosition + "/object";
  store.stations.markFlag[work.currentStation] = 0;
  runDialog(store);
}

void editObject(UiStore& store) {
  runDialog(store);
}

}  // namespace velt
