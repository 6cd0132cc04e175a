// The beacon log: the beacon texts and message lines heard, kept for the log file and the log
// pages.
//
// Beacon-log file "BLddhhmm.LOG" in the folder LOGS: one log line a line, trailing blanks removed.
// A second write in the same minute adds the new lines to that minute's file.
#pragma once

#include <array>
#include <string_view>

#include "decode/beacon_log_lines.h"

namespace velt {

struct FileStore;

// Adds a line to the beacon log (cut or padded to 120 characters), writing the log first when it
// holds 48 lines. When the log could not be written and is full, its oldest line makes room.
void logLine(FileStore& store, std::string_view text);

// Writes the log to "BL" + DDHHMM + ".LOG" in LOGS (when the logging switch or the forced-save
// flag is on), then keeps its 10 newest lines. A log that could not be written keeps every line.
// When that minute's file is already there (written within the last day), the lines after the
// context it ends with are added to it; an older file of the same name is replaced.
void writeBeaconLog(FileStore& store);

}  // namespace velt
