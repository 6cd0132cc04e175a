// The station lists through the real program: a list left open while replayed traffic arrives,
// and a tracked and an alarmed station chosen from the position list with the keyboard.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"

namespace velt::e2e {
namespace {

RunResult runReplay(const StationDirectory& station, const std::string& keys,
                    const std::string& seconds) {
  return runVelt({"--headless", "--home", station.path(), "--com1",
                  "replay:" + station.file("traffic.replay"), "--com2", "none", "--virtual-clock",
                  "2024-03-21 15:30:00", "--keys", keys, "--run-for", seconds, "--text-dump",
                  station.file("end.txt"), "--sound-log", station.file("sound.log"), "/DEM"});
}

std::string padded(std::string text) {
  text.resize(80, ' ');
  return text;
}

TEST(StationListsRun, ALatestBeaconsListLeftOpenFollowsTheTraffic) {
  StationDirectory station;
  copyDemoStation(station);
  station.write("traffic.replay",
                "5\tW3ABC>BEACON:first text\\r\n"
                "6\tK3XYZ>BEACON:another station\\r\n"
                "20\tW3ABC>BEACON:second text\\r\n"
                "25\tN3NEW>BEACON:a newcomer\\r\n");
  const RunResult run = runReplay(station, "{wait 10}L", "40");
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const std::vector<std::string> rows = readTextDump(station.file("end.txt"));
  ASSERT_EQ(rows.size(), 25u);
  EXPECT_EQ(rows[1].substr(0, 41), "     LATEST BCNS time of latest receipt  ");
  EXPECT_EQ(rows[6], padded("W3ABC     211530 second text"));
  EXPECT_EQ(rows[7], padded("K3XYZ     211530 another station"));
  EXPECT_EQ(rows[8], padded("N3NEW     211530 a newcomer"));
}

TEST(StationListsRun, TrackedAndAlarmedStationsChosenFromThePositionList) {
  StationDirectory station;
  copyDemoStation(station);
  // The demo view at 32 miles: 38 53.86 N, 077 02.18 W.
  station.write("CFIG501.DEM", demoConfigurationAt(station.read("CFIG501.DEM"), 32));
  station.write("traffic.replay",
                "5\tW3TRK>VELT:!3854.00N/07702.00W>tracked car\\r\n"
                "6\tW3ALM>VELT:!3855.00N/07703.00W>alarmed car\\r\n"
                "30\tW3TRK>VELT:!3930.00N/07702.00W>far north\\r\n"
                "50\tW3ALM>VELT:!3856.00N/07703.00W>moved\\r\n"
                "51\tW3OTH>VELT:!3853.00N/07701.00W>someone else\\r\n");
  const std::string trackedShot = station.file("tracked");
  const RunResult run =
      runReplay(station,
                "{wait 10}P{Down}{Down}{Enter}TP{Down}{Down}{Down}{Enter}A {wait 30}{shot " +
                    trackedShot + "}",
                "70");
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  // The tracked station ran off the top: the map follows it, and says so.
  const std::vector<std::string> tracked = readTextDump(trackedShot + ".txt");
  ASSERT_EQ(tracked.size(), 25u);
  EXPECT_EQ(tracked[0].substr(22, 23), " AUTO-TRACK MODE IS ON ");
  EXPECT_EQ(tracked[1].substr(0, 14), " Lat  39 15.66") << "80 % of the reach below it";
  // The alarmed station moved: ten tones of 2000 Hz, and the map shows it.
  std::istringstream sounds(station.read("sound.log"));
  std::string line;
  int alarms = 0;
  while (std::getline(sounds, line)) {
    std::istringstream fields(line);
    double at = 0, hertz = 0;
    fields >> at >> hertz;
    if (hertz == 2000) ++alarms;
  }
  EXPECT_GE(alarms, 10);
  const std::vector<std::string> end = readTextDump(station.file("end.txt"));
  ASSERT_EQ(end.size(), 25u);
  EXPECT_EQ(end[1].substr(0, 14), " Lat  38 56   ");
  EXPECT_EQ(end[2].substr(0, 15), " Lon 077 03   W");
}

}  // namespace
}  // namespace velt::e2e
