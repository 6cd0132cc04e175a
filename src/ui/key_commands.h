// The key dispatcher's state and the switches shown on the status line.
#pragma once

#include <string>

namespace velt {

struct DataStore;

struct StatusSwitches {
  bool transmit = true;       // "XMT" (transmitSwitch)
  bool uplink = true;         // "UP" (uplinkSwitch)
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
};

}  // namespace velt
