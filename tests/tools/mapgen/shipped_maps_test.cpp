// The shipped map list and map files: the format, the slot limits, the order of the list, and
// that the station's own loader takes a generated map as it was written.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "map/map_files.h"
#include "map/map_list.h"
#include "map/plotting.h"
#include "mapgen/map_build.h"
#include "support/rig.h"
#include "tools/mapgen/map_file_reader.h"

namespace fs = std::filesystem;
using mapgen_test::readMapText;
using mapgen_test::splitItems;

namespace {

const fs::path station = fs::path(VELT_SOURCE_DIR) / "data" / "station";

std::string slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

struct ListEntry {
  std::string name;
  double lat = 0, lonWest = 0, coverage = 0;
};

struct ShippedList {
  std::vector<std::string> lines;  // without CR LF
  bool crlf = true;
  std::vector<ListEntry> entries;
};

// Splits the list as the tests need it: the lines without their CR for the header checks, and the
// entries after the marker in file order, which selectedMap depends on.
ShippedList readShippedList() {
  ShippedList list;
  const std::string text = slurp(station / "MAPLIST.vlt");
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    // getline takes away the LF only, so a line in the right format still ends in CR here.
    if (line.empty() || line.back() != '\r') list.crlf = false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    list.lines.push_back(line);
  }
  // Entries start on the line after the marker. Without a marker i runs past the end and entries
  // stays empty, which the tests catch before they use front().
  size_t i = 0;
  while (i < list.lines.size() && list.lines[i] != "* BEGIN *") ++i;
  for (++i; i < list.lines.size(); ++i) {
    const auto items = splitItems(list.lines[i]);
    // Blank and short lines are passed over. A description with commas of its own gives more than
    // five items and is still taken.
    if (items.size() < 5) continue;
    ListEntry e{items[0], std::atof(items[1].c_str()), std::atof(items[2].c_str()),
                std::atof(items[3].c_str())};
    list.entries.push_back(e);
  }
  return list;
}

// The map list's choice: the last entry whose coverage holds the view, else entry 1.
std::string selectedMap(const ShippedList& list, double lat, double lonWest, double range) {
  // 57.296 is the number of degrees in a radian; the cosine shortens a degree of longitude at the
  // view's latitude.
  const double c = std::cos(lat / 57.296);
  std::string chosen = list.entries.front().name;
  for (const ListEntry& e : list.entries) {
    // A degree counts as 60 miles, and the distance plus the range must stay below the coverage in
    // both directions. For a coverage of 17, a view 0.1 degree north of the centre at range 8
    // gives 6 + 8 = 14 and fits; a centred view at range 17 does not. A later match replaces an
    // earlier one, so the order of the list decides.
    if (std::fabs(lonWest - e.lonWest) * 60 * c + range < e.coverage &&
        std::fabs(lat - e.lat) * 60 + range < e.coverage) {
      chosen = e.name;
    }
  }
  return chosen;
}

bool isDosName(const std::string& name) {
  const size_t dot = name.find('.');
  // The dot may follow one to eight characters, and at most three may come after it: WORLD.MAP has
  // five and three. Lower-case letters are refused below.
  if (dot == std::string::npos || dot == 0 || dot > 8 || name.size() - dot - 1 > 3) return false;
  for (char c : name) {
    if (!(std::isupper(static_cast<unsigned char>(c)) ||
          std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '_')) {
      return false;
    }
  }
  return true;
}

}  // namespace

TEST(ShippedMaps, MapListStartsOverTheUsaAndListsEveryMapLargestFirst) {
  const ShippedList list = readShippedList();
  EXPECT_TRUE(list.crlf);
  ASSERT_GE(list.lines.size(), 5u);
  EXPECT_EQ(splitItems(list.lines[0])[0], "39.0");
  EXPECT_EQ(splitItems(list.lines[1])[0], "98.0");
  EXPECT_EQ(splitItems(list.lines[2])[0], "1500");
  for (int i = 0; i < 4; ++i) {
    const auto items = splitItems(list.lines[i]);
    EXPECT_TRUE(items.size() >= 2 && mapgen_test::isNumber(items[0]) && !items[1].empty())
        << "line " << i + 1 << " is a number, a comma and free text";
  }
  ASSERT_FALSE(list.entries.empty());
  EXPECT_LE(list.entries.size(), 137u) << "start-up warns from 138 maps on";
  // Entry 1 is also the fallback for a view that no coverage holds, so it has to be the map of the
  // whole world.
  EXPECT_EQ(list.entries.front().name, "WORLD.MAP");
  std::set<std::string> names;
  for (size_t i = 0; i < list.entries.size(); ++i) {
    const ListEntry& e = list.entries[i];
    EXPECT_TRUE(isDosName(e.name)) << e.name;
    EXPECT_TRUE(names.insert(e.name).second) << e.name << " twice";
    EXPECT_TRUE(fs::exists(station / "MAPS" / e.name)) << e.name;
    // Sizes are compared with the first entry, not between neighbours; the views in the next test
    // check the order among the smaller maps.
    EXPECT_LE(e.coverage, list.entries.front().coverage) << e.name << ": the world map is largest";
  }
  for (const char* must : {"USA.MAP", "DCAREA.MAP", "MD.MAP", "VA.MAP", "TX.MAP", "AK.MAP",
                           "HI.MAP", "EUROPE.MAP", "FRANCE.MAP", "GERMANY.MAP"}) {
    EXPECT_TRUE(names.count(must)) << must;
  }
}

TEST(ShippedMaps, ViewsUseTheMostDetailedMapThatCoversThem) {
  const ShippedList list = readShippedList();
  ASSERT_FALSE(list.entries.empty());
  struct Case {
    const char* where;
    double lat, lonWest, range;
    const char* map;
  };
  // Longitudes are west positive, so Paris and the view of Europe have negative ones. The views
  // over Texas, Virginia and Maryland lie where larger maps reach too and fail if such a map is
  // listed after the detailed one.
  const Case cases[] = {
      {"start-up view, 1500 rounded down", 39.0, 98.0, 1024, "USA.MAP"},
      {"the whole globe", 20, 0, 8192, "WORLD.MAP"},
      {"the demo station close up", 38.898, 77.036, 16, "DCAREA.MAP"},
      {"the demo station at 8 miles", 38.898, 77.036, 8, "DCAREA.MAP"},
      {"central Texas, over the Southern Plains too", 31.0, 99.5, 128, "TX.MAP"},
      {"Virginia with its counties", 37.9, 78.8, 128, "VA.MAP"},
      {"the Mid-Atlantic at 256", 39.2, 77.0, 256, "MIDATL.MAP"},
      {"Maryland at 64", 39.0, 76.8, 64, "MD.MAP"},
      {"Anchorage", 61.2, 149.9, 256, "AK.MAP"},
      {"Paris", 48.86, -2.35, 128, "FRANCE.MAP"},
      {"Europe at 512", 50, -10, 512, "EUROPE.MAP"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(selectedMap(list, c.lat, c.lonWest, c.range), c.map) << c.where;
  }
}

TEST(ShippedMaps, EveryMapFileKeepsTheFormatAndTheSlotLimits) {
  const std::set<int> colours{6, 11, 3, 12, 4, 7};
  // The loop binds to a member of the returned list, which keeps the whole temporary alive until
  // the loop ends.
  for (const ListEntry& e : readShippedList().entries) {
    SCOPED_TRACE(e.name);
    const auto map = readMapText(slurp(station / "MAPS" / e.name));
    EXPECT_TRUE(map.allLinesCrLf);
    EXPECT_TRUE(map.faults.empty()) << map.faults.front();
    EXPECT_LE(map.points.size(), 1500u);
    EXPECT_LE(map.labels.size(), 99u);
    EXPECT_GT(map.points.size(), 20u);
    EXPECT_EQ(map.header[0], static_cast<double>(map.points.size()));
    // This asks for at least 160 units per degree. A box 360 degrees wide gets 32000 / 180, cut to
    // 177, and 320 / 177 is about 1.8.
    EXPECT_LE(320 / map.scale, 2) << "vectors drawn at every range from two miles up";
    bool started = false;
    for (const auto& p : map.points) {
      if (p.x == 0) {
        started = true;
        // The end line has X = 0 as well, but its colour need not be a layer colour. It is
        // recognised by its address, so p must stay a reference and not become a copy.
        EXPECT_TRUE(colours.count(p.y) || &p == &map.points.back()) << p.y;
      }
      EXPECT_TRUE(started) << "no point before the first polyline start";
    }
    // The map-list centre is the map's reference point.
    EXPECT_NEAR(map.refLat, e.lat, 1e-3);
    EXPECT_NEAR(map.refLonWest, e.lonWest, 1e-3);
  }
}

TEST(ShippedMaps, TheStationsLoaderTakesAGeneratedMapAsWritten) {
  mapgen::MapRequest r;
  r.name = "LOADTEST.MAP";
  r.box = mapgen::GeoBox{-77.4, 38.6, -76.7, 39.2};
  r.layers.push_back({mapgen::LayerKind::coast, {{{-77.3, 38.7}, {-77.0, 38.9}, {-76.8, 39.1}}}});
  r.layers.push_back(
      {mapgen::LayerKind::boundary, {{{-77.2, 38.8}, {-77.0, 38.8}, {-77.0, 39.0}}}});
  r.places = {{"Washington, D.C.", {-77.03637, 38.89511}, 601723},
              {"Laurel", {-76.8483, 39.0993}, 25115}};
  const mapgen::MapFile map = mapgen::buildMap(r);
  const std::string text = mapgen::mapFileText(map);
  const auto written = readMapText(text);

  velt::test::Rig rig;
  rig.writeFile("MAPS/LOADTEST.MAP", text);
  // A continent map listed first is drawn wherever the generated one does not hold the view.
  rig.copyFixture("maps/AREA.MAP", "MAPS/AREA.MAP");
  rig.writeFile("MAPLIST.vlt",
                "38.9, lat\r\n77.05, lon\r\n16, range\r\n1, n\r\n* BEGIN *\r\n"
                "AREA.MAP, 40, 100, 9000, continent\r\n" +
                    mapgen::mapListLine(map.name, map.frame.box, map.coverage, "t") + "\r\n");
  velt::DataStore& store = rig.store();
  velt::readMapList(store);
  // The map that row 1 names after a redraw of a view at the generated map's centre: the
  // generated one while the range is below its coverage as listed (so the centre and the
  // coverage read are the ones written).
  const auto chosenAt = [&](float range) {
    store.view.centreLatitude = 38.9f;
    store.view.centreLongitude = 77.05f;
    store.view.rangeMiles = range;
    velt::fullRedraw(store);
    return rig.text(1, 54, 23);
  };
  const float coverage = static_cast<float>(map.coverage);
  EXPECT_EQ(chosenAt(coverage), " ReDrawing AREA.MAP    ");
  EXPECT_EQ(chosenAt(std::nextafter(coverage, 0.0f)), " ReDrawing LOADTEST.MAP");
  const velt::MapSlots& slots = store.mapSlots;
  const int s = slots.currentSlot;
  ASSERT_GE(s, 0);
  EXPECT_FLOAT_EQ(slots.referenceLatitude[s], 38.9f);
  EXPECT_FLOAT_EQ(slots.referenceLongitude[s], 77.05f);
  EXPECT_FLOAT_EQ(slots.scale[s], static_cast<float>(map.frame.scale));
  ASSERT_EQ(slots.pointCount[s], static_cast<int>(written.points.size()));
  for (int i = 1; i <= slots.pointCount[s]; ++i) {
    EXPECT_EQ(slots.pointX[s][i], written.points[i - 1].x) << i;
    EXPECT_EQ(slots.pointY[s][i], written.points[i - 1].y) << i;
  }
  ASSERT_EQ(slots.labelCount[s], 2);
  EXPECT_EQ(slots.labelName[s][1].str(), "Washington  ");
  EXPECT_FLOAT_EQ(slots.labelLongitude[s][1], 77.0364f);
  EXPECT_FLOAT_EQ(slots.labelRange[s][1], 775);
}

TEST(ShippedMaps, PlaceNamesAreNeverCutInsideAWord) {
  // Names that a cut at 12 characters used to leave half a word of; each now reads as a name.
  const std::set<std::string> halfWords{"Silver Sprin", "New York Cit", "Fort Washing"};
  // Collected over all maps, since a place may be labelled on one map and left out on another.
  std::set<std::string> shown;
  for (const ListEntry& e : readShippedList().entries) {
    for (const auto& label : readMapText(slurp(station / "MAPS" / e.name)).labels) {
      EXPECT_EQ(halfWords.count(label.name), 0u) << e.name << ": " << label.name;
      shown.insert(label.name);
    }
  }
  // The loop above would also pass if no labels were read at all; these two names show that the
  // shortened forms really reach the shipped files.
  EXPECT_EQ(shown.count("Silver Spg"), 1u);
  EXPECT_EQ(shown.count("New York"), 1u);
}
