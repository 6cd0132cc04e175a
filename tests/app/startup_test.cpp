// Start-up: the title screen, the screen modes and layout rows, the defaults every later module
// starts from, the own status text, and the first screens of a configured and of a new station.
#include "app/startup.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "app/configuration.h"
#include "base/text_helpers.h"
#include "core/error_trap.h"
#include "support/rig.h"
#include "tnc/serial_ports.h"
#include "ui/ui_test_support.h"

namespace velt {
namespace {

using test::Rig;
using test::RigOptions;

constexpr const char* banner =
    " ***|  Packet Processing is SUSPENDED while blue-boxed PROMPTS are visible |*** ";
// The answers of a new station: callsign, no TNC, UTC, no instrument.
constexpr const char* newStationAnswers = "n0call{Enter}N{Enter}0{Enter}N{Enter}";

RigOptions onVideo(const char* video) {
  RigOptions options;
  options.video = video;
  return options;
}

void addMapList(Rig& rig) {
  rig.copyFixture("core/MAPLIST.vlt");
  rig.copyFixture("core/MAPS/AREA.MAP", "MAPS/AREA.MAP");
}

void addConfiguration(Rig& rig, const std::string& name = "CFIG501.VLT") {
  rig.copyFixture("core/CFIG501.VLT", name);
}

// A row of a list screen, shown by its key: row 6 holds the own entry, the entries follow.
std::string listRow(Rig& rig, const char* key, int row) {
  rig.typeKeys(key);
  rig.runFor(1);
  return rig.row(row);
}

// The view that key brings back, as rows 1-3 read it out ("Rng|Lat|Lon"), after the operator has
// stepped away from it (one range up and the cursor north), so that the readout had changed.
std::string viewBroughtBackBy(Rig& rig, const std::string& key) {
  auto readout = [&] {
    rig.runFor(2);
    return rig.text(1, 1, 14) + "|" + rig.text(2, 1, 15) + "|" + rig.text(3, 1, 15);
  };
  const std::string before = readout();
  rig.typeKeys("{PgUp}");
  rig.runFor(2);
  rig.typeKeys("8");
  const std::string away = readout();
  EXPECT_NE(away.substr(0, 14), before.substr(0, 14)) << rig.screenText();
  EXPECT_NE(away.substr(15, 15), before.substr(15, 15)) << rig.screenText();
  rig.typeKeys(key);
  return readout();
}

// The position reports of n stations, K1AB to Kn AB, heard one a second.
void hearStations(Rig& rig, int n) {
  for (int i = 1; i <= n; ++i) {
    rig.feedTnc("K" + std::to_string(i) + "AB>VELT,RELAY*:!3859." + (i < 10 ? "0" : "") +
                std::to_string(i) + "N/07712.00W-station " + std::to_string(i) + "\r");
    rig.runFor(1);
  }
}

// Legend: the display, and where the title's boxes and frame land (the 350-line layout times
// the vertical factor on 200 lines).
struct TitleCase {
  const char* video;
  int redTop, redBottom, cyanTop, cyanBottom, frameBottom, letterTop;
};

class TitleScreen : public ::testing::TestWithParam<TitleCase> {};

TEST_P(TitleScreen, ShowsTheLettersBoxesFrameAndVersion) {
  const TitleCase& c = GetParam();
  Rig rig(onVideo(c.video));
  const bool mono = std::string(c.video) == "mono";
  auto colour = [&](int paletteIndex) { return mono ? 15 : paletteIndex; };
  drawTitleScreen(rig.store());
  EXPECT_EQ(rig.text(16, 12, 23), "HAM Radio Version 5.01a");
  // The light-red box around rows 14 to 16 and the light-cyan box around row 11.
  for (int x : {17, 300, 624}) {
    EXPECT_EQ(rig.pixel(x, c.redTop), colour(12)) << x;
    EXPECT_EQ(rig.pixel(x, c.redBottom), colour(12)) << x;
    EXPECT_EQ(rig.pixel(x, c.cyanTop), colour(11)) << x;
    EXPECT_EQ(rig.pixel(x, c.cyanBottom), colour(11)) << x;
  }
  EXPECT_EQ(rig.pixel(17, (c.redTop + c.redBottom) / 2), colour(12));
  // The yellow frame from (0, 0) to (638, 21h).
  for (int x : {0, 319, 638}) {
    EXPECT_EQ(rig.pixel(x, 0), colour(14)) << x;
    EXPECT_EQ(rig.pixel(x, c.frameBottom), colour(14)) << x;
  }
  EXPECT_EQ(rig.pixel(639, c.frameBottom), 0);
  // The tops of V, E, L and T in their colours 12, 11, 14 and 13.
  EXPECT_EQ(rig.pixel(45, c.letterTop), colour(12));
  EXPECT_EQ(rig.pixel(235, c.letterTop), colour(11));
  EXPECT_EQ(rig.pixel(346, c.letterTop), colour(14));
  EXPECT_EQ(rig.pixel(545, c.letterTop), colour(13));
  // Nothing inside the letters.
  EXPECT_EQ(rig.pixel(85, c.letterTop + 10), 0);
  EXPECT_EQ(rig.pixel(250, c.letterTop + 5), 0);
}

INSTANTIATE_TEST_SUITE_P(Startup, TitleScreen,
                         ::testing::Values(TitleCase{"ega", 176, 230, 140, 154, 294, 24},
                                           TitleCase{"cga", 101, 131, 80, 88, 168, 21},
                                           TitleCase{"mono", 101, 131, 80, 88, 168, 21}),
                         [](const auto& info) { return std::string(info.param.video); });

TEST(Startup, StrokeLetterFollowsItsPointsThroughTheVerticalTransform) {
  Rig rig;
  StrokeLetter square{"005 100 100", "200 100, 200 150, 100 150, 100 100", 9};
  drawStrokeLetter(rig.store(), square, 1);
  // y 100 is drawn at (100 + 20) x 0.8 = 96, y 150 at 136.
  EXPECT_EQ(rig.pixel(150, 96), 9);
  EXPECT_EQ(rig.pixel(200, 116), 9);
  EXPECT_EQ(rig.pixel(150, 136), 9);
  EXPECT_EQ(rig.pixel(100, 116), 9);
  EXPECT_EQ(rig.pixel(150, 116), 0);
}

TEST(Startup, ConfiguredStationIsReadyForTheMainLoop) {
  Rig rig;
  addMapList(rig);
  addConfiguration(rig);
  rig.feedTnc("cmd:junk from before the start\r");
  runStartup(rig.store(), "");
  DataStore& store = rig.store();
  // The station is the one of \CFIG501.VLT: the TNC set-up gives it the call without its
  // trailing blanks.
  EXPECT_EQ(rig.takeSentToTnc().find("\x03MYCALL NOCALL\r"), 0u);
  // The error trap stands armed for the main loop with "COMM" as its current file; both show
  // only in an error met later (a refused screen mode, a file error of no named file). No error
  // was met: no tone, and the count, for the trap's texts on row 1 are gone with the first map's
  // redraw and the errors it resumes make no tone.
  EXPECT_EQ(store.trap.currentFileText, "COMM");
  EXPECT_EQ(store.trap.armed, TrapProbe::general);
  EXPECT_EQ(store.trap.errorCount, 0);
  EXPECT_TRUE(rig.tones().empty());
  // The TNC channel is open, and what it sent before is gone.
  EXPECT_TRUE(rig.platform().channelOpen(tncChannel));
  EXPECT_EQ(rig.waitingOn(tncChannel), 0);
  EXPECT_EQ(rig.screen().foreground(), 15);
  // What the TNC gets from the main loop: at the first five-second task one of the two start-up
  // queries and nothing else of the station's own (the status and the position are due two
  // seconds on); at the next task the status, the position and the second query; then no query.
  rig.pass();
  EXPECT_EQ(rig.takeSentToTnc(), "?VELT?\r");
  rig.runFor(5.5);
  const std::string second = rig.takeSentToTnc();
  EXPECT_NE(second.find("\rz211530/VELT 5.01a on line.\r"), std::string::npos) << second;
  EXPECT_NE(second.find("\rz211530/3859.12N/07712.34W-Core test station\r"), std::string::npos)
      << second;
  EXPECT_EQ(second.substr(second.size() - 7), "?VELT?\r") << second;
  rig.runFor(10);
  EXPECT_EQ(rig.takeSentToTnc().find("?VELT?"), std::string::npos);
  // The End key's view is the view of the configuration. 77.2 as a float reads 11.99 minutes.
  EXPECT_EQ(viewBroughtBackBy(rig, "{End}"), " Rng  64 Miles| Lat  38 54   N| Lon 077 12   W")
      << rig.screenText();
  // The own status text: call, blank, both stamps, "/VELT ", the version and " on line.", first
  // on the latest-beacons list.
  EXPECT_EQ(listRow(rig, "L", 6), padded("NOCALL    211530 z211530/VELT 5.01a on line.", 80));
}

TEST(Startup, SetsTheDefaultsThatLaterModulesStartFrom) {
  Rig rig;
  addMapList(rig);
  addConfiguration(rig);
  runStartup(rig.store(), "");
  DataStore& store = rig.store();
  // Nothing shows these exactly: the TNC port sees the own status and position only at
  // five-second tasks (a period of 120 s cannot be told from 121 s there), and the first
  // position sent sets its period anew; the first object's and message's periods are set anew
  // when the entry is made; the longest period and an instrument's fixed position period follow
  // the file's settings (shown on the settings line); nothing reads the map layout value or the
  // display categories yet. (The rain memory's start shows in a weather station's first reading.)
  EXPECT_FLOAT_EQ(store.schedule.statusPeriod, 120);
  EXPECT_FLOAT_EQ(store.schedule.positionPeriod, 30);
  EXPECT_FLOAT_EQ(store.schedule.transmitPeriod[1], 8);
  EXPECT_FLOAT_EQ(store.messages.messageInterval[1], 8);
  EXPECT_FLOAT_EQ(store.schedule.maxPeriod, 750);
  EXPECT_FLOAT_EQ(store.schedule.fixedPositionPeriod, 600);
  EXPECT_FLOAT_EQ(store.view.layoutValue, 40);
  for (bool category : store.switches.displayCategory) EXPECT_TRUE(category);
  // The switches on the status line: filter and CW off, uplinks, dead reckoning, other packets
  // and the log on.
  EXPECT_EQ(rig.row(24),
            padded("| TNC | XMT | UP | DR | LOG | FLTR | BCNS | cw | VHF | RELAY", 80));
  // The instrument polling period and the fixed position period on the settings line (Tab).
  rig.typeKeys("{Tab}");
  rig.runFor(6);
  EXPECT_NE(rig.row(23).find("| POSrate = 30 / 600   |"), std::string::npos) << rig.row(23);
  // No station is tracked: the five-second task writes no auto-track notice on row 1.
  EXPECT_EQ(rig.text(1, 15, 37), std::string(37, ' ')) << rig.row(1);
  // The tables start empty, and received lines are read ("TNC" attachment): the first station
  // heard is entry 1 of both lists. A list page is 16 entries after the own one, and no entry is
  // tracked or carries the alarm.
  hearStations(rig, 17);
  EXPECT_EQ(listRow(rig, "L", 7).substr(0, 26), "K1AB      211530 station 1");
  EXPECT_NE(listRow(rig, "P", 5).find("Pg 1of 2"), std::string::npos) << rig.screenText();
  for (int row = 6; row <= 22; ++row) {
    const std::string call =
        row == 6 ? "NOCALL   " : padded("K" + std::to_string(row - 6) + "AB", 9);
    EXPECT_EQ(rig.text(row, 1, 10), call + " ") << rig.screenText();
  }
  // The map-outline limit: with the borders shown (MAP menu "B") at a range that does not cut it.
  rig.typeKeys(" {PgUp}{PgUp}{PgUp}{PgUp}");
  rig.runFor(2);
  rig.typeKeys("MB");
  rig.runFor(1);
  EXPECT_EQ(rig.row(24), padded(" Showing BORDERS of all MAPS in  MAPLIST.MAP file with ranges "
                                "greater than 256 ",
                                80))
      << rig.screenText();
}

TEST(Startup, SlashExtensionSelectsItsConfigurationFile) {
  Rig rig;
  addMapList(rig);
  std::string configuration = test::readFixture("core/CFIG501.VLT");
  configuration.replace(0, 6, "CLBCAL");
  rig.writeFile("CFIG501.CLB", configuration);
  runStartup(rig.store(), "/clbx");
  // \CFIG501.CLB was read: its station is set up on the TNC. No error was met (the count, as
  // in the configured station).
  EXPECT_EQ(rig.takeSentToTnc().find("\x03MYCALL CLBCAL\r"), 0u);
  EXPECT_TRUE(rig.tones().empty());
  EXPECT_EQ(rig.store().trap.errorCount, 0);
}

// The rain memory starts empty: a weather station's first reading counts no rain in the last
// hour, whatever its gauge has counted so far (here 10 tenths).
TEST(Startup, AWeatherStationsFirstReadingCountsNoRainInTheLastHour) {
  Rig rig;
  addMapList(rig);
  // The configuration with a weather station (line 20) whose gauge counts hundredths (line 22).
  std::string configuration = test::readFixture("core/CFIG501.VLT");
  auto lineStart = [&](int line) {
    std::size_t start = 0;
    for (int i = 1; i < line; ++i) start = configuration.find("\r\n", start) + 2;
    return start;
  };
  configuration.replace(lineStart(20), 3, "-1 ");
  configuration.replace(lineStart(22), 3, "100");
  rig.writeFile("CFIG501.VLT", configuration);
  runStartup(rig.store(), "");
  for (int i = 0; i < 3; ++i) rig.feedInstrument("\n#81E9612340064\r");
  rig.runFor(1);
  EXPECT_EQ(rig.text(1, 17, 33),
            " NOCALL   180:18 MPH 094\xF8"
            "F 0.0 in")
      << rig.screenText();
}

TEST(Startup, NewStationRunsTheFirstTimeQuestionsAndShowsTheDefaultedMapNotice) {
  Rig rig;
  addMapList(rig);
  rig.typeKeys(newStationAnswers);
  runStartup(rig.store(), "");
  DataStore& store = rig.store();
  // The missing configuration sounded the error tones (its "-NotFound" text is then blanked by
  // the first question).
  ASSERT_GE(rig.tones().size(), 2u);
  EXPECT_EQ(rig.tones()[0].hertz, 800);
  EXPECT_EQ(rig.tones()[1].hertz, 400);
  // Its error is cleared; nothing reads it before the main loop clears it again.
  EXPECT_EQ(store.trap.lastErrorNumber, 0);
  // The two notices follow each other directly, so the second begins in column 80 of row 23.
  EXPECT_EQ(rig.row(23),
            "** MAP is defaulted to Lat/Long/Rng given on 1st 3 lines of MAPLIST.vlt file ** ");
  EXPECT_EQ(rig.row(24),
            "** Non-US stations should use text editor to center this map on your country ** ");
  EXPECT_EQ(rig.pixel(320, 308), 14);
  EXPECT_EQ(rig.pixel(320, 335), 14);
  // Without a TNC nothing is opened. The queries are not counted: the status line holds the
  // transmit switch off without a TNC channel, so none could go and nothing shows the count.
  EXPECT_FALSE(rig.platform().channelOpen(tncChannel));
  EXPECT_EQ(store.schedule.startupQueryCount, 0);
  // Ins re-positions the own station, still unplaced, at the cursor: the entry dialog (symbol,
  // course, speed, comment, time, then "not correct") shows its record on row 24.
  rig.typeKeys("{Ins}{Enter}{Enter}{Enter}{Enter}{Enter}N{Enter}");
  rig.runFor(1);
  EXPECT_EQ(rig.row(24), padded("POS: N0CALL    211530 Z211530/3854   N/07712   W/NewUser", 80))
      << rig.screenText();
  // The start-up view (the map list's, its range rounded down to 64) is in views 3, 5, 7, 9;
  // view 1 keeps the list's range as read.
  for (const char* key : {"3", "5", "7", "9"}) {
    EXPECT_EQ(viewBroughtBackBy(rig, key), " Rng  64 Miles| Lat  38 54   N| Lon 077 12   W") << key;
  }
  EXPECT_EQ(viewBroughtBackBy(rig, "1"), " Rng 100 Miles| Lat  38 54   N| Lon 077 12   W");
  // The station runs with the answered call and its status text.
  EXPECT_EQ(listRow(rig, "P", 6).substr(0, 10), "N0CALL    ");
  EXPECT_EQ(listRow(rig, "L", 6), padded("N0CALL    211530 z211530/VELT 5.01a on line.", 80));
}

TEST(Startup, TitleAndBannerStandWhileTheFirstQuestionWaits) {
  Rig rig;
  addMapList(rig);
  rig.typeKeys(test::shot(rig, "first") + newStationAnswers);
  runStartup(rig.store(), "");
  const test::Photo first = test::photo(rig, "first");
  EXPECT_EQ(first.row(16).substr(0, 34), "           HAM Radio Version 5.01a") << first.row(16);
  EXPECT_EQ(first.row(25).substr(0, 80), banner) << first.row(25);
  // The light-cyan frame of row 25 and the yellow frame of the first question.
  EXPECT_EQ(first.pixels.get(0, 336), 11);
  EXPECT_EQ(first.pixels.get(639, 349), 11);
  EXPECT_EQ(first.pixels.get(0, 294), 14);
  EXPECT_EQ(first.pixels.get(17, 176), 12);
}

// Legend: the display, and the row height with the rows derived from it.
struct LayoutCase {
  const char* video;
  float h, h22, h24less1, h25less1, centreY, horizontalFactor;
};

class LayoutRowsOf : public ::testing::TestWithParam<LayoutCase> {};

// The middle of the map cursor's circle in column 320, searched out from row y.
int cursorMiddleRow(const Rig& rig, int y) {
  int top = y, bottom = y;
  while (top > y - 10 && rig.pixel(320, top) == 0) --top;
  while (bottom < y + 10 && rig.pixel(320, bottom) == 0) ++bottom;
  return (top + bottom) / 2;
}

TEST_P(LayoutRowsOf, FollowTheScreenMode) {
  const LayoutCase& c = GetParam();
  Rig rig(onVideo(c.video));
  addMapList(rig);
  addConfiguration(rig);
  runStartup(rig.store(), "");
  const DataStore& store = rig.store();
  // Nothing reads these yet.
  EXPECT_NEAR(store.program.rows.h3plus4, 4 + 3 * c.h, 1e-4);
  EXPECT_NEAR(store.geometry.mapLowerLimit, c.h22, 1e-4);
  EXPECT_FLOAT_EQ(store.geometry.horizontalSymbolFactor, c.horizontalFactor);
  // Read only by a network feed's login, for the radius of the view.
  EXPECT_FLOAT_EQ(store.geometry.mapHalfHeight, c.centreY);
  const int h = static_cast<int>(c.h), h22 = static_cast<int>(c.h22);
  const int h24less1 = static_cast<int>(c.h24less1), h25less1 = static_cast<int>(c.h25less1);
  // The first map has the cursor at its centre.
  EXPECT_EQ(cursorMiddleRow(rig, static_cast<int>(c.centreY)), static_cast<int>(c.centreY));
  // The status line's frame, 23h to 24h - 1.
  EXPECT_NE(rig.pixel(0, h24less1 + 1 - h), 0);
  EXPECT_NE(rig.pixel(0, h24less1), 0);
  EXPECT_EQ(rig.pixel(0, h24less1 + 1), 0);
  // The settings line's frame from 22h - 1 (Tab), and the countdown's box on row 1, 0 to h.
  rig.typeKeys("{Tab}");
  rig.runFor(6);
  EXPECT_NE(rig.pixel(0, h22 - 1), 0);
  EXPECT_EQ(rig.pixel(0, h22 - 2), 0);
  EXPECT_NE(rig.pixel(639, h), 0);
  EXPECT_EQ(rig.pixel(639, h + 1), 0);
  // The prompt frame of row 25, 24h to 25h - 1, while a menu waits.
  rig.typeKeys("C" + test::shot(rig, "menu") + "{Enter}");
  rig.runFor(1);
  const test::Photo menu = test::photo(rig, "menu");
  EXPECT_NE(menu.pixels.get(0, h24less1 + 1), 0);
  EXPECT_NE(menu.pixels.get(0, h25less1), 0);
  EXPECT_NE(menu.pixels.get(639, h25less1), 0);
}

INSTANTIATE_TEST_SUITE_P(Startup, LayoutRowsOf,
                         ::testing::Values(LayoutCase{"ega", 14, 308, 335, 349, 175, 1},
                                           LayoutCase{"cga", 8, 176, 191, 199, 100, 0.5f},
                                           LayoutCase{"mono", 8, 176, 191, 199, 100, 0.5f}),
                         [](const auto& info) { return std::string(info.param.video); });

TEST(Startup, MissingMapListEndsTheProgramWithItsMessage) {
  Rig rig;
  addConfiguration(rig);
  EXPECT_THROW(runStartup(rig.store(), ""), ProgramExit);
  EXPECT_EQ(rig.row(1).rfind("Can't run without MAPLIST.vlt file!", 0), 0u) << rig.screenText();
}

// A configuration that cannot be read is said before the first-time questions, on the screen and
// on the terminal, and kept under a second name with its bytes as they were.
struct UnreadableCase {
  const char* name;
  std::string contents;
  const char* problem;
};

TEST(Startup, AnUnreadableConfigurationIsSaidAndKeptAsideBeforeTheQuestions) {
  const std::string whole = test::readFixture("core/CFIG501.VLT");
  const UnreadableCase cases[] = {
      {"empty", "", "it is empty"},
      {"truncated", whole.substr(0, whole.find("\r\n", whole.size() / 2) + 5),
       "it has only 12 of its 31 lines"},
      {"binary",
       std::string("\x7F"
                   "ELF\x02\x01\x01\x00\x00\x00\r\n\xFF\xFE",
                   14) +
           whole,
       "it is not text (byte 127 on line 1)"},
      {"tooFewLines", "N0CALL\r\nCOM1:\r\n", "it has only 2 of its 31 lines"},
  };
  for (const UnreadableCase& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    addMapList(rig);
    rig.writeFile("CFIG501.VLT", c.contents);
    // Photographs while the first question and the last one wait.
    rig.typeKeys(test::shot(rig, "first") + "n0call{Enter}N{Enter}0{Enter}" +
                 test::shot(rig, "last") + "N{Enter}");
    ::testing::internal::CaptureStderr();
    runStartup(rig.store(), "");
    const std::string errors = ::testing::internal::GetCapturedStderr();
    // The file is kept aside whole before anything can save over it.
    EXPECT_FALSE(rig.fileExists("CFIG501.VLT"));
    ASSERT_TRUE(rig.fileExists("CFIG501.VLT.bad"));
    EXPECT_EQ(rig.readFile("CFIG501.VLT.bad"), c.contents);
    const std::string said = std::string("*** \\CFIG501.VLT cannot be read: ") + c.problem + ".";
    EXPECT_EQ(errors, "velt: " + rig.home() + "/CFIG501.VLT cannot be read: " + c.problem +
                          "; kept as " + rig.home() +
                          "/CFIG501.VLT.bad, the first-time questions follow\n");
    // The questions follow with the notice in view up to the last one, and the answers are the
    // station's.
    const test::Photo first = test::photo(rig, "first");
    EXPECT_EQ(first.row(18).substr(0, said.size()), said);
    EXPECT_EQ(first.row(19).substr(0, 61),
              "*** It is kept as \\CFIG501.VLT.bad; a new one follows the que");
    EXPECT_NE(first.row(23).find("Enter your  CALLSIGN or USERID ?"), std::string::npos)
        << first.row(23);
    EXPECT_EQ(test::photo(rig, "last").row(18).substr(0, said.size()), said);
    EXPECT_EQ(listRow(rig, "P", 6).substr(0, 10), "N0CALL    ");
  }
}

// A configuration that is there but cannot be opened or read at all is no missing one: it is
// said and kept aside as an unreadable one, and the save after the questions writes a new file
// beside it. The system's refusals come through the file layer's seam (the tests run as root).
struct UnopenedCase {
  const char* name;
  int systemError;  // 0: a folder stands in the file's place
  const char* problem;
};

TEST(Startup, AConfigurationThatCannotBeOpenedIsSaidAndKeptAsideNotTakenAsMissing) {
  const std::string whole = test::readFixture("core/CFIG501.VLT");
  const UnopenedCase cases[] = {
      {"noPermission", EACCES, "it may not be read"},
      {"diskError", EIO, "the disk cannot read it"},
      {"folder", 0, "a folder has that name"},
  };
  for (const UnopenedCase& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    addMapList(rig);
    DataStore& store = rig.store();
    if (c.systemError != 0) {
      rig.writeFile("CFIG501.VLT", whole);
      store.platform.files().failNextRead(c.systemError);
    } else {
      rig.writeFile("CFIG501.VLT/notes.txt", "the operator's");
    }
    store.program.configFileName = "\\CFIG501.VLT";
    ::testing::internal::CaptureStderr();
    loadConfiguration(store);
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(store.trap.lastErrorNumber, 0);
    const std::string said = std::string("*** \\CFIG501.VLT cannot be read: ") + c.problem + ".";
    EXPECT_EQ(rig.text(18, 1, static_cast<int>(said.size())), said);
    EXPECT_EQ(rig.text(19, 1, 41), "*** It is kept as \\CFIG501.VLT.bad; a new");
    EXPECT_EQ(errors, "velt: " + rig.home() + "/CFIG501.VLT cannot be read: " + c.problem +
                          "; kept as " + rig.home() +
                          "/CFIG501.VLT.bad, the first-time questions follow\n");
    EXPECT_EQ(rig.row(1).find("NotFound"), std::string::npos) << rig.row(1);
    rig.typeKeys(std::string(newStationAnswers) + "{Enter}");
    firstTimeQuestions(store);
    saveConfiguration(store);
    EXPECT_EQ(rig.readFile("CFIG501.VLT").substr(0, 6), "N0CALL");
    if (c.systemError != 0) {
      EXPECT_EQ(rig.readFile("CFIG501.VLT.bad"), whole);
    } else {
      EXPECT_EQ(rig.readFile("CFIG501.VLT.bad/notes.txt"), "the operator's");
    }
  }
}

TEST(Startup, AConfigurationThatCanNeitherBeReadNorKeptAsideIsNeverSavedOver) {
  const std::string whole = test::readFixture("core/CFIG501.VLT");
  Rig rig;
  addMapList(rig);
  rig.writeFile("CFIG501.VLT", whole);
  DataStore& store = rig.store();
  store.platform.files().failNextRead(EIO);
  store.platform.files().failNextWrite(EROFS);
  store.program.configFileName = "\\CFIG501.VLT";
  ::testing::internal::CaptureStderr();
  loadConfiguration(store);
  rig.typeKeys(std::string(newStationAnswers) + "{Enter}");
  firstTimeQuestions(store);
  saveConfiguration(store);
  const std::string errors = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(rig.text(19, 1, 79),
            "*** It could not be kept aside (the disk is read-only); no save replaces it.   ");
  EXPECT_EQ(rig.readFile("CFIG501.VLT"), whole);
  EXPECT_EQ(rig.row(23).rfind("*** \\CFIG501.VLT NOT SAVED: the file there could not be read; "
                              "old file kept",
                              0),
            0u)
      << rig.row(23);
  EXPECT_NE(errors.find("no save replaces it"), std::string::npos) << errors;
  EXPECT_NE(errors.find("not saved: the file there could not be read"), std::string::npos)
      << errors;
}

TEST(Startup, AKeptConfigurationIsNeverReplacedByALaterOne) {
  Rig rig;
  addMapList(rig);
  rig.writeFile("CFIG501.VLT", "first\r\n");
  rig.typeKeys(newStationAnswers);
  ::testing::internal::CaptureStderr();
  runStartup(rig.store(), "");
  // A second start with another unreadable file keeps it beside the first.
  Rig again;
  std::filesystem::copy(
      rig.home(), again.home(),
      std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  again.writeFile("CFIG501.VLT", std::string("\0\0\0", 3));
  again.typeKeys(newStationAnswers);
  runStartup(again.store(), "");
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(again.readFile("CFIG501.VLT.bad"), "first\r\n");
  EXPECT_EQ(again.readFile("CFIG501.VLT.bad2"), std::string("\0\0\0", 3));
  // The questions ran: the station runs on the map, with the answered call.
  EXPECT_EQ(again.text(25, 16, 21), "|<-- 64Statute Mi -->") << again.screenText();
  EXPECT_EQ(listRow(again, "P", 6).substr(0, 10), "N0CALL    ");
}

}  // namespace
}  // namespace velt
