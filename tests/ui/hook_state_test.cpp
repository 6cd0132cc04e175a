// Hooking on the map, the hook circle and readout, "+" and "-", "N", "J", and tracked and alarm
// stations while traffic arrives.
#include "ui/hook_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "app/data_store.h"
#include "map/projection.h"
#include "map/status_row.h"
#include "ui/ui_test_support.h"

namespace velt::test {
namespace {

std::string padded(std::string text, std::size_t width = 80) {
  text.resize(width, ' ');
  return text;
}

// The words on the test map's rows after "J": with every station drawn, and with only the weather
// station (the cars, whose reports carry no time, get no label after "J"; their glyph shows them).
const std::string everyStation = "Northtown N0CALL W3WX Centreville";
const std::string onlyWeather = "Northtown W3WX Centreville";

// The test map (40 N, 100 W, 64 miles: the hook window is 0.0512 degrees each way) with the own
// station far off and stations around the centre.
struct MapStation {
  MapStation() {
    showAreaMap(rig);
    DataStore& s = rig.store();
    s.stations.stationRecord[0] = "N0CALL    211530 @211530/4030.00N/10030.00W-Own station";
    s.stations.stationRecord[1] = "K1001     211530 !******/4000.02N/09959.90W>near the centre";
    s.stations.stationRecord[2] = "K1002     211530 !******/4000.01N/09959.99W>nearer still";
    s.stations.stationRecord[3] = "K1003     211530 !******/0000.00N/00000.00W>no position";
    s.stations.stationRecord[4] = "W3WX      211530 @211530/4010.00N/09950.00W_weather";
    s.stations.stationCount = 4;
    s.heard.heardRecord[1] = "K1001     211530 the beacon of K1001";
    s.heard.heardCount = 1;
    // The view back at the centre, cursor there.
    fullRedraw(s);
  }
  DataStore& store() { return rig.store(); }
  int pixelAt(float latitude, float longitude, float dx) {
    const float x = lonToScreenX(store(), longitude);
    const float y = latToScreenY(store(), latitude);
    return rig.pixel(static_cast<int>(std::lround(x + dx)), static_cast<int>(std::lround(y)));
  }
  std::string readout() { return cursorReadout(rig); }
  // The words on the map's rows (4-21): the station labels drawn and the map's own names.
  std::string mapWords() {
    std::string words;
    for (int row = 4; row <= 21; ++row) {
      std::istringstream line(rig.row(row));
      for (std::string word; line >> word;) words += (words.empty() ? "" : " ") + word;
    }
    return words;
  }
  // The names on the list rows from row 6 down to the first empty row.
  std::string listedNames() {
    std::string names;
    for (int row = 6; row <= 22 && rig.text(row, 1, 9) != std::string(9, ' '); ++row) {
      std::istringstream line(rig.text(row, 1, 9));
      std::string name;
      line >> name;
      names += (names.empty() ? "" : " ") + name;
    }
    return names;
  }
  // The white glyph of the cars K1001 and K1002 at the middle of the map.
  bool carsDrawn() { return pixelAt(40 + 0.02f / 60, 99 + 59.9f / 60, -8) == 15; }
  // The cursor mark stands at the middle of the map (radius 4 around 320, 175).
  bool cursorAtTheCentre() { return rig.pixel(324, 175) == 14 && rig.pixel(316, 175) == 14; }
  Rig rig;
};

TEST(Hooking, EnterOnTheMapHooksTheLowestIndexInTheWindowAndEnterReleasesIt) {
  MapStation station;
  Rig& rig = station.rig;
  press(rig, "{Enter}");
  EXPECT_EQ(rig.text(22, 1, 16), "Hooked K1001    ") << "the lower index wins, not the nearer one";
  EXPECT_EQ(rig.row(23).substr(0, 40), "Pos:!******/4000.02N/09959.90W>near the ");
  EXPECT_EQ(rig.row(24).substr(0, 25), "Bcn:the beacon of K1001  ");
  EXPECT_EQ(rig.text(25, 1, 10), "***|  Move");
  const float latitude = 40 + 0.02f / 60, longitude = 99 + 59.9f / 60;
  EXPECT_EQ(station.pixelAt(latitude, longitude, 20), 14) << "the yellow hook circle";
  EXPECT_EQ(station.readout(), " Lat  40 00.02N| Lon 099 59.9 W") << "the cursor on the station";
  EXPECT_EQ(insertTargetShown(rig), "POS: K1001    ") << "Ins moves the hooked entry";

  press(rig, "{Enter}");
  EXPECT_EQ(rig.text(22, 1, 7), "Cursr@ ") << "released";
  EXPECT_EQ(station.pixelAt(latitude, longitude, 20), 0) << "the circle is erased";
  EXPECT_EQ(rig.pixel(128, 21 * 14), 10) << "the readout frame in light green";
  EXPECT_EQ(alarmTonesWithin(station.rig, 6), 0) << "no alarm pending";
}

TEST(Hooking, NothingInTheWindow) {
  MapStation station;
  DataStore& store = station.store();
  store.view.cursorLatitude = 41;
  press(station.rig, "{Enter}");
  EXPECT_EQ(store.work.currentStation, 0);
  EXPECT_EQ(station.rig.text(22, 1, 16), "Nothing found...") << "nothing hooked";
}

TEST(Hooking, AHookedStationKeepsItsCircleThroughARedraw) {
  MapStation station;
  DataStore& store = station.store();
  press(station.rig, "{Enter}");
  fullRedraw(store);
  EXPECT_EQ(station.pixelAt(40 + 0.02f / 60, 99 + 59.9f / 60, 20), 14);
}

TEST(Stepping, PlusAndMinusWrapThroughTheOwnRecord) {
  MapStation station;
  DataStore& store = station.store();
  Rig& rig = station.rig;
  store.stations.stationRecord[0] = "N0CALL    211530 @211530/4000.30N/10000.30W-Own station";
  press(rig, "+");
  EXPECT_EQ(rig.text(22, 1, 12), "Cursr@ K1001") << "stepping selects without hooking";
  EXPECT_EQ(station.pixelAt(40 + 0.02f / 60, 99 + 59.9f / 60, 20), 10) << "the light green circle";
  press(rig, "+++");
  EXPECT_EQ(rig.text(22, 1, 11), "Cursr@ W3WX");
  EXPECT_EQ(station.pixelAt(40 + 10.0f / 60, 99 + 50.0f / 60, 20), 9) << "a weather station's";
  press(rig, "+");
  EXPECT_EQ(rig.text(22, 1, 13), "Cursr@ N0CALL") << "after the last entry: the own record";
  press(rig, "-");
  EXPECT_EQ(rig.text(22, 1, 11), "Cursr@ W3WX");
  // The station without a position is reported, not shown.
  press(rig, "--");
  EXPECT_EQ(rig.text(22, 1, 12), "Cursr@ K1002");
  press(rig, "+");
  EXPECT_EQ(rig.row(25).substr(0, 63),
            " *** Next station, K1003    has invalid position report.   *** ");
}

TEST(Stepping, AStationOffTheScreenIsOfferedARedraw) {
  MapStation station;
  DataStore& store = station.store();
  Rig& rig = station.rig;
  // On the screen: no question.
  press(rig, "-");
  EXPECT_EQ(rig.text(22, 1, 11), "Cursr@ W3WX");
  EXPECT_NE(rig.text(25, 1, 5), "*****");
  // 1.25 degrees north is off a 64-mile screen (64 / 55 degrees); N keeps the view.
  store.stations.stationRecord[4] = "W3WX      211530 @211530/4115.00N/09950.00W_weather";
  store.hook.nextIndex = 0;
  press(rig, "-" + shot(rig, "ask") + "N");
  const Photo ask = photo(rig, "ask");
  EXPECT_EQ(
      ask.row(25),
      padded("*****|  THIS STATION W3WX      IS OFF SCREEN.  REDRAW MAP (CR=N or Y)?  |*****"));
  EXPECT_TRUE(framedIn(ask.pixels, 0, 24 * 14, 639, 25 * 14 - 1, 11));
  EXPECT_EQ(rig.text(22, 1, 11), "Cursr@ W3WX");
  EXPECT_EQ(rig.text(1, 17, 34), std::string(34, ' '))
      << "N answered the question; it was no command (no weather readout)";
  press(rig, " ");
  EXPECT_EQ(station.readout(), " Lat  40 00.00N| Lon 100 00.00W")
      << "N: the view stays (a redraw shows the same centre)";
  store.hook.nextIndex = 0;
  press(rig, "-Y");
  EXPECT_EQ(station.readout().substr(0, 11), " Lat  41 15") << "Y: the map redrawn around W3WX";
  EXPECT_TRUE(station.cursorAtTheCentre());
}

TEST(NextWeatherStation, SearchesOnAndStartsAgainAfterTheLast) {
  MapStation station;
  DataStore& store = station.store();
  Rig& rig = station.rig;
  store.stations.stationRecord[2] = "K3WXA     211530 @211530/4000.05N/09959.95W_another";
  press(rig, "N");
  EXPECT_EQ(rig.text(22, 1, 12), "Cursr@ K3WXA");
  press(rig, "N");
  EXPECT_EQ(rig.text(22, 1, 11), "Cursr@ W3WX");
  rig.screen().locate(1, 17);
  rig.screen().print("WEATHER READOUT", false);
  press(rig, "N");
  EXPECT_EQ(rig.text(1, 17, 34), std::string(34, ' ')) << "none further: the readout cleared";
  press(rig, "N");
  EXPECT_EQ(rig.text(22, 1, 12), "Cursr@ K3WXA") << "from the first again";
}

TEST(SymbolFilter, OnThePositionListOnlyThatSymbolAndEnterDoesNothing) {
  MapStation station;
  DataStore& store = station.store();
  Rig& rig = station.rig;
  store.stations.stationRecord[2] = "K3WXA     211530 @211530/4000.05N/09959.95W_another";
  press(rig, "P");
  applySymbolFilter(store, '_');
  EXPECT_EQ(rig.text(6, 1, 5), "K3WXA");
  EXPECT_EQ(rig.text(7, 1, 5), "W3WX ");
  EXPECT_EQ(rig.row(8), padded(""));
  EXPECT_EQ(rig.row(24),
            "Just the selected station or object types are shown...                          ");
  press(rig, "{Down}{Enter}");
  EXPECT_EQ(rig.row(25), padded("")) << "no command menu on the filtered list";
  // No choice: every entry again.
  applySymbolFilter(store, ' ');
  EXPECT_EQ(station.listedNames(), "N0CALL K1001 K3WXA K1003 W3WX");
}

TEST(SymbolFilter, JChoosesTheSymbolWithTheObjectChooser) {
  MapStation station;
  Rig& rig = station.rig;
  // On the map: W then W is the weather symbol; only weather stations are drawn.
  press(rig, "JWW");
  EXPECT_EQ(station.mapWords(), onlyWeather);
  EXPECT_FALSE(station.carsDrawn());
  EXPECT_EQ(rig.text(1, 18, 15), "Displaying Just");
  // On the position list: V is the car symbol ">".
  press(rig, "PJV");
  EXPECT_EQ(rig.text(6, 1, 5), "K1001");
  EXPECT_EQ(rig.text(7, 1, 5), "K1002");
  EXPECT_EQ(rig.text(8, 1, 5), "K1003");
  EXPECT_EQ(rig.row(9).substr(0, 20), std::string(20, ' '));
  // Enter instead of a letter: every station again.
  press(rig, " J{Enter}");
  EXPECT_EQ(station.mapWords(), everyStation);
  EXPECT_TRUE(station.carsDrawn());
  EXPECT_NE(rig.text(1, 18, 15), "Displaying Just");
}

TEST(SymbolFilter, OnTheMapOnlyThatSymbolIsDrawn) {
  MapStation station;
  DataStore& store = station.store();
  ASSERT_TRUE(station.carsDrawn());
  applySymbolFilter(store, '_');
  EXPECT_EQ(station.mapWords(), onlyWeather);
  EXPECT_FALSE(station.carsDrawn());
  EXPECT_EQ(station.pixelAt(40 + 10.0f / 60, 99 + 50.0f / 60, -8), 9) << "the weather glyph";
  EXPECT_EQ(station.rig.text(1, 18, 15), "Displaying Just");
  applySymbolFilter(store, ' ');
  EXPECT_EQ(station.mapWords(), everyStation);
  EXPECT_TRUE(station.carsDrawn());
  EXPECT_NE(station.rig.text(1, 18, 15), "Displaying Just");
}

// A tracked and an alarmed station while their reports arrive through the main loop.
TEST(TrackAndAlarm, ATrackedStationThatLeavesTheScreenRecentresTheMap) {
  MapStation station;
  Rig& rig = station.rig;
  rig.openTnc();
  // Track K1002 from the position list, then back to the map.
  press(rig, "P{Down}{Down}{Down}{Enter}T");
  ASSERT_EQ(rig.text(8, 1, 10), "K1002    T") << "tracked";
  press(rig, " ");
  ASSERT_EQ(station.readout(), " Lat  40 00.00N| Lon 100 00.00W") << "the map again";
  rig.feedTnc("K1002>VELT:!4010.00N/09959.99W>on the move\r");
  rig.runFor(1);
  EXPECT_EQ(station.readout(), " Lat  40 00.00N| Lon 100 00.00W") << "still on the screen";
  rig.feedTnc("K1002>VELT:!4040.00N/09959.99W>far north\r");
  rig.runFor(6);
  // Recentred so that the station stands at 80 % of the latitude reach (0.7 x 64 / 75 degrees).
  // 40 40.00 N - 0.8 x 0.7 x 64 / 75 degrees = 40 11.32 N.
  EXPECT_EQ(station.readout(), " Lat  40 11.32N| Lon 099 59.99W");
  EXPECT_TRUE(station.cursorAtTheCentre());
  EXPECT_EQ(rig.text(1, 23, 23), " AUTO-TRACK MODE IS ON ");
}

TEST(TrackAndAlarm, AnAlarmedStationThatMovesSoundsAndIsShown) {
  MapStation station;
  Rig& rig = station.rig;
  rig.openTnc();
  press(rig, "P{Down}{Down}{Enter}A");
  ASSERT_EQ(rig.text(7, 1, 10), "K1001    A") << "alarmed";
  press(rig, " ");
  // It moves; another station is heard before the next five-second task.
  rig.feedTnc("K1001>VELT:!4020.00N/09959.90W>moved away\r");
  rig.feedTnc("K1002>VELT:!4000.01N/09959.99W>nearer still\r");
  EXPECT_GE(alarmTonesWithin(station.rig, 6), 10);
  EXPECT_EQ(station.readout(), " Lat  40 20   N| Lon 099 59.9 W") << "the alarm station shown";
  EXPECT_TRUE(station.cursorAtTheCentre());
  // Enter releases the hook and stops the alarm; the alarm sounds no more.
  press(rig, "{Enter}{Enter}");
  EXPECT_EQ(alarmTonesWithin(station.rig, 6), 0);
}

}  // namespace
}  // namespace velt::test

namespace velt::test {
namespace {

TEST(Hooking, TheGridReportModeHooksTheOwnStationAndRedrawsThePositionList) {
  MapStation station;
  Rig& rig = station.rig;
  press(rig, "{Alt-G}");
  EXPECT_EQ(rig.text(22, 1, 13), "Hooked N0CALL");
  EXPECT_EQ(insertTargetShown(rig), "POS: N0CALL   ") << "Ins moves the own station";
  press(rig, "P" + shot(rig, "grid") + "{Alt-G}");
  EXPECT_EQ(photo(rig, "grid").pixels.get(630, 5), 12) << "the list in the grid report mode";
  EXPECT_EQ(rig.pixel(630, 5), 3) << "the list again, with the band of the normal mode";
  press(rig, "{Alt-G}");
  EXPECT_EQ(rig.pixel(630, 5), 12);
  EXPECT_EQ(rig.text(2, 2, 24), "  POSIT VIA GRIDSQUARE  ");
}

}  // namespace
}  // namespace velt::test
