// The main loop and its five-second task.
#pragma once

#include "core/loop_timers.h"

namespace velt {

struct DataStore;

// A pass with nothing to do sleeps this long at most (or until input arrives).
constexpr float idleLimitSeconds = 0.05f;

// The query the station sends after start-up so that nearby stations answer with their positions.
constexpr const char* startupQueryText = "?VELT?";

// The screen saver starts after this many seconds without a key.
constexpr float screenSaverSeconds = 300;

// Runs passes for ever; a pass with nothing to do idles. Ends only by an exception (ProgramExit
// from the quit command or the fatal screen, RunEnd from the platform).
[[noreturn]] void runMainLoop(DataStore& store);

// One pass: the five-second task when due, the pending fix, the TNC parser, one key, one
// instrument step. Returns true when it found something to do.
bool mainLoopPass(DataStore& store);

// The five-second task: time display, hourly tick, alarm, screen saver, countdown display and
// transmit scheduler, start-up queries, path factor.
void fiveSecondTask(DataStore& store);

// The shared-port toggling of the TNC port's modem-control lines (DTR low connects the GPS).
// Returns true when it switched a line.
bool toggleSharedPort(DataStore& store);

}  // namespace velt
