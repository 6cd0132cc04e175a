// The velt binary from its command line: the title screen in every display mode, the refusals of
// a bad command line, and the end of a run without its map list.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"

namespace velt::e2e {
namespace {

const std::vector<std::string> quietRun = {
    "--headless", "--com1", "none", "--com2", "none", "--virtual-clock", "2024-03-21 15:30:00"};

std::vector<std::string> withQuietRun(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), quietRun.begin(), quietRun.end());
  return arguments;
}

// Legend: the display, the picture height, and where the title's boxes and frame land.
struct TitleRunCase {
  const char* video;
  int heightPx;
  int redTop, redBottom, cyanTop, frameBottom;
  bool twoColours;
};

class TitleRun : public ::testing::TestWithParam<TitleRunCase> {};

TEST_P(TitleRun, NewStationShowsTheTitleScreenWhileItAsksForTheCallsign) {
  const TitleRunCase& c = GetParam();
  StationDirectory station;
  station.copyFixture("core/MAPLIST.vlt");
  station.copyFixture("core/MAPS/AREA.MAP", "MAPS/AREA.MAP");
  RunResult run = runVelt(
      withQuietRun({"--home", station.path(), "--video", c.video, "--run-for", "5", "--screenshot",
                    station.file("t.png"), "--text-dump", station.file("t.txt")}));
  ASSERT_EQ(run.exitCode, 0) << run.errors;

  std::vector<std::string> rows = readTextDump(station.file("t.txt"));
  ASSERT_EQ(rows.size(), 25u);
  EXPECT_EQ(rows[15].substr(11, 23), "HAM Radio Version 5.01a");
  EXPECT_EQ(rows[22].find("Enter your  CALLSIGN or USERID ?"), 1u) << rows[22];

  Framebuffer picture;
  ASSERT_TRUE(readScreenshot(station.file("t.png"), picture));
  EXPECT_EQ(picture.width(), 640);
  EXPECT_EQ(picture.height(), c.heightPx);
  const int red = c.twoColours ? 15 : 12, cyan = c.twoColours ? 15 : 11,
            yellow = c.twoColours ? 15 : 14;
  for (int x : {17, 320, 624}) {
    EXPECT_EQ(picture.get(x, c.redTop), red) << x;
    EXPECT_EQ(picture.get(x, c.redBottom), red) << x;
    EXPECT_EQ(picture.get(x, c.cyanTop), cyan) << x;
  }
  EXPECT_EQ(picture.get(0, 0), yellow);
  EXPECT_EQ(picture.get(638, c.frameBottom), yellow);
  std::vector<int> colours = coloursIn(picture);
  if (c.twoColours) {
    EXPECT_EQ(colours, (std::vector<int>{0, 15}));
  } else {
    for (int colour : {11, 12, 13, 14}) {
      EXPECT_NE(std::find(colours.begin(), colours.end(), colour), colours.end()) << colour;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Velt, TitleRun,
                         ::testing::Values(TitleRunCase{"ega", 350, 176, 230, 140, 294, false},
                                           TitleRunCase{"cga", 200, 101, 131, 80, 168, false},
                                           TitleRunCase{"mono", 200, 101, 131, 80, 168, true}),
                         [](const auto& info) { return std::string(info.param.video); });

TEST(Velt, RunWithoutItsMapListEndsWithTheMessage) {
  StationDirectory station;
  RunResult run = runVelt(withQuietRun(
      {"--home", station.path(), "--run-for", "60", "--text-dump", station.file("t.txt")}));
  EXPECT_NE(run.exitCode, 0);
  std::vector<std::string> rows = readTextDump(station.file("t.txt"));
  ASSERT_EQ(rows.size(), 25u);
  EXPECT_EQ(rows[0].rfind("Can't run without MAPLIST.vlt file!", 0), 0u) << rows[0];
}

TEST(Velt, ConfiguredStationRunsToTheEndOfItsTime) {
  StationDirectory station;
  station.copyFixture("core/MAPLIST.vlt");
  station.copyFixture("core/MAPS/AREA.MAP", "MAPS/AREA.MAP");
  station.copyFixture("core/CFIG501.VLT", "CFIG501.CLB");
  RunResult run = runVelt(withQuietRun(
      {"--home", station.path(), "/CLB", "--run-for", "30", "--text-dump", station.file("t.txt")}));
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  std::vector<std::string> rows = readTextDump(station.file("t.txt"));
  ASSERT_EQ(rows.size(), 25u);
  // The map screen: the time display on row 1 and no "-NotFound" for the configuration.
  EXPECT_NE(rows[0].find("At 1530z"), std::string::npos) << rows[0];
  EXPECT_EQ(rows[0].find("NotFound"), std::string::npos) << rows[0];
}

// A stop signal ends the run cleanly: the end-of-run files are written, the situation is saved in
// BACKUP.BK as the quit command saves it, and the status is 0.
class StopSignals : public ::testing::TestWithParam<int> {};

TEST_P(StopSignals, EndTheRunCleanlyWithItsEndOfRunFilesAndTheBackup) {
  StationDirectory station;
  station.copyFixture("core/MAPLIST.vlt");
  station.copyFixture("core/MAPS/AREA.MAP", "MAPS/AREA.MAP");
  station.copyFixture("core/CFIG501.VLT", "CFIG501.CLB");
  station.write("BAKS/BACKUP.BK", "the last run's\r\n");
  const std::string dump = station.file("t.txt"), started = station.file("started");
  // Real time, no end of its own: only the signal ends this run.
  test::StandIn velt(
      VELT_BINARY, {"--headless", "--com1", "none", "--com2", "none", "--home", station.path(),
                    "/CLB", "--keys", "{wait 2}{shot " + started + "}", "--text-dump", dump});
  ASSERT_TRUE(velt.waitForPath(started + ".txt", 20));
  EXPECT_EQ(velt.stop(GetParam()), 0);
  const std::vector<std::string> rows = readTextDump(dump);
  ASSERT_EQ(rows.size(), 25u);
  EXPECT_NE(rows[0].find("At "), std::string::npos) << rows[0];
  // The backup's first line: the heard, station and log counts and the hour slot.
  const std::string backup = station.read("BAKS/BACKUP.BK");
  EXPECT_EQ(backup.substr(0, backup.find('\r')).substr(0, 15), " 0             ") << backup;
}

INSTANTIATE_TEST_SUITE_P(Velt, StopSignals, ::testing::Values(SIGTERM, SIGINT, SIGHUP));

// Stopped while it still starts (here at the first-time questions), a station has no situation
// to save: the backup of its last run is left as it was.
TEST(Velt, AStopDuringTheStartUpKeepsTheLastBackup) {
  StationDirectory station;
  station.copyFixture("core/MAPLIST.vlt");
  station.copyFixture("core/MAPS/AREA.MAP", "MAPS/AREA.MAP");
  station.write("BAKS/BACKUP.BK", "the last run's\r\n");
  const std::string started = station.file("started");
  test::StandIn velt(VELT_BINARY, {"--headless", "--com1", "none", "--com2", "none", "--home",
                                       station.path(), "--keys", "{wait 1}{shot " + started + "}"});
  ASSERT_TRUE(velt.waitForPath(started + ".txt", 20));
  EXPECT_EQ(velt.stop(SIGTERM), 0);
  EXPECT_EQ(station.read("BAKS/BACKUP.BK"), "the last run's\r\n");
}

// Two stations in one directory would save into the same files: the second velt is refused while
// the first runs, and the directory is free again once the first has ended, even when it was
// killed and its lock file stayed behind.
TEST(Velt, ASecondVeltInTheSameStationDirectoryIsRefused) {
  StationDirectory station;
  station.copyFixture("core/MAPLIST.vlt");
  station.copyFixture("core/MAPS/AREA.MAP", "MAPS/AREA.MAP");
  station.copyFixture("core/CFIG501.VLT", "CFIG501.CLB");
  const std::string started = station.file("started");
  test::StandIn first(VELT_BINARY, {"--headless", "--com1", "none", "--com2", "none", "--home",
                                        station.path(), "/CLB", "--keys",
                                        "{wait 1}{shot " + started + "}"});
  ASSERT_TRUE(first.waitForPath(started + ".txt", 20));
  RunResult second = runVelt(withQuietRun({"--home", station.path(), "/CLB", "--run-for", "5",
                                           "--text-dump", station.file("second.txt")}));
  EXPECT_EQ(second.exitCode, 1) << second.errors;
  EXPECT_NE(second.errors.find("velt: the station directory " + station.path() +
                               " is in use by another velt (process "),
            std::string::npos)
      << second.errors;
  EXPECT_NE(second.errors.find("--home"), std::string::npos) << second.errors;
  EXPECT_FALSE(station.exists("second.txt")) << "the refused run showed nothing";

  // Killed, the first leaves its lock file; a process that is gone holds no lock.
  EXPECT_EQ(first.stop(SIGKILL), -1);
  EXPECT_TRUE(station.exists(".velt.lock"));
  RunResult third = runVelt(withQuietRun({"--home", station.path(), "/CLB", "--run-for", "5"}));
  EXPECT_EQ(third.exitCode, 0) << third.errors;
  EXPECT_EQ(third.errors.find("in use"), std::string::npos) << third.errors;
}

// Legend: a bad command line and a word of its message.
struct RefusalCase {
  const char* name;
  std::vector<std::string> arguments;
  const char* message;
};

class Refusals : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(Refusals, PrintAClearMessageAndExitWithStatus2) {
  RunResult run = runVelt(GetParam().arguments);
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.errors.find(GetParam().message), std::string::npos) << run.errors;
  EXPECT_NE(run.errors.find("velt --help"), std::string::npos) << run.errors;
}

INSTANTIATE_TEST_SUITE_P(
    Velt, Refusals,
    ::testing::Values(RefusalCase{"unknownOption", {"--fast"}, "unknown option --fast"},
                      RefusalCase{"badVideo", {"--video", "vga"}, "ega, cga or mono"},
                      RefusalCase{"missingValue", {"--home"}, "--home needs a value"},
                      RefusalCase{"badExtension", {"/../x"}, "not a configuration extension"},
                      RefusalCase{"badKeys", {"--keys", "{Nokey}"}, "--keys"},
                      RefusalCase{"badScale", {"--scale", "9"}, "--scale takes a whole number"},
                      RefusalCase{"emptyScale", {"--scale="}, "--scale takes a whole number"},
                      RefusalCase{"unwritableLog",
                                  {"--headless", "--com1-log", "/nonexistent-dir/com1.log"},
                                  "com1.log"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Velt, HelpAndVersion) {
  RunResult help = runVelt({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.output.find("usage: velt [/XXX] [options]"), std::string::npos);
  RunResult version = runVelt({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.output, "velt 5.01a\n");
}

// A start-up that cannot go on says why on the terminal too, and a headless run ends at once with
// a failure status (no --run-for: a run that waited would be killed by the time limit).
struct FatalStartCase {
  const char* name;
  bool missingHome;
  bool mapList;      // the station has its map list, but not the map it names
  const char* said;  // after "velt: " and before the station directory
};

class FatalStart : public ::testing::TestWithParam<FatalStartCase> {};

TEST_P(FatalStart, SaysItsReasonOnTheTerminalAndEndsAsAFailure) {
  const FatalStartCase& c = GetParam();
  StationDirectory station;
  if (c.mapList) {
    station.copyFixture("core/MAPLIST.vlt");
    station.copyFixture("core/CFIG501.VLT");
  }
  const std::string home = c.missingHome ? station.file("nonexistent") : station.path();
  RunResult run = runVelt(withQuietRun({"--home", home}), 30);
  EXPECT_EQ(run.exitCode, 1) << run.errors;
  EXPECT_EQ(run.errors.rfind(std::string("velt: ") + c.said, 0), 0u) << run.errors;
  EXPECT_NE(run.errors.find(home), std::string::npos) << run.errors;
}

INSTANTIATE_TEST_SUITE_P(
    Velt, FatalStart,
    ::testing::Values(FatalStartCase{"missingHome", true, false, "the station directory "},
                      FatalStartCase{"noMapList", false, false,
                                     "Can't run without MAPLIST.vlt file! (there is none in "},
                      FatalStartCase{"noLoadableMap", false, true, "Can't find MAPS! AREA.MAP"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velt::e2e
