// The key dispatcher: what a key does on the screen and to the view, in the order of the key
// tables, and the steps that follow every key.
#include "app/key_dispatch.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "app/configuration.h"
#include "app/data_store.h"
#include "map/map_keys.h"
#include "map/map_test_support.h"
#include "map/plotting.h"
#include "map/projection.h"
#include "platform/ega_colours.h"
#include "platform/headless/headless_platform.h"
#include "ui/help_screens.h"
#include "ui/ui_test_support.h"

namespace velt::test {
namespace {

constexpr const char* netconWarning =
    "***  CAUTION !  NETCON is enabled!  You control ALL POSITS!  (^N to cancel)  ***";
constexpr const char* viewBanner =
    "**************  VIEW MODE IS ON   *   CANCEL WITH ANY OTHER SCREEN  ************";

HeadlessPlatform& headless(Rig& rig) {
  return dynamic_cast<HeadlessPlatform&>(rig.platform());
}

// A station of the map's area at a position text ("4030.00N/10030.00W"), heard at a fixed site.
void putStationAt(DataStore& store, int index, const std::string& name,
                  const std::string& position) {
  putStation(store, index, stationRecordText(name, "123456", '!', "******", position, '>'));
}

// Where the map shows a latitude and longitude in degrees (west positive).
std::pair<int, int> pointOf(Rig& rig, float latitude, float longitude) {
  return {static_cast<int>(lonToScreenX(rig.store(), longitude)),
          static_cast<int>(latToScreenY(rig.store(), latitude))};
}

// Pixels within four of the point in the light grey of a station long unheard (the map
// itself has none): its symbol plotted there.
int plottedAround(Rig& rig, float latitude, float longitude) {
  const auto [x, y] = pointOf(rig, latitude, longitude);
  return countColour(rig, x - 4, y - 4, x + 4, y + 4, colour::lightGrey);
}

// True when the yellow hook circle rings the point: 20 pixels across each way and 14 up and
// down, about a hundred yellow pixels where the map near it has none.
bool hookCircleAround(Rig& rig, float latitude, float longitude) {
  const auto [x, y] = pointOf(rig, latitude, longitude);
  return countColour(rig, x - 22, y - 17, x + 22, y + 17, colour::yellow) > 80;
}

bool shows(const Rig& rig, const std::string& text) {
  return rig.screenText().find(text) != std::string::npos;
}

// The names the POSITIONS list ("P") shows, one after another; End then draws the map again.
std::string listedStations(Rig& rig) {
  std::string names;
  for (const std::string& row : listRows(rig, "P")) {
    const std::string name = row.substr(0, row.find(' '));
    names += (names.empty() ? "" : " ") + name;
  }
  press(rig, "{End}");
  return names;
}

class MapKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    showAreaMap(rig);
    // Keys a second apart: every cursor readout is written at once.
    rig.platform().idle(1);
  }
  DataStore& store() { return rig.store(); }
  MapView& view() { return rig.store().view; }
  // The range readout of row 1, once the keys lie a moment back.
  std::string rangeShown() {
    rig.runFor(0.5);
    return rig.text(1, 1, 14);
  }
  static std::string rangeText(int miles) {
    std::string digits = std::to_string(miles);
    return " Rng " + std::string(3 - std::min<std::size_t>(digits.size(), 3), ' ') + digits +
           " Miles";
  }
  Rig rig;
};

TEST_F(MapKeys, PgDnHalvesTheRangeAndRedrawsCentredOnTheCursor) {
  press(rig, "{Right}{Right}{Up}");
  const float cursorLat = view().cursorLatitude, cursorLon = view().cursorLongitude;
  ASSERT_NE(cursorLon, 100);
  press(rig, "{PgDn}");
  EXPECT_EQ(rangeShown(), rangeText(32));
  EXPECT_EQ(view().centreLatitude, cursorLat);
  EXPECT_EQ(view().centreLongitude, cursorLon);
  EXPECT_EQ(rig.text(25, 16, 25), "|<-- 32Statute Mi -->   |") << "the scale bar of the redraw";
  EXPECT_EQ(rig.pixel(324, 175), 14) << "the cursor circle at the centre";
}

TEST_F(MapKeys, ZoomKeysMultiplyTheRange) {
  // key, range after it (starting from 64 miles each time)
  const std::pair<const char*, float> cases[] = {
      {"{PgUp}", 128}, {"{PgDn}", 32}, {"{Ctrl-PgUp}", 512}, {"{Ctrl-PgDn}", 8}, {"{Home}", 64},
  };
  for (const auto& [key, range] : cases) {
    SCOPED_TRACE(key);
    press(rig, "{End}");  // the start view, 64 miles
    press(rig, key);
    EXPECT_EQ(rangeShown(), rangeText(static_cast<int>(range)));
  }
}

TEST_F(MapKeys, ArrowsMoveTheCursorFivePixelsAndTheDigitsTwenty) {
  // key, pixels the cursor mark moves right and down
  const std::tuple<const char*, float, float> cases[] = {
      {"{Up}", 0, -5},        {"{Down}", 0, 5},
      {"{Left}", -5, 0},      {"{Right}", 5, 0},
      {"8", 0, -20},          {"2", 0, 20},
      {"4", -20, 0},          {"6", 20, 0},
      {"{Shift-Up}", 0, -20}, {"{Shift-Right}", 20, 0},
  };
  for (const auto& [key, dx, dy] : cases) {
    SCOPED_TRACE(key);
    const float y = latToScreenY(store(), view().cursorLatitude);
    const float x = lonToScreenX(store(), view().cursorLongitude);
    press(rig, key);
    EXPECT_NEAR(latToScreenY(store(), view().cursorLatitude) - y, dy, 1e-3);
    // Horizontally a step is a degree of longitude shrunk by the cosine of the latitude.
    const float expectedDx = dx * view().H;
    EXPECT_NEAR(lonToScreenX(store(), view().cursorLongitude) - x, expectedDx, 1e-3);
    EXPECT_NEAR(view().cursorScreenY, latToScreenY(store(), view().cursorLatitude), 1e-3)
        << "the cursor mark follows";
  }
}

TEST_F(MapKeys, EndReturnsToTheStartViewAndDigitsRecallSavedViews) {
  // The map just drawn puts the cursor at its centre: the readout gives the centre.
  press(rig, "{Down}{Down}{PgDn}{PgDn}");
  ASSERT_EQ(rangeShown(), rangeText(16));
  press(rig, "{End}");
  EXPECT_EQ(rangeShown(), rangeText(64));
  EXPECT_EQ(cursorReadout(rig), " Lat  40 00.00N| Lon 100 00.00W");

  store().savedViews.latitude[5] = 40.25f;
  store().savedViews.longitude[5] = 99.5f;
  store().savedViews.range[5] = 8;
  press(rig, "5");
  EXPECT_EQ(rangeShown(), rangeText(8));
  EXPECT_EQ(cursorReadout(rig), " Lat  40 15   N| Lon 099 30   W");
  EXPECT_EQ(rig.text(25, 16, 25), "|<-- 8Statute Mi -->    |");
}

TEST_F(MapKeys, ASavedViewSurvivesAConfigurationSaveAndLoad) {
  // MAP CMDS "SaveMap" into 7, then Alt-S "SAVEconfig" with the proposed extension.
  press(rig, "{PgDn}");
  press(rig, "MS7");
  press(rig, "{Alt-S}S{Enter}");
  ASSERT_TRUE(rig.fileExists("CFIG501.VLT")) << rig.screenText();

  Rig again;
  again.copyFixture("maps/AREA.MAP", "MAPS/AREA.MAP");
  again.writeFile("CFIG501.VLT", rig.readFile("CFIG501.VLT"));
  loadConfiguration(again.store());
  const SavedViews& saved = again.store().savedViews;
  EXPECT_EQ(saved.latitude[7], 40);
  EXPECT_EQ(saved.longitude[7], 100);
  EXPECT_EQ(saved.range[7], 32);
}

TEST_F(MapKeys, ScanCodesOfLowerCaseLettersActAsTheirUpperCaseCodes) {
  // Alt-F1 is scan code 104 ("h"): upper-cased it is 72, the up arrow.
  const float lat = view().cursorLatitude;
  headless(rig).pushKey(std::string("\0h", 2));
  press(rig, "");
  EXPECT_FLOAT_EQ(view().cursorLatitude, lat + 5 / view().panDivisor);
  // Ctrl-PgDn is 118 ("v"), read as 86; it still zooms in by 8.
  press(rig, "{Ctrl-PgDn}");
  EXPECT_EQ(rangeShown(), rangeText(8));
}

TEST_F(MapKeys, ListScreensKeepTheViewKeysToThemselves) {
  store().program.screenName = "LSL";
  const MapView before = view();
  press(rig, "{PgDn}{Ctrl-PgUp}{Home}{Left}{Up}6");
  // The list shows no cursor, and the map drawn again puts it at the centre: only the store
  // tells that the cursor stayed.
  EXPECT_EQ(view().cursorLatitude, before.cursorLatitude);
  EXPECT_EQ(view().cursorLongitude, before.cursorLongitude);
  // Back on the map (the space bar) the range is as it was.
  press(rig, " ");
  EXPECT_EQ(rangeShown(), rangeText(64));
}

TEST_F(MapKeys, CursorKeysOffTheMapLeaveTheScreenAsItIs) {
  // A help screen and packet viewing: no cursor ring and no read-out over their text.
  for (const char* screenKey : {"{F1}h", "v"}) {
    SCOPED_TRACE(screenKey);
    press(rig, screenKey);
    const Framebuffer before = rig.screen().pixels();
    const MapView view0 = view();
    press(rig, "{Right}{Up}{Down}{Left}8");
    EXPECT_TRUE(rig.screen().pixels().data() == before.data());
    EXPECT_EQ(view().cursorLatitude, view0.cursorLatitude);
    EXPECT_EQ(view().cursorLongitude, view0.cursorLongitude);
    press(rig, " ");
  }
}

TEST_F(MapKeys, TheCursorStopsAtThePoles) {
  view().rangeMiles = 8192;
  fullRedraw(store());
  for (int i = 0; i < 40; ++i) press(rig, "8");
  EXPECT_EQ(cursorReadout(rig).substr(0, 15), " Lat  90 00.00N");
  EXPECT_EQ(rig.text(3, 1, 16).find("104"), std::string::npos);
  press(rig, "{Home}");
  EXPECT_EQ(cursorReadout(rig).substr(0, 15), " Lat  90 00.00N") << "the map centred at the pole";
  for (int i = 0; i < 80; ++i) press(rig, "2");
  EXPECT_EQ(cursorReadout(rig).substr(0, 15), " Lat  90 00.00S");
}

TEST_F(MapKeys, TheCursorReadoutWaitsUntilTheKeysPause) {
  rig.screen().locate(2, 1);
  rig.screen().print("readout row", false);
  // A key that came just now: the next cursor step only moves the mark.
  press(rig, "Z");
  press(rig, "{Up}");
  EXPECT_EQ(rig.text(2, 1, 11), "readout row");
  // Still within 0.1 second of that key: nothing yet.
  dispatchKey(store());
  EXPECT_EQ(rig.text(2, 1, 11), "readout row");
  // Once the keys have paused, a pass without a key writes the readout put off.
  rig.platform().idle(0.2f);
  dispatchKey(store());
  EXPECT_EQ(rig.text(2, 1, 6), " Lat  ");
  // It was written once: the passes after it leave the row alone.
  rig.screen().locate(2, 1);
  rig.screen().print("readout row", false);
  rig.platform().idle(0.2f);
  dispatchKey(store());
  EXPECT_EQ(rig.text(2, 1, 11), "readout row");
}

TEST_F(MapKeys, SpaceShowsEverythingAndTheMarkKeysOnlyTheMarked) {
  // MARKED is marked for special display, OTHER is not.
  putStationAt(store(), 1, "MARKED", "4030.00N/10030.00W");
  putStationAt(store(), 2, "OTHER", "3930.00N/09930.00W");
  store().stations.markFlag[1] = 1;
  press(rig, "#");
  EXPECT_TRUE(shows(rig, "MARKED"));
  EXPECT_FALSE(shows(rig, "OTHER")) << "only the marked are plotted";
  EXPECT_EQ(plottedAround(rig, 39.5f, 99.5f), 0);
  store().toggles.borderDisplay = true;
  press(rig, " ");
  EXPECT_TRUE(shows(rig, "MARKED"));
  EXPECT_TRUE(shows(rig, "OTHER"));
  EXPECT_GT(plottedAround(rig, 39.5f, 99.5f), 0);
  // The borders display is off: the map is drawn in its own colours, without the borders' text.
  EXPECT_FALSE(shows(rig, "Showing BORDERS")) << rig.screenText();
  EXPECT_GT(countColour(rig, 0, 15, 639, 300, colour::lightCyan), 0) << "the coast, not dimmed";
  press(rig, "*");
  EXPECT_TRUE(shows(rig, "MARKED"));
  EXPECT_GT(plottedAround(rig, 39.5f, 99.5f), 0);
  EXPECT_FALSE(shows(rig, "OTHER")) << "the redraw of \"*\" labels only the marked entries";
  // "*" has switched showing everything off: the next redraw plots only the marked.
  press(rig, "{End}");
  EXPECT_TRUE(shows(rig, "MARKED"));
  EXPECT_EQ(plottedAround(rig, 39.5f, 99.5f), 0);
}

TEST_F(MapKeys, F3HalvesAndF4DoublesTheMapOutlineLimit) {
  press(rig, "{F3}");
  EXPECT_EQ(view().outlineLimit, 128);
  press(rig, "{F4}{F4}");
  EXPECT_EQ(view().outlineLimit, 512);
  EXPECT_EQ(rig.pixel(324, 175), 14) << "F4 redraws the map";
  // Halved past 1 the limit keeps its fraction, so F4 can bring it back.
  press(rig, "{F3}{F3}{F3}{F3}{F3}{F3}{F3}{F3}{F3}{F3}{F3}");
  EXPECT_FLOAT_EQ(view().outlineLimit, 0.25f);
  press(rig, "{F4}");
  EXPECT_FLOAT_EQ(view().outlineLimit, 0.5f);
}

TEST_F(MapKeys, OnScreenHelpPagesWithTheArrowsUntilAnotherKey) {
  fillHelpLines(store());
  // F1 and "?" both open the help menu; its "O" starts the strip.
  for (const char* helpKey : {"{F1}", "?"}) {
    SCOPED_TRACE(helpKey);
    press(rig, std::string(helpKey) + "O");
    EXPECT_EQ(rig.text(1, 1, 16), " ON SCREEN HELP ");
    const float lat = view().cursorLatitude;
    press(rig, "{Down}");
    EXPECT_EQ(rig.text(1, 1, 16), " A All Beacons  ");
    press(rig, "{Up}{Up}");
    EXPECT_EQ(rig.text(1, 1, 16), "HOME map to cur ") << "back past the first page wraps";
    EXPECT_EQ(view().cursorLatitude, lat) << "the arrows page the strip, not the cursor";
    // Any other key ends the strip; the arrows then move the cursor again.
    press(rig, "{Tab}");
    rig.platform().idle(1);
    press(rig, "{Up}");
    EXPECT_EQ(rig.text(1, 1, 14), " Rng  64 Miles") << "no page of the strip";
    EXPECT_GT(view().cursorLatitude, lat);
    EXPECT_EQ(rig.text(2, 1, 6), " Lat  ") << "the cursor readout is back";
  }
}

TEST_F(MapKeys, TheMapKeysDriveTheView) {
  DataStore& store = rig.store();
  setView(store, 40, 100, 64);
  store.program.screenName = "MAP";
  press(rig, "{PgUp}");
  EXPECT_EQ(rig.text(1, 1, 14), " Rng 128 Miles") << rig.screenText();
  rig.platform().idle(1);  // the readout is written for keys a second apart
  press(rig, "{Ctrl-PgDn}");
  EXPECT_EQ(rig.text(1, 1, 14), " Rng  16 Miles") << rig.screenText();
  store.program.endKeyView = {39.5f, 100.5f, 512};
  rig.platform().idle(1);
  press(rig, "{End}");
  EXPECT_EQ(rig.text(1, 1, 14), " Rng 512 Miles") << rig.screenText();
  EXPECT_EQ(rig.text(2, 1, 15), " Lat  39 30   N") << rig.screenText();
  EXPECT_EQ(rig.text(3, 1, 15), " Lon 100 30   W") << rig.screenText();
  // A list screen takes PgUp for itself: back on the map (the space bar) the range is as it was.
  store.program.screenName = "LSPOS";
  press(rig, "{PgUp} ");
  rig.runFor(0.5);  // the readout of the keys just typed
  EXPECT_EQ(rig.text(1, 1, 14), " Rng 512 Miles") << rig.screenText();
  press(rig, "P{PgUp} ");
  rig.runFor(0.5);
  EXPECT_EQ(rig.text(1, 1, 14), " Rng 512 Miles") << rig.screenText();
}

TEST_F(MapKeys, CursorStepsMoveOnePixelVerticallyPerStep) {
  DataStore& store = rig.store();
  setView(store, 40, 100, 64);
  fullRedraw(store);
  // key text, latitude steps, longitude steps (west positive)
  struct Case {
    std::string key;
    float dLat, dLon;
  };
  const Case cases[] = {
      {"{Up}", 5, 0}, {"{Down}", -5, 0}, {"{Left}", 0, 5}, {"{Right}", 0, -5},
      {"8", 20, 0},   {"2", -20, 0},     {"4", 0, 20},     {"6", 0, -20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dLat * 100 + c.dLon);
    const float lat = store.view.cursorLatitude, lon = store.view.cursorLongitude;
    press(rig, c.key);
    EXPECT_FLOAT_EQ(store.view.cursorLatitude, lat + c.dLat / store.view.panDivisor);
    EXPECT_FLOAT_EQ(store.view.cursorLongitude, lon + c.dLon / store.view.panDivisor);
  }
  // Back at the centre after the round trip; 20 steps north lie 20 pixels up.
  EXPECT_NEAR(store.view.cursorLatitude, 40, 1e-4);
  cursorStep(store, 20, 0);
  EXPECT_NEAR(latToScreenY(store, store.view.cursorLatitude), 155, 1e-3);
}

TEST(KeyDispatch, LowerAndUpperCaseLettersActTheSame) {
  for (const char* key : {"v", "V"}) {
    Rig rig;
    showAreaMap(rig);
    press(rig, key);
    EXPECT_EQ(rig.row(25), viewBanner) << key;
    EXPECT_EQ(rig.store().keys.lastCommandKey, "V");
  }
}

TEST(KeyDispatch, PacketViewingClearsTheScreenAndKeepsItsBannerUntilAnotherScreen) {
  Rig rig;
  showAreaMap(rig);
  press(rig, "V");
  EXPECT_EQ(rig.row(25), viewBanner);
  EXPECT_EQ(rig.row(1), std::string(80, ' ')) << "the map is gone";
  EXPECT_EQ(rig.pixel(0, 24 * 14), 12);
  EXPECT_EQ(rig.pixel(639, 25 * 14 - 1), 12);
  EXPECT_EQ(rig.pixel(320, 175), 0);
  // A received line on row 24 and another key: the banner stays.
  rig.screen().locate(25, 1);
  rig.screen().print(std::string(80, ' '), false);
  press(rig, "{Tab}");
  EXPECT_EQ(rig.row(25), viewBanner);
  // The space bar shows the map: the mode ends.
  press(rig, " ");
  EXPECT_EQ(rig.text(25, 16, 25), "|<-- 64Statute Mi -->   |") << "the map's scale bar";
  EXPECT_NE(rig.row(25), viewBanner);
}

TEST(KeyDispatch, ControlNTogglesTheNetworkControlWarning) {
  Rig rig;
  showAreaMap(rig);
  press(rig, "{Ctrl-N}");
  EXPECT_EQ(rig.row(24), netconWarning);
  EXPECT_EQ(rig.pixel(0, 23 * 14), 12);
  EXPECT_EQ(rig.pixel(639, 24 * 14 - 1), 12);
  // The warning comes back after every key while the switch is on.
  press(rig, "{Tab}");
  EXPECT_EQ(rig.row(24), netconWarning);
  press(rig, "{Ctrl-N}");
  EXPECT_EQ(rig.text(24, 1, 79), std::string(79, ' ')) << "79 blanks from column 1";
  // The switch is off: the warning comes back no more.
  press(rig, "Z");
  EXPECT_EQ(rig.text(24, 1, 79), std::string(79, ' '));
}

TEST(KeyDispatch, TabShowsTheStatusAndSettingsLines) {
  Rig rig;
  rig.store().tnc.tncAlias = "RELAY";
  press(rig, "{Tab}");
  EXPECT_EQ(rig.text(24, 1, 12), "| TNC | xmt ");
  EXPECT_EQ(rig.text(23, 2, 20), "BEEPS-ON  | dgps-off");
  EXPECT_EQ(rig.pixel(0, 22 * 14 - 1), 14);
}

TEST(KeyDispatch, AfterAKeyOnAnotherScreenTheHookAndBorderDisplayAreReleased) {
  Rig rig;
  showAreaMap(rig);
  DataStore& store = rig.store();
  // OTHER (not marked) hooked with "+" and Enter, then only the marked shown: it stays, hooked.
  putStationAt(store, 1, "OTHER", "4030.00N/10030.00W");
  press(rig, "+{Enter}#");
  ASSERT_TRUE(hookCircleAround(rig, 40.5f, 100.5f)) << rig.screenText();
  store.toggles.borderDisplay = true;
  store.program.screenName = "LSH";
  press(rig, "Z");  // a key without a command
  EXPECT_EQ(store.keys.lastCommandKey, "Z");
  // Back on the map: every station plotted, none hooked, the map in its own colours.
  press(rig, "{End}");
  EXPECT_TRUE(shows(rig, "OTHER")) << rig.screenText();
  EXPECT_FALSE(hookCircleAround(rig, 40.5f, 100.5f));
  EXPECT_FALSE(shows(rig, "Showing BORDERS"));
  EXPECT_GT(countColour(rig, 0, 15, 639, 300, colour::lightCyan), 0) << "the coast, not dimmed";
}

TEST(KeyDispatch, AnAbandonedConnectionIsRecalledAfterEveryKey) {
  Rig rig;
  rig.store().keys.stayConnected = true;
  press(rig, "Z");
  EXPECT_EQ(rig.text(1, 17, 30), " YOU MAY BE STILL CONNECTED...");
}

TEST(KeyDispatch, DeletesTheHookedEntryButNeverTheOwnStation) {
  Rig rig;
  showAreaMap(rig);
  DataStore& store = rig.store();
  putStationAt(store, 1, "STN1", "4030.00N/10030.00W");
  putStationAt(store, 2, "STN2", "3930.00N/09930.00W");
  putStationAt(store, 3, "STN3", "4030.00N/09930.00W");
  // The own station hooked: "D" shows the digipeaters used instead (and the status line).
  store.keys.hooked = true;
  store.work.currentStation = 0;
  press(rig, "D");
  EXPECT_EQ(rig.text(2, 5, 39), " DIGIPEATERS USED (raw packet headers) ");
  EXPECT_EQ(rig.text(24, 1, 6), "| TNC ");
  // The list of digipeaters has ended the hook: Enter on the map hooks, it does not unhook.
  press(rig, "{End}{Enter}");
  EXPECT_EQ(rig.text(22, 1, 16), "Nothing found...");
  EXPECT_EQ(listedStations(rig), "STN1 STN2 STN3");
  // Another station hooked ("+" twice, Enter): it is deleted and the map redrawn.
  press(rig, "++{Enter}");
  ASSERT_EQ(rig.text(22, 1, 11), "Hooked STN2");
  press(rig, "d");
  EXPECT_FALSE(shows(rig, "STN2")) << rig.screenText();
  EXPECT_EQ(listedStations(rig), "STN1 STN3");
  // Nothing hooked (STN1 only chosen with "-"): nothing is deleted.
  press(rig, "-");
  ASSERT_EQ(rig.text(22, 1, 11), "Cursr@ STN1");
  press(rig, "D");
  EXPECT_EQ(listedStations(rig), "STN1 STN3");
}

TEST(KeyDispatch, GoesToTheTrackedStationOrTheOwnOne) {
  Rig rig;
  showAreaMap(rig);
  DataStore& store = rig.store();
  // The own station and four others, each at its own place: the map is drawn around the one
  // gone to, and the cursor readout of the new map gives its centre.
  putStationAt(store, 0, "OWN", "3954.00N/09954.00W");
  for (int i = 1; i <= 4; ++i) {
    putStationAt(store, i, "STN" + std::to_string(i), "40" + std::to_string(i) + "0.00N/10030.00W");
  }
  store.work.trackedStation = 4;
  store.work.currentStation = 1;
  press(rig, "G");
  EXPECT_EQ(cursorReadout(rig), " Lat  40 40   N| Lon 100 30   W");
  store.work.trackedStation = -1;
  press(rig, "g");
  EXPECT_EQ(cursorReadout(rig), " Lat  39 54   N| Lon 099 54   W");
}

TEST(KeyDispatch, InsTakesTheHookedEntryOnlyWhenSomethingIsHookedOrTheOwnPositionIsUnset) {
  Rig rig;
  showAreaMap(rig);
  DataStore& store = rig.store();
  putStationAt(store, 1, "STN1", "4030.00N/10030.00W");
  putStationAt(store, 3, "OBJ3", "3930.00N/09930.00W");
  store.program.insertTarget = 3;
  store.work.currentStation = 1;
  const std::string before = rig.screenText();
  press(rig, "{Ins}");
  EXPECT_EQ(rig.screenText(), before) << "nothing hooked: no entry dialog";
  store.settings.ownPositionUnset = true;
  rig.platform().idle(1);
  // The entry dialog of entry 3 follows; its last question is answered "n", so nothing is stored.
  EXPECT_EQ(insertTargetShown(rig), "POS: OBJ3     ");
  EXPECT_EQ(rig.text(2, 1, 6), " Lat  ") << "the cursor readout first";
  press(rig, "P");
  EXPECT_TRUE(shows(rig, "OBJ3      123456 !******/3930.00N/09930.00W>")) << rig.screenText();
}

TEST(KeyDispatch, TransmitNowRunsTheSchedulerWhichClearsTheCommandKey) {
  Rig rig;
  rig.openTnc();
  rig.store().switches.transmit = false;
  // "x" is read as "X": the status goes out although the transmit switch is off...
  press(rig, "x");
  const std::string sent = rig.takeSentToTnc();
  EXPECT_TRUE(sent.ends_with("\r@211530\r")) << sent;
  // ...for that pass only: the schedule's later passes send nothing.
  rig.runFor(600);
  EXPECT_EQ(rig.takeSentToTnc(), "");
}

TEST(KeyDispatch, KeysWithoutACommandChangeNothingOnTheScreen) {
  Rig rig;
  showAreaMap(rig);
  const std::string before = rig.screenText();
  const Framebuffer pixels = rig.screen().pixels();
  press(rig, "Z%{Alt-D}{F10}{Del}{Esc}");
  EXPECT_EQ(rig.screenText(), before);
  EXPECT_TRUE(rig.screen().pixels().data() == pixels.data());
}

TEST(KeyDispatch, NoKeyNoCommand) {
  Rig rig;
  rig.store().keys.lastCommandKey = "L";
  dispatchKey(rig.store());
  EXPECT_EQ(rig.store().keys.keyText, "");
  EXPECT_EQ(rig.store().keys.lastCommandKey, "L");
}

}  // namespace
}  // namespace velt::test
