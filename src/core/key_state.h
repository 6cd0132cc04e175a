// The key dispatcher's state: the last keys and command, the list steps and the hook flag; the
// layers below the keyboard read the last command key and the hook flag.
#pragma once

#include <string>

namespace velt {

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
