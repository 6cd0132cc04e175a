// gpsd end to end: gpsfake plays a real receiver's log through Debian's gpsd, and velt, headless
// on the demo station with a GPS configured and --com2 gpsd:HOST:PORT, moves its own station to
// the receiver's fix.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/e2e_support.h"
#include "support/stand_in_server.h"

namespace velt::e2e {
namespace {

namespace fs = std::filesystem;

#if defined(VELT_REALWORLD_DIR)

// A Garmin handheld in Centreville, Virginia: 21 miles west of the demo station's map centre.
const fs::path receiverLog = fs::path(VELT_REALWORLD_DIR) / "nmea" / "GPSmap-76S.log";

// gpsfake on the PATH, or "".
std::string findGpsfake() {
  const char* path = std::getenv("PATH");
  std::istringstream folders(path ? path : "/usr/bin:/bin");
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    const fs::path candidate = fs::path(folder) / "gpsfake";
    if (!folder.empty() && ::access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return "";
}


// Waits (real time) until something listens on the loopback port.
bool waitForListener(int port, double limitSeconds) {
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
  while (std::chrono::steady_clock::now() < deadline) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    const bool listening =
        ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    if (listening) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

TEST(GpsdEndToEnd, GpsfakesReceiverThroughGpsdMovesTheOwnStation) {
  const std::string gpsfake = findGpsfake();
  if (gpsfake.empty()) {
    GTEST_SKIP() << "gpsfake is not installed (Debian: apt-get install gpsd gpsd-clients)";
  }
  if (!fs::exists(receiverLog)) GTEST_SKIP() << "no receiver log at " << receiverLog;
  const int port = test::freeLoopbackPort();
  ASSERT_GT(port, 0);
  // gpsfake starts its own gpsd on the port and plays the log over and over; an interrupt makes
  // it end that gpsd as well.
  test::StandIn fake(gpsfake,
                         {"-q", "-P", std::to_string(port), "-c", "0.05", receiverLog.string()});
  struct Interrupt {
    test::StandIn& program;
    ~Interrupt() { program.stop(SIGINT); }
  } interrupt{fake};
  ASSERT_TRUE(waitForListener(port, 120)) << "gpsd did not start listening on port " << port;

  StationDirectory station;
  copyDemoStation(station);
  station.write("CFIG501.GPS", gpsConfiguration(station.read("CFIG501.DEM")));
  // CONTROLS, XMT: the station does not transmit. It photographs its screen every second, and the
  // test stops it once the own station stands where the receiver is: a loaded machine may take
  // many seconds to start gpsd and deliver the first fix.
  std::string keys = "CX";
  for (int second = 0; second < 100; ++second) keys += "{wait 1}{shot " + station.file("now") + "}";
  const std::string dump = station.file("gpsd.txt");
  test::StandIn velt(VELT_BINARY, {"--headless", "--home", station.path(), "--com1", "none",
                                   "--com2", "gpsd:127.0.0.1:" + std::to_string(port), "--keys",
                                   keys, "--run-for", "110", "--text-dump", dump, "/GPS"});
  // The own station's column on a dump, or -1 while it is not (yet) a whole screen.
  const auto ownColumnIn = [](const std::string& path) {
    const std::vector<std::string> rows = readTextDump(path);
    int row = 0;
    return rows.size() == 25 ? columnOf(rows, "N0VLT", row) : -1;
  };
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(100);
  while (std::chrono::steady_clock::now() < deadline) {
    const int column = ownColumnIn(station.file("now.txt"));
    if (column > 0 && column < 30) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  ASSERT_EQ(velt.stop(SIGTERM), 0);
  const std::vector<std::string> rows = readTextDump(dump);
  ASSERT_EQ(rows.size(), 25u);
  const std::string all = joinedRows(rows);
  // The own station stands where the receiver is: well west of the centre of the map, where it
  // stands without a GPS.
  int ownRow = 0;
  const int ownColumn = columnOf(rows, "N0VLT", ownRow);
  ASSERT_GT(ownColumn, 0) << all;
  EXPECT_LT(ownColumn, 30) << all;
}

#endif

}  // namespace
}  // namespace velt::e2e
