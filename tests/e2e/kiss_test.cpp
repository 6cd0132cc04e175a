// A KISS TNC end to end: velt-tnc as a KISS modem on a TCP port plays a short stretch of traffic,
// velt speaks to it through kiss-tcp: with its TNC-2 emulation, shows the stations it hears on the
// map and in the heard list, and what it sends in converse mode comes back from the modem's channel
// as frames from its MYCALL via its unproto path, carrying exactly the lines it wrote.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/e2e_support.h"

namespace velt::e2e {
namespace {

constexpr const char* fixture = "parser_traffic.txt";

// A loopback TCP port nobody listens on now.
int freePort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    if (fd >= 0) ::close(fd);
    return 0;
  }
  ::close(fd);
  return ntohs(address.sin_port);
}

// Waits (real time) until something listens on the loopback port.
bool waitForListener(int port, double limitSeconds) {
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::milliseconds(static_cast<int>(limitSeconds * 1000));
  while (std::chrono::steady_clock::now() < deadline) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    const bool up = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    if (up) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

// The lines the station typed in converse mode once it had set MYCALL: everything after a "conv"
// or "K" command up to the next command byte, cut at the carriage returns.
std::vector<std::string> converseLines(const std::string& written) {
  std::vector<std::string> lines;
  bool converse = false, mycall = false;
  std::string line;
  for (char c : written) {
    if (c == '\x03') {
      converse = false;
      line.clear();
    } else if (c == '\n') {
      continue;
    } else if (c == '\r') {
      if (converse && mycall && !line.empty()) lines.push_back(line);
      if (!converse && line.rfind("MYCALL ", 0) == 0) mycall = true;
      if (!converse && (line == "conv" || line == "CONV" || line == "K")) converse = true;
      line.clear();
    } else {
      line += c;
    }
  }
  return lines;
}

// The frames of a --transmitted log, without their times.
std::vector<std::string> transmittedFrames(const std::string& log) {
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
  const int port = freePort();
  ASSERT_GT(port, 0);
  const std::string transmitted = station.file("transmitted.txt");
  BackgroundProgram tnc(VELT_TNC_BINARY, {"--kiss-tcp", std::to_string(port), "--script",
                                          station.file(fixture), "--transmitted", transmitted});
  ASSERT_TRUE(waitForListener(port, 10));

  // X sends the own status and position at once; then the map is photographed and the heard
  // list shown.
  RunResult run =
      runVelt({"--headless", "--home", station.path(), "--com1",
               "kiss-tcp:127.0.0.1:" + std::to_string(port), "--com1-log", station.file("com1.bin"),
               "--com2", "none", "--keys", "{wait 12}X{wait 4}{shot " + station.file("map") + "}H",
               "--run-for", "20", "--text-dump", station.file("end.txt"), "/DEM"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(run.errors.find("KISS"), std::string::npos) << run.errors;

  const std::string map = station.read("map.txt");
  const std::string heard = station.read("end.txt");
  for (const char* call : {"W3DCA", "WB3DIG", "N3FDX", "KB3NRQ"}) {
    EXPECT_NE(map.find(call), std::string::npos) << call << "\n" << map;
    EXPECT_NE(heard.find(call), std::string::npos) << call << "\n" << heard;
  }

  // Every frame the modem was given is one converse line of the station, in order, from its
  // MYCALL to VELT via the path of its UNPROTO command (the start-up query typed before MYCALL was
  // set stays unsent).
  const std::string bytes = station.read("com1.bin");
  ASSERT_NE(bytes.find("MYCALL N0VLT\r"), std::string::npos) << bytes;
  ASSERT_NE(bytes.find("UN VELT via RELAY\r"), std::string::npos) << bytes;
  const std::vector<std::string> lines = converseLines(bytes);
  // The modem reads the station's last lines on its own time: it is given a few seconds for them.
  std::vector<std::string> frames;
  for (int tries = 0; tries < 100; ++tries) {
    frames = transmittedFrames(station.read("transmitted.txt"));
    if (frames.size() >= lines.size()) break;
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
