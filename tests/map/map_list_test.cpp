// Reading the map list: the start-up view, the entries, the warning for a long list and the stop
// for a missing one.
#include "map/map_list.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/error_trap.h"
#include "support/rig.h"

namespace velt {
namespace {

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
  struct Case {
    const char* range;
    float startRange;
  } cases[] = {{"100", 64}, {"300", 256}, {"256", 256}, {"1500", 1024}, {"0.3", 0.25f}};
  // The start-up range is the largest power of two not above the range read: 300 gives 256, 0.3
  // gives 0.25, and 256 stays as it is.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.range);
    test::Rig rig;
    // Negative values check that the signs survive the reading. Both numbers are exact in binary,
    // so they can be compared for equality.
    rig.writeFile("MAPLIST.vlt", header(c.range, "-33.5", "-151.25") + entries(2));
    readMapList(rig.store());
    const DataStore& store = rig.store();
    EXPECT_EQ(store.view.rangeMiles, c.startRange);
    EXPECT_EQ(store.view.centreLatitude, -33.5f);
    EXPECT_EQ(store.view.centreLongitude, -151.25f);
    EXPECT_EQ(store.view.cursorLatitude, -33.5f);
    EXPECT_EQ(store.view.cursorLongitude, -151.25f);
    // Saved view 1 keeps the range as read.
    EXPECT_EQ(store.savedViews.latitude[1], -33.5f);
    EXPECT_EQ(store.savedViews.longitude[1], -151.25f);
    EXPECT_EQ(store.savedViews.range[1], std::stof(c.range));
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
  // Five lines follow the header, but the starred and the blank one take no index, so the quoted
  // name is entry 2.
  ASSERT_EQ(list.count, 3);
  // Names have a fixed width of 12 characters: shorter ones are filled with blanks, longer ones
  // lose their end.
  EXPECT_EQ(list.name[1].str(), "WORLD.MAP   ");
  EXPECT_EQ(list.coverage[1], 5400.0f);
  EXPECT_EQ(list.name[2].str(), "DC.MAP      ");
  EXPECT_EQ(list.latitude[2], 38.9f);
  EXPECT_EQ(list.longitude[2], 77.03f);
  EXPECT_EQ(list.coverage[2], 40.0f);
  EXPECT_EQ(list.name[3].str(), "AVERYLONGNAM");
  EXPECT_EQ(list.latitude[3], -10.0f);
  EXPECT_EQ(list.longitude[3], -20.5f);
  // The reader must close its file number when it is done, so that the number is free again.
  EXPECT_FALSE(rig.store().platform.files().isOpen(3));
}

TEST(ReadMapList, StarredLinesDoNotCountTowardTheLimit) {
  test::Rig rig;
  std::string starred;
  for (int n = 0; n < 10; ++n) starred += "*SPARE.MAP, 0, 0, 10, not kept\r\n";
  // The file holds 147 map lines. Were the starred ones counted, the list would pass the limit of
  // 137 and bring up the warning.
  rig.writeFile("MAPLIST.vlt", header("100") + starred + entries(137));
  readMapList(rig.store());
  EXPECT_EQ(rig.store().mapList.count, 137);
  EXPECT_EQ(rig.store().mapList.name[137].str(), "MAP137.MAP  ");
  // 137 kept maps give no warning.
  EXPECT_EQ(rig.row(12), std::string(80, ' '));
  // The warning comes with a pause of at least 4 seconds, so a shorter run shows that there was
  // none.
  EXPECT_LT(rig.runSeconds(), 4.0);
}

TEST(ReadMapList, From138MapsOnStartUpWarnsAndPauses) {
  const int counts[] = {138, 140, 150};
  for (int count : counts) {
    SCOPED_TRACE(count);
    test::Rig rig;
    rig.writeFile("MAPLIST.vlt", header("100") + entries(count));
    readMapList(rig.store());
    // Entries beyond index 140 are not read.
    EXPECT_EQ(rig.store().mapList.count, std::min(count, 140));
    EXPECT_EQ(rig.text(12, 25, 33), "Too many MAPS in MAPLIST.map file");
    EXPECT_EQ(rig.text(14, 16, 53), "Remove mapnames for maps you dont need from the file.");
    EXPECT_GE(rig.runSeconds(), 4.0);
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
  // From 138 maps on, the start would warn and pause, so the station's list has to stay below
  // that.
  EXPECT_LT(list.count, 138);
  // The list runs from the largest map to the most detailed.
  EXPECT_GE(list.coverage[1], list.coverage[list.count]);
  EXPECT_EQ(rig.store().trap.lastErrorNumber, 0);
}

}  // namespace
}  // namespace velt
