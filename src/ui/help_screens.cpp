// Help screens: the help menu, the full-screen help texts and the on-screen help strip.
#include "ui/help_screens.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "core/number_text.h"
#include "core/screen_names.h"
#include "geo/coordinates.h"
#include "map/cursor_readout.h"
#include "platform/ega_colours.h"
#include "platform/screen_geometry.h"
#include "ui/prompts.h"
#include "ui/status_line.h"
#include "ui/ui_store.h"

namespace velt {

namespace {

// The strip's heading, above the keys' lines; a page of the strip shows three lines.
constexpr std::array<const char*, 3> stripHeading = {" ON SCREEN HELP", "  use up/down  ",
                                                     " arrows to see "};
constexpr int stripPageLines = 3;
// The blank line between the letter keys and the other keys of the strip.
constexpr const char* stripGap = "    ";

bool isLetterKey(const KeyHelp& key) {
  return key.code >= 'A' && key.code <= 'Z';
}

// Writes lines one per row from the given row, at column 1.
void writeLines(Screen& screen, int firstRow, const std::vector<std::string_view>& lines) {
  // An empty entry still uses up a row, which is how the pages get their blank lines. The row is
  // not checked against the height of the screen, so the caller has to count: 14 lines from row 5
  // end on row 18.
  int row = firstRow;
  for (std::string_view line : lines) screen.printAt(row++, 1, line);
}

// A vertical pixel position of the 350-line layout in the current mode.
float layoutY(const UiStore& store, float y350) {
  return y350 * store.geometry.F;
}

// Row 1, column 52: " Memory:" and the two free-memory figures as print items.
void writeMemoryFigures(UiStore& store) {
  Platform& platform = store.platform;
  platform.screen().printAt(
      1, 52,
      " Memory:" + numberText(static_cast<float>(platform.freeMemoryBytes())) + " " +
          numberText(static_cast<float>(platform.freeStringSpaceBytes())) + " ");
}

void frameScreen(UiStore& store, int colour) {
  store.platform.screen().box(0, 0, screenRightPx, store.program.rows.h25less1, colour);
}

// A key of the command summary: the key in a field of its own, then its label.
std::string keyLine(std::string_view key, std::string_view label) {
  std::string line(key);
  // Padding to three characters, plus the blank added below, puts each label of a column at the
  // same place: "A" is followed by three blanks, "F1" by two. The size is tested first because
  // resize would cut a longer key.
  if (line.size() < 3) line.resize(3, ' ');
  return line + " " + std::string(label);
}

// The summary lines of one column's keys, in the key table's order.
std::vector<std::string> summaryColumn(const UiStore& store, SummaryColumn column) {
  std::vector<std::string> lines;
  for (const KeyHelp& key : store.help.keys) {
    if (key.column != column) continue;
    lines.push_back(keyLine(std::string(1, static_cast<char>(key.code)), key.summaryLabel));
  }
  return lines;
}

// Writes lines one per row from the given row, at the given column.
void writeColumn(Screen& screen, int firstRow, int column, const std::vector<std::string>& lines) {
  int row = firstRow;
  for (const std::string& line : lines) screen.printAt(row++, column, line);
}

}  // namespace

void fillHelpLines(UiStore& store) {
  HelpState& help = store.help;
  std::vector<std::string_view> lines(stripHeading.begin(), stripHeading.end());
  for (const KeyHelp& key : help.keys) {
    if (isLetterKey(key) && !key.stripLine.empty()) lines.push_back(key.stripLine);
  }
  lines.push_back(stripGap);
  for (const KeyHelp& key : help.keys) {
    if (!isLetterKey(key) && !key.stripLine.empty()) lines.push_back(key.stripLine);
  }
  const int capacity = static_cast<int>(help.helpLines.size()) - 1;
  help.lastHelpLine = std::min(static_cast<int>(lines.size()), capacity);
  for (int i = 1; i <= help.lastHelpLine; ++i) help.helpLines[i] = lines[i - 1];
}

void helpMenu(UiStore& store) {
  std::string answer =
      menuPrompt(store, "HELP CMDS:  AEA, Digi's, Help, Info, More, NEWuser, On-screen");
  if (answer == "A") {
    showTncEquivalents(store);
  } else if (answer == "D") {
    showDigipeaterHelp(store);
    showStatusLine(store);
  } else if (answer == "H") {
    showCommandSummary(store);
  } else if (answer == "I") {
    showInformation(store);
  } else if (answer == "M") {
    showMoreHelp(store);
  } else if (answer == "N") {
    showNewUserHelp(store);
  } else if (answer == "O") {
    store.keys.onScreenHelpLine = 1;
    stepOnScreenHelp(store);
  }
  store.keys.keyText.clear();
  store.keys.lastCommandKey.clear();
}

void stepOnScreenHelp(UiStore& store) {
  int& position = store.keys.onScreenHelpLine;
  if (position == 0) {
    showCursorReadout(store);
    return;
  }
  // The strip wraps both ways: back past the first page to the last page, on past the end to
  // the first page.
  const int lastPage = store.help.lastHelpLine - stripPageLines + 1;
  if (position < 0) position = lastPage;
  if (position > store.help.lastHelpLine) position = 1;
  if (position < 1 || position > lastPage) return;
  Screen& screen = store.platform.screen();
  for (int i = 0; i < stripPageLines; ++i)
    screen.printAt(1 + i, 1, store.help.helpLines[position + i].str());
  screen.box(0, 0, readoutBoxRightPx, store.program.rows.h3, colour::lightRed);
}

void showCommandSummary(UiStore& store) {
  Screen& screen = store.platform.screen();
  screen.clear();
  screen.filledBox(0, 0, screenRightPx, layoutY(store, 17), colour::yellow);
  store.program.screenName = screen_name::help;
  screen.printAt(1, 3, std::string(" HELP vr ") + versionText + " ");

  // Rows 3-10: the display screens, the other commands and the TAB key.
  screen.printAt(3, 2, " DISPLAY SCREENS:");
  screen.printAt(3, 22, "OTHER COMMANDS:");
  screen.printAt(3, 44, "TAB - Shows CONTROLS and SETUP");
  writeColumn(screen, 4, 2, summaryColumn(store, SummaryColumn::displayScreens));
  writeColumn(screen, 4, 22, summaryColumn(store, SummaryColumn::otherCommands));
  screen.printAt(5, 44, keyLine("F1", "HELP menu (or ?)"));

  // Rows 11-17: the major menus, the message traffic commands and the alternate keys.
  screen.printAt(11, 1, " MAJOR MENUS:");
  screen.printAt(11, 22, "MSG TRAFFIC CMDS:");
  screen.printAt(11, 44, "ALTERNATE KEYS:");
  // Six menu keys fill rows 12-17 between the rules; the notes of O and W follow their labels on
  // the same row, beyond the four traffic keys.
  writeColumn(screen, 12, 2, summaryColumn(store, SummaryColumn::majorMenus));
  writeColumn(screen, 12, 22, summaryColumn(store, SummaryColumn::messageTraffic));
  screen.printAt(12, 44, "alt-S SETUP and CONFIG save");
  screen.printAt(13, 44, "alt-G GridSQ reporting in BCN/POS");
  screen.printAt(14, 44, "      (shortest POSIT for via MIR) ");

  // Rows 18-23, below the lower rule: the movement keys, across the whole screen.
  writeLines(screen, 18,
             {" SpaceBar # or *  Display MAP (#/* will display only OBJ's marked on P-List)",
              " White Arrows     Move cursor (shift moves 5 times faster)",
              " Home             Home screen to cursor",
              " PgDn/Up (ctrl)   ZOOM in/out (ctrl zooms by factor of 8)",
              " End (or 1,3...9) Draw Map in Ur configFile or saved in keys 1,3,5,7 and 9",
              " Return or (+/-)  Hook/Unhook (select) station. (+/- cycle through all objects)"});

  screen.line(0, layoutY(store, 140), screenRightPx, layoutY(store, 140), colour::white);
  screen.line(0, layoutY(store, 238), screenRightPx, layoutY(store, 238), colour::white);
  screen.line(330, layoutY(store, 14), 330, layoutY(store, 238), colour::white);
  writeMemoryFigures(store);
  frameScreen(store, colour::white);
}

void showNewUserHelp(UiStore& store) {
  Screen& screen = store.platform.screen();
  screen.clear();
  screen.filledBox(0, 0, screenRightPx, layoutY(store, 51), colour::yellow);
  screen.printAt(3, 3, " SIMPLIFIED HELP FOR NEW USERS ");
  store.program.screenName = screen_name::newUserHelp;
  writeLines(screen, 5,
             {" VELT works around a few display screens: the MAP and the LISTS.  Whatever you",
              " are looking at, the SPACE BAR always brings you back to the map.", "",
              " The lists:   L  latest beacons       D  digipeaters used",
              "              R  read the traffic     P  positions of every station",
              "              H  heard log            V  view every packet as it arrives", "",
              " Traffic:     T  show the messages    S  send a message",
              "              K  kill a message FROM  E  erase a message TO", "",
              " Sub-menus:   C  controls   F  files      I  input positions",
              "              M  map        O  operations W  weather      F1  help", "",
              " This screen shows again only when you pick NEWuser in the help menu (F1)."});
  // The frame ends on the last pixel row of text row 19, clear of the prompt on row 20.
  screen.box(0, 0, screenRightPx, store.program.rows.h19 - 1, colour::white);
  screen.locate(20, 1);
  store.platform.lineEntry(" Hit RETURN/ENTER key to continue...");
}

void showMoreHelp(UiStore& store) {
  Screen& screen = store.platform.screen();
  screen.clear();
  screen.filledBox(0, 0, screenRightPx, layoutY(store, 17), colour::yellow);
  screen.printAt(1, 3, " MORE HELP... ");
  store.program.screenName = screen_name::moreHelp;
  writeLines(screen, 3,
             {" Run the TNC at 9600 baud if it can; edit MAPLIST.vlt and the MAPS to suit you.",
              " Meet others on the common calling frequency; bulletins go to the BLN calls.",
              " Share VELT freely with other stations and clubs.", "",
              " VELT  sends each kind of packet on its own decaying period: a packet that",
              " changes is sent at once and again 10 seconds later, then its period doubles",
              " each time.  That gives 10 packets in the first hour, 2 in the second and 2",
              " more for the rest of the day.  The ToGo box shows the time to the next",
              " transmission.  At start-up VELT queries the network for every station.",
              " Add objects with the I key; they go out on the same decaying schedule.",
              " The X key sends everything now, without waiting for the schedule.",
              " Positions, objects, messages and weather are processed; other packets only",
              " when OTHER is selected in the CONTROLS menu.", " Messages are one line each.",
              " K kills the oldest message received, E erases one you sent.",
              " Direction-finding bearing lines are drawn in bright yellow.",
              " Replay files show station tracks; map centre marks show where maps lie.",
              " Use MAP-FEATURES to toggle on/off map features (Roads,Lines,Water,Calls, etc).",
              " You may toggle on/off the automatic loGing of BEACONS and POSITS to disk."});
  screen.printAt(25, 1,
                 " ***** all times are in DATE-TIME-GROUP format (DAY-HOUR-MIN (DDHHMM) ******");
  writeMemoryFigures(store);
  frameScreen(store, colour::white);
}

void showTncEquivalents(UiStore& store) {
  Screen& screen = store.platform.screen();
  screen.clear();
  // A screen name of its own, like every other help screen: under the map's name the stations
  // heard while it is shown would be drawn over its text.
  store.program.screenName = screen_name::tncEquivalents;
  writeLines(screen, 3,
             {" AEA TNCs such as the PK-232 are not TAPR-2 compatible.  VELT sets them up to",
              " show monitored packets plainly (source > destination, digipeaters with * on",
              " the last one used, : and the text): no extra line feeds, stamps or headers.", "",
              " TAPR command    AEA PK-232 command   Function",
              " MON ON          MON 1                Sets up MONITOR function",
              " SCR 0           ACRDISP 0            Turns off screen length limiter ",
              " LFADD off       ALFP off             Turns off outgoing Linefeeds",
              " AUTOLF off      ALFD off             Turns off incomming LineFeeds",
              " MST off         MST off              Turns Time Stamp off",
              " HEA off         HEA off              Turns Header line off", "",
              " A PK-232 that has lost its backup battery must find its speed again: pick COMM",
              " in the OPERATIONS menu, type several * until the TNC answers, then ESC, then",
              " alt-S and I to initialize the TNC.",
              " Any TNC that works with a plain terminal program works with VELT."});
  frameScreen(store, colour::yellow);
}

void showDigipeaterHelp(UiStore& store) {
  Screen& screen = store.platform.screen();
  screen.clear();
  store.program.screenName = screen_name::digipeaterPath;
  std::vector<std::string_view> lines = {
      " UNPROTO DIGIPEATER CONSIDERATIONS:",
      "",
      " A new station starts with the unproto path RELAY: every nearby digipeater",
      " answering to the alias RELAY repeats its packets once, enough to get started.",
      " Once you know which digipeater serves you best, change the path (U key) to",
      " its exact call, so that only that station repeats you.",
      " Wide-area digipeaters on high sites answer to the alias WIDE; use WIDE only",
      " to reach them, never as the first hop from a mobile that every RELAY hears.",
      " Avoid generic calls in a long path: each one multiplies the packets heard.",
      " Each extra hop costs the whole network time; use the shortest path that works.",
      " The path in use is always shown at the right end of the status line, and the",
      " C key (CONTROLS) shows the status line with the current path too.",
      " Ask the local net which paths they recommend before changing the default.",
      ""};
  if (store.settings.hf) {
    lines.insert(lines.end(),
                 {" On HF every station's alias is ECHO, so any station can repeat you.",
                  " To fill the skip zone, go via the call of a strong DX station that hears both.",
                  " Use ECHO itself only in a crisis: every station that hears it repeats it.",
                  " Keep HF paths to one hop."});
  } else {
    lines.insert(
        lines.end(),
        {" In a new net use CALL,RELAY or RELAY,CALL: your digipeater by call and one",
         " RELAY hop on the far side.", " A digipeater station itself never uses WIDE,RELAY.",
         " Mobiles use WIDE, or WIDE,WIDE where the wide-area digipeaters are far apart.",
         " Fixed stations near a good digipeater need no more than its call."});
  }
  writeLines(screen, 1, lines);
  frameScreen(store, colour::yellow);
}

void showInformation(UiStore& store) {
  Screen& screen = store.platform.screen();
  screen.clear();
  store.program.screenName = screen_name::information;
  screen.filledBox(0, 0, screenRightPx, store.program.rows.h - 1, colour::magenta);
  screen.printAt(1, 3, " INFORMATION ");
  writeLines(screen, 3,
             {" The ALL, LATEST and POSITIONS lists show every station heard, newest first.",
              " Object colours: white automatic, purple manual, yellow your own, blue weather,",
              " cyan dead reckoned, gray old.",
              " A manual position is dead-reckoned on every screen until its next update; the",
              " D entry of the CONTROLS menu switches dead reckoning off.",
              " Weather stations show their readings; VELT reads an attached weather station",
              " or direction finder automatically and sends their reports.",
              " Each station carries a symbol type; the J key shows just one type on the map.",
              " For HF and satellite work a beacon text may carry a grid square or a latitude",
              " and longitude instead of a full position report (alt-G: grid-square reports).",
              " V shows every packet as it arrives; R shows the traffic between stations.",
              " COMM in the OPERATIONS menu lets you talk to the TNC directly."});
  frameScreen(store, colour::white);
}

}  // namespace velt
