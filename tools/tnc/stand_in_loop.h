// What the stand-ins on a pseudo-terminal (velt-tnc, velt-instrument) share in their main loops:
// the stop signals read from a descriptor, and the timeout of each wait.
#pragma once

#include <optional>

namespace velttnc {

// Without a way to hear of a program opening the port, the loop looks for one this often.
constexpr int lookForProgramMs = 250;

// Blocks SIGTERM, SIGINT and SIGHUP, which are then read from the descriptor returned (-1 with
// errno when it cannot be made), and ignores SIGPIPE.
int stopSignalDescriptor();

// The wait until the next event at nextSeconds (none: no end), at most an hour; while the loop
// must look for a program opening the port, at most lookForProgramMs.
int pollTimeoutMs(std::optional<double> nextSeconds, double nowSeconds, bool lookForProgram);

}  // namespace velttnc
