// The network feed end to end: velt, headless on the demo station with --com1 feed:HOST:PORT,
// logs in to a stand-in server with its call and the circle of its map view, hears the feed's
// packets, logs in again after the server dropped it or stayed silent for 50 seconds, and shows
// or logs its passcode nowhere.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/version.h"
#include "e2e/e2e_support.h"
#include "support/stand_in_server.h"

namespace velt::e2e {
namespace {

namespace fs = std::filesystem;

// The demo station: N0VLT, its map centred on 38 53.86N 077 02.18W at 8 miles, which the whole
// 640 x 350 picture holds within 26 km of the centre.
std::string demoLogin(const std::string& passcode) {
  return "user N0VLT pass " + passcode + " vers VELT " + veltVersion +
         " filter r/38.90/-77.04/26\r\n";
}

TEST(FeedEndToEnd, TheStationLogsInHearsTheFeedAndLogsInAgainWhenDropped) {
  StationDirectory station;
  copyDemoStation(station);
  const std::string passcode = "23456";
  station.write("PASSCODE.vlt", passcode + "\n");
  ::chmod(station.file("PASSCODE.vlt").c_str(), 0600);
  test::StandInServer server;
  server.repeat(
      "# stand-in feed keep-alive\r\n"
      "W3DCA>VELT,TCPIP*,qAC,T2TEST:!3854.20N/07702.05W-DC Radio Club\r\n"
      "KB3NRQ>VELT,TCPIP*,qAC,T2TEST:!3849.05N/07703.30W-Old Town Alexandria\r\n",
      0.5);

  const std::string dump = station.file("feed.txt"), sent = station.file("sent.bin");
  RunResult run;
  std::thread velt([&] {
    run = runVelt({"--headless", "--home", station.path(), "--com1", "feed:" + server.hostPort(),
                   "--com1-log", sent, "--com2", "none", "--run-for", "6", "--text-dump", dump,
                   "/DEM"});
  });
  const bool firstLogin = server.waitForReceived(1, "\r\n");
  if (firstLogin) server.dropConnection();
  const bool secondLogin = server.waitForReceived(2, "\r\n");
  velt.join();
  ASSERT_TRUE(firstLogin) << run.errors;
  ASSERT_TRUE(secondLogin) << run.errors;
  ASSERT_EQ(run.exitCode, 0) << run.errors;

  // The login line exactly, on both connections, and after it only the station's own packets
  // (its status, position and queries), as packets that came in over the network.
  ASSERT_TRUE(server.waitForClosed(2));
  for (int connection = 1; connection <= 2; ++connection) {
    std::istringstream lines(server.received(connection));
    std::string line;
    ASSERT_TRUE(std::getline(lines, line)) << connection;
    EXPECT_EQ(line + "\n", demoLogin(passcode)) << connection;
    while (std::getline(lines, line)) {
      EXPECT_EQ(line.rfind("N0VLT>VELT,TCPIP*:", 0), 0u) << line;
      EXPECT_EQ(line.back(), '\r') << line;
    }
  }
  EXPECT_NE(server.received(2).find("N0VLT>VELT,TCPIP*:"), std::string::npos) << server.received(2);
  EXPECT_NE(run.errors.find("velt: COM1: the connection has closed (reopening it)"),
            std::string::npos)
      << run.errors;
  EXPECT_NE(run.errors.find("velt: COM1: reopened"), std::string::npos) << run.errors;

  // The feed's stations are on the map; its comment lines left nothing.
  const std::vector<std::string> rows = readTextDump(dump);
  ASSERT_EQ(rows.size(), 25u);
  const std::string all = joinedRows(rows);
  EXPECT_NE(all.find("W3DCA"), std::string::npos) << all;
  EXPECT_NE(all.find("KB3NRQ"), std::string::npos) << all;
  EXPECT_EQ(all.find("keep-alive"), std::string::npos) << all;

  // The passcode is in no output, no dump, no port log and no file the station wrote.
  EXPECT_EQ(run.output.find(passcode), std::string::npos) << run.output;
  EXPECT_EQ(run.errors.find(passcode), std::string::npos) << run.errors;
  for (const auto& entry : fs::recursive_directory_iterator(station.path())) {
    if (!entry.is_regular_file() || entry.path().filename() == "PASSCODE.vlt") continue;
    const std::string contents = readWholeFile(entry.path());
    if (contents.find(passcode) == std::string::npos) continue;
    // The maps hold every number there is; what the run left differs from the template.
    const fs::path relative = fs::relative(entry.path(), station.path());
    const fs::path data = fs::path(VELT_SOURCE_DIR) / "data";
    const bool asShipped = contents == readWholeFile(data / "demo" / relative) ||
                           contents == readWholeFile(data / "station" / relative);
    EXPECT_TRUE(asShipped) << entry.path();
  }
}

TEST(FeedEndToEnd, ASilentFeedIsMadeAgainAfter50SecondsAndReceiveOnlySendsNothingElse) {
  StationDirectory station;
  copyDemoStation(station);
  test::StandInServer server;
  // The virtual clock: five minutes of program time pass as fast as the station can run them,
  // and the server says nothing at all.
  RunResult run = runVelt({"--headless", "--home", station.path(), "--com1",
                           "feed:" + server.hostPort(), "--com2", "none", "--virtual-clock",
                           "2024-03-21 15:30:00", "--run-for", "300", "/DEM"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const int connections = server.connections();
  ASSERT_GE(connections, 2) << run.errors;
  ASSERT_TRUE(server.waitForClosed(connections));
  for (int connection = 1; connection <= connections; ++connection) {
    EXPECT_EQ(server.received(connection), demoLogin("-1")) << "connection " << connection;
  }
  EXPECT_NE(run.errors.find("velt: COM1: the feed has been silent for 50 seconds (reopening it)"),
            std::string::npos)
      << run.errors;
}

TEST(FeedEndToEnd, TheFeedFollowsTheMapsRangeAndCentre) {
  StationDirectory station;
  copyDemoStation(station);
  test::StandInServer server;
  // PgDn halves the range, PgUp doubles it again, and the cursor moved to the east and Home
  // centre the map there.
  RunResult run =
      runVelt({"--headless", "--home", station.path(), "--com1", "feed:" + server.hostPort(),
               "--com2", "none", "--virtual-clock", "2024-03-21 15:30:00", "--keys",
               "{wait 5}{PgDn}{wait 5}{PgUp}{wait 5}{Home}{wait 5}"
               "{Right}{Right}{Right}{Right}{Home}",
               "--run-for", "30", "/DEM"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  ASSERT_TRUE(server.waitForClosed(1));
  const std::string received = server.received(1);
  const std::string expected = demoLogin("-1") + "#filter r/38.90/-77.04/13\r\n" +
                               "#filter r/38.90/-77.04/26\r\n#filter r/38.90/-77.02";
  EXPECT_EQ(received.substr(0, expected.size()), expected) << received;
  EXPECT_EQ(received.back(), '\n') << received;
}

}  // namespace
}  // namespace velt::e2e
