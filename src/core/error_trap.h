// The error trap: every platform failure becomes a retry, a skip or the fatal screen.
#pragma once

#include <string>
#include <utility>

#include "platform/platform_error.h"

namespace velt {

struct DataStore;

// A retried step (errors 57 and 69) is run at most this many times in a row; after that the trap
// treats the step as skipped so a vanished device cannot hang the program.
constexpr int maxTrapRetries = 8;

enum class TrapProbe { probeA, probeB, general };

struct ErrorTrapState {
  TrapProbe armed = TrapProbe::probeA;
  int lastErrorNumber = 0;
  int errorCount = 0;
  std::string currentFileText;
  // Scratch values shown on the fatal screen.
  float lm = 0, pm = 0, a = 0, i = 0, j = 0, k = 0, x = 0, y = 0, x1 = 0, y1 = 0;
  std::string lastText;  // A$
};

// What the trap decided for one error.
enum class TrapAction { retry, resume };

// Handles one error as the armed entry point says: writes its texts, sounds its tones, records the
// number. Returns retry or resume; the fatal case shows the diagnostic screen, waits for Enter and
// throws ProgramExit.
TrapAction handleTrappedError(DataStore& store, int number);

// Runs one step under the trap: a PlatformError raised by the step is handled; a retry runs the
// step again (at most maxTrapRetries times), resume continues after it. Returns true when the
// step ran to its end.
template <typename Step>
bool trapStep(DataStore& store, Step&& step) {
  for (int attempt = 0;; ++attempt) {
    try {
      std::forward<Step>(step)();
      return true;
    } catch (const PlatformError& error) {
      if (handleTrappedError(store, error.number()) == TrapAction::resume) return false;
      if (attempt + 1 >= maxTrapRetries) return false;
    }
  }
}

// Thrown when the program ends (quit command, fatal error): main writes the end-of-run files.
struct ProgramExit {
  int exitCode = 0;
};

}  // namespace velt
