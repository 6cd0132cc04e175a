// Monitored traffic end to end: a short stretch of traffic replayed on the virtual clock gives the
// checked-in screen (the bottom line, the stations on the map) and the start-up queries on the
// port; velt-tnc playing the same script on a pseudo-terminal in real time gives the same screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"

namespace velt::e2e {
namespace {

namespace fs = std::filesystem;

constexpr const char* fixture = "parser_traffic.txt";
// The second five-second task sends the second start-up query.
constexpr const char* runSeconds = "11";
constexpr const char* clockStart = "2024-03-21 15:30:00";
constexpr const char* lastLine = "K3LMB>BEACON:Bill in Arlington, QRV 2m and 70cm";

int countOf(const std::string& text, const std::string& what) {
  int count = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
    ++count;
  }
  return count;
}

// The arguments of a headless run of the demo station on the TNC at com1.
std::vector<std::string> stationRun(const StationDirectory& station, const std::string& com1,
                                    const std::vector<std::string>& more) {
  std::vector<std::string> arguments = {"--headless", "--home", station.path(), "--com1", com1,
                                        "--com1-log", station.file("sent.bin"), "--com2", "none",
                                        "--run-for", runSeconds, "--text-dump",
                                        station.file("end.txt"), "/DEM"};
  arguments.insert(arguments.end(), more.begin(), more.end());
  return arguments;
}

// What the station shows and sends once the traffic is in: the last line's status label and the
// line itself at the bottom, the stations of the script on the map but for the refused lines, and
// nothing else of the station's own sent yet but the two queries that follow start-up.
void expectTrafficDecoded(const StationDirectory& station) {
  const std::vector<std::string> rows = readTextDump(station.file("end.txt"));
  ASSERT_EQ(rows.size(), 25u);
  std::string bottom = std::string("New:") + lastLine;
  bottom.resize(80, ' ');
  EXPECT_EQ(rows[24], bottom) << joinedRows(rows);
  const std::string all = joinedRows(rows);
  for (const char* call : {"W3DCA", "WB3DIG", "N3FDX", "MARATHON", "KB3NRQ"}) {
    EXPECT_NE(all.find(call), std::string::npos) << call << "\n" << all;
  }
  EXPECT_EQ(all.find("KC3XYZ"), std::string::npos);
  const std::string sent = readWholeFile(station.file("sent.bin"));
  EXPECT_EQ(countOf(sent, "?VELT?\r"), 2) << sent;
}

TEST(TrafficTest, TheTrafficReplayedOnTheVirtualClockIsDecodedAndTheStartUpQueriesSent) {
  StationDirectory station;
  copyDemoStation(station);
  station.write("traffic.replay", replayOfScript(readWholeFile((fs::path(VELT_TEST_DATA) / fixture).string())));
  RunResult run = runVelt(stationRun(station, "replay:" + station.file("traffic.replay"),
                                     {"--virtual-clock", clockStart}));
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  expectTrafficDecoded(station);
  expectGoldenDump(readTextDump(station.file("end.txt")), "parser_traffic");
}

#ifdef VELT_TNC_BINARY

// The one test on a real pseudo-terminal in real time, with a TNC that answers (ctest label
// "realtime").
TEST(TrafficTest, TheTncsLinesOnAPseudoTerminalGiveTheSameScreen) {
  StationDirectory station;
  copyDemoStation(station);
  station.copyFixture(fixture);
  const std::string link = station.file("tnc-link");
  test::StandIn tnc(VELT_TNC_BINARY, {"--pty", link, "--script", station.file(fixture)});
  ASSERT_TRUE(tnc.waitForPath(link));
  RunResult run = runVelt(stationRun(station, link, {}));
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  expectTrafficDecoded(station);

  // Row 1 holds the clock and the countdowns, and a beacon text shown on row 24 ("Bcn:" and the
  // heard record) the time it was heard; every other row (the map with the stations' callsigns,
  // the status line, the bottom line) is the replay's, but for the notice that the replayed TNC
  // did not answer the status transmission's command-mode exchange.
  const std::vector<std::string> liveRows = readTextDump(station.file("end.txt"));
  const std::vector<std::string> replayRows =
      readTextDump((fs::path(VELT_TEST_DATA) / "golden" / "e2e" / "parser_traffic.txt").string());
  ASSERT_EQ(liveRows.size(), 25u);
  ASSERT_EQ(replayRows.size(), 25u);
  for (std::size_t row = 1; row < 25; ++row) {
    std::string liveRow = liveRows[row], replayRow = replayRows[row];
    if (replayRow.find(" *TNC not respondng*") != std::string::npos) continue;
    if (row == 23 && liveRow.rfind("Bcn:", 0) == 0) {
      liveRow.replace(14, 6, 6, ' ');
      replayRow.replace(14, 6, 6, ' ');
    }
    EXPECT_EQ(liveRow, replayRow) << "row " << row + 1 << "\n"
                                  << joinedRows(liveRows) << "\n"
                                  << joinedRows(replayRows);
  }
}

#endif

}  // namespace
}  // namespace velt::e2e
