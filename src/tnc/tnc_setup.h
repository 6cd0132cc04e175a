// TNC set-up: the commands that bring the TNC into the station's way of working.
#pragma once

#include <string>

namespace velt {

struct DataStore;

struct TncSetup {
  bool newFormat = false;
  std::string tncAlias;  // "RELAY" on VHF, "ECHO" on HF, "WIDE" after the WIDE command
};

}  // namespace velt
