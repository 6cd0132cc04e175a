// TNC set-up: the commands that bring the TNC into the station's way of working, the unproto path
// the TNC reports and accepts, and the WIDE alias.
#pragma once

#include <string>
#include <string_view>

namespace velt {

struct DecodeStore;

struct TncSetup {
  bool newFormat = false;  // the newer report forms ("BT /", "@" grid reports), from the PC date
  std::string tncAlias;    // "RELAY" on VHF, "ECHO" on HF, "WIDE" after the WIDE command
};

// The restore file: TNC command lines of the operator's own settings, sent at quit time after its
// first line (a comment).
constexpr const char* restoreFileName = "RESTORE.TNC";

// True when the PC date text (month-day-year) calls for the newer report forms: a month after
// July, or a year whose last digit is 5 to 9.
bool newFormatForDate(std::string_view dateText);

// The full set-up for the TNC family and band: the station's call (MYCALL), echo, time stamps and
// header lines off, every
// packet monitored, own lines to "VELT" through the unproto path, the band's alias, back to
// conversation mode. The TNC's answers are not read.
void initTnc(DecodeStore& store);

// Asks the TNC for its unproto setting ("UN") and keeps the path after "VIA". An answer without a
// path (garbage, an error, nothing) leaves the path as it was and says so on the top row.
void readUnprotoPath(DecodeStore& store);

// Sends a new unproto path in command mode and reads back what the TNC accepted (the caller has
// put the TNC in command mode).
void sendUnprotoPath(DecodeStore& store, std::string_view path);

// The WIDE alias: "MYA WIDE" in command mode, the own comment and the alias shown.
void sendWideAlias(DecodeStore& store);

}  // namespace velt
