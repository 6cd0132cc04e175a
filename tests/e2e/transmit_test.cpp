// The station on the air end to end, on the virtual clock: the TNC set-up it sends at start-up,
// the quit that hands the TNC back, and two stations on one channel that see each other's beacons
// and exchange a message with its acknowledgment. What one station writes to its TNC becomes the
// frames the other hears: each converse line from its MYCALL via its unproto path, heard at the
// end of the second in which it was written.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"

namespace velt::e2e {
namespace {

namespace fs = std::filesystem;

constexpr const char* clockStart = "2024-03-21 15:30:00";

// The demo station's set-up: its call first, so that nothing goes out as NOCALL.
constexpr const char* taprVhfSetUp =
    "\x03MYCALL N0VLT\rSCR 0\rLFadd off\rAUTOLF off\rMCOM off\rMON ON\rEcho off\rFLow off\rPACLen "
    "128\r"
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

// A headless run of a station on the virtual clock for runFor seconds, hearing the replay on
// COM1 and typing the keys, on the air in the forms given; what it wrote to its TNC is in
// sent.bin, its screen at the end in end.txt.
void runStation(const StationDirectory& station, const std::string& replay, const std::string& keys,
                int runFor, const std::string& air = "classic") {
  station.write("heard.replay", replay);
  RunResult run = runVelt({"--headless",
                           "--home",
                           station.path(),
                           "--com1",
                           "replay:" + station.file("heard.replay"),
                           "--com1-log",
                           station.file("sent.bin"),
                           "--com2",
                           "none",
                           "--virtual-clock",
                           clockStart,
                           "--keys",
                           keys,
                           "--run-for",
                           std::to_string(runFor),
                           "--text-dump",
                           station.file("end.txt"),
                           "--air",
                           air,
                           "/DEM"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
}

// The first whole second, from `from` to `limit`, by which the station (run as runStation runs
// it) has written the text to its TNC; -1 when it has not by the limit. The station left behind is
// that of a run of the second found.
int secondOfSending(const StationDirectory& station, const std::string& replay,
                    const std::string& keys, const std::string& text, int from, int limit,
                    const std::string& air = "classic") {
  auto sentBy = [&](int second) {
    runStation(station, replay, keys, second, air);
    return station.read("sent.bin").find(text) != std::string::npos;
  };
  if (!sentBy(limit)) return -1;
  int low = from, high = limit;  // not sent by low - 1 is not known; sent by high
  while (low < high) {
    const int middle = low + (high - low) / 2;
    if (sentBy(middle)) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  sentBy(high);
  return high;
}

// The frames of the station's last run, as a replay in which they are all heard at the second.
std::string heardAt(const StationDirectory& station, int second) {
  std::string script;
  for (const std::string& frame : transmittedFrames(station.read("sent.bin"))) {
    script += std::to_string(second) + "\theard\t" + frame + "\n";
  }
  return replayOfScript(script);
}

int countOf(const std::string& text, const std::string& what) {
  int count = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
    ++count;
  }
  return count;
}

TEST(TransmitEndToEnd, StartUpSendsTheSetUpAndQQuitsWithTheTncRestored) {
  StationDirectory station;
  makeDemoStation(station);
  runStation(station, "", "{wait 8}QQ{Enter}{Enter}", 40);
  const std::string bytes = station.read("sent.bin");
  EXPECT_EQ(bytes.substr(0, std::string(taprVhfSetUp).size()), taprVhfSetUp) << bytes;
  // The quit: the TNC's beacon, every line of RESTORE.TNC after its comment, then AUTOLF.
  const std::string quitBytes =
      "B E 120\rECHO ON\rFLOW ON\rMCOM OFF\rBKONDEL ON\rMSTAMP OFF\rHEADERLN OFF\rLFADD OFF\r"
      "SCREENLN 80\rAUTOLF ON\r\n";
  ASSERT_GE(bytes.size(), quitBytes.size());
  EXPECT_EQ(bytes.substr(bytes.size() - quitBytes.size()), quitBytes) << bytes;
  EXPECT_TRUE(station.exists("BAKS/BACKUP.BK"));
}

TEST(TransmitEndToEnd, TwoStationsOnOneChannelSeeEachOther) {
  StationDirectory first, second;
  makeDemoStation(first);
  makeSecondStation(second, "N0TWO     010000 @010000/3856.00N/07658.00W-second station");

  // X sends the own status and position at once (without it each would answer the other's
  // start-up queries only after a random delay of up to a minute); each station hears the
  // other's frames at 12 seconds, then photographs its map and shows its heard list.
  runStation(first, "", "{wait 8}X", 12);
  const std::string heardFromFirst = heardAt(first, 12);
  runStation(second, "", "{wait 8}X", 12);
  const std::string heardFromSecond = heardAt(second, 12);
  auto keys = [](const StationDirectory& station) {
    return "{wait 8}X{wait 14}{shot " + station.file("map") + "}H";
  };
  runStation(first, heardFromSecond, keys(first), 30);
  runStation(second, heardFromFirst, keys(second), 30);

  const std::string mapA = first.read("map.txt"), mapB = second.read("map.txt");
  EXPECT_NE(mapA.find("N0TWO"), std::string::npos) << mapA << heardFromSecond;
  EXPECT_NE(mapB.find("N0VLT"), std::string::npos) << mapB << heardFromFirst;
  const std::string heardA = joinedRows(readTextDump(first.file("end.txt")));
  const std::string heardB = joinedRows(readTextDump(second.file("end.txt")));
  EXPECT_NE(heardA.find("N0TWO"), std::string::npos) << heardA;
  EXPECT_NE(heardB.find("N0VLT"), std::string::npos) << heardB;
}

TEST(TransmitEndToEnd, AStationOfTodaysFormsAndOneOfTheClassicFormsSeeEachOther) {
  StationDirectory first, second;
  makeDemoStation(first);
  makeSecondStation(second, "N0TWO     010000 @010000/3856.00N/07658.00W-second station");
  // The first station is on the air in today's forms, the second in the classic forms; each
  // hears the other's frames at 12 seconds.
  runStation(first, "", "{wait 8}X", 12, "today");
  const std::string heardFromFirst = heardAt(first, 12);
  ASSERT_NE(heardFromFirst.find(":@"), std::string::npos) << heardFromFirst;
  ASSERT_NE(heardFromFirst.find("z3853.86N/07702.19W-VELT demo"), std::string::npos)
      << heardFromFirst;
  runStation(second, "", "{wait 8}X", 12);
  const std::string heardFromSecond = heardAt(second, 12);
  auto keys = [](const StationDirectory& station) {
    return "{wait 8}X{wait 14}{shot " + station.file("map") + "}P";
  };
  runStation(first, heardFromSecond, keys(first), 30, "today");
  runStation(second, heardFromFirst, keys(second), 30);
  // Each draws the other on its map and lists it at its position.
  const std::string mapA = first.read("map.txt"), mapB = second.read("map.txt");
  EXPECT_NE(mapA.find("N0TWO"), std::string::npos) << mapA << heardFromSecond;
  EXPECT_NE(mapB.find("N0VLT"), std::string::npos) << mapB << heardFromFirst;
  const std::string listA = joinedRows(readTextDump(first.file("end.txt")));
  const std::string listB = joinedRows(readTextDump(second.file("end.txt")));
  EXPECT_NE(listA.find("3856.00N/07658.00W-second station"), std::string::npos) << listA;
  EXPECT_NE(listB.find("3853.86N/07702.19W-VELT demo station"), std::string::npos) << listB;
}

TEST(TransmitEndToEnd, AMessageIsShownAndAcknowledgedAndItsRetriesStop) {
  struct Case {
    const char* air;  // both stations on the air in these forms
    const char* message;
    const char* ack;
  };
  const Case cases[] = {
      {"classic", "\rN0TWO    :Meet on 146.52{1\r", "\rN0VLT    :ack1\r"},
      {"today", "\r:N0TWO    :Meet on 146.52{1\r", "\r:N0VLT    :ack1\r"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.air);
    StationDirectory first, second;
    makeDemoStation(first);
    makeSecondStation(second, "N0TWO     010000 @010000/3856.00N/07658.00W-second station");
    const std::string message = c.message, ack = c.ack;

    // X sends the status, which also gives each TNC the station's callsign (MYCALL); then A sends
    // N0TWO a message. Unanswered, it goes again after 8 seconds and then at growing gaps.
    const std::string keysA = "{wait 8}X{wait 6}SN0TWO{Enter}Meet on 146.52{Enter}";
    runStation(first, "", keysA, 40, c.air);
    EXPECT_GE(countOf(first.read("sent.bin"), message), 2) << first.read("sent.bin");

    // B hears the message the second A sent it, and acknowledges it; A hears the acknowledgment.
    const int sentA = secondOfSending(first, "", keysA, message, 9, 40, c.air);
    ASSERT_GT(sentA, 0) << first.read("sent.bin");
    const std::string heardByB = heardAt(first, sentA);
    const int sentB = secondOfSending(second, heardByB, "{wait 8}X", ack, sentA, 40, c.air);
    ASSERT_GT(sentB, 0) << second.read("sent.bin") << heardByB;
    const std::string heardByA = heardAt(second, sentB);

    runStation(first, heardByA, keysA, 40, c.air);
    runStation(second, heardByB, "{wait 8}X", 40, c.air);
    const std::string screenA = joinedRows(readTextDump(first.file("end.txt")));
    const std::string screenB = joinedRows(readTextDump(second.file("end.txt")));
    EXPECT_NE(screenB.find("Fm N0VLT    :Meet on 146.52"), std::string::npos) << screenB;
    EXPECT_NE(screenA.find("To N0TWO    *ACK*"), std::string::npos) << screenA;
    // B acknowledged the message once; A sent it once and, answered, never again in the 20
    // seconds or more that followed.
    EXPECT_EQ(countOf(second.read("sent.bin"), ack), 1) << second.read("sent.bin");
    EXPECT_EQ(countOf(first.read("sent.bin"), message), 1) << first.read("sent.bin");
  }
}

}  // namespace
}  // namespace velt::e2e
