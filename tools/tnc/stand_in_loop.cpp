// The stop signals and the wait of the stand-ins' main loops.
#include "tnc/stand_in_loop.h"

#include <signal.h>
#include <sys/signalfd.h>

#include <cmath>

namespace velttnc {

namespace {

// Routes the stop signals to a descriptor and works out how long a poll may sleep, capped here at
// one hour in milliseconds.
constexpr int longestPollMs = 3600000;

}  // namespace

int stopSignalDescriptor() {
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGHUP);
  sigprocmask(SIG_BLOCK, &stopSignals, nullptr);
  signal(SIGPIPE, SIG_IGN);
  return signalfd(-1, &stopSignals, SFD_CLOEXEC);
}

int pollTimeoutMs(std::optional<double> nextSeconds, double nowSeconds, bool lookForProgram) {
  int timeout = -1;
  if (nextSeconds) {
    // Rounding up keeps a wait of 0.4 ms from becoming 0, which would spin until the event is due.
    // The cap is applied before the cast, so the value fits an int.
    const double wait = std::ceil((*nextSeconds - nowSeconds) * 1000.0);
    timeout = wait <= 0 ? 0 : wait > longestPollMs ? longestPollMs : static_cast<int>(wait);
  }
  if (lookForProgram && (timeout < 0 || timeout > lookForProgramMs)) timeout = lookForProgramMs;
  return timeout;
}

}  // namespace velttnc
