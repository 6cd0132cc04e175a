// The error trap: the two screen-mode probes of start-up and the general trap for the rest of the
// run.
#include "core/error_trap.h"

#include <initializer_list>

#include "core/core_store.h"
#include "core/number_text.h"
#include "platform/alert_tones.h"

namespace velt {

namespace {

constexpr int trapRow = 1;
constexpr int trapColumn = 60;

// A GPS shares the TNC port or sits on the instrument port: overruns are then expected and quiet.
bool gpsAttached(const CoreStore& store) {
  return store.settings.gps || store.settings.singlePort || store.settings.sharedPort;
}

void errorTones(CoreStore& store) {
  alertTone(store.platform, AlertEvent::failure, store.settings.beepsOff);
}

// A file error: the file's name and the suffix, and the file channels 3 and 5 are closed so a
// half-read file is never read further.
void fileError(CoreStore& store, const char* suffix) {
  store.platform.screen().print(store.trap.currentFileText + suffix, true);
  DosFiles& files = store.platform.files();
  for (int channel : {3, 5}) {
    try {
      files.close(channel);
    } catch (const PlatformError&) {
      // Closing a channel that is not open is no error.
    }
  }
}

// The current-file text as the terminal shows it: a file name as its host path; a word of the
// program's own ("COMM") as it is.
std::string terminalFileText(Platform& platform, const std::string& text) {
  if (text.find_first_of("\\.") == std::string::npos) return text;
  return platform.files().terminalPath(text);
}

std::string numberList(std::initializer_list<float> values) {
  std::string text;
  for (float value : values) text += numberText(value) + " ";
  return text;
}

// The diagnostic screen: the error number and the scratch variables, then the closing prompt.
[[noreturn]] void fatalScreen(CoreStore& store, int number) {
  Platform& platform = store.platform;
  Screen& screen = platform.screen();
  ErrorTrapState& trap = store.trap;
  platform.files().closeAll();
  trap.x = screen.lastX();
  trap.y = screen.lastY();
  screen.print("", true);
  screen.print(
      "VELT error number = " + numberDigits(static_cast<float>(number)) + ".  Here are Variables:",
      true);
  screen.print("LM,PM:" + numberList({trap.lm, trap.pm}), true);
  screen.print("a,I,J,K:" + numberList({trap.a, trap.i, trap.j, trap.k}), true);
  screen.print("X,Y,X1,Y1" + numberList({trap.x, trap.y, trap.x1, trap.y1}), true);
  screen.print("A$ " + trap.lastText, true);
  platform.reportOnTerminal(
      "VELT error number = " + numberDigits(static_cast<float>(number)) +
      (trap.currentFileText.empty() ? ""
                                    : " (" + terminalFileText(platform, trap.currentFileText) + ")") +
      "; the program ends");
  // In a window the operator answers the prompt; a script or a headless run does not wait for it.
  if (platform.showsWindow() && platform.options().keys.empty()) {
    try {
      platform.lineEntry(fatalPrompt);
    } catch (const RunEnd&) {
      // The run was ended (the window was closed) while the prompt waited: the program still
      // ends as the failure it is, not as a clean end of the run.
    }
  } else {
    screen.print(fatalPrompt, true);
    platform.holdClosingScreen();
  }
  throw ProgramExit{1};
}

TrapAction generalTrap(CoreStore& store, int number) {
  Screen& screen = store.platform.screen();
  ErrorTrapState& trap = store.trap;
  trap.lastErrorNumber = number;
  screen.locate(trapRow, trapColumn);
  trap.errorCount += 1;
  switch (number) {
    case dosError::deviceIoError:
      screen.print("  I/O-glitch-", false);
      return TrapAction::retry;
    case dosError::commBufferOverflow:
      if (!gpsAttached(store)) screen.print(" Comm-buffer-overflow", false);
      return TrapAction::retry;
    case dosError::inputPastEnd:
      // Reading past the end of a file is how short files end: no tone, no text.
      return TrapAction::resume;
    default:
      break;
  }
  errorTones(store);
  switch (number) {
    case dosError::fileNotFound:
      fileError(store, "-NotFound");
      return TrapAction::resume;
    case dosError::badFileNumber:
      fileError(store, "-Bad#");
      return TrapAction::resume;
    case dosError::badFileName:
      fileError(store, "-BadName");
      return TrapAction::resume;
    case dosError::pathNotFound:
      screen.print("ERROR! Check your VELT SUBDIRECTORIES", false);
      return TrapAction::resume;
    case dosError::syntaxError:
      screen.print("SYNTAX-error", false);
      fatalScreen(store, number);
    default:
      fatalScreen(store, number);
  }
}

}  // namespace

TrapAction handleTrappedError(CoreStore& store, int number) {
  ErrorTrapState& trap = store.trap;
  if (number == dosError::illegalFunctionCall && trap.armed != TrapProbe::general) {
    // A refused screen mode: record the downgrade and go on with the next step of start-up.
    store.program.videoType = "CGA";
    if (trap.armed == TrapProbe::probeB) store.program.twoColour = true;
    return TrapAction::resume;
  }
  return generalTrap(store, number);
}

void endOnClosingScreen(CoreStore& store, std::string_view reason) {
  Platform& platform = store.platform;
  platform.files().closeAll();
  platform.reportOnTerminal(reason);
  platform.holdClosingScreen();
  throw ProgramExit{1};
}

void noteAbandonedRetry(CoreStore& store) {
  store.trap.abandonedRetries += 1;
}

}  // namespace velt
