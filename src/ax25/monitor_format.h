// How a heard frame is written to the computer as a monitor line, and the TNC-2 text form of
// frames.
#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "ax25/frame.h"

namespace velt::ax25 {

struct MonitorStyle {
  bool aea = false;            // PK-232 style addresses: SRC>DIGI*>DEST
  bool showPath = true;        // MRPT
  bool headerOwnLine = false;  // HEADERLN
  bool showControl = false;    // MCOM: the control text of connected-mode frames
  bool autoLf = true;          // AUTOLF (ALFDISP): LF after every CR sent to the computer
  bool lfAdd = false;          // LFADD (ALFPACK): LF after every CR inside a frame's information
  std::string stamp;           // MSTAMP: "22-Dec-26  00:57:22", empty for none
};

// "22-Dec-26  00:57:22": day, month name, two-digit year, two blanks, time of day.
std::string stampText(const std::tm& time);

// The address part of a monitor line: "K1ABC-9>VELT,N2GH*,WIDE" (TNC-2) or "K1ABC>WF7A*>VELT"
// (AEA), followed by " [stamp]" when a stamp is given, and " <control>" for a connected-mode
// frame when the style shows control texts.
std::string monitorHeader(const Frame& frame, const MonitorStyle& style);

// The whole monitor output for one frame: header, ":" and information (for a frame with
// information), and the line ends the style calls for.
std::string monitorLines(const Frame& frame, const MonitorStyle& style);

// The TNC-2 text form "SRC>DEST,DIGI*,DIGI:information" ("SRC>DEST <UA R F>" for a control frame
// without information). Only the last digipeater that has repeated the frame carries "*".
std::string textFrame(const Frame& frame);

// Reads the TNC-2 text form. A "*" after a digipeater marks it and every digipeater before it as
// repeated. A header ending in " <text>" gives a connected-mode frame with that control text; the
// ":information" part may then be left out. On failure returns nothing and says why in *error.
std::optional<Frame> parseTextFrame(std::string_view text, std::string* error);

}  // namespace velt::ax25
