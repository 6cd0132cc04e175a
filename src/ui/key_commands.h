// The key dispatcher's state and the switches shown on the status line.
#pragma once

#include <string>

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

}  // namespace velt
