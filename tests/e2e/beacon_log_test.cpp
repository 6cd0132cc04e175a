// The beacon log on a busy channel, end to end: a replay of many new beacon texts writes the log
// files several times, and the notice of each write leaves the map screen where it was; the end of
// the replay is said on the terminal.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"

namespace velt::e2e {
namespace {

constexpr int beaconCount = 200;

// Each line a new station with its beacon text, five a second.
std::string busyChannel() {
  std::string replay;
  for (int n = 0; n < beaconCount; ++n) {
    const std::string call = "K" + std::to_string(1 + n % 9) + "B" + std::string(1, 'A' + n / 26 % 26) +
                             std::string(1, 'A' + n % 26);
    // Long enough that a notice written after the line would run past column 80.
    replay += std::to_string(5 + n * 0.2) + "\t" + call + ">BEACON:Beacon text number " +
              std::to_string(n) + " on a busy channel, long to the end of the row\\r\\n\n";
  }
  return replay;
}

TEST(BeaconLogRun, TheNoticesOfLogWritesLeaveTheMapRowsInPlace) {
  StationDirectory station;
  copyDemoStation(station);
  station.write("busy.replay", busyChannel());
  const std::string dump = station.file("busy.txt");
  RunResult run = runVelt({"--headless", "--home", station.path(), "--com1",
                           "replay:" + station.file("busy.replay"), "--com2", "none",
                           "--virtual-clock", "2024-03-21 15:30:00", "--run-for", "60",
                           "--text-dump", dump, "/DEM"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  // The log was written (48 lines a file): each write wrote its notice.
  int logFiles = 0;
  for (const auto& entry : std::filesystem::directory_iterator(station.file("LOGS"))) {
    logFiles += entry.path().extension() == ".LOG" ? 1 : 0;
  }
  EXPECT_GE(logFiles, 1);
  const std::vector<std::string> rows = readTextDump(dump);
  ASSERT_EQ(rows.size(), 25u);
  // No row above the status rows holds a beacon line or a notice pushed up into it; row 24 shows
  // the last beacon text ("Bcn:"), the bottom line the last line heard.
  for (std::size_t row = 0; row + 2 < rows.size(); ++row) {
    EXPECT_EQ(rows[row].find("BEACON-LOG="), std::string::npos) << "row " << row + 1 << "\n"
                                                                << joinedRows(rows);
    EXPECT_EQ(rows[row].find("Beacon text number"), std::string::npos)
        << "row " << row + 1 << "\n"
        << joinedRows(rows);
  }
  const std::string last = "Beacon text number " + std::to_string(beaconCount - 1);
  EXPECT_EQ(rows[23].rfind("Bcn:", 0), 0u) << joinedRows(rows);
  EXPECT_EQ(rows[24].rfind("New:", 0), 0u) << joinedRows(rows);
  EXPECT_NE(rows[24].find(last), std::string::npos) << joinedRows(rows);
  // Row 1 keeps the range and the clock of the map screen.
  EXPECT_EQ(rows[0].rfind(" Rng ", 0), 0u) << joinedRows(rows);
  EXPECT_NE(rows[0].find("At 15"), std::string::npos) << joinedRows(rows);

  // The replay's end is said once on the terminal.
  const std::string ended =
      "velt: the replay " + station.file("busy.replay") + " has ended: " +
      std::to_string(beaconCount) + " chunks, the last at 44.8 s\n";
  EXPECT_NE(run.errors.find(ended), std::string::npos) << run.errors;
  EXPECT_EQ(run.errors.find(ended, run.errors.find(ended) + 1), std::string::npos) << run.errors;
}

}  // namespace
}  // namespace velt::e2e
