// Tests of the terminal modes: what the TNC and the instrument receive, what the operator sees,
// the deletion mark, Alt-X and the idle time-out.
#include "tnc/tnc_terminal.h"

#include <gtest/gtest.h>

#include <string>

#include "app/key_dispatch.h"
#include "support/rig.h"
#include "tnc/serial_ports.h"

namespace velt {
namespace {

using test::Rig;

// Byte 3 brings the TNC into command mode first; sent in converse mode, the commands after it
// would go out as text.
constexpr const char* openingFromMenu = "\x03\r\nFLOW on\rBK off\rEcho ON\r";
// Byte 3 stands in a literal of its own because a hex escape takes in every hex digit that
// follows: written together with "Echo", the E would become part of the number.
constexpr const char* closing =
    "\x03"
    "Echo OFF\rFLOW off\rMCON off\rD\rCONV\r";

// A TNC with echo on and BK off: typed characters come back, a backspace as "\". The terminal
// screen is noted when the station sends the byte 3 that begins its way out.
struct EchoingTnc {
  // The handler keeps the address of this object and of the rig, so the object must stay where it
  // is, uncopied, for as long as the station can write to the port.
  explicit EchoingTnc(Rig& rig) {
    MemoryPeer& tnc = rig.tnc();
    tnc.onWrite([this, &rig, &tnc](std::string_view bytes) {
      ++writes;
      // The first write is passed over by its number, so the byte 3 in it cannot be taken for the
      // one that begins the way out.
      if (writes == 1) return;  // the opening byte 3 and line end
      if (bytes == "\x03") {
        // The screen has to be noted here, because the way out writes its own messages over row 1
        // before tncTerminal returns.
        screenAtExit = rig.screenText();
        row1AtExit = rig.row(1);
        return;
      }
      // Typed keys arrive one byte to a write and commands as longer writes, so the length tells
      // what to echo.
      if (bytes.size() != 1) return;  // commands
      tnc.send(bytes == "\b" ? std::string("\\") : std::string(bytes));
    });
  }
  int writes = 0;
  std::string screenAtExit;
  std::string row1AtExit;
};

// Columns 1-46 of row 1 once the station has read its next key (one that runs no command).
std::string rowAfterNextKey(Rig& rig) {
  rig.typeKeys("~");
  dispatchKey(rig.store());
  return rig.text(1, 1, 46);
}

TEST(TncTerminal, EscapeRestoresTheTncAndResumesProcessing) {
  Rig rig;
  rig.openTnc();
  rig.typeKeys("{Esc}");
  tncTerminal(rig.store(), "");
  EXPECT_EQ(rig.sentToTnc(), std::string(openingFromMenu) + closing);
  EXPECT_EQ(rig.text(1, 1, 30), "VELT HAS RESUMED PROCESSING...");
  EXPECT_EQ(rig.text(23, 1, 26), "Enter next VELT command...");
  EXPECT_EQ(rowAfterNextKey(rig), "VELT HAS RESUMED PROCESSING..." + std::string(16, ' '))
      << "no warning of a link";
}

TEST(TncTerminal, AConnectNoticeReturnsTheTncToConversationAndHeadsTheScreen) {
  Rig rig;
  rig.openTnc();
  std::string firstScreen;
  rig.tnc().onWrite([&](std::string_view bytes) {
    // "K" is the last command of the opening, so the screen is noted while the notice still heads
    // it and before Escape replaces it.
    if (bytes == "K\r") firstScreen = rig.screenText();
  });
  rig.typeKeys("{Esc}");
  const double start = rig.runSeconds();
  tncTerminal(rig.store(), "*** CONNECTED to N3CON");
  const std::string opening = std::string(openingFromMenu) + "K\r";
  EXPECT_EQ(rig.sentToTnc().substr(0, opening.size()), opening);
  EXPECT_GE(rig.runSeconds() - start, 0.2 + 3 * 0.02);
  EXPECT_EQ(firstScreen.substr(0, 22), "*** CONNECTED to N3CON");
}

TEST(TncTerminal, ShowsTheBannerAndWhatTheTncSendsWhileOpen) {
  Rig rig;
  rig.openTnc();
  EchoingTnc tnc(rig);
  rig.typeKeys("hi{Esc}");
  tncTerminal(rig.store(), "");
  // The TNC echoes each key and each shows once, so the terminal does not write typed keys itself;
  // otherwise "hhii" would stand here.
  EXPECT_EQ(tnc.row1AtExit.substr(0, 2), "hi");
  EXPECT_NE(tnc.screenAtExit.find(
                "**** POSITION monitoring is disabled.   To return to program, hit ESCAPE  ****"),
            std::string::npos);
  EXPECT_EQ(rig.sentToTnc(), std::string(openingFromMenu) + "hi" + closing);
}

TEST(TncTerminal, ABackspaceShowsTheDeletionMarkInsteadOfTheTncsBackslash) {
  Rig rig;
  rig.openTnc();
  EchoingTnc tnc(rig);
  rig.typeKeys("ab{Bksp}{Esc}");
  tncTerminal(rig.store(), "");
  // "b" is covered by the mark (character 22); the echoed "\" is not written.
  EXPECT_EQ(tnc.row1AtExit.substr(0, 3), std::string("a\x16 "));
  // The backspace still goes to the TNC, which must delete the character from its own line too.
  EXPECT_EQ(rig.sentToTnc(), std::string(openingFromMenu) + "ab\b" + closing);
}

// A backslash is swallowed only as the echo of a backspace. Here it is the echo of a typed
// backslash and has to appear.
TEST(TncTerminal, ABackslashAfterAnyOtherKeyIsWritten) {
  Rig rig;
  rig.openTnc();
  EchoingTnc tnc(rig);
  rig.typeKeys("a\\{Esc}");
  tncTerminal(rig.store(), "");
  EXPECT_EQ(tnc.row1AtExit.substr(0, 3), "a\\ ");
}

// The mark takes the place of "b" in column 2 and the cursor stays on it, so "c" lands in column 2
// and no gap remains.
TEST(TncTerminal, TheNextKeyAfterTheMarkTypesOverIt) {
  Rig rig;
  rig.openTnc();
  EchoingTnc tnc(rig);
  rig.typeKeys("ab{Bksp}c{Esc}");
  tncTerminal(rig.store(), "");
  EXPECT_EQ(tnc.row1AtExit.substr(0, 3), "ac ");
}

TEST(TncTerminal, AltXLeavesWithoutSendingAnything) {
  Rig rig;
  rig.openTnc();
  rig.typeKeys("{Alt-X}");
  tncTerminal(rig.store(), "*** CONNECTED to N3CON");
  EXPECT_EQ(rig.sentToTnc(), std::string(openingFromMenu) + "K\r");
  EXPECT_EQ(rig.text(1, 1, 30), "VELT HAS RESUMED PROCESSING...");
  // The link may still stand: every key after says so.
  EXPECT_EQ(rowAfterNextKey(rig), "VELT HAS RESUMED YOU MAY BE STILL CONNECTED...");
}

TEST(TncTerminal, EndsAfterTheIdleTimeoutAsIfEscapeWerePressed) {
  Rig rig;
  rig.openTnc();
  const double start = rig.runSeconds();
  tncTerminal(rig.store(), "");
  EXPECT_GE(rig.runSeconds() - start, 240);
  EXPECT_LT(rig.runSeconds() - start, 241);
  EXPECT_EQ(rig.sentToTnc(), std::string(openingFromMenu) + closing);
}

// With a path factor of 2 the limit is 360 s instead of 240 s. The key at 100 s starts the count
// anew, so the end comes between 460 s and 461 s; without the restart it would come at about 360
// s.
TEST(TncTerminal, TheIdleTimeoutIsLongerOnHfAndRestartsWithEveryKey) {
  Rig rig;
  rig.openTnc();
  rig.store().timers.pathFactor = 2;
  rig.typeKeys("{wait 100}x");
  const double start = rig.runSeconds();
  tncTerminal(rig.store(), "");
  EXPECT_GE(rig.runSeconds() - start, 100 + 360);
  EXPECT_LT(rig.runSeconds() - start, 100 + 361);
}

// The terminal opens one minute before midnight, so the seconds of the day fall back to 0 during
// the wait. Only an upper limit is checked, as the wait may end early.
TEST(TncTerminal, AnIdleTerminalOverMidnightStillEnds) {
  test::RigOptions options;
  options.clockStart = "2024-03-21 23:59:00";
  Rig rig(options);
  rig.openTnc();
  const double start = rig.runSeconds();
  tncTerminal(rig.store(), "");
  // The clock falling back to 0 ends the wait early rather than never.
  EXPECT_LT(rig.runSeconds() - start, 241);
  EXPECT_EQ(rig.sentToTnc(), std::string(openingFromMenu) + closing);
}

// The return comes before anything is drawn, so the text already on the screen survives.
TEST(InstrumentTerminal, ReturnsAtOnceWithoutAnInstrument) {
  Rig rig;
  rig.screen().locate(3, 1);
  rig.screen().print("map", false);
  instrumentTerminal(rig.store());
  EXPECT_EQ(rig.text(3, 1, 3), "map");
}

TEST(InstrumentTerminal, TypedLinesGoToThePortWithCrLfAndItsOutputIsShown) {
  Rig rig;
  rig.store().settings.gps = true;
  rig.openInstrument();
  std::string typed, shown;
  rig.instrument().onWrite([&](std::string_view bytes) {
    // The line feed arrives as a write of its own. At that moment the typed line still stands in
    // row 25, and the device's answer is fed only after the row has been noted.
    if (bytes == "\n") {
      typed = rig.row(25);
      rig.feedInstrument("$GPTXT,OK*00\r\n");
    }
    // Z serves as a signal: the second of waiting before it lets the answer reach the screen,
    // which by then stands in row 24, above the typing row.
    if (bytes == "Z") shown = rig.row(24);
  });
  rig.typeKeys("AB{Enter}{wait 1}Z{Esc}");
  instrumentTerminal(rig.store());
  // Escape ends the terminal and is not itself passed to the instrument.
  EXPECT_EQ(rig.instrument().written(), "AB\r\nZ");
  // Enter moves to the next line and leaves no character of its own on the typed line.
  EXPECT_EQ(typed.substr(0, 3), "AB ");
  EXPECT_EQ(shown.substr(0, 12), "$GPTXT,OK*00");
  EXPECT_EQ(rig.text(1, 1, 26), "Enter next VELT command...");
}

}  // namespace
}  // namespace velt
