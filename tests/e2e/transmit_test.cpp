// The station on the air end to end: the TNC set-up it sends at start-up, the quit that hands the
// TNC back, and two stations on one shared velt-tnc channel that see each other's beacons and
// exchange a message with its acknowledgment.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/e2e_support.h"

namespace velt::e2e {
namespace {

namespace fs = std::filesystem;

// The demo station's set-up: its call first, so that nothing goes out as NOCALL.
constexpr const char* taprVhfSetUp =
    "\x03MYCALL N0VLT\rSCR 0\rLFadd off\rAUTOLF off\rMCOM off\rMON ON\rEcho off\rFLow off\rPACLen 128\r"
    "MSTamp off\rMRPT ON\rHEA off\rDIGi on\rB E 0\rUN VELT via RELAY\rMYA RELAY\rconv\r";

// The demo station with its backup folder, where Q saves the backup.
void makeDemoStation(const StationDirectory& station) {
  copyDemoStation(station);
  fs::create_directories(fs::path(station.path()) / "BAKS");
}

// The demo station under another callsign at another place on the same map.
void makeSecondStation(const StationDirectory& station, const std::string& ownRecord) {
  makeDemoStation(station);
  std::string config = station.read("CFIG501.DEM");
  config.replace(0, config.find('\n'), ownRecord + "\r");
  station.write("CFIG501.DEM", config);
}

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream contents;
  contents << in.rdbuf();
  return contents.str();
}

std::string joined(const std::vector<std::string>& rows) {
  std::string all;
  for (const std::string& row : rows) all += row + "\n";
  return all;
}

bool waitForFile(const std::string& path, double limitSeconds) {
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::milliseconds(static_cast<int>(limitSeconds * 1000));
  while (!fs::exists(path)) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return true;
}

// A headless run of a demo station on the TNC at link, typing the keys, with its text dump in
// end.txt.
std::vector<std::string> stationArguments(const StationDirectory& station, const std::string& link,
                                          const std::string& keys, const std::string& runFor) {
  return {"--headless",
          "--home",
          station.path(),
          "--com1",
          link,
          "--com2",
          "none",
          "--keys",
          keys,
          "--run-for",
          runFor,
          "--text-dump",
          station.file("end.txt"),
          "/DEM"};
}

#ifdef VELT_TNC_BINARY

TEST(TransmitEndToEnd, StartUpSendsTheSetUpAndQQuitsWithTheTncRestored) {
  StationDirectory station;
  makeDemoStation(station);
  station.write("empty.txt", "");
  const std::string link = station.file("tnc-link");
  BackgroundProgram tnc(VELT_TNC_BINARY, {"--pty", link, "--script", station.file("empty.txt")});
  ASSERT_TRUE(tnc.waitForPath(link));
  const std::string sent = station.file("sent.bin");
  RunResult run =
      runVelt({"--headless", "--home", station.path(), "--com1", link, "--com1-log", sent, "--com2",
               "none", "--keys", "{wait 8}QQ{Enter}{Enter}", "--run-for", "40", "/DEM"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const std::string bytes = readAll(sent);
  EXPECT_EQ(bytes.substr(0, std::string(taprVhfSetUp).size()), taprVhfSetUp) << bytes;
  // The quit: the TNC's beacon, every line of RESTORE.TNC after its comment, then AUTOLF.
  const std::string quitBytes =
      "B E 120\rECHO ON\rFLOW ON\rMCOM OFF\rBKONDEL ON\rMSTAMP OFF\rHEADERLN OFF\rLFADD OFF\r"
      "SCREENLN 80\rAUTOLF ON\r\n";
  ASSERT_GE(bytes.size(), quitBytes.size());
  EXPECT_EQ(bytes.substr(bytes.size() - quitBytes.size()), quitBytes) << bytes;
  EXPECT_TRUE(station.exists("BAKS/BACKUP.BK"));
}

TEST(TransmitEndToEnd, TwoStationsOnOneSharedChannelSeeEachOther) {
  StationDirectory first, second;
  makeDemoStation(first);
  makeSecondStation(second, "N0TWO     010000 @010000/3856.00N/07658.00W-second station");
  const std::string channel = "e2e-" + std::to_string(getpid());
  const std::string linkA = first.file("tnc-link"), linkB = second.file("tnc-link");
  BackgroundProgram tncA(VELT_TNC_BINARY, {"--pty", linkA, "--channel", channel});
  BackgroundProgram tncB(VELT_TNC_BINARY, {"--pty", linkB, "--channel", channel});
  ASSERT_TRUE(tncA.waitForPath(linkA));
  ASSERT_TRUE(tncB.waitForPath(linkB));

  // Each answers the other's start-up queries after a random delay of up to a minute, so X sends
  // the own status and position at once; then each station photographs its map and shows its
  // heard list.

  auto keys = [](const StationDirectory& station) {
    return "{wait 8}X{wait 14}{shot " + station.file("map") + "}H";
  };
  BackgroundProgram stationB(VELT_BINARY, stationArguments(second, linkB, keys(second), "25"));
  RunResult runA = runVelt(stationArguments(first, linkA, keys(first), "25"));
  ASSERT_EQ(runA.exitCode, 0) << runA.errors;
  ASSERT_TRUE(waitForFile(second.file("end.txt"), 60));
  stationB.stop();

  const std::string mapA = first.read("map.txt"), mapB = second.read("map.txt");
  EXPECT_NE(mapA.find("N0TWO"), std::string::npos) << mapA;
  EXPECT_NE(mapB.find("N0VLT"), std::string::npos) << mapB;
  const std::string heardA = joined(readTextDump(first.file("end.txt")));
  const std::string heardB = joined(readTextDump(second.file("end.txt")));
  EXPECT_NE(heardA.find("N0TWO"), std::string::npos) << heardA;
  EXPECT_NE(heardB.find("N0VLT"), std::string::npos) << heardB;
}

// The frames of a velt-tnc --transmitted file whose text contains the part.
int framesWith(const std::string& log, const std::string& part) {
  int count = 0;
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) count += line.find(part) != std::string::npos;
  return count;
}

TEST(TransmitEndToEnd, AMessageIsShownAndAcknowledgedAndItsRetriesStop) {
  StationDirectory first, second;
  makeDemoStation(first);
  makeSecondStation(second, "N0TWO     010000 @010000/3856.00N/07658.00W-second station");
  const std::string channel = "e2e-msg-" + std::to_string(getpid());
  const std::string linkA = first.file("tnc-link"), linkB = second.file("tnc-link");
  const std::string sentA = first.file("sent.txt"), sentB = second.file("sent.txt");
  BackgroundProgram tncA(VELT_TNC_BINARY,
                         {"--pty", linkA, "--channel", channel, "--transmitted", sentA});
  BackgroundProgram tncB(VELT_TNC_BINARY,
                         {"--pty", linkB, "--channel", channel, "--transmitted", sentB});
  ASSERT_TRUE(tncA.waitForPath(linkA));
  ASSERT_TRUE(tncB.waitForPath(linkB));

  // X sends the status, which also gives each TNC the station's callsign (MYCALL); then A sends
  // N0TWO a message. Unanswered, it would go again after 8 seconds and then at growing gaps.

  BackgroundProgram stationB(VELT_BINARY, stationArguments(second, linkB, "{wait 8}X", "40"));
  RunResult runA = runVelt(
      stationArguments(first, linkA, "{wait 8}X{wait 6}SN0TWO{Enter}Meet on 146.52{Enter}", "40"));
  ASSERT_EQ(runA.exitCode, 0) << runA.errors;
  ASSERT_TRUE(waitForFile(second.file("end.txt"), 60));
  stationB.stop();

  const std::string screenA = joined(readTextDump(first.file("end.txt")));
  const std::string screenB = joined(readTextDump(second.file("end.txt")));
  EXPECT_NE(screenB.find("Fm N0VLT    :Meet on 146.52"), std::string::npos) << screenB;
  EXPECT_NE(screenA.find("To N0TWO    *ACK*"), std::string::npos) << screenA;
  // B acknowledged the message once; A sent it once and, answered, never again in the 20 seconds
  // or more that followed.
  const std::string framesA = readAll(sentA), framesB = readAll(sentB);
  EXPECT_EQ(framesWith(framesB, ":N0VLT    :ack1"), 1) << framesB;
  EXPECT_EQ(framesWith(framesA, ":N0TWO    :Meet on 146.52{1"), 1) << framesA;
}

#endif

}  // namespace
}  // namespace velt::e2e
