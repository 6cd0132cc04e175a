// Start-up: from program start to the first pass of the main loop.
#pragma once

#include <string>
#include <string_view>

#include "app/title_screen.h"

namespace velt {

struct DataStore;

// The configuration extension of a DOS command line: the first three characters after its first
// "/", in capitals as DOS hands them over; "VLT" when there is no "/" or nothing follows it.
std::string configExtensionFromCommandLine(std::string_view commandLine);

// Chooses the screen mode through the error trap's probes: 640 x 350 with 16 colours, else
// 640 x 200 with 16 colours, else 640 x 200 with 2 colours; sets the screen factors to match and
// arms the general trap.
void chooseScreenMode(DataStore& store);

// Runs the whole start-up sequence on a fresh store, up to the point where the main loop begins:
// the screen mode, the title screen, the defaults, the map list, the configuration (or the
// first-time questions), the first map, the serial channels and the own status text. The caller
// then enters the main loop (runMainLoop). commandLine is the DOS command line ("/CLB" selects
// \CFIG501.CLB).
void runStartup(DataStore& store, std::string_view commandLine);

}  // namespace velt
