// A KISS TNC end to end: velt-tnc as a KISS modem on a TCP port plays a short stretch of traffic,
// velt speaks to it through kiss-tcp: with its TNC-2 emulation, shows the stations it hears on the
// map and in the heard list, and what it sends in converse mode comes back from the modem's channel
// as frames from its MYCALL via its unproto path, carrying exactly the lines it wrote.
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/e2e_support.h"

namespace velt::e2e {
namespace {

constexpr const char* fixture = "parser_traffic.txt";

// The TCP port a velt-tnc started with "--kiss-tcp 0" listens on, from the line it prints once it
// listens ("velt-tnc: KISS on TCP port N"); 0 when none came within a minute of real time. The
// system chooses the port, so no other program can have taken it meanwhile.
int listeningPort(const StationDirectory& station, const std::string& printed) {
  const std::string mark = "KISS on TCP port ";
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < deadline) {
    const std::string text = station.read(printed);
    const std::size_t at = text.find(mark);
    const std::size_t end = at == std::string::npos ? at : text.find('\n', at);
    if (end != std::string::npos) return std::stoi(text.substr(at + mark.size()));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return 0;
}

// The frames of a --transmitted log, without their times.
std::vector<std::string> loggedFrames(const std::string& log) {
  std::vector<std::string> frames;
  std::istringstream in(log);
  std::string line;
  while (std::getline(in, line)) {
    const std::size_t tab = line.find('\t');
    if (tab != std::string::npos) frames.push_back(line.substr(tab + 1));
  }
  return frames;
}

#ifdef VELT_TNC_BINARY

TEST(KissEndToEnd, TheStationHearsThroughAKissModemAndItsLinesGoOutAsFrames) {
  StationDirectory station;
  copyDemoStation(station);
  station.copyFixture(fixture);
  const std::string transmitted = station.file("transmitted.txt");
  test::StandIn tnc("/bin/sh", {"-c", "exec " + veltTncBinary() + " --kiss-tcp 0 --script " +
                                              station.file(fixture) + " --transmitted " +
                                              transmitted + " >" + station.file("tnc.txt")});
  const int port = listeningPort(station, "tnc.txt");
  ASSERT_GT(port, 0) << station.read("tnc.txt");

  // X sends the own status and position at once, before the traffic; once it is in, the map is
  // photographed and the heard list shown.
  RunResult run =
      runVelt({"--headless", "--home", station.path(), "--com1",
               "kiss-tcp:127.0.0.1:" + std::to_string(port), "--com1-log", station.file("com1.bin"),
               "--com2", "none", "--keys", "{wait 1}X{wait 6}{shot " + station.file("map") + "}H",
               "--run-for", "10", "--text-dump", station.file("end.txt"), "/DEM"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(run.errors.find("KISS"), std::string::npos) << run.errors;

  const std::string map = station.read("map.txt");
  const std::string heard = station.read("end.txt");
  for (const char* call : {"W3DCA", "WB3DIG", "N3FDX", "KB3NRQ"}) {
    EXPECT_NE(map.find(call), std::string::npos) << call << "\n" << map;
    EXPECT_NE(heard.find(call), std::string::npos) << call << "\n" << heard;
  }

  // Every frame the modem was given is one converse line of the station, in order, from its
  // MYCALL to VELT via the path of its UNPROTO command (MYCALL is the first command of the
  // set-up, so the start-up queries go out too).
  const std::string bytes = station.read("com1.bin");
  ASSERT_NE(bytes.find("MYCALL N0VLT\r"), std::string::npos) << bytes;
  ASSERT_NE(bytes.find("UN VELT via RELAY\r"), std::string::npos) << bytes;
  const std::vector<std::string> lines = converseLines(bytes);
  // The modem reads the station's last lines on its own time: it is given up to a minute of real
  // time for them (a loaded machine can be slow), and is looked at again until they are there.
  std::vector<std::string> frames;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  for (;;) {
    frames = loggedFrames(station.read("transmitted.txt"));
    if (frames.size() >= lines.size() || std::chrono::steady_clock::now() > deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_FALSE(frames.empty());
  std::vector<std::string> expected;
  for (const std::string& line : lines) expected.push_back("N0VLT>VELT,RELAY:" + line);
  EXPECT_EQ(frames, expected) << bytes;
  bool position = false;
  for (const std::string& line : lines) {
    position = position || line.find("/3853.86N/07702.19W-") != std::string::npos;
  }
  EXPECT_TRUE(position) << bytes;
}

#endif

}  // namespace
}  // namespace velt::e2e
