// The operator's switches shown on the status line (transmit, log, filter, CW, ...), read by
// every layer.
#pragma once

namespace velt {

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

}  // namespace velt
