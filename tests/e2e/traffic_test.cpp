// Monitored traffic end to end: velt-tnc plays a short script on a pseudo-terminal and velt,
// headless on the demo station, decodes it (bottom line, start-up queries on the port); the same
// traffic replayed from a file on the virtual clock gives the same stations on the map.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"

namespace velt::e2e {
namespace {

constexpr const char* fixture = "parser_traffic.txt";
constexpr const char* runSeconds = "15";
constexpr const char* lastLine = "K3LMB>BEACON:Bill in Arlington, QRV 2m and 70cm";

// The script's heard frames as a replay file: each frame arrives as the TNC prints it (with
// AUTOLF on, carriage return and line feed) at its second.
std::string replayOfScript(const std::string& script) {
  std::istringstream in(script);
  std::string line, replay;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const std::size_t first = line.find('\t');
    const std::size_t second = line.find('\t', first + 1);
    if (line.substr(first + 1, second - first - 1) != "heard") continue;
    replay += line.substr(0, first) + "\t" + line.substr(second + 1) + "\\r\\n\n";
  }
  return replay;
}

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream contents;
  contents << in.rdbuf();
  return contents.str();
}

int countOf(const std::string& text, const std::string& what) {
  int count = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
    ++count;
  }
  return count;
}

std::string joined(const std::vector<std::string>& rows) {
  std::string all;
  for (const std::string& row : rows) all += row + "\n";
  return all;
}

#ifdef VELT_TNC_BINARY

TEST(TrafficTest, TheTncsLinesAreDecodedAndTheStartUpQueriesSent) {
  StationDirectory station;
  copyDemoStation(station);
  station.copyFixture(fixture);
  const std::string link = station.file("tnc-link");
  BackgroundProgram tnc(VELT_TNC_BINARY, {"--pty", link, "--script", station.file(fixture)});
  ASSERT_TRUE(tnc.waitForPath(link));

  const std::string dump = station.file("live.txt"), sent = station.file("sent.bin");
  RunResult run =
      runVelt({"--headless", "--home", station.path(), "--com1", link, "--com1-log", sent, "--com2",
               "none", "--run-for", runSeconds, "--text-dump", dump, "/DEM"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const std::vector<std::string> rows = readTextDump(dump);
  ASSERT_EQ(rows.size(), 25u);

  // The last line's status label and the line itself.
  std::string bottom = std::string("New:") + lastLine;
  bottom.resize(80, ' ');
  EXPECT_EQ(rows[24], bottom) << joined(rows);
  // The stations of the script are on the map; the refused lines left nothing.
  const std::string all = joined(rows);
  for (const char* call : {"W3DCA", "WB3DIG", "N3FDX", "MARATHON", "KB3NRQ"}) {
    EXPECT_NE(all.find(call), std::string::npos) << call << "\n" << all;
  }
  EXPECT_EQ(all.find("KC3XYZ"), std::string::npos);
  // Nothing else of the station's own is sent yet: the two queries that follow start-up.
  EXPECT_EQ(countOf(readAll(sent), "?VELT?\r"), 2) << readAll(sent);
}

TEST(TrafficTest, TheSameTrafficReplayedOnTheVirtualClockGivesTheSameStations) {
  StationDirectory live, replayed;
  copyDemoStation(live);
  copyDemoStation(replayed);
  live.copyFixture(fixture);
  const std::string link = live.file("tnc-link");
  BackgroundProgram tnc(VELT_TNC_BINARY, {"--pty", link, "--script", live.file(fixture)});
  ASSERT_TRUE(tnc.waitForPath(link));
  RunResult liveRun =
      runVelt({"--headless", "--home", live.path(), "--com1", link, "--com2", "none", "--run-for",
               runSeconds, "--text-dump", live.file("live.txt"), "/DEM"});
  ASSERT_EQ(liveRun.exitCode, 0) << liveRun.errors;

  replayed.write("traffic.replay", replayOfScript(live.read(fixture)));
  RunResult replayRun = runVelt({"--headless", "--home", replayed.path(), "--com1",
                                 "replay:" + replayed.file("traffic.replay"), "--com2", "none",
                                 "--virtual-clock", "2024-03-21 15:30:00", "--run-for", runSeconds,
                                 "--text-dump", replayed.file("replayed.txt"), "/DEM"});
  ASSERT_EQ(replayRun.exitCode, 0) << replayRun.errors;

  const std::vector<std::string> liveRows = readTextDump(live.file("live.txt"));
  const std::vector<std::string> replayRows = readTextDump(replayed.file("replayed.txt"));
  ASSERT_EQ(liveRows.size(), 25u);
  ASSERT_EQ(replayRows.size(), 25u);
  // Row 1 holds the clock and the countdowns, and a beacon text shown on row 24 ("Bcn:" and the
  // heard record) the time it was heard; every other row (the map with the stations' callsigns,
  // the status line, the bottom line) is the same, but for the notice that the replayed TNC did
  // not answer the status transmission's command-mode exchange.
  for (std::size_t row = 1; row < 25; ++row) {
    std::string liveRow = liveRows[row], replayRow = replayRows[row];
    if (replayRow.find(" *TNC not respondng*") != std::string::npos) continue;
    if (row == 23 && liveRow.rfind("Bcn:", 0) == 0) {
      liveRow.replace(14, 6, 6, ' ');
      replayRow.replace(14, 6, 6, ' ');
    }
    EXPECT_EQ(liveRow, replayRow) << "row " << row + 1 << "\n"
                                  << joined(liveRows) << "\n"
                                  << joined(replayRows);
  }
  EXPECT_NE(joined(replayRows).find("KB3NRQ"), std::string::npos);
}

#endif

}  // namespace
}  // namespace velt::e2e
