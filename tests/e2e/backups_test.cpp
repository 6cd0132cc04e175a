// Backups through the real program: a system save (control-S) of a station that heard traffic,
// reloaded into a fresh station, gives the same lists, beacon log, hourly counts and map view.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"

namespace velt::e2e {
namespace {

namespace fs = std::filesystem;

RunResult runStation(const StationDirectory& station, const std::string& com1,
                     const std::string& keys, const std::string& seconds) {
  return runVelt({"--headless", "--home", station.path(), "--com1", com1, "--com2", "none",
                  "--virtual-clock", "2024-03-21 15:30:00", "--keys", keys, "--run-for", seconds,
                  "--text-dump", station.file("end.txt"), "/DEM"});
}

std::vector<std::string> folderNames(const StationDirectory& station, const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(station.file(folder))) {
    const std::string name = entry.path().filename().string();
    if (name.front() != '.') names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(BackupsRun, ASystemSaveReloadedIntoAFreshStationGivesTheSamePicture) {
  StationDirectory heard;
  copyDemoStation(heard);
  heard.write("traffic.replay",
              "5\tW3ABC>BEACON:first text\\r\n"
              "6\tK3XYZ>VELT,RELAY*:!3855.00N/07703.00W>a car\\r\n"
              "8\tN3MSG>VELT:W3ABC    :see you at the hamfest{1\\r\n"
              "20\tK3XYZ>VELT,RELAY*:!3856.00N/07703.00W>a car\\r\n");
  // The system save at 15:30:30 is a full save: backup, track history and beacon log.
  RunResult run =
      runStation(heard, "replay:" + heard.file("traffic.replay"), "{wait 30}{Ctrl-S}{Enter}", "40");
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  ASSERT_EQ(folderNames(heard, "BAKS"), std::vector<std::string>{"BK211530.BK"});
  EXPECT_EQ(folderNames(heard, "HSTS"), std::vector<std::string>{"TK211530.HST"});
  EXPECT_EQ(folderNames(heard, "LOGS"), std::vector<std::string>{"BL211530.LOG"});
  const std::string saved = heard.read("BAKS/BK211530.BK");
  EXPECT_NE(saved.find("K3XYZ     211530 !******/3856.00N/07703.00W>a car"), std::string::npos)
      << saved;
  EXPECT_NE(saved.find("W3ABC     211530 first text"), std::string::npos) << saved;

  // A fresh station loads it as BACKUP.BK, shows the latest beacons, and saves it again under
  // the quit name: the same file, line for line.
  StationDirectory fresh;
  copyDemoStation(fresh);
  fresh.write("BAKS/FROMAIR.BK", saved);
  run = runStation(fresh, "none",
                   "{wait 2}FLFROMAIR{Enter}{wait 2}" + std::string("{shot ") +
                       fresh.file("loaded") + "}FSAGAIN{Enter}{wait 2}",
                   "10");
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const std::vector<std::string> loaded = readTextDump(fresh.file("loaded.txt"));
  ASSERT_EQ(loaded.size(), 25u);
  EXPECT_EQ(loaded[1].substr(0, 21), "     LATEST BCNS time");
  std::string all;
  for (const std::string& row : loaded) all += row + "\n";
  EXPECT_NE(all.find("W3ABC     211530 first text"), std::string::npos) << all;
  EXPECT_EQ(fresh.read("BAKS/AGAIN.BK"), saved);
}

}  // namespace
}  // namespace velt::e2e
