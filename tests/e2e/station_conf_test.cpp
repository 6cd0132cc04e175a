// velt.conf through the real program: a station whose file names its TNC hears it without
// --com1, the command line wins over the file, a bad line ends the run naming its file and line,
// old logs go after keep-days, a new station starts with the file commented out, and every
// program's --help fits 80 columns.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"

namespace velt::e2e {
namespace {

namespace fs = std::filesystem;

constexpr const char* traffic =
    "5\tW3ABC>BEACON:heard through velt.conf\\r\n"
    "6\tK3XYZ>BEACON:another station\\r\n";

RunResult runDemo(const StationDirectory& station, std::vector<std::string> extra) {
  std::vector<std::string> arguments = {"--headless", "--home", station.path(), "--virtual-clock",
                                        "2024-03-21 15:30:00", "--keys", "{wait 10}L",
                                        "--run-for", "20", "--text-dump", station.file("end.txt"),
                                        "/DEM"};
  arguments.insert(arguments.end(), extra.begin(), extra.end());
  return runVelt(arguments);
}

TEST(StationConf, AStationWhoseFileNamesAReplayAsCom1HearsItWithoutAnOption) {
  StationDirectory station;
  copyDemoStation(station);
  station.write("traffic.replay", traffic);
  // The replay's name is the station directory's own file; the log goes there as well.
  station.write("velt.conf",
                "# the demo's devices\n"
                "com1 = replay:traffic.replay\n"
                "  com2=none\n"
                "com1-log = written.log\n");
  const RunResult run = runDemo(station, {});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const std::string rows = joinedRows(readTextDump(station.file("end.txt")));
  EXPECT_NE(rows.find("W3ABC     211530 heard through velt.conf"), std::string::npos) << rows;
  EXPECT_NE(rows.find("K3XYZ     211530 another station"), std::string::npos) << rows;
  // The station's own set-up went to the port it heard on.
  EXPECT_FALSE(station.read("written.log").empty());
}

TEST(StationConf, TheFileSetsTheFormsOnTheAir) {
  StationDirectory station;
  copyDemoStation(station);
  station.write("traffic.replay", traffic);
  station.write("velt.conf",
                "com1 = replay:traffic.replay\ncom2 = none\ncom1-log = sent.bin\nair = today\n");
  const RunResult run = runDemo(station, {});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const std::string sent = station.read("sent.bin");
  // Today's position form, stamped in UTC (the demo's clock runs five hours behind).
  EXPECT_NE(sent.find("\r@212030z3853.86N/07702.19W-VELT demo station"), std::string::npos)
      << sent;
}

TEST(StationConf, TheCommandLineWinsOverTheFile) {
  StationDirectory station;
  copyDemoStation(station);
  station.write("traffic.replay", traffic);
  station.write("other.replay", "5\tN3NEW>BEACON:from the command line\\r\n");
  station.write("velt.conf", "com1 = replay:traffic.replay\ncom2 = none\n");
  const RunResult run = runDemo(station, {"--com1", "replay:" + station.file("other.replay")});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const std::string rows = joinedRows(readTextDump(station.file("end.txt")));
  EXPECT_NE(rows.find("N3NEW     211530 from the command line"), std::string::npos) << rows;
  EXPECT_EQ(rows.find("W3ABC"), std::string::npos) << rows;
}

// Legend: the file, the line of it that is refused, and what the message says of it.
struct BadFileCase {
  const char* name;
  const char* file;
  int line;
  const char* reason;
};

class BadStationConf : public ::testing::TestWithParam<BadFileCase> {};

TEST_P(BadStationConf, EndsTheRunWithTheFileAndLineBeforeAnythingStarts) {
  const BadFileCase& c = GetParam();
  StationDirectory station;
  copyDemoStation(station);
  station.write("velt.conf", c.file);
  const RunResult run = runDemo(station, {});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.errors, "velt: " + station.file("velt.conf") + ":" + std::to_string(c.line) +
                            ": " + c.reason + "\n");
  EXPECT_FALSE(station.exists("end.txt"));
}

INSTANTIATE_TEST_SUITE_P(
    Velt, BadStationConf,
    ::testing::Values(
        BadFileCase{"noEquals", "# devices\ncom1 /dev/ttyUSB0\n", 2,
                    "\"com1 /dev/ttyUSB0\" is not key = value"},
        BadFileCase{"unknownKey", "comm1 = /dev/ttyUSB0\n", 1,
                    "unknown key \"comm1\" (the keys are com1, com2, com1-log, com2-log, scale, "
                    "air and keep-days)"},
        BadFileCase{"twice", "com2 = none\n\ncom2 = gpsd\n", 3,
                    "com2 is set again (first on line 1)"},
        BadFileCase{"noValue", "com1 =\n", 1, "com1 needs a value"},
        BadFileCase{"badScale", "com1 = none\nscale = 9\n", 2,
                    "scale takes a whole number from 1 to 8, not \"9\""},
        BadFileCase{"badAir", "air = modern\n", 1, "air takes classic or today, not \"modern\""},
        BadFileCase{"badKeepDays", "keep-days = a week\n", 1,
                    "keep-days takes a number of days from 1 to 99999 or \"all\", not \"a week\""}),
    [](const auto& info) { return std::string(info.param.name); });

// keep-days: the logs and tracks last written before that many days go when the station starts;
// newer ones and other files stay.
TEST(StationConf, LogsAndTracksPastKeepDaysAreRemovedAtTheStart) {
  StationDirectory station;
  copyDemoStation(station);
  const auto daysOld = [&](const std::string& name, int days) {
    station.write(name, "W3ABC>VELT:old\r\n");
    fs::last_write_time(station.file(name),
                        fs::file_time_type::clock::now() - std::chrono::hours(24 * days));
  };
  daysOld("LOGS/BL010000.LOG", 40);
  daysOld("HSTS/TK010000.HST", 40);
  daysOld("LOGS/BL200000.LOG", 10);
  daysOld("LOGS/NOTES.TXT", 40);
  station.write("velt.conf", "com1 = none\ncom2 = none\nkeep-days = 30\n");
  const RunResult run = runDemo(station, {});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_FALSE(station.exists("LOGS/BL010000.LOG"));
  EXPECT_FALSE(station.exists("HSTS/TK010000.HST"));
  EXPECT_TRUE(station.exists("LOGS/BL200000.LOG"));
  EXPECT_TRUE(station.exists("LOGS/NOTES.TXT"));
}

TEST(StationConf, ANewStationStartsWithTheFileCommentedOut) {
  StationDirectory work;
  const std::string station = work.file("new");
  ASSERT_EQ(runVelt({"--new-station", station}).exitCode, 0);
  std::istringstream file(work.read("new/velt.conf"));
  int examples = 0;
  for (std::string line; std::getline(file, line);) {
    EXPECT_TRUE(line.empty() || line.front() == '#') << line;
    if (line.starts_with("# ") && line.find(" = ") != std::string::npos &&
        line.find("  ") == std::string::npos) {
      ++examples;
    }
  }
  EXPECT_GE(examples, 7);  // one commented example of every key
}

TEST(Programs, HelpFitsAnEightyColumnTerminal) {
  const std::vector<std::string> programs = {
      VELT_BINARY,
#ifdef VELT_TNC_BINARY
      VELT_TNC_BINARY,
#endif
#ifdef VELT_MAPGEN_BINARY
      VELT_MAPGEN_BINARY,
#endif
#ifdef VELT_INSTRUMENT_BINARY
      VELT_INSTRUMENT_BINARY,
#endif
#ifdef VELT_GPX_BINARY
      VELT_GPX_BINARY,
#endif
  };
  for (const std::string& program : programs) {
    const RunResult run = runProgram(program, {"--help"});
    ASSERT_EQ(run.exitCode, 0) << program;
    std::istringstream text(run.output);
    for (std::string line; std::getline(text, line);) {
      EXPECT_LE(line.size(), 79u) << program << ": " << line;
    }
  }
}

}  // namespace
}  // namespace velt::e2e
