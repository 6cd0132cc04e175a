// The demo station on the air in today's forms (--air today), end to end on the replay device and
// the virtual clock: what it writes to COM1: is the position, the object and its kill, the message
// and the acknowledgment in today's forms, and none of them in the classic ones.
#include <gtest/gtest.h>

#include <string>

#include "e2e/e2e_support.h"

namespace velt::e2e {
namespace {

// A station that places an object at the map cursor (near the own position at start-up), sends a
// message, unhooks the object and kills it from the position list and forces everything out with X;
// a station on the channel sends it a message, which it acknowledges.
RunResult runOnTheAir(const StationDirectory& station, const std::string& air) {
  station.write("traffic.replay",
                "20\tW2XYZ>VELT,RELAY*:N0VLT    :Are you on today's forms?{5\\r\n");
  return runVelt({"--headless", "--home", station.path(), "--air", air, "--com1",
                  "replay:" + station.file("traffic.replay"), "--com1-log",
                  station.file("sent.bin"), "--com2", "none", "--virtual-clock",
                  "2024-03-21 15:30:00", "--keys",
                  "{wait 8}IAFloat 7{Enter}V90{Enter}5{Enter}Parade float{Enter}{Enter}y{Enter}"
                  "{wait 4}SW2XYZ{Enter}See you at 8{Enter}"
                  "{wait 4}{Enter}P{Down}{Down}{Enter}K{wait 4}{Esc}{wait 10}X",
                  "--run-for", "40", "/DEM"});
}

TEST(AirFormsEndToEnd, TodaysFormsReachThePortLog) {
  StationDirectory station;
  copyDemoStation(station);
  const RunResult run = runOnTheAir(station, "today");
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const std::string sent = readWholeFile(station.file("sent.bin"));
  // The clock runs on local time five hours behind UTC (the demo's offset -5): 15:30 is 20:30z.
  for (const char* form : {
           "\r@212030z3853.86N/07702.19W-VELT demo station, Washington DC\r",
           "\r;Float 7  *212030z3853.86N/07702.19W>090/005Parade float\r",
           "\r:W2XYZ    :See you at 8{1\r",
           "\r;Float 7  _212030z3853.86N/07702.19W>090/005Parade float\r",
           "\r:W2XYZ    :ack5\r",
           "\r>VELT ",
       }) {
    EXPECT_NE(sent.find(form), std::string::npos) << form << "\n" << sent;
  }
  // Nothing of the station's own in the classic forms.
  for (const char* classic : {"\r@212030/", "\rFloat 7  ", "\rW2XYZ    :"}) {
    EXPECT_EQ(sent.find(classic), std::string::npos) << classic << "\n" << sent;
  }
}

TEST(AirFormsEndToEnd, TheClassicOptionWinsOverAConfigurationOfToday) {
  StationDirectory station;
  copyDemoStation(station);
  // The demo configuration with the display toggles and the air line after its 31 lines.
  station.write("CFIG501.DEM", station.read("CFIG501.DEM") + "-1,-1,-1,-1,-1,-1,-1,0\r\ntoday\r\n");
  const RunResult run = runOnTheAir(station, "classic");
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const std::string sent = readWholeFile(station.file("sent.bin"));
  for (const char* form : {
           "\r@211530/3853.86N/07702.19W-VELT demo station, Washington DC\r",
           "\rFloat 7  *211530/3853.86N/07702.19W>090/005/Parade float\r",
           "\rW2XYZ    :See you at 8{1\r",
           "\rFloat 7  _211530/3853.86N/07702.19W>090/005/Parade float\r",
           "\rW2XYZ    :ack5\r",
       }) {
    EXPECT_NE(sent.find(form), std::string::npos) << form << "\n" << sent;
  }
}

}  // namespace
}  // namespace velt::e2e
