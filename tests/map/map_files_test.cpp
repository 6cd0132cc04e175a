// Map files: the map choice for a view, the four-slot cache, reading map files with their
// limits, the MAP CMDS menu, saved views, text placement and the full redraw of a map.
#include "map/map_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>

#include "app/configuration.h"
#include "map/map_list.h"
#include "map/plotting.h"
#include "map/status_row.h"
#include "map_test_support.h"
#include "ui/map_command_menu.h"
#include "ui/ui_test_support.h"

namespace velt::test {
namespace {

// The map a redraw names on row 1 (" ReDrawing " from column 54), without trailing blanks.
std::string mapShown(const Rig& rig) {
  if (rig.text(1, 54, 11) != " ReDrawing ") return "no redraw on row 1: " + rig.row(1);
  std::string name = rig.text(1, 65, 12);
  name.erase(name.find_last_not_of(' ') + 1);
  return name;
}

// Draws the view that chooses a listed map: the entry's centre, at 64 miles or, for a map of a
// small coverage, half its coverage.
void drawListedMap(Rig& rig, const std::string& file) {
  const MapList& list = rig.store().mapList;
  int entry = 1;
  while (entry < list.count && list.name[entry].trimmed() != file) ++entry;
  setView(rig.store(), list.latitude[entry], list.longitude[entry],
          std::min(64.0f, list.coverage[entry] / 2));
  fullRedraw(rig.store());
}

// Draws a listed map after its file has been changed on the disk (the label renamed "Fresh..."):
// true when the redraw still shows the label as read before, so the map came from memory and its
// file was not read again.
bool drawnFromMemory(Rig& rig, const std::string& file, const std::string& label) {
  std::string text = readFixture("maps/" + file);
  text.replace(text.find(label), 5, "Fresh");
  rig.writeFile("MAPS/" + file, text);
  drawListedMap(rig, file);
  return rig.screenText().find(label) != std::string::npos;
}

// Which of the maps MAP1.MAP ... (label "Place1" ...) are drawn from memory, as their digits.
std::string mapsDrawnFromMemory(Rig& rig, std::initializer_list<int> maps) {
  std::string held;
  for (int k : maps) {
    const std::string digit = std::to_string(k);
    if (drawnFromMemory(rig, "MAP" + digit + ".MAP", "Place" + digit)) held += digit;
  }
  return held;
}

// The 3 x 3 pixels around (x, y), a colour a hexadecimal digit, rows from the top split by "/".
std::string pixelsAround(const Rig& rig, int x, int y) {
  std::string text;
  for (int dy = -1; dy <= 1; ++dy) {
    if (dy > -1) text += '/';
    for (int dx = -1; dx <= 1; ++dx) text += "0123456789abcdef"[rig.pixel(x + dx, y + dy) & 15];
  }
  return text;
}

TEST(MapFilesTest, TheMostDetailedMapThatHoldsTheViewIsChosen) {
  // range, centre latitude, selected entry: entry 2 (coverage 200) lies 1 degree south of the
  // centre, so 60 + range must stay below 200.
  const std::tuple<float, float, int> cases[] = {
      {100, 41, 2},                // 60 + 100 = 160 < 200
      {150, 41, 1},                // 210: too wide, the continent map
      {139, 41, 2}, {140, 41, 1},  // 200 is not below 200
      {100, 40, 3},  // at the town itself the town map (coverage 150, listed last) wins
  };
  for (const auto& [range, latitude, selected] : cases) {
    SCOPED_TRACE(range);
    Rig rig;
    DataStore& store = rig.store();
    addListedMap(rig, 1, "MAP1.MAP", 40, 100, 9000);
    addListedMap(rig, 2, "MAP2.MAP", 40, 100, 200);
    addListedMap(rig, 3, "MAP3.MAP", 40, 100, 150);
    setView(store, latitude, 100, range);
    fullRedraw(store);
    EXPECT_EQ(mapShown(rig), "MAP" + std::to_string(selected) + ".MAP");
    EXPECT_FLOAT_EQ(store.view.C, std::cos(latitude / 57.296f));
    // The map is what the screen shows now: the arrow keys move its cursor.
    const std::string atCentre = cursorReadout(rig);
    press(rig, "{Up}");
    EXPECT_NE(cursorReadout(rig), atCentre);
  }
}

TEST(MapFilesTest, EntriesMarkedWithAStarNeverTakePartInTheChoice) {
  Rig rig;
  rig.writeFile("MAPLIST.vlt",
                "40, lat\r\n100, lon\r\n100, range\r\n0, n\r\nfree text\r\n* BEGIN *\r\n"
                "MAP1.MAP, 40, 100, 9000, continent\r\n"
                "*MAP2.MAP, 40, 100, 500, withdrawn\r\n"
                "MAP3.MAP, 40, 100, 300, town\r\n");
  for (const char* file : {"MAP1.MAP", "MAP2.MAP", "MAP3.MAP"}) {
    rig.copyFixture(std::string("maps/") + file, std::string("MAPS/") + file);
  }
  readMapList(rig.store());
  fullRedraw(rig.store());  // the list's start-up view: 40 N, 100 W at 64 miles
  EXPECT_EQ(mapShown(rig), "MAP3.MAP");
  // The other candidate of ALTmap is the continent map, not the withdrawn one.
  rig.typeKeys("A");
  mapCommandMenu(rig.store());
  EXPECT_EQ(mapShown(rig), "MAP1.MAP");
  // The borders of all listed maps at 1024 miles name the town map and no withdrawn one (the
  // continent map's border lies off the screen).
  setView(rig.store(), 40, 100, 1024);
  fullRedraw(rig.store());
  rig.typeKeys("B");
  mapCommandMenu(rig.store());
  EXPECT_NE(rig.screenText().find("MAP3.MAP"), std::string::npos) << rig.screenText();
  EXPECT_EQ(rig.screenText().find("MAP2.MAP"), std::string::npos) << rig.screenText();
}

TEST(MapFilesTest, TheFifthLoadReplacesTheLeastUsedSlotAndTheSixthTakesTheNext) {
  Rig rig;
  DataStore& store = rig.store();
  // Each map listed at its own place (MAPk at 40+k N, 100+k W), so that a view chooses it.
  for (int i = 1; i <= 6; ++i) {
    addListedMap(rig, i, "MAP" + std::to_string(i) + ".MAP", 40.0f + i, 100.0f + i, 30);
  }
  MapSlots& slots = store.mapSlots;
  for (int i = 1; i <= 4; ++i) loadMapFile(store, i);
  // Four maps in four slots (0 to 3 in turn, as the replacements below show).
  EXPECT_EQ(mapsDrawnFromMemory(rig, {1, 2, 3, 4}), "1234");
  slots.useCount = {5, 2, 7, 2};  // slots 1 and 3 equally least used: the lower one goes
  loadMapFile(store, 5);
  EXPECT_EQ(slots.useCount, (std::array<float, 4>{1, 1, 1, 1}));
  EXPECT_EQ(mapsDrawnFromMemory(rig, {1, 3, 4, 5}), "1345");  // MAP2 (slot 1) gave way
  slots.useCount = {9, 9, 9, 0};
  loadMapFile(store, 6);
  EXPECT_EQ(slots.useCount, (std::array<float, 4>{9, 9, 9, 0}));
  // The following slot (2, MAP3's), no comparison: MAP4 in the least-used slot 3 stays.
  EXPECT_EQ(mapsDrawnFromMemory(rig, {1, 4, 5, 6}), "1456");
  EXPECT_EQ(mapsDrawnFromMemory(rig, {2, 3}), "");
}

TEST(MapFilesTest, AMapAlreadyInASlotIsNotReadAgain) {
  Rig rig;
  DataStore& store = rig.store();
  addListedMap(rig, 1, "AREA.MAP", 40, 100, 9000);
  for (int i = 1; i <= 4; ++i) {
    addListedMap(rig, i + 1, "MAP" + std::to_string(i) + ".MAP", 40.0f + i, 100.0f + i, 30);
  }
  setView(store, 40, 100, 64);
  fullRedraw(store);
  rig.screen().clear();
  ensureSlot(store);
  EXPECT_EQ(rig.screenText().find("LOADING"), std::string::npos);
  // The second redraw draws the map from memory, whatever its file now holds.
  EXPECT_TRUE(drawnFromMemory(rig, "AREA.MAP", "Centreville"));
  EXPECT_EQ(mapShown(rig), "AREA.MAP");
  // It took one slot and counted both redraws: three more maps fill the other slots, and the
  // fifth replaces the first of them (used once), not the area map (used twice).
  for (const char* file : {"MAP1.MAP", "MAP2.MAP", "MAP3.MAP", "MAP4.MAP"}) {
    drawListedMap(rig, file);
  }
  EXPECT_EQ(mapsDrawnFromMemory(rig, {2, 3, 4}), "234");
  EXPECT_TRUE(drawnFromMemory(rig, "AREA.MAP", "Centreville"));
  EXPECT_EQ(mapsDrawnFromMemory(rig, {1}), "");
}

TEST(MapFilesTest, LoadingReadsHeaderPointsAndLabels) {
  Rig rig;
  DataStore& store = rig.store();
  addListedMap(rig, 1, "AREA.MAP", 40, 100, 9000);
  loadMapFile(store, 1);
  EXPECT_EQ(rig.text(25, 1, 80),
            "   ******   LOADING  NEW  MAP  (AREA.MAP)  INTO  ON-LINE  MEMORY   ******       ");
  EXPECT_EQ(rig.pixel(0, 340), 11);
  const MapSlots& slots = store.mapSlots;
  EXPECT_EQ(slots.pointCount[0], 23);  // 6 polyline starts, 16 points and the end line
  EXPECT_EQ(slots.pointY[0][23], 3);
  EXPECT_FLOAT_EQ(slots.labelLatitude[0][2], 40.8f);
  // The map drawn (it loaded: a redraw without a map would stop the program) centred on its
  // reference, 41 N 101 W, at 100 miles: its scale of 100 units a degree gives a pixel a unit
  // southwards. The boundary (a polyline start in colour 6) runs from 10 units east and south
  // (330, 185) to 190 east (517, 185) and turns south at both ends.
  setView(store, 41, 101, 100);
  fullRedraw(store);
  EXPECT_EQ(pixelsAround(rig, 330, 185), "000/066/060");
  EXPECT_EQ(pixelsAround(rig, 517, 185), "000/660/060");
  // The last polyline, the river in colour 3, ends at its last point (170, 60).
  EXPECT_EQ(pixelsAround(rig, 496, 235), "300/030/000");
  // The labels, at their places; Northtown at 40.8 N, 20 pixels south of the centre (row 14).
  EXPECT_EQ(rig.text(20, 42, 11), "Centreville");
  EXPECT_EQ(rig.text(14, 44, 9), "Northtown");
  // The third, Tiny, shows up to its range limit of 10 miles exactly.
  setView(store, 40, 100, 10);
  fullRedraw(store);
  EXPECT_NE(rig.screenText().find("Tiny"), std::string::npos);
  setView(store, 40, 100, std::nextafter(10.0f, 11.0f));
  fullRedraw(store);
  EXPECT_EQ(rig.screenText().find("Tiny"), std::string::npos);
}

TEST(MapFilesTest, OnTheFlatScreenMapUnitsSouthAreHalved) {
  RigOptions options;
  options.video = "cga";
  Rig rig(options);
  addListedMap(rig, 1, "AREA.MAP", 40, 100, 9000);
  loadMapFile(rig.store(), 1);
  // Drawn centred on the map's reference at 100 miles (a map unit a pixel, before the halving):
  // the boundary's corner at 10 units east and 10 south lies 5 pixels below the centre row (100),
  // in the boundary's colour 6, which is not scaled.
  setView(rig.store(), 41, 101, 100);
  fullRedraw(rig.store());
  EXPECT_EQ(pixelsAround(rig, 330, 105), "000/066/060");
}

TEST(MapFilesTest, AMapFileStopsStoringAtTheSlotLimits) {
  Rig rig;
  std::string text = "40, a\r\n100, b\r\n100, c\r\n0, d\r\n0, e\r\n0, f\r\n0, g\r\nbig\r\n";
  text += "0, 0, 15, line\r\n";
  for (int i = 1; i <= 1510; ++i) text += std::to_string(i) + ", " + std::to_string(i) + "\r\n";
  text += "0, -1, 0, end\r\n";
  for (int i = 1; i <= 105; ++i) text += "L" + std::to_string(i) + ",40,100,100\r\n";
  rig.writeFile("MAPS/BIG.MAP", text);
  rig.store().mapList.name[1] = "BIG.MAP";
  rig.store().mapList.count = 1;
  loadMapFile(rig.store(), 1);
  // The polyline start and 1499 points are kept: the line ends at (1499, 1499), drawn at the
  // centre of a view on that point (25.01 N 85.01 W); at 25 miles a unit is 4 pixels or more.
  setView(rig.store(), 25.01f, 85.01f, 25);
  fullRedraw(rig.store());
  EXPECT_EQ(pixelsAround(rig, 320, 175), "f00/0f0/000");
  // The labels after the points were still found, 99 of them, all at 40 N 100 W: the last
  // written there is L99 (L100 would reach one column further left).
  setView(rig.store(), 40, 100, 64);
  fullRedraw(rig.store());
  EXPECT_EQ(rig.text(12, 36, 5), " L99 ");
}

TEST(MapFilesTest, PointXIsReadAsAWholeNumber) {
  // 0.4 and -0.3 read as 0: a polyline start with its colour, and the end of the vectors.
  Rig rig;
  rig.writeFile("MAPS/ROUND.MAP",
                "40, a\r\n100, b\r\n100, c\r\n0, d\r\n0, e\r\n0, f\r\n0, g\r\nround\r\n"
                "0.4, 0, 12, roads\r\n10.6, 10\r\n20, 20\r\n-0.3, -1, 0, end\r\n"
                "Town,40,100,100\r\n");
  rig.store().mapList.name[1] = "ROUND.MAP";
  rig.store().mapList.count = 1;
  loadMapFile(rig.store(), 1);
  // Drawn at 25 miles centred on the reference (4 pixels a unit south, 4.2 east): one line in
  // colour 12 from (11, 10) to (20, 20) and nothing after it; the label after the end is found.
  setView(rig.store(), 40, 100, 25);
  fullRedraw(rig.store());
  EXPECT_EQ(pixelsAround(rig, 366, 215), "000/0c0/00c");  // 10.6 would start a pixel left
  EXPECT_EQ(pixelsAround(rig, 404, 255), "c00/0c0/000");
  EXPECT_EQ(rig.text(12, 36, 4), "Town");
}

TEST(MapFilesTest, AMalformedNumberEndsTheReadingAndKeepsWhatCameBefore) {
  Rig rig;
  rig.writeFile("MAPS/BAD.MAP",
                "40, a\r\n100, b\r\n100, c\r\n0, d\r\n0, e\r\n0, f\r\n0, g\r\nbad\r\n"
                "0, 0, 15, line\r\n10, 10\r\n20, 20\r\nten, 30\r\n40, 40\r\n0, -1, 0, end\r\n"
                "Town,40,100,100\r\n");
  rig.store().mapList.name[1] = "BAD.MAP";
  rig.store().mapList.count = 1;
  loadMapFile(rig.store(), 1);
  // What was read before "ten" is drawn (at 25 miles, 4 pixels a unit south, 4.2 east): the line
  // from (10, 10) ends at (20, 20), with no label. The map is kept under its name: mended on the
  // disk, it is still drawn as read.
  rig.writeFile("MAPS/BAD.MAP",
                "40, a\r\n100, b\r\n100, c\r\n0, d\r\n0, e\r\n0, f\r\n0, g\r\nbad\r\n"
                "0, 0, 15, line\r\n10, 10\r\n20, 20\r\n30, 30\r\n40, 40\r\n0, -1, 0, end\r\n"
                "Town,40,100,100\r\n");
  setView(rig.store(), 40, 100, 25);
  fullRedraw(rig.store());
  EXPECT_EQ(mapShown(rig), "BAD.MAP");
  EXPECT_EQ(pixelsAround(rig, 362, 215), "000/0f0/00f");
  EXPECT_EQ(pixelsAround(rig, 404, 255), "f00/0f0/000");
  EXPECT_EQ(rig.screenText().find("Town"), std::string::npos);
}

TEST(MapFilesTest, AMissingMapKeepsSlotZeroOnceAMapHasLoaded) {
  Rig rig;
  DataStore& store = rig.store();
  addListedMap(rig, 1, "MAP1.MAP", 41, 101, 30);
  store.mapList.name[2] = "GONE.MAP";
  store.mapList.count = 2;
  loadMapFile(store, 1);
  loadMapFile(store, 2);
  EXPECT_EQ(store.mapSlots.nextSlot, 1);
  EXPECT_EQ(store.trap.lastErrorNumber, 0);
  // The error trap's notice at row 1, column 60 (it runs on into row 2).
  EXPECT_EQ(rig.text(1, 60, 21), "MAPS\\GONE.MAP-NotFoun") << rig.screenText();
  // A view that chooses the missing map shows slot 0's map.
  store.mapList.latitude[2] = 43;
  store.mapList.longitude[2] = 103;
  store.mapList.coverage[2] = 30;
  drawListedMap(rig, "GONE.MAP");
  EXPECT_EQ(mapShown(rig), "MAP1.MAP");
  // The missing map took no slot: the next map read leaves MAP1 in slot 0.
  addListedMap(rig, 3, "MAP2.MAP", 42, 102, 30);
  drawListedMap(rig, "MAP2.MAP");
  EXPECT_EQ(mapShown(rig), "MAP2.MAP");
  EXPECT_EQ(mapsDrawnFromMemory(rig, {1, 2}), "12");
}

TEST(MapFilesTest, WithoutAnyMapTheProgramStops) {
  Rig rig;
  DataStore& store = rig.store();
  store.mapList.name[1] = "GONE.MAP";
  store.mapList.count = 1;
  setView(store, 40, 100, 64);
  // Here no earlier load has succeeded, unlike in the test before, so there is no map to fall back
  // on. The stop arrives as an exception, and the rig's screen can still be read afterwards.
  EXPECT_THROW(fullRedraw(store), ProgramExit);
  EXPECT_NE(
      rig.screenText().find("Can't find MAPS!  Did you use PKUNZIP -d when you installed VELT???"),
      std::string::npos);
}

TEST(MapFilesTest, MapNamesGetTheMapDirectoryUnlessTheyNameAPath) {
  const std::pair<const char*, const char*> cases[] = {
      {"AREA.MAP", "MAPS\\AREA.MAP"},
      {"C:AREA.MAP", "C:AREA.MAP"},
      {"\\X\\A.MAP", "\\X\\A.MAP"},
      {".\\A.MAP", ".\\A.MAP"},
  };
  // A drive colon or a backslash in the name counts as a path and leaves it unchanged. Only the
  // bare file name gets the directory and a backslash in front.
  for (const auto& [name, path] : cases) EXPECT_EQ(addMapDirectory(name, "MAPS"), path);
}

TEST(MapFilesTest, PlacedTextEndsLeftOfThePointInsideItsWindow) {
  // text, x, y, row offset, expected row and column (0: nothing written)
  struct Case {
    // The length of the text sets both the left limit, 8 pixels a character plus 8, and the column
    // where it starts.
    const char* text;
    float x, y;
    int rowOffset, row, column;
  };
  const Case cases[] = {
      {"ABCDE", 40, 100, 0, 0, 0},   // 8 x 5 + 8 = 48 is not below 40
      {"ABCDE", 64, 100, 0, 7, 3},   // row round(7.14), column 64 / 8 - 5
      {"ABCDE", 48, 100, 0, 0, 0},   // the window is open: 48 is not above 48
      {"ABCDE", 632, 100, 0, 0, 0},  // nor is 632 below 632
      {"ABCDE", 64, 28, 0, 0, 0},    // 28 is not above 28
      {"ABCDE", 64, 349, 0, 0, 0},  {"ABCDE", 64, 105, 0, 8, 3},  // 7.5 rounds to the even 8
      {"ABCDE", 64, 91, 0, 6, 3},                                 // 6.5 rounds to the even 6
      {"ABC", 44, 200, 0, 14, 2},                                 // 44 / 8 - 3 = 2.5 rounds to 2
      {"ABC", 52, 200, 1, 13, 4},                                 // 3.5 rounds to 4; one row up
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    // A new rig for each case keeps text placed by an earlier one from upsetting the search for
    // text that must be absent.
    Rig rig;
    placeText(rig.store(), c.text, c.x, c.y, c.rowOffset);
    if (c.row == 0) {
      EXPECT_EQ(rig.screenText().find(c.text), std::string::npos);
    } else {
      // The row is y / 14 rounded, less the row offset: 200 / 14 = 14.29 gives 14, and an offset
      // of 1 gives 13. The column is x / 8 less the text length, so the text ends just left of the
      // point.
      EXPECT_EQ(rig.text(c.row, c.column, static_cast<int>(std::string(c.text).size())), c.text);
    }
  }
}

TEST(MapFilesTest, PlaceLabelsShowUpToTheirRangeLimit) {
  Rig rig;
  DataStore& store = rig.store();
  addListedMap(rig, 1, "AREA.MAP", 40, 100, 9000);
  setView(store, 40, 100, 64);
  fullRedraw(store);
  EXPECT_EQ(rig.text(12, 29, 11), "Centreville");  // at the centre: row 12.5 -> 12, column 29
  // Northtown lies 0.8 degree, or 48 miles, north of the centre and so within the 64-mile view.
  EXPECT_NE(rig.screenText().find("Northtown"), std::string::npos);
  EXPECT_EQ(rig.screenText().find("Tiny"), std::string::npos);  // limit 10 miles
  setView(store, 40, 100, 8);
  fullRedraw(store);
  EXPECT_NE(rig.screenText().find("Tiny"), std::string::npos);
}

class MapRedrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    addListedMap(rig, 1, "AREA.MAP", 40, 100, 9000);
    store().settings.utcOffsetHours = 0;
    setView(store(), 40, 100, 64);
  }
  DataStore& store() { return rig.store(); }
  // The saved views 3, 5, 7 and 9 as a save of the configuration writes them (lines 28-31).
  std::string savedViewLines() {
    rig.typeKeys("{Enter}");
    saveConfiguration(store());
    const std::string text = rig.readFile("CFIG501.VLT");
    std::string views;
    std::size_t start = 0;
    for (int line = 1; line <= 31 && start < text.size(); ++line) {
      std::size_t end = text.find("\r\n", start);
      if (end == std::string::npos) end = text.size();
      if (line >= 28) views += (line > 28 ? "|" : "") + text.substr(start, end - start);
      start = end + 2;
    }
    return views;
  }
  // Pixels of a colour in the map area away from the fixed rows and the cursor.
  int mapPixels(int colour) {
    return countColour(rig, 140, 46, 639, 150, colour) +
           countColour(rig, 140, 151, 300, 199, colour) +
           countColour(rig, 140, 200, 639, 320, colour);
  }
  Rig rig;
};

TEST_F(MapRedrawTest, TheFullRedrawPaintsTheMapRowsAndStations) {
  putStation(store(), 1,
             stationRecordText("W3ABC", "211530", '!', "211530", "4012.00N/09948.00W", '-'));
  putStation(store(), 2,
             stationRecordText("N3CAR-9", "211530", '@', "211515", "3948.00N/10012.00W", '>',
                               "045/030/mobile"));
  putStation(store(), 3,
             stationRecordText("WX3X", "211530", '@', "211530", "4003.00N/10020.00W", '_'));
  store().track.trackCount = 20;
  fullRedraw(store());
  EXPECT_EQ(rig.text(1, 54, 19), " ReDrawing AREA.MAP");
  EXPECT_EQ(rig.text(25, 54, 25), "Track Memory is 10% full.");
  EXPECT_EQ(rig.text(2, 1, 15), " Lat  40 00.00N");  // the cursor put at the centre
  expectGolden(rig.screen().pixels(), "redraw_area");
}

TEST_F(MapRedrawTest, VectorLayersFollowTheirToggles) {
  // toggles changed, colours expected present, colours expected absent
  struct Case {
    const char* name;
    void (*set)(DisplayToggles&);
    std::vector<int> present, absent;
  };
  const Case cases[] = {
      {"all on", [](DisplayToggles&) {}, {6, 12, 11, 4, 14, 3}, {}},
      {"roads off", [](DisplayToggles& t) { t.roads = false; }, {6, 11, 14, 3}, {12, 4}},
      {"water off", [](DisplayToggles& t) { t.water = false; }, {6, 12, 4, 14}, {11, 3}},
      {"boundaries off", [](DisplayToggles& t) { t.boundaries = false; }, {12, 11}, {6}},
      {"dim", [](DisplayToggles& t) { t.dim = true; }, {6, 4, 3}, {12, 11, 14}},
      {"borders", [](DisplayToggles& t) { t.borderDisplay = true; }, {6, 4, 3}, {12, 11, 14}},
      {"vectors off", [](DisplayToggles& t) { t.mapVectors = false; }, {}, {6, 12, 11, 4, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store().toggles = DisplayToggles{};
    c.set(store().toggles);
    fullRedraw(store());
    for (int colour : c.present) EXPECT_GT(mapPixels(colour), 0) << colour;
    for (int colour : c.absent) EXPECT_EQ(mapPixels(colour), 0) << colour;
  }
}

TEST_F(MapRedrawTest, AMapTooDetailedForTheRangeIsLeftOut) {
  setView(store(), 40, 100, 3);  // 320 / S = 3.2 miles is more than the range
  fullRedraw(store());
  EXPECT_EQ(countColour(rig, 0, 46, 639, 320, 6), 0);
  // The map still counts as used although its vectors are not drawn.
  EXPECT_EQ(store().mapSlots.useCount[0], 1);
}

TEST_F(MapRedrawTest, TheFirstTimeHintAndTheSymbolBannerFrameTheirRows) {
  store().settings.ownPositionUnset = true;
  store().plotting.filter.singleSymbol = "_";
  fullRedraw(store());
  EXPECT_EQ(rig.text(3, 51, 29), "Move cursor to your  QTH with");
  EXPECT_EQ(rig.text(4, 51, 29), "(shift)arrows, NumLok off and");
  EXPECT_EQ(rig.text(5, 51, 29), "(ctrl) PgDn.  Then press INS.");
  EXPECT_EQ(rig.text(19, 65, 15), "Use F1 for HELP");
  EXPECT_EQ(rig.pixel(396, 50), 10);
  EXPECT_EQ(rig.pixel(508, 260), 15);
  EXPECT_EQ(rig.text(1, 18, 27), "Displaying Just     Symbols");
  EXPECT_EQ(rig.pixel(132, 7), 14);
  EXPECT_EQ(rig.pixel(284, 8), 15);  // the weather ring drawn at (276, 8)
}

TEST_F(MapRedrawTest, WithoutATncThePositsRetrievalTimeIsShown) {
  store().settings.tncMode = "ModemOff";
  store().plotting.retrievalTimeText = "14:02:10";
  fullRedraw(store());
  EXPECT_EQ(rig.text(1, 24, 28), "POSITS retrieved at 14:02:10");
}

TEST_F(MapRedrawTest, AltMapDrawsTheOtherCandidate) {
  addListedMap(rig, 2, "MAP2.MAP", 40, 100, 500);
  putStation(store(), 1,
             stationRecordText("W3ABC", "211530", '!', "211530", "4012.00N/09948.00W", '-'));
  fullRedraw(store());
  EXPECT_EQ(mapShown(rig), "MAP2.MAP");
  store().toggles.showAll = false;
  rig.typeKeys("A");
  mapCommandMenu(store());
  EXPECT_EQ(rig.text(1, 54, 19), " ReDrawing AREA.MAP");
  // Every station is shown again: the unmarked one has its label.
  EXPECT_NE(rig.screenText().find("W3ABC"), std::string::npos) << rig.screenText();
  EXPECT_EQ(store().keys.lastCommandKey, "");
  // The town map is the other candidate now: ALTmap again draws it.
  rig.typeKeys("A");
  mapCommandMenu(store());
  EXPECT_EQ(mapShown(rig), "MAP2.MAP");
}

TEST_F(MapRedrawTest, BndrysTogglesTheBorderDisplay) {
  store().keys.lastCommandKey = "M";
  rig.typeKeys("B");
  mapCommandMenu(store());
  EXPECT_EQ(rig.text(24, 1, 28), " Showing BORDERS of all MAPS");
  EXPECT_EQ(store().keys.lastCommandKey, "");
  // The next redraw draws the bright vector colours dimmed, and the borders again.
  fullRedraw(store());
  EXPECT_EQ(mapPixels(12), 0);
  EXPECT_GT(mapPixels(4), 0);
  EXPECT_EQ(rig.text(24, 1, 28), " Showing BORDERS of all MAPS");
  rig.typeKeys("B");
  mapCommandMenu(store());
  // Off again: the next redraw shows no borders and the bright colours.
  fullRedraw(store());
  EXPECT_GT(mapPixels(12), 0);
  EXPECT_EQ(rig.screenText().find("Showing BORDERS"), std::string::npos);
}

TEST_F(MapRedrawTest, SavedViewsAreKeptAndRecalled) {
  rig.typeKeys("M5");
  mapCommandMenu(store());  // "M" is no map command
  mapCommandMenu(store());  // wrong: "5" is the answer to SaveMap only
  EXPECT_EQ(savedViewLines(), "0,0,0|0,0,0|0,0,0|0,0,0");  // views 3, 5, 7 and 9
  rig.typeKeys("S7");
  mapCommandMenu(store());
  EXPECT_EQ(savedViewLines(), "0,0,0|0,0,0|40,100,64|0,0,0");
  rig.typeKeys("S4");
  mapCommandMenu(store());
  EXPECT_EQ(savedViewLines(), "0,0,0|0,0,0|40,100,64|0,0,0");
  setView(store(), 39, 99, 256);
  recallView(store(), 7);
  EXPECT_EQ(rig.text(1, 1, 14), " Rng  64 Miles");
  EXPECT_EQ(rig.text(2, 1, 15), " Lat  40 00.00N");
  EXPECT_EQ(rig.text(3, 1, 15), " Lon 100 00.00W");
}

}  // namespace
}  // namespace velt::test

namespace velt::test {
namespace {

TEST_F(MapRedrawTest, AltMapWithoutAnAlternativeKeepsAMapOnTheScreen) {
  store().mapList.coverage[1] = 10;  // no entry holds the view: entry 1 by default
  fullRedraw(store());
  rig.typeKeys("A");
  mapCommandMenu(store());
  EXPECT_EQ(mapShown(rig), "AREA.MAP");  // slot 0's map, the only one there is
  EXPECT_NE(rig.screenText().find("Track Memory is"), std::string::npos);
}

}  // namespace
}  // namespace velt::test
