// The error trap: every platform failure becomes a retry, a skip or the fatal screen.
#pragma once

#include <string>
#include <string_view>

#include "platform/platform_error.h"

namespace velt {

struct CoreStore;

// A retried step (errors 57 and 69) is run at most this many times in a row; after that the trap
// treats the step as skipped so a vanished device cannot hang the program.
constexpr int maxTrapRetries = 8;

// The entry point that start-up has armed: the two screen-mode probes, then the general trap.
enum class TrapProbe { probeA, probeB, general };

struct ErrorTrapState {
  TrapProbe armed = TrapProbe::probeA;
  int lastErrorNumber = 0;
  int errorCount = 0;
  std::string currentFileText;  // the file most recently opened; "COMM" once the main loop runs
  // Retried steps that were given up after maxTrapRetries attempts in a row.
  int abandonedRetries = 0;
  // Scratch values shown on the fatal screen: the list/map indices, the general number and the
  // three loop indices, the last screen coordinates and the last command or line text.
  float lm = 0, pm = 0, a = 0, i = 0, j = 0, k = 0, x = 0, y = 0, x1 = 0, y1 = 0;
  std::string lastText;  // A$
};

// What the trap decided for one error: run the failing step again, or go on after it.
enum class TrapAction { retry, resume };

// The fatal screen's closing prompt.
constexpr const char* fatalPrompt = "OOOPS!  Sorry, Found a bug!.  Hit RETURN to return to DOS";

// Thrown when the program ends (quit command, fatal error): main writes the end-of-run files.
struct ProgramExit {
  int exitCode = 0;
};

// Handles one error as the armed entry point says: records the number, writes its texts, sounds
// its tones. Returns retry or resume; the fatal case shows the diagnostic screen, waits for Enter
// and throws ProgramExit.
TrapAction handleTrappedError(CoreStore& store, int number);

// Ends the program on a screen that says why it cannot go on (a missing map list, no map that can
// be loaded, ...): the reason also goes to the terminal, the screen stays in view as the platform
// holds a closing screen (a window until a key), and ProgramExit{1} is thrown.
[[noreturn]] void endOnClosingScreen(CoreStore& store, std::string_view reason);

// Notes that a retried step was given up (the retries ran out).
void noteAbandonedRetry(CoreStore& store);

// Runs one step under the trap: a PlatformError raised by the step is handled; a retry runs the
// step again (at most maxTrapRetries attempts in a row), resume continues after it. Returns true
// when the step ran to its end.
template <typename Step>
bool trapStep(CoreStore& store, Step&& step) {
  for (int attempt = 1;; ++attempt) {
    try {
      step();
      return true;
    } catch (const PlatformError& error) {
      if (handleTrappedError(store, error.number()) == TrapAction::resume) return false;
      if (attempt >= maxTrapRetries) {
        noteAbandonedRetry(store);
        return false;
      }
    }
  }
}

}  // namespace velt
