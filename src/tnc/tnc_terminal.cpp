// The terminal modes: the operator talking to the TNC (also when another station connects) or
// to the instrument port directly, while packet processing is suspended.
#include "tnc/tnc_terminal.h"

#include <cmath>
#include <string>
#include <string_view>

#include "platform/ega_colours.h"
#include "platform/keyboard.h"
#include "tnc/serial_ports.h"
#include "tnc/tnc_store.h"

namespace velt {

namespace {
constexpr float connectSettleSeconds = 0.2f;  // too long to be scaled
constexpr const char* escapeKey = "\x1b";
constexpr int altXScanCode = 45;
// The deletion mark: left, the mark character, left (characters 29, 22, 29 on the PC console).
constexpr char deletionMarkCharacter = 22;
constexpr float typingPollSeconds = 0.05f;

bool isAltX(const std::string& key) {
  return key.size() == 2 && key[0] == '\0' && static_cast<unsigned char>(key[1]) == altXScanCode;
}

void cursorLeft(Screen& screen) {
  if (screen.cursorColumn() > 1) screen.locate(screen.cursorRow(), screen.cursorColumn() - 1);
}

// Writes what a port sent at the cursor: a carriage return (with or without its line feed) ends
// the screen line, a backspace moves left, everything else is shown as it stands.
class PortEcho {
 public:
  explicit PortEcho(Screen& screen) : screen_(screen) {}
  void write(std::string_view text) {
    std::string run;
    auto flush = [&] {
      if (!run.empty()) screen_.print(run, false);
      run.clear();
    };
    for (char c : text) {
      if (c == '\r' || (c == '\n' && !afterCarriageReturn_)) {
        flush();
        screen_.print("", true);
      } else if (c == keyChar::backspace) {
        flush();
        cursorLeft(screen_);
      } else if (c != '\n') {
        run += c;
      }
      afterCarriageReturn_ = c == '\r';
    }
    flush();
  }

 private:
  Screen& screen_;
  bool afterCarriageReturn_ = false;
};

void drawDeletionMark(Screen& screen) {
  cursorLeft(screen);
  screen.print(std::string(1, deletionMarkCharacter), false);
  cursorLeft(screen);
}

void setTerminalColours(TncStore& store, int background) {
  if (store.program.videoType == "EGA")
    store.platform.screen().setColours(colour::white, background);
}

void sendCommand(TncStore& store, std::string_view command) {
  sendTncLine(store, command);
  tncWait(store, float{commandWaitSeconds});
}

// The TNC into command mode, the terminal screen, echo and flow on.
void openTerminal(TncStore& store, const std::string& firstLine) {
  Screen& screen = store.platform.screen();
  sendTncText(store, "\x03\r\n");
  screen.clear();
  screen.print(firstLine, true);
  screen.print("", true);
  sendCommand(store, "FLOW on");
  sendCommand(store, "BK off");
  sendCommand(store, "Echo ON");
  if (firstLine.rfind("*** CONN", 0) == 0) {
    // Back to conversation with the station that connected.
    tncWait(store, float{connectSettleSeconds});
    sendTncLine(store, "K");
  }
  screen.locate(25, 1);
  screen.print("**** POSITION monitoring is disabled.   To return to program, hit ESCAPE  ****",
               false);
}

// The station's settings back, the link disconnected, conversation mode.
void restoreTnc(TncStore& store) {
  sendTncText(store, "\x03");
  tncWait(store, float{commandWaitSeconds});
  sendCommand(store, "Echo OFF");
  sendCommand(store, "FLOW off");
  sendCommand(store, "MCON off");
  sendTncLine(store, "D");
  sendTncLine(store, "CONV");
}

}  // namespace

float terminalTimeout(const TncStore& store) {
  return 120 + 120 * store.timers.pathFactor;
}

void tncTerminal(TncStore& store, std::string firstLine) {
  Platform& platform = store.platform;
  Screen& screen = platform.screen();
  openTerminal(store, firstLine);
  store.link.tncRxBuffer.clear();
  flushTncInput(store);
  setTerminalColours(store, colour::blue);

  store.keys.stayConnected = false;
  screen.locate(1, 1);
  const float timeout = terminalTimeout(store);
  // The idle time is measured as the distance from the last key, so that a clock falling back at
  // midnight ends the wait early rather than never.
  float lastActivity = platform.seconds();
  bool markShown = false;
  PortEcho echo(screen);
  for (;;) {
    if (tncCharsWaiting(store) > 0) {
      std::string& chunk = store.link.rxLine;
      chunk = readAllWaiting(store, tncChannel);
      // With "BK off" the TNC echoes a deleted character as "\"; the mark already shows it.
      if (!(chunk == "\\" && markShown)) echo.write(chunk);
      continue;
    }
    const std::string key = platform.readKey();
    const float now = platform.seconds();
    const float idleSeconds = std::fabs(now - lastActivity);
    if (key.empty()) {
      if (idleSeconds >= timeout) break;
      platform.idle(std::fmax(timeout - idleSeconds, 0.001f));
      continue;
    }
    lastActivity = now;
    if (isAltX(key)) {
      store.keys.stayConnected = true;
      break;
    }
    if (key == escapeKey) break;
    sendTncText(store, key);
    markShown = key.size() == 1 && key[0] == keyChar::backspace;
    if (markShown) drawDeletionMark(screen);
  }

  setTerminalColours(store, colour::black);
  if (!store.keys.stayConnected) restoreTnc(store);
  screen.clear();
  screen.print("VELT HAS RESUMED PROCESSING...", true);
  screen.locate(23, 1);
  screen.print("Enter next VELT command...", false);
}

void instrumentTerminal(TncStore& store) {
  const Settings& settings = store.settings;
  if (!settings.gps && !settings.weatherStation && settings.directionFinder == 0) return;
  Platform& platform = store.platform;
  Screen& screen = platform.screen();
  screen.clear();
  screen.locate(25, 41);
  screen.print("[ ***  Hit ESC to return to VELT *** ]", false);
  int column = 0;
  bool newLine = true;
  PortEcho echo(screen);
  for (;;) {
    const std::string key = platform.readKey();
    if (key == escapeKey) break;
    if (!key.empty()) {
      newLine = false;
      column += 1;
      if (column == 1) {
        screen.locate(25, 1);
        screen.print(std::string(80, ' '), false);
      }
      screen.locate(25, column);
      // Enter moves to the next line; it is no character to show.
      if (key != "\r") screen.print(key, false);
      sendInstrumentText(store, key);
      if (key == "\r") {
        sendInstrumentText(store, "\n");
        newLine = true;
        column = 0;
        screen.locate(24, 1);
      }
      continue;
    }
    if (!newLine) {
      // While a line is being typed only the keyboard is served.
      platform.wait(typingPollSeconds, true);
      continue;
    }
    if (instrumentCharsWaiting(store) > 0) {
      echo.write(readAllWaiting(store, instrumentChannel));
    } else {
      platform.idle(1);
    }
  }
  screen.clear();
  screen.print("Enter next VELT command...", false);
}

}  // namespace velt
