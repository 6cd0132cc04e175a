// The instrument port end to end on the virtual clock: a real receiver's log on COM2 as
// velt-instrument paces it, DGPS corrections and another station's relayed sentence heard on COM1,
// and velt, headless on the demo station with a GPS configured, moves its own station to the
// receiver's fix, puts the relaying station on the map and passes the corrections to the receiver
// byte for byte (what it writes to COM2 is logged).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"

namespace velt::e2e {
namespace {

namespace fs = std::filesystem;

#if defined(VELT_INSTRUMENT_BINARY) && defined(VELT_REALWORLD_DIR)

// A Garmin handheld in Centreville, Virginia: 21 miles west of the demo station's map centre.
const fs::path receiverLog = fs::path(VELT_REALWORLD_DIR) / "nmea" / "GPSmap-76S.log";
constexpr const char* corrections = "RTCM1 +4A3F-0C11 +0012 =66;59@";

// "$" + body + "*" + its checksum. The station stands still (speed 0), so that no dead reckoning
// moves it from where its sentence puts it, whatever the time of day the test runs.
std::string withChecksum(const std::string& body) {
  int sum = 0;
  for (char c : body) sum ^= static_cast<unsigned char>(c);
  char checksum[4];
  std::snprintf(checksum, sizeof checksum, "*%02X", sum);
  return "$" + body + checksum;
}

TEST(InstrumentPort, AReceiverLogOnComTwoMovesTheOwnStationAndGetsTheDgpsCorrections) {
  if (!fs::exists(receiverLog)) GTEST_SKIP() << "no receiver log at " << receiverLog;
  StationDirectory station;
  copyDemoStation(station);
  station.write("CFIG501.GPS", gpsConfiguration(station.read("CFIG501.DEM")));
  // Each packet twice, a few seconds apart: one heard during the station's own command-mode
  // exchange with the TNC may come garbled, as on a real port. The relayed sentence fits in the
  // TNC's 80 columns.
  const std::string relayed =
      "\theard\tK3LMB-9>GPS:" +
      withChecksum("GPRMC,153100,A,3853.000,N,07650.000,W,000.0,045.0,210324,,") + "\n";
  const std::string dgps = std::string("\theard\tW7DGP>DGPS,WIDE:") + corrections + "\n";
  station.write("traffic.txt", "3" + dgps + "4" + relayed + "7" + dgps + "8" + relayed);
  station.write("traffic.replay", replayOfScript(station.read("traffic.txt")));
  const RunResult played = runProgram(
      VELT_INSTRUMENT_BINARY, {"--input", receiverLog.string(), "--mode", "nmea", "--print-replay"});
  ASSERT_EQ(played.exitCode, 0) << played.errors;
  station.write("receiver.replay", played.output);
  const std::string recorded = station.file("to-gps.bin");

  const std::string dump = station.file("gps.txt");
  // CONTROLS, XMT: the station does not transmit, so the TNC port carries only what is heard;
  // SETUP, GPS options, DGPS: the relay to the receiver is switched on.
  RunResult run = runVelt({"--headless", "--home", station.path(), "--com1",
                           "replay:" + station.file("traffic.replay"), "--com2",
                           "replay:" + station.file("receiver.replay"), "--com2-log", recorded,
                           "--virtual-clock", "2024-03-21 15:30:00", "--keys", "CX{Alt-S}GD",
                           "--run-for", "12", "--text-dump", dump, "/GPS"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const std::vector<std::string> rows = readTextDump(dump);
  ASSERT_EQ(rows.size(), 25u);
  const std::string all = joinedRows(rows);

  // The corrections reached the receiver as they were heard, and nothing else was written to it.
  const std::string toReceiver = readWholeFile(recorded);
  EXPECT_TRUE(toReceiver == corrections || toReceiver == std::string(corrections) + corrections)
      << toReceiver;
  EXPECT_NE(all.find("| DGPS-ON"), std::string::npos) << all;
  // The own station stands where the receiver is: well west of the centre of the map.
  int ownRow = 0;
  const int ownColumn = columnOf(rows, "N0VLT", ownRow);
  ASSERT_GT(ownColumn, 0) << all;
  EXPECT_LT(ownColumn, 30) << all;
  // The station that relayed its receiver's sentence is on the map, east of the centre.
  int relayedRow = 0;
  const int relayedColumn = columnOf(rows, "K3LMB-9", relayedRow);
  ASSERT_GT(relayedColumn, 0) << all;
  EXPECT_GT(relayedColumn, 40) << all;
  expectGoldenDump(rows, "instrument_port");
}

#endif

}  // namespace
}  // namespace velt::e2e
