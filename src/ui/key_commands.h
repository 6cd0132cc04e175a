// The key dispatcher's state, the switches shown on the status line and the shape of the key
// table.
#pragma once

#include <string>
#include <string_view>

namespace velt {

struct DataStore;

struct StatusSwitches {
  bool transmit = true;  // "XMT" (transmitSwitch)
  bool uplink = true;    // "UP" (uplinkSwitch)
  bool deadReckoning = true;
  bool otherPackets = true;
  bool log = true;
  bool filter = false;
  bool cw = false;
  bool netconEnabled = false;
  bool countdownDisplay = true;
  bool displayCategory[7] = {true, true, true, true, true, true, true};
};

struct KeyState {
  std::string keyText;
  std::string lastCommandKey;
  std::string scanText;
  float keyValue = 0;
  float lastKeyTime = 0;
  bool cursorReadoutPending = false;
  int listStep = 1;
  int onScreenHelpLine = 0;
  bool stayConnected = false;
  int listPageLength = 16;
  // The station lists' hook flag: an entry of the position list is hooked for the one-letter
  // commands. The dispatcher reads it (D, Ins, the beacon-log pages) and clears it whenever a
  // screen other than the map is shown.
  bool hooked = false;
};

// Where the command summary of the help page (H of the help menu) lists a key.
enum class SummaryColumn { none, displayScreens, otherCommands, majorMenus, messageTraffic };

// The code of an extended key (character 0 and its scan code) in the key table: above every
// character.
constexpr int extendedKeyCode(int scan) {
  return 256 + scan;
}

// One key of the key table (app/key_dispatch.cpp): the key, the command bound to it and what the
// help page says of it. The on-screen help strip lists the strip lines of the letter keys, a blank
// line and the strip lines of the other keys, each in the table's order; the command summary lists
// each column's keys in the table's order.
struct KeyBinding {
  constexpr KeyBinding(int keyCode, void (*keyCommand)(DataStore&), std::string_view strip = {},
                       SummaryColumn summary = SummaryColumn::none, std::string_view label = {})
      : code(keyCode),
        command(keyCommand),
        stripLine(strip),
        column(summary),
        summaryLabel(label) {}

  int code;                       // the upper-cased character, or extendedKeyCode(scan)
  void (*command)(DataStore&);    // nullptr: the key does nothing
  std::string_view stripLine;     // its line of the on-screen help strip ("": none)
  SummaryColumn column;           // where the command summary lists it
  std::string_view summaryLabel;  // its label in that column
};

}  // namespace velt
