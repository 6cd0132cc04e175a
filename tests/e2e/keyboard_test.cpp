// The keyboard end to end: velt, headless on a small test station, driven by --keys and
// photographed with {shot}: the map keys, the menus and their 15-second return, the status and
// settings lines, packet viewing, network control, and a saved view kept through a save.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/e2e_support.h"

namespace velt::e2e {
namespace {

// The station of the core fixtures: its map list (one map around 38.9 N, 77.2 W), the map and a
// configuration with the view at 64 miles, the TNC on a port that goes nowhere.
void makeTestStation(const StationDirectory& station) {
  station.copyFixture("core/MAPLIST.vlt");
  station.copyFixture("core/MAPS/AREA.MAP", "MAPS/AREA.MAP");
  station.copyFixture("core/CFIG501.VLT");
}

// Runs velt on the station with the keys, after the start-up has settled; every {shot NAME} in
// the keys is written into the station directory.
RunResult runWithKeys(const StationDirectory& station, const std::string& keys,
                      const std::string& runFor = "60") {
  return runVelt({"--headless", "--home", station.path(), "--com1", "none", "--com2", "none",
                  "--virtual-clock", "2024-03-21 15:30:00", "--keys", "{wait 20}" + keys,
                  "--run-for", runFor});
}

std::string shot(const StationDirectory& station, const std::string& name) {
  return "{shot " + station.file(name) + "}";
}

std::vector<std::string> rowsOf(const StationDirectory& station, const std::string& name) {
  std::vector<std::string> rows = readTextDump(station.file(name + ".txt"));
  rows.resize(25);
  return rows;
}

std::string scaleBar(const std::vector<std::string>& rows) {
  return rows[24].substr(15, 25);
}

TEST(Keyboard, TheMapKeysZoomRecentreAndReturnToTheStartView) {
  StationDirectory station;
  makeTestStation(station);
  RunResult run =
      runWithKeys(station, shot(station, "start") + "{PgDn}{wait 1}" + shot(station, "pgdn") +
                               "{Ctrl-PgUp}{wait 1}" + shot(station, "ctrlpgup") + "{Up}{wait 1}" +
                               shot(station, "up") + "{Shift-Down}{wait 1}" +
                               shot(station, "down") + "{End}{wait 1}" + shot(station, "end"));
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(scaleBar(rowsOf(station, "start")), "|<-- 64Statute Mi -->   |");
  EXPECT_EQ(scaleBar(rowsOf(station, "pgdn")), "|<-- 32Statute Mi -->   |");
  EXPECT_EQ(scaleBar(rowsOf(station, "ctrlpgup")), "|<-- 256Statute Mi -->  |");
  // At 256 miles a step is 1/39.0625 degree: 5 steps north are 7.68 minutes, 20 south 30.72 (shown
  // as single precision leaves them).
  EXPECT_EQ(rowsOf(station, "ctrlpgup")[1].substr(0, 15), " Lat  38 54   N");
  EXPECT_EQ(rowsOf(station, "up")[1].substr(0, 15), " Lat  39 01.68N");
  EXPECT_EQ(rowsOf(station, "down")[1].substr(0, 15), " Lat  38 30.96N");
  EXPECT_EQ(scaleBar(rowsOf(station, "end")), "|<-- 64Statute Mi -->   |");
  EXPECT_EQ(rowsOf(station, "end")[1].substr(0, 15), " Lat  38 54   N");
}

TEST(Keyboard, AMenuWaitsOnRow25AndReturnsByItselfAfter15Seconds) {
  StationDirectory station;
  makeTestStation(station);
  RunResult run = runWithKeys(station, "C" + shot(station, "menu") + "{wait 16}" +
                                           shot(station, "after") + "{Tab}" + shot(station, "tab"));
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  std::string prompt =
      " CONTROLS:   CW, DR, Filter, HF, loG, OtherPkts, Uplinks, VHF, XmtON/off ? _";
  prompt.resize(80, ' ');
  EXPECT_EQ(rowsOf(station, "menu")[24], prompt);
  Framebuffer picture;
  ASSERT_TRUE(readScreenshot(station.file("menu.png"), picture));
  EXPECT_EQ(picture.get(0, 336), 11);
  EXPECT_EQ(picture.get(639, 349), 11);
  EXPECT_EQ(rowsOf(station, "after")[24].substr(0, 40), std::string(40, ' '));
  // The menu did nothing; Tab then shows the unchanged switches and the settings.
  const std::vector<std::string> tab = rowsOf(station, "tab");
  EXPECT_EQ(tab[23].substr(0, 60), "| TNC | XMT | UP | DR | LOG | FLTR | BCNS | cw | VHF | RELAY");
  EXPECT_EQ(tab[22].substr(0, 41), " BEEPS-ON  | dgps-off | ScreenSaver-off |");
}

TEST(Keyboard, ControlsLettersShowOnTheStatusLine) {
  StationDirectory station;
  makeTestStation(station);
  RunResult run = runWithKeys(station, "cc{wait 1}CX{wait 1}Ch{wait 1}" + shot(station, "after"));
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(rowsOf(station, "after")[23].substr(0, 60),
            "| TNC | xmt | UP | DR | LOG | FLTR | BCNS | CW | HF  | NONE ");
}

TEST(Keyboard, PacketViewingAndNetworkControlBanners) {
  StationDirectory station;
  makeTestStation(station);
  RunResult run = runWithKeys(station, "v" + shot(station, "view") + "{Ctrl-N}" +
                                           shot(station, "netcon") + " " + shot(station, "map"));
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const std::vector<std::string> view = rowsOf(station, "view");
  EXPECT_EQ(view[24],
            "**************  VIEW MODE IS ON   *   CANCEL WITH ANY OTHER SCREEN  ************");
  EXPECT_EQ(view[0], std::string(80, ' '));
  const std::vector<std::string> netcon = rowsOf(station, "netcon");
  EXPECT_EQ(netcon[23],
            "***  CAUTION !  NETCON is enabled!  You control ALL POSITS!  (^N to cancel)  ***");
  EXPECT_EQ(netcon[24], view[24]);
  // The space bar brings the map back; the warning stays while the switch is on.
  const std::vector<std::string> map = rowsOf(station, "map");
  EXPECT_EQ(scaleBar(map), "|<-- 64Statute Mi -->   |");
  EXPECT_EQ(map[23], netcon[23]);
}

TEST(Keyboard, ASavedViewSurvivesAConfigurationSaveAndTheNextStart) {
  StationDirectory station;
  makeTestStation(station);
  // Zoom in, save the view as 9 (MAP CMDS, SaveMap), back to the start view, save the
  // configuration (SETUP, SAVEconfig, the proposed extension).
  RunResult first =
      runWithKeys(station, "{PgDn}{PgDn}{wait 1}MS9{End}{wait 1}{Alt-S}S{Enter}{wait 1}");
  ASSERT_EQ(first.exitCode, 0) << first.errors;
  RunResult second =
      runWithKeys(station, shot(station, "start") + "9{wait 1}" + shot(station, "nine"));
  ASSERT_EQ(second.exitCode, 0) << second.errors;
  EXPECT_EQ(scaleBar(rowsOf(station, "start")), "|<-- 64Statute Mi -->   |");
  EXPECT_EQ(scaleBar(rowsOf(station, "nine")), "|<-- 16Statute Mi -->   |");
}

}  // namespace
}  // namespace velt::e2e
