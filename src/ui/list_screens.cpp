// The station list screens: headers, rows, paging, the list cursor and the line update.
#include "ui/list_screens.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "base/text_helpers.h"
#include "core/number_text.h"
#include "core/screen_names.h"
#include "map/cursor_readout.h"
#include "map/plotting.h"
#include "platform/ega_colours.h"
#include "ui/ui_store.h"

namespace velt {

namespace {

constexpr int lastListRow = 22;        // rows 23-25 belong to the legend, messages and prompts
constexpr int messageRow = 24;         // where a changed record off the page is shown
constexpr float cursorTopPx = 62;      // x F: the cursor mark's row, one above the first entry
constexpr float heardCursorX = 76;     // "LSH": the blank after the name
constexpr float defaultCursorX = 131;  // "LSL", "POSITS": the blank before the text
constexpr float bandBottomRows = 32;   // x F: the colour band covers rows 1-2
constexpr float reloadGraceSeconds = 600;
constexpr int listColumns = textColumns;
constexpr int lineTextColumns = 75;   // of a record after "Bcn:" or "Pos:" on row 24
constexpr int hourColumnsShown = 23;  // hour slots on the heard log
constexpr int pageTextColumn = 69;

constexpr const char* latestDashes =
    "--------  ------ ---------------------------------------------------------------";

void writeAt(Screen& screen, int row, int column, std::string_view text) {
  screen.locate(row, column);
  screen.print(text.substr(0, static_cast<std::size_t>(std::max(0, listColumns + 1 - column))),
               false);
}

// The frame of text rows first..last: from the top of the first to the bottom of the last.
void frameRows(UiStore& store, int first, int last, float rightPx, int colour) {
  const float h = store.geometry.h;
  store.platform.screen().box(0, static_cast<float>(first - 1) * h, rightPx,
                              static_cast<float>(last) * h - 1, colour);
}

// The message area of the bottom rows (rows 24 - inCount - outCount and below) while the
// received messages are shown there.
bool inMessageArea(const UiStore& store, int row) {
  const MessageTables& m = store.messages;
  return m.messagesShown && row >= messageRow - m.inCount - m.outCount;
}

// Every list screen opens with the messages marked as not seen, so the next message area draws
// them again.
void markMessagesUnseen(UiStore& store) {
  store.messages.messagesShown = false;
}

// The clear screen, the band over rows 1-2 and the screen's name.
void openListScreen(UiStore& store, std::string_view name, int bandColour) {
  Screen& screen = store.platform.screen();
  screen.clear();
  store.program.screenName = name;
  markMessagesUnseen(store);
  screen.filledBox(0, 0, screenWidthPx - 1, bandBottomRows * store.geometry.F, bandColour);
  store.lists.symbolListShown = false;
  store.plotting.hookCircle.shown = false;  // the map and its hook circle are gone
}

// The page normalisation: top held within the list, last at most a page on, and the page
// numbers on row 5 when the list is longer than a page.
void normalisePage(UiStore& store, int& top, int& last, int count) {
  const int page = store.keys.listPageLength;
  if (top > count) top -= page;
  if (top < 0) top = 0;
  last = std::min(top + page, count);
  if (count > page) {
    const float shown = std::trunc(static_cast<float>(page - 2 + top) / static_cast<float>(page));
    const float pages = std::trunc(static_cast<float>(count) / static_cast<float>(page));
    writeAt(store.platform.screen(), 5, pageTextColumn,
            "Pg" + numberText(shown + 1) + "of" + numberText(pages + 1));
  }
}

// The list cursor after a draw: one row above the first entry, where Enter selects nothing.
void drawCursorMark(UiStore& store) {
  StationLists& lists = store.lists;
  store.platform.screen().circle(lists.listCursorX, lists.listCursorY, cursorMarkRadiusPx,
                                 colour::yellow);
  lists.cursorShown = true;
}

// The mark stands in row 5, over the column heads already written.
void resetListCursor(UiStore& store, float x) {
  StationLists& lists = store.lists;
  lists.listCursorY = cursorTopPx * store.geometry.F;
  lists.listCursorX = x;
  drawCursorMark(store);
}

// The latest beacons and positions need the TNC's traffic, or a backup reloaded a short while
// ago; otherwise the map is drawn.
bool listsAvailable(UiStore& store) {
  const std::string& mode = store.settings.tncMode;
  if (mode == "TNC" || mode == "ModemOff") return true;
  const float reload = store.backups.lastReloadTime;
  return reload >= 0 && std::fabs(store.platform.seconds() - reload) < reloadGraceSeconds;
}

int heardCount(const UiStore& store) {
  return std::clamp(store.heard.heardCount, 0, heardCapacity);
}

int stationCount(const UiStore& store) {
  return std::clamp(store.stations.stationCount, 0, stationCapacity);
}

// The row of entry index on a page starting at top; 0 when it is not on the page.
int pageRow(int index, int top, int last) {
  if (index < top || index > last) return 0;
  const int row = index - top + firstListRow;
  return row <= lastListRow ? row : 0;
}

// --- latest beacons and digipeaters -------------------------------------------------------

std::string latestLine(const UiStore& store, int index) {
  const HeardRecord& record = store.heard.heardRecord[index];
  return record.columns(1, listColumns);
}

// The latest-beacons rows. With the last command key "F" every record is written whole (it runs
// on into the next row), and the rows follow one another down to the last list row.
void writeLatestRows(UiStore& store) {
  Screen& screen = store.platform.screen();
  const StationLists& lists = store.lists;
  const bool full = store.keys.lastCommandKey == "F";
  int row = firstListRow;
  for (int i = lists.heardTop; i <= lists.heardLast && row <= lastListRow; ++i) {
    if (!full) {
      writeAt(screen, row++, 1, latestLine(store, i));
      continue;
    }
    const std::string text = store.heard.heardRecord[i].trimmed();
    const std::size_t parts =
        std::max<std::size_t>(1, (text.size() + listColumns - 1) / listColumns);
    if (row + static_cast<int>(parts) - 1 > lastListRow) break;
    for (std::size_t part = 0; part < parts; ++part) {
      writeAt(screen, row++, 1,
              padded(text.substr(std::min(text.size(), part * listColumns)), listColumns));
    }
  }
  if (row <= lastListRow) writeAt(screen, row, 1, std::string(listColumns, ' '));
}

void writeDigipeaterRows(UiStore& store) {
  Screen& screen = store.platform.screen();
  const StationLists& lists = store.lists;
  int row = firstListRow;
  for (int i = lists.heardTop; i <= lists.heardLast && row <= lastListRow; ++i) {
    writeAt(screen, row++, 1, store.heard.heardHeader[i].trimmed());
  }
}

// --- heard log ------------------------------------------------------------------------------

// The hour slots shown, newest first: hourSlot down to hourSlot - 22, not below 1.
template <typename Cell>
std::string hourCells(const UiStore& store, Cell cell) {
  std::string text;
  const int newest = std::clamp(store.heard.hourSlot, 0, lastHourRow);
  for (int slot = newest; slot >= 1 && slot > newest - hourColumnsShown; --slot) text += cell(slot);
  return text;
}

std::string twoDigits(int value) {
  std::string digits = std::to_string(value);
  if (digits.size() < 2) digits.insert(0, 2 - digits.size(), ' ');
  return digits.substr(0, 2) + " ";
}

std::string hourLabels(const UiStore& store) {
  return "Time(Hrs) " +
         hourCells(store, [&](int slot) { return twoDigits(store.heard.hourlyCount[slot][0]); });
}

std::string heardLogLine(const UiStore& store, int index) {
  return store.heard.heardRecord[index].columns(nameAndBlankColumns) +
         hourCells(store, [&](int slot) {
           const int count = store.heard.hourlyCount[slot][index];
           return count == 0 ? std::string(" . ") : twoDigits(count);
         });
}

// The own entry 0 has no counts: a page from the top starts with an empty row and entry 1.
void writeHeardLogRows(UiStore& store) {
  Screen& screen = store.platform.screen();
  const StationLists& lists = store.lists;
  for (int i = std::max(lists.heardTop, 1); i <= lists.heardLast; ++i) {
    const int row = pageRow(i, lists.heardTop, lists.heardLast);
    if (row != 0) writeAt(screen, row, 1, heardLogLine(store, i));
  }
}

// --- positions -----------------------------------------------------------------------------

// The flag beside an entry: "T" tracked, else "A" alarm, else "#" marked, else blank.
char entryFlag(const UiStore& store, int index) {
  if (store.work.trackedStation == index) return 'T';
  if (store.work.alarmStation == index) return 'A';
  if (store.stations.markFlag[index] != 0) return '#';
  return ' ';
}

void drawPositionsHeader(UiStore& store) {
  const bool fine = store.switches.filter;
  const bool grid = store.parser.gridMode;
  openListScreen(store, screen_name::positions,
                 grid ? colour::lightRed : (fine ? colour::blue : colour::cyan));
  Screen& screen = store.platform.screen();
  writeAt(screen, 2, 3,
          fine ? " P-Filter = 30 ft  (all WX/DF data will be saved) "
               : " POSITIONS  (80 yard Pos filter is on)  ");
  if (grid) writeAt(screen, 2, 2, "  POSIT VIA GRIDSQUARE  (");
  writeAt(screen, 2, 54, " Hook with cursr & Enter ");
  writeAt(screen, 4, 1, "UNIT      RECVED ENTERED   LAT      LONG    CSE SPD Comments ");
  writeAt(screen, 5, 1,
          "--------- ------ ------- ------------------$--- --- ----------------------------");
}

void writePositionLegend(UiStore& store) {
  Screen& screen = store.platform.screen();
  writeAt(screen, 23, 1,
          " ! fixed site,   @/z Local/Zulu time,   #Markd for special display,  T Tracking ");
  writeAt(screen, 24, 1,
          " * objects(violet),    + Your UPLINKs(yellow),     - Killed,     A Alarm is set ");
  frameRows(store, 23, 24, screenWidthPx - 1, colour::yellow);
}

}  // namespace

void deleteListedStation(UiStore& store, int index) {
  if (index >= 1 && index <= store.stations.stationCount) {
    store.lists.positionLast = std::min(store.lists.positionLast, store.stations.stationCount - 1);
  }
  deleteStation(store, index);
}

std::string positionLine(const UiStore& store, int index) {
  const StationRecord& record = store.stations.stationRecord[index];
  return record.columns(nameColumns) + entryFlag(store, index) +
         record.columns(heardTimeColumns.first, listColumns);
}

void drawLatestBeaconsHeader(UiStore& store) {
  openListScreen(store, screen_name::latestBeacons, colour::green);
  Screen& screen = store.platform.screen();
  writeAt(screen, 2, 5, " LATEST BCNS time of latest receipt ");
  writeAt(screen, 2, 54, " Hook with cursr & Enter ");
  writeAt(screen, 4, 1,
          "UNIT      RECVED BEACON  TEXT               (Use F key to see full length lines)");
  writeAt(screen, 5, 1, latestDashes);
}

void showLatestBeacons(UiStore& store) {
  if (!listsAvailable(store)) {
    fullRedraw(store);
    return;
  }
  drawLatestBeaconsHeader(store);
  resetListCursor(store, defaultCursorX);
  StationLists& lists = store.lists;
  normalisePage(store, lists.heardTop, lists.heardLast, heardCount(store));
  writeLatestRows(store);
}

void showHeardLog(UiStore& store) {
  openListScreen(store, screen_name::heardLog, colour::red);
  Screen& screen = store.platform.screen();
  writeAt(screen, 2, 5, " HEARD LOG (per hour for last 24 hrs) ");
  writeAt(screen, 2, 60, " Use F1 for HELP ");
  writeAt(screen, 4, 1, hourLabels(store));
  writeAt(screen, 5, 1,
          "--------- ----------------------------------------------------------------------");
  resetListCursor(store, heardCursorX);
  StationLists& lists = store.lists;
  normalisePage(store, lists.heardTop, lists.heardLast, heardCount(store));
  if (store.settings.tncMode == "TNC") writeHeardLogRows(store);
}

void showDigipeaters(UiStore& store) {
  openListScreen(store, screen_name::digipeaters, colour::brown);
  Screen& screen = store.platform.screen();
  writeAt(screen, 2, 5, " DIGIPEATERS USED (raw packet headers) ");
  writeAt(screen, 4, 1,
          "FROM>TO..,DIGI-1,DIGI-2*,DIGI-3....:      (* shows last digi heard by you)");
  writeAt(screen, 5, 1,
          "-------------------------------------------------------------------------- - - -");
  resetListCursor(store, defaultCursorX);
  StationLists& lists = store.lists;
  normalisePage(store, lists.heardTop, lists.heardLast, heardCount(store));
  writeDigipeaterRows(store);
}

void showPositions(UiStore& store) {
  if (!listsAvailable(store)) {
    fullRedraw(store);
    return;
  }
  drawPositionsHeader(store);
  resetListCursor(store, defaultCursorX);
  StationLists& lists = store.lists;
  normalisePage(store, lists.positionTop, lists.positionLast, stationCount(store));
  Screen& screen = store.platform.screen();
  for (int i = lists.positionTop; i <= lists.positionLast; ++i) {
    const int row = pageRow(i, lists.positionTop, lists.positionLast);
    if (row != 0) writeAt(screen, row, 1, positionLine(store, i));
  }
  writePositionLegend(store);
}

void showSymbolPositions(UiStore& store, char symbol) {
  drawPositionsHeader(store);
  resetListCursor(store, defaultCursorX);
  store.lists.symbolListShown = true;
  Screen& screen = store.platform.screen();
  int row = firstListRow;
  for (int i = 0; i <= stationCount(store) && row <= lastListRow; ++i) {
    if (store.stations.stationRecord[i].at(symbolColumn) == symbol)
      writeAt(screen, row++, 1, positionLine(store, i));
  }
  writePositionLegend(store);
  writeAt(screen, 24, 1,
          "Just the selected station or object types are shown...                          ");
  frameRows(store, 24, 24, screenWidthPx - 1, colour::yellow);
}

void showListLegend(UiStore& store) {
  if (store.program.screenName == "POSITS" && !store.lists.symbolListShown) showPositions(store);
}

void showOnlyFrom(UiStore& store, int heardIndex) {
  if (heardIndex < 0 || heardIndex > heardCount(store)) return;
  Screen& screen = store.platform.screen();
  screen.clear();
  store.program.screenName = screen_name::allBeacons;
  store.plotting.hookCircle.shown = false;
  markMessagesUnseen(store);
  store.lists.symbolListShown = false;
  screen.filledBox(0, 0, screenWidthPx - 1, bandBottomRows * store.geometry.F, colour::lightRed);
  const std::string name = store.heard.heardRecord[heardIndex].columns(nameColumns);
  writeAt(screen, 1, 4, " ALL BEACONS, SHOWN AT TIME OF FIRST RECEIPT ");
  writeAt(screen, 3, 1, "STATION   RECVED BEACON TEXT                      ");
  writeAt(screen, 3, 30, " ONLY FROM  " + name);
  if (!store.switches.otherPackets) {
    writeAt(screen, 3, 30, "[*** While OTHERpkts is on, LOG is not updated ***]");
  }
  writeAt(screen, 4, 1, latestDashes);
  // One row per line from row 5; when they are more than the rows down to 24, the newest stay.
  const BeaconLog& log = store.beaconLog;
  const int count =
      std::clamp(log.beaconLogCount, 0, static_cast<int>(log.beaconLogLines.size()) - 1);
  std::vector<int> lines;
  for (int i = 1; i <= count; ++i) {
    if (log.beaconLogLines[i].columns(nameColumns) == name) lines.push_back(i);
  }
  constexpr int firstRow = 5, lastRow = 24;
  const std::size_t room = lastRow - firstRow + 1;
  const std::size_t skip = lines.size() > room ? lines.size() - room : 0;
  int row = firstRow;
  for (std::size_t k = skip; k < lines.size(); ++k) {
    writeAt(screen, row++, 1, log.beaconLogLines[lines[k]].trimmed());
  }
}

bool pageList(UiStore& store, int direction) {
  const std::string name = store.program.screenName;
  if (!isListScreen(name)) return false;
  StationLists& lists = store.lists;
  const int step = direction * store.keys.listPageLength;
  if (name == screen_name::positions) {
    lists.positionTop += step;
    store.keys.lastCommandKey = "P";
    showPositions(store);
    return true;
  }
  lists.heardTop += step;
  const char letter = name.size() >= 3 ? name[2] : 'L';
  store.keys.lastCommandKey = std::string(1, letter);
  if (letter == 'H') {
    showHeardLog(store);
  } else if (letter == 'D') {
    showDigipeaters(store);
  } else {
    showLatestBeacons(store);
  }
  return true;
}

void moveListCursor(UiStore& store) {
  stepListCursor(store, store.keys.listStep);
}

void stepListCursor(UiStore& store, int step) {
  StationLists& lists = store.lists;
  Screen& screen = store.platform.screen();
  const float h = store.geometry.h;
  const float top = cursorTopPx * store.geometry.F;
  // The mark stays between the row above the first entry and the last list row, so it is never
  // drawn over the header or the rows below the list.
  const float next = std::clamp(lists.listCursorY + static_cast<float>(step) * h, top,
                                top + (lastListRow - firstListRow + 1) * h);
  if (lists.cursorShown)
    screen.circle(lists.listCursorX, lists.listCursorY, cursorMarkRadiusPx, colour::black);
  lists.listCursorY = next;
  drawCursorMark(store);
}

void redrawListCursor(UiStore& store) {
  drawCursorMark(store);
}

int rowToIndex(const UiStore& store, int top) {
  const float h = store.geometry.h;
  const float rows = std::trunc((store.lists.listCursorY - cursorTopPx * store.geometry.F + 2) / h);
  const int index = top - 1 + static_cast<int>(rows);
  const int row = index - top + firstListRow;
  if (row < firstListRow || row > lastListRow) return -2;
  return index;
}

void rewriteListFrom(UiStore& store, int first) {
  Screen& screen = store.platform.screen();
  const StationLists& lists = store.lists;
  const bool positions = store.program.screenName == screen_name::positions;
  const int top = positions ? lists.positionTop : lists.heardTop;
  const int last = positions ? lists.positionLast : lists.heardLast;
  const int start = std::max(first, top);
  int row = start - top + firstListRow;
  for (int i = start; i <= last && row <= lastListRow; ++i, ++row) {
    writeAt(screen, row, 1, positions ? positionLine(store, i) : latestLine(store, i));
  }
  if (row >= firstListRow && row <= lastListRow) {
    writeAt(screen, row, 1, std::string(listColumns, ' '));
  }
}

void showListLine(UiStore& store, std::string_view record, std::string_view kind, int top) {
  const std::string& screenName = store.program.screenName;
  const StationLists& lists = store.lists;
  int index = -1;
  int last = 0;
  if (screenName == screen_name::latestBeacons && kind == "Bcn") {
    index = store.work.currentHeard;
    last = lists.heardLast;
  } else if (screenName == screen_name::positions && kind == "Pos" && !lists.symbolListShown) {
    index = store.work.currentStation;
    last = lists.positionLast;
  }
  Screen& screen = store.platform.screen();
  // The record cut or padded to the row: "KIND:" and the record's first columns when the line
  // has no row of its own. Both are put together in a buffer of the row's width (no allocation).
  constexpr std::size_t kindRoom = 8;
  char line[kindRoom + 1 + listColumns];
  std::fill(std::begin(line), std::end(line), ' ');
  char* const text = line + kindRoom + 1;
  std::copy_n(record.begin(), std::min<std::size_t>(record.size(), listColumns), text);
  if (index >= 0) {
    // A new entry beyond the page's last line still has its row when the page has room.
    const int pageLine = pageRow(index, top, std::max(last, top + lastListRow - firstListRow));
    const int row = pageLine != 0 ? pageLine : messageRow;
    if (inMessageArea(store, row)) return;
    const bool positions = kind == "Pos" && index <= stationCount(store);
    if (positions && pageLine != 0) {
      writeAt(screen, row, 1, positionLine(store, index));
    } else {
      writeAt(screen, row, 1, std::string_view(text, listColumns));
    }
    return;
  }
  // Packet viewing keeps row 24 for the lines it shows.
  if (store.parser.sameBeacon || isViewScreen(screenName)) return;
  if (kind.size() <= kindRoom) {
    char* const start = text - 1 - kind.size();
    std::copy(kind.begin(), kind.end(), start);
    text[-1] = ':';
    writeAt(screen, messageRow, 1, std::string_view(start, kind.size() + 1 + lineTextColumns));
  } else {
    writeAt(screen, messageRow, 1,
            std::string(kind) + ":" + std::string(std::string_view(text, lineTextColumns)));
  }
  frameRows(store, messageRow, messageRow, screenWidthPx - 1, colour::lightGreen);
}

void refreshHeardLine(UiStore& store) {
  store.work.currentHeard = 0;
  showListLine(store, store.heard.heardRecord[0].view(), "Bcn", store.lists.heardTop);
}

}  // namespace velt
