// The error trap as the operator sees it: texts at row 1, column 60, the two tones, the fatal
// screen, the screen-mode probes and the bounded retries.
#include "core/error_trap.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/startup.h"
#include "platform/ega_colours.h"
#include "support/rig.h"
#include "tnc/serial_ports.h"
#include "tnc/tnc_terminal.h"

namespace velt {
namespace {

using test::Rig;
using test::RigOptions;

// The text from row 1, column 60 to the end of the row, trailing blanks removed.
std::string trapText(const Rig& rig) {
  // Columns 60 to 80 are 21 characters, the rest of an 80-column row.
  std::string text = rig.text(1, 60, 21);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// The count is compared first, which keeps the indexing within bounds and also means that a second
// error, with two more tones, makes this false.
bool errorTonesSounded(const Rig& rig) {
  const auto& tones = rig.tones();
  return tones.size() == 2 && tones[0].hertz == 800 && tones[0].ticks == 3 &&
         tones[1].hertz == 400 && tones[1].ticks == 3;
}

// Legend: a file operation that fails, the number the platform raises, and what row 1 then shows
// after the current-file text.
struct FileErrorCase {
  // This becomes part of the test's name, where GoogleTest allows letters and digits but no blanks
  // or hyphens.
  const char* name;
  int number;
  const char* suffix;
  std::function<void(DosFiles&)> failingStep;
};

class FileErrors : public ::testing::TestWithParam<FileErrorCase> {};

// The text on row 1 comes from currentFileText, not from the failing call: reading channel 7
// involves no file name, yet the row still begins with \CFIG501.VLT.
TEST_P(FileErrors, WriteTheFileNameAndSuffixAtRow1Column60WithTwoTones) {
  const FileErrorCase& c = GetParam();
  Rig rig;
  rig.writeFile("OPEN.TXT", "one line\r\n");
  DosFiles& files = rig.platform().files();
  // Channels 3 and 5 take no part in the failing step, which uses 4 or 7. They are open so that
  // the end of the test can show that the trap closes other files as well.
  files.open(3, "OPEN.TXT", FileMode::input);
  files.open(5, "OPEN.TXT", FileMode::input);
  rig.store().trap.currentFileText = "\\CFIG501.VLT";
  // trapStep returns false when the step was given up and true when it ran to its end, even if
  // that took retries.
  bool ranToEnd = trapStep(rig.store(), [&] { c.failingStep(files); });
  EXPECT_FALSE(ranToEnd);
  EXPECT_EQ(trapText(rig), std::string("\\CFIG501.VLT") + c.suffix);
  EXPECT_TRUE(errorTonesSounded(rig));
  // The number is for the caller, which reads it to learn that its step failed; the count is
  // shown nowhere.
  EXPECT_EQ(rig.store().trap.lastErrorNumber, c.number);
  EXPECT_EQ(rig.store().trap.errorCount, 1);
  // The line was ended: the next text goes to row 2, column 1.
  EXPECT_EQ(rig.screen().cursorRow(), 2);
  EXPECT_EQ(rig.screen().cursorColumn(), 1);
  // A half-read file is never read further.
  EXPECT_FALSE(files.isOpen(3));
  EXPECT_FALSE(files.isOpen(5));
}

INSTANTIATE_TEST_SUITE_P(
    ErrorTrap, FileErrors,
    ::testing::Values(
        FileErrorCase{"missingFile", 53, "-NotFound",
                      [](DosFiles& f) { f.open(4, "\\CFIG501.VLT", FileMode::input); }},
        FileErrorCase{"channelNotOpen", 52, "-Bad#", [](DosFiles& f) { f.readLine(7); }},
        FileErrorCase{"nameLeavingTheStation", 64, "-BadName",
                      [](DosFiles& f) { f.open(4, "..\\..\\ETC\\PASSWD", FileMode::input); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ErrorTrap, MissingFileWithBeepsOffIsSilentApartFromItsText) {
  Rig rig;
  // The setting silences the tones only; the text is still written.
  rig.store().settings.beepsOff = true;
  rig.store().trap.currentFileText = "MAPLIST.vlt";
  trapStep(rig.store(), [&] { rig.platform().files().open(3, "MAPLIST.vlt", FileMode::input); });
  EXPECT_EQ(trapText(rig), "MAPLIST.vlt-NotFound");
  EXPECT_TRUE(rig.tones().empty());
}

TEST(ErrorTrap, InputPastEndIsPassedOverSilently) {
  Rig rig;
  rig.writeFile("SHORT.TXT", "only line\r\n");
  DosFiles& files = rig.platform().files();
  files.open(3, "SHORT.TXT", FileMode::input);
  // This takes the file's single line, so the read inside the trapped step is the one that meets
  // the end.
  files.readLine(3);
  std::string before = rig.screenText();
  bool ranToEnd = trapStep(rig.store(), [&] { files.readLine(3); });
  EXPECT_FALSE(ranToEnd);
  EXPECT_EQ(rig.screenText(), before);
  EXPECT_TRUE(rig.tones().empty());
  // Start-up reads the number to learn that the configuration was short.
  EXPECT_EQ(rig.store().trap.lastErrorNumber, 62);
}

TEST(ErrorTrap, MissingFolderAsksToCheckTheSubdirectories) {
  Rig rig;
  trapStep(rig.store(),
           [&] { rig.platform().files().open(3, "NOSUCHDIR\\TRACK.HST", FileMode::output); });
  // The message starts at column 60 and is longer than the 21 columns left, so it runs on at row
  // 2, column 1: "VEL" ends the first row and "T" begins the second.
  EXPECT_EQ(rig.text(1, 60, 21), "ERROR! Check your VEL");
  EXPECT_EQ(rig.text(2, 1, 17), "T SUBDIRECTORIES ");
  EXPECT_TRUE(errorTonesSounded(rig));
  EXPECT_EQ(rig.store().trap.lastErrorNumber, 76);
}

TEST(ErrorTrap, DeviceGlitchRetriesTheStepWithoutTones) {
  Rig rig;
  int attempts = 0;
  bool ranToEnd = trapStep(rig.store(), [&] {
    // Attempts 1 and 2 throw and attempt 3 completes, hence three attempts but an error count of
    // two.
    if (++attempts < 3) throw PlatformError(dosError::deviceIoError);
  });
  EXPECT_TRUE(ranToEnd);
  EXPECT_EQ(attempts, 3);
  EXPECT_EQ(trapText(rig), "  I/O-glitch-");
  EXPECT_TRUE(rig.tones().empty());
  EXPECT_EQ(rig.store().trap.errorCount, 2);
}

TEST(ErrorTrap, RetriesOfAVanishedDeviceAreBounded) {
  Rig rig;
  int attempts = 0;
  bool ranToEnd = trapStep(rig.store(), [&] {
    ++attempts;
    throw PlatformError(dosError::deviceIoError);
  });
  EXPECT_FALSE(ranToEnd);
  // The limit counts runs of the step, the first one included, so the number of errors equals the
  // number of attempts. Giving up adds one to abandonedRetries, however many attempts came before
  // it.
  EXPECT_EQ(attempts, maxTrapRetries);
  // The step was given up; the counts of errors and of given-up steps are shown nowhere.
  EXPECT_EQ(rig.store().trap.errorCount, maxTrapRetries);
  EXPECT_EQ(rig.store().trap.abandonedRetries, 1);
}

TEST(ErrorTrap, HungUpTncPortDoesNotHangTheMainLoop) {
  RigOptions options;
  options.clockStart = "2024-03-21 15:30:57";
  Rig rig(options);
  rig.openTnc();
  rig.feedTnc("N0CALL>VELT:partial");
  rig.tnc().hangUp();
  rig.pass();
  EXPECT_EQ(rig.text(1, 60, 13), "  I/O-glitch-");
  EXPECT_EQ(rig.text(1, 52, 7), "At 1530");
  rig.runFor(6);  // passes keep coming: the five-second task has shown the time again
  EXPECT_EQ(rig.text(1, 52, 7), "At 1531");
  EXPECT_TRUE(rig.tones().empty());
}

// Legend: which GPS setting is on, and whether the overflow text is written.
struct OverflowCase {
  const char* name;
  bool gps, singlePort, sharedPort;
  const char* text;
};

class CommOverflow : public ::testing::TestWithParam<OverflowCase> {};

// The step is retried in every case, as the two attempts show; the settings decide only whether
// the text appears. The table turns on one setting at a time, so each is shown to suppress the
// text by itself.
TEST_P(CommOverflow, IsRetriedAndNamedUnlessAGpsIsAttached) {
  const OverflowCase& c = GetParam();
  Rig rig;
  rig.store().settings.gps = c.gps;
  rig.store().settings.singlePort = c.singlePort;
  rig.store().settings.sharedPort = c.sharedPort;
  int attempts = 0;
  bool ranToEnd = trapStep(rig.store(), [&] {
    if (++attempts == 1) throw PlatformError(dosError::commBufferOverflow);
  });
  EXPECT_TRUE(ranToEnd);
  EXPECT_EQ(attempts, 2);
  EXPECT_EQ(trapText(rig), c.text);
  EXPECT_TRUE(rig.tones().empty());
}

INSTANTIATE_TEST_SUITE_P(ErrorTrap, CommOverflow,
                         ::testing::Values(OverflowCase{"noGps", false, false, false,
                                                        " Comm-buffer-overflow"},
                                           OverflowCase{"gps", true, false, false, ""},
                                           OverflowCase{"singlePort", false, true, false, ""},
                                           OverflowCase{"sharedPort", false, false, true, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// Headless, the screen does not wait for its Enter; the terminal has the number.
TEST(ErrorTrap, ErrorWithoutARuleShowsTheDiagnosticScreenAndEndsSayingSoOnTheTerminal) {
  Rig rig;
  rig.writeFile("OPEN.TXT", "x\r\n");
  rig.platform().files().open(3, "OPEN.TXT", FileMode::input);
  ErrorTrapState& trap = rig.store().trap;
  // The values differ from one another and from zero, so each can be recognised in its place on
  // the diagnostic screen; the fields left alone show as 0.
  trap.lm = 2;
  trap.pm = 7;
  trap.i = 12;
  trap.lastText = "LSH";
  rig.store().trap.currentFileText = "COMM";
  bool exited = false;
  ::testing::internal::CaptureStderr();
  try {
    // The handler is called directly with an error number and leaves by throwing ProgramExit.
    // Should it return instead, exited stays false and the test fails.
    handleTrappedError(rig.store(), 6);
  } catch (const ProgramExit& exit) {
    exited = true;
    EXPECT_NE(exit.exitCode, 0);
  }
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "velt: VELT error number = 6 (COMM); the program ends\n");
  EXPECT_TRUE(exited);
  EXPECT_TRUE(errorTonesSounded(rig));
  // rfind with position 0 looks only at the start of the row, so this is a "begins with" test and
  // whatever follows on the row does not matter.
  EXPECT_EQ(rig.row(2).rfind("VELT error number = 6.  Here are Variables:", 0), 0u)
      << rig.screenText();
  EXPECT_EQ(rig.row(3).rfind("LM,PM: 2  7 ", 0), 0u) << rig.screenText();
  EXPECT_EQ(rig.row(4).rfind("a,I,J,K: 0  12  0  0 ", 0), 0u) << rig.screenText();
  EXPECT_EQ(rig.row(5).rfind("X,Y,X1,Y1", 0), 0u) << rig.screenText();
  EXPECT_EQ(rig.row(6).rfind("A$ LSH", 0), 0u) << rig.screenText();
  EXPECT_EQ(rig.row(7).rfind(fatalPrompt, 0), 0u) << rig.screenText();
  EXPECT_FALSE(rig.platform().files().isOpen(3));
}

TEST(ErrorTrap, RunEndingWhileTheDiagnosticScreenWaitsStillEndsAsAFailure) {
  RigOptions options;
  options.runForSeconds = 5;  // no Enter comes; the run's time runs out at the prompt
  Rig rig(options);
  // Starting from 0 makes the final check cover two failures at once: no exit thrown, and an exit
  // that reports success.
  int exitCode = 0;
  try {
    handleTrappedError(rig.store(), 6);
  } catch (const ProgramExit& exit) {
    exitCode = exit.exitCode;
  }
  EXPECT_NE(exitCode, 0);
  EXPECT_EQ(rig.row(7).rfind(fatalPrompt, 0), 0u) << rig.screenText();
}

TEST(ErrorTrap, SyntaxErrorIsNamedAndThenFatal) {
  // The scripted Enter answers the prompt of the diagnostic screen.
  Rig rig(RigOptions{.keys = "{Enter}"});
  EXPECT_THROW(handleTrappedError(rig.store(), dosError::syntaxError), ProgramExit);
  // Both texts appear: the short name at the usual place on row 1, then the diagnostic screen from
  // row 2 with the same error's number.
  EXPECT_EQ(rig.text(1, 60, 12), "SYNTAX-error");
  EXPECT_EQ(rig.row(2).rfind("VELT error number = 2.", 0), 0u) << rig.screenText();
}

// Legend: what the display accepts, the colour the TNC terminal then writes on (blue only where
// the probes found EGA), and the mode the probes settle on.
struct ProbeCase {
  const char* video;
  int terminalBackground;
  bool twoColour;
  ScreenMode mode;
  int heightPx;
};

class ScreenProbes : public ::testing::TestWithParam<ProbeCase> {};

TEST_P(ScreenProbes, FallBackThroughTheModesWithoutAMessage) {
  const ProbeCase& c = GetParam();
  RigOptions options;
  options.video = c.video;
  options.chooseScreen = false;
  Rig rig(options);
  chooseScreenMode(rig.store());
  EXPECT_EQ(rig.screen().mode(), c.mode);
  EXPECT_EQ(rig.screen().heightPx(), c.heightPx);
  EXPECT_EQ(rig.screen().pixels().twoColour(), c.twoColour);
  EXPECT_EQ(rig.row(1), std::string(80, ' '));
  EXPECT_TRUE(rig.tones().empty());
  // A refusal is no error: nothing shows the count it would have raised.
  EXPECT_EQ(rig.store().trap.errorCount, 0);
  // The screens that colour themselves on EGA only: a character the TNC echoes in its terminal.
  rig.openTnc();
  int background = -1;
  rig.tnc().onWrite([&](std::string_view bytes) {
    if (bytes == "x") rig.tnc().send("x");
    if (bytes == "\x03" && rig.text(1, 1, 1) == "x") background = rig.pixel(0, 0);
  });
  rig.typeKeys("x{Esc}");
  tncTerminal(rig.store(), "");
  EXPECT_EQ(background, c.terminalBackground);
  // The probes are over: the general trap is armed, and a refused call now ends the program.
  EXPECT_THROW(trapStep(rig.store(), [] { throw PlatformError(dosError::illegalFunctionCall); }),
               ProgramExit);
  EXPECT_NE(rig.screenText().find("VELT error number = 5."), std::string::npos) << rig.screenText();
}

INSTANTIATE_TEST_SUITE_P(
    ErrorTrap, ScreenProbes,
    ::testing::Values(ProbeCase{"ega", colour::blue, false, ScreenMode::ega, 350},
                      ProbeCase{"cga", colour::black, false, ScreenMode::cga, 200},
                      ProbeCase{"mono", colour::black, true, ScreenMode::mono, 200}),
    [](const auto& info) { return std::string(info.param.video); });

TEST(ErrorTrap, RefusedModeAfterStartUpIsFatal) {
  Rig rig(RigOptions{.video = "mono", .keys = "{Enter}"});
  // The mono display refuses EGA here just as it does during the probes, but now the refusal is
  // error 5 and trapStep lets the ProgramExit through to its caller.
  EXPECT_THROW(trapStep(rig.store(), [&] { rig.platform().selectGraphicsMode(ScreenMode::ega); }),
               ProgramExit);
  EXPECT_EQ(rig.row(2).rfind("VELT error number = 5.", 0), 0u) << rig.screenText();
}

}  // namespace
}  // namespace velt
