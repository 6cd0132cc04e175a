// Reading the map list: the start-up view, the entries, the warning for a long list and the stop
// for a missing one.
#include "map/map_list.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>

#include "core/error_trap.h"
#include "map/cursor_readout.h"
#include "map/map_files.h"
#include "map/plotting.h"
#include "support/rig.h"

namespace velt {
namespace {

// The readout of rows 1-3: "range|latitude|longitude".
std::string readout(const test::Rig& rig) {
  return rig.text(1, 1, 14) + "|" + rig.text(2, 1, 15) + "|" + rig.text(3, 1, 15);
}

// The map a full redraw of the view (centre, range) chooses, as row 1 names it; each name given
// has its file in MAPS (a copy of the area map).
std::string mapChosen(test::Rig& rig, float latitude, float longitude, float range,
                      std::initializer_list<const char*> files = {}) {
  for (const char* file : files) rig.copyFixture("maps/AREA.MAP", std::string("MAPS/") + file);
  MapView& view = rig.store().view;
  view.centreLatitude = latitude;
  view.centreLongitude = longitude;
  view.rangeMiles = range;
  fullRedraw(rig.store());
  std::string name = rig.text(1, 65, 14);
  name.erase(name.find_last_not_of(' ') + 1);
  return name;
}

// Each test writes a MAPLIST.vlt into a new Rig, calls readMapList once and checks the store, the
// screen or the time that passed. Most lists are this header followed by entries(), in that order,
// because only lines after "* BEGIN *" are taken as maps. Lists that cannot be used end in a
// ProgramExit exception, and the tests then read the message left on the screen.
std::string header(const std::string& range, const std::string& latitude = "38.9",
                   const std::string& longitude = "77.2") {
  return latitude + ", centre latitude\r\n" + longitude + ", centre longitude\r\n" + range +
         ", range in miles\r\n3, maps\r\nFree text of the list.\r\n* BEGIN *\r\n";
}

// A list of count entries MAP001.MAP ... with coverage 100 + n.
std::string entries(int count) {
  std::string text;
  for (int n = 1; n <= count; ++n) {
    char line[128];
    // The remainder keeps latitudes below 90 for long lists: entry 137 gets 47.5. Each coverage
    // differs, so no two entries are alike.
    std::snprintf(line, sizeof line, "MAP%03d.MAP, %d.5, %d.25, %d, map %d\r\n", n, n % 90, n,
                  100 + n, n);
    text += line;
  }
  return text;
}

TEST(ReadMapList, HeaderGivesTheStartUpView) {
  // The readout of rows 1-3 at 33 30 S, 151 15 E: the start range, then the range as read.
  struct Case {
    const char* range;
    const char* startRange;
    const char* savedRange;
  } cases[] = {{"100", " Rng  64 Miles", " Rng 100 Miles"},
               {"300", " Rng 256 Miles", " Rng 300 Miles"},
               {"256", " Rng 256 Miles", " Rng 256 Miles"},
               {"1500", " Rng1024 Miles", " Rng1500 Miles"},
               {"0.3", " Rng .25 Miles", " Rng  .3 Miles"}};
  const std::string position = "| Lat  33 30   S| Lon 151 15   E";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.range);
    test::Rig rig;
    rig.writeFile("MAPLIST.vlt", header(c.range, "-33.5", "-151.25") + entries(2));
    rig.copyFixture("maps/AREA.MAP", "MAPS/MAP001.MAP");
    readMapList(rig.store());
    // The cursor starts at the centre, which the first map drawn shows.
    showCursorReadout(rig.store());
    EXPECT_EQ(readout(rig), c.startRange + position);
    fullRedraw(rig.store());
    EXPECT_EQ(readout(rig), c.startRange + position);
    // Saved view 1 (key 1) keeps the range as read.
    recallView(rig.store(), 1);
    EXPECT_EQ(readout(rig), c.savedRange + position);
  }
}

TEST(ReadMapList, ReadsTheEntriesAfterTheBeginLine) {
  test::Rig rig;
  rig.writeFile("MAPLIST.vlt", header("100") +
                                   "WORLD.MAP, 0, 0, 5400, World\r\n"
                                   "*OLD.MAP, 1, 2, 3, left out\r\n"
                                   "\r\n"
                                   "\"DC.MAP\", 38.9, 77.03, 40, quoted name\r\n"
                                   "AVERYLONGNAME.MAP, -10, -20.5, 300, cut to 12\r\n");
  readMapList(rig.store());
  const MapList& list = rig.store().mapList;
  EXPECT_EQ(list.name[1].str(), "WORLD.MAP   ");
  EXPECT_EQ(list.coverage[1], 5400.0f);
  EXPECT_FALSE(rig.store().platform.files().isOpen(3));
  // A map is chosen at its own centre while the range is below its coverage: the exact centre
  // and coverage as read, since any offset would add to the range. The world map is chosen
  // where no other map holds the view, also at the starred map's place.
  const float below40 = std::nextafter(40.0f, 0.0f), below300 = std::nextafter(300.0f, 0.0f);
  EXPECT_EQ(mapChosen(rig, 38.9f, 77.03f, below40, {"WORLD.MAP", "DC.MAP", "AVERYLONGNAM"}),
            "DC.MAP");
  EXPECT_EQ(mapChosen(rig, 38.9f, 77.03f, 40), "WORLD.MAP");
  EXPECT_EQ(mapChosen(rig, -10, -20.5f, below300), "AVERYLONGNAM");  // cut to 12
  EXPECT_EQ(mapChosen(rig, -10, -20.5f, 300), "WORLD.MAP");
  EXPECT_EQ(mapChosen(rig, 1, 2, 1), "WORLD.MAP");
}

TEST(ReadMapList, StarredLinesDoNotCountTowardTheLimit) {
  test::Rig rig;
  std::string starred;
  for (int n = 0; n < 10; ++n) starred += "*SPARE.MAP, 0, 0, 10, not kept\r\n";
  rig.writeFile("MAPLIST.vlt", header("100") + starred + entries(137));
  readMapList(rig.store());
  // 137 kept maps give no warning.
  EXPECT_EQ(rig.row(12), std::string(80, ' '));
  EXPECT_LT(rig.runSeconds(), 4.0);
  // The last map, at its centre, is chosen over its neighbour, which also holds the view.
  EXPECT_EQ(mapChosen(rig, 47.5f, 137.25f, 64, {"MAP136.MAP", "MAP137.MAP"}), "MAP137.MAP");
}

TEST(ReadMapList, From138MapsOnStartUpWarnsAndPauses) {
  const int counts[] = {138, 140, 150};
  for (int count : counts) {
    SCOPED_TRACE(count);
    test::Rig rig;
    rig.writeFile("MAPLIST.vlt", header("100") + entries(count));
    readMapList(rig.store());
    EXPECT_EQ(rig.text(12, 25, 33), "Too many MAPS in MAPLIST.map file");
    EXPECT_EQ(rig.text(14, 16, 53), "Remove mapnames for maps you dont need from the file.");
    EXPECT_GE(rig.runSeconds(), 4.0);
    // Entries beyond index 140 are not read: at the centre of the last entry read, or of the
    // one after it, that entry is chosen (the one after it would be, were it read).
    const int next = std::min(count, 141), last = std::min(count, 140);
    char name[16], nextName[16];
    std::snprintf(name, sizeof name, "MAP%03d.MAP", last);
    std::snprintf(nextName, sizeof nextName, "MAP%03d.MAP", next);
    EXPECT_EQ(mapChosen(rig, next % 90 + 0.5f, next + 0.25f, 64, {name, nextName}), name);
  }
}

TEST(ReadMapList, AMissingListEndsTheProgram) {
  test::Rig rig;
  EXPECT_THROW(readMapList(rig.store()), ProgramExit);
  EXPECT_EQ(rig.text(1, 1, 35), "Can't run without MAPLIST.vlt file!");
  EXPECT_EQ(rig.store().trap.lastErrorNumber, 53);
}

TEST(ReadMapList, AListThatNamesNoMapSaysWhatIsWrongWithIt) {
  // Legend: the list after its header lines, what row 12 says.
  const std::pair<std::string, std::string> cases[] = {
      {"3, maps\r\nWORLD.MAP, 0, 0, 5400, World\r\n",
       "MAPLIST.vlt has no \"* BEGIN *\" line before its list of maps!"},
      {"3, maps\r\n* BEGIN *\r\n\r\n", "MAPLIST.vlt lists no maps after its \"* BEGIN *\" line!"},
  };
  // In the first case the map line counts as free text, since no begin line came before it. In the
  // second the list starts, but only a blank line follows. Each gets its own message.
  for (const auto& [rest, said] : cases) {
    SCOPED_TRACE(said);
    test::Rig rig;
    rig.writeFile("MAPLIST.vlt", "38.9, lat\r\n77.2, lon\r\n100, range\r\n" + rest);
    EXPECT_THROW(readMapList(rig.store()), ProgramExit);
    EXPECT_EQ(rig.text(12, 1, static_cast<int>(said.size())), said);
    EXPECT_EQ(rig.screenText().find("LOADING NEW MAP"), std::string::npos);
  }
}

TEST(ReadMapList, TheStationsOwnListReads) {
  test::Rig rig;
  rig.copyFixture("../../data/station/MAPLIST.vlt", "MAPLIST.vlt");
  readMapList(rig.store());
  const MapList& list = rig.store().mapList;
  EXPECT_GT(list.count, 1);
  // Fewer than 138 maps: no warning, no pause.
  EXPECT_EQ(rig.row(12), std::string(80, ' '));
  EXPECT_LT(rig.runSeconds(), 4.0);
  // The list runs from the largest map to the most detailed.
  EXPECT_GE(list.coverage[1], list.coverage[list.count]);
  EXPECT_EQ(rig.store().trap.lastErrorNumber, 0);
}

}  // namespace
}  // namespace velt
