// Which places become labels, and up to what range each is written.
#include <gtest/gtest.h>

#include "mapgen/label_choice.h"

using namespace mapgen;

namespace {

const GeoBox area{-78, 38, -76, 40};

Place place(const char* name, double lat, double lon, double population) {
  return Place{name, LonLat{lon, lat}, population};
}

const Label* find(const std::vector<Label>& labels, const std::string& name) {
  for (const Label& l : labels) {
    if (l.name == name) return &l;
  }
  return nullptr;
}

}  // namespace

TEST(LabelText, NamesAreCutFoldedAndCleanedForTheScreen) {
  struct Case {
    const char* name;
    const char* shown;
  };
  const Case cases[] = {
      {"Washington, D.C.", "Washington"},        // the part before a comma
      {"Silver Spring", "Silver Spg"},           // a short form, never half a word
      {"New York City", "New York"},             // a closing City goes first
      {"Fort Lauderdale", ""},                   // "Ft Lauderdale" is 13; "Ft" alone is no name
      {"Fort Washington", ""},                   // nothing but "Ft" would be left
      {"Stratford-upon-Avon", "Stratford"},      // hyphens are word boundaries
      {"North Little Rock", ""},                 // "N Little" would not be its name
      {"South Portland", "S Portland"},          //
      {"Rio de Janeiro", "Rio"},                 // no particle left hanging
      {"Gelsenkirchen", ""},                     // one word of 13: no label
      {"Mount Pleasant", "Mt Pleasant"},         //
      {"K\xC3\xB6ln", "Koln"},                   // o with diaeresis
      {"\xC5\x81\xC3\xB3\x64\xC5\xBA", "Lodz"},  // L with stroke, o acute, z acute
      {"Say \"Cheese\"", "Say Cheese"},          // no double quotes
      {"\xE6\x9D\xB1\xE4\xBA\xAC", ""},          // nothing left to show
      {"  Lead ", "Lead"},                       // trimmed
      {"Abcdefghijk lm", "Abcdefghijk"},         // the last word dropped
  };
  for (const Case& c : cases) EXPECT_EQ(labelText(c.name), c.shown) << c.name;
}

TEST(LabelChoice, BiggerPlacesShowAtLargerRanges) {
  EXPECT_EQ(populationRange(10000), 100);
  EXPECT_EQ(populationRange(1000000), 1000);
  EXPECT_EQ(populationRange(0), 1);
  EXPECT_EQ(populationRange(1e9), 8192);
  // Far apart, so only population sets their limits.
  const auto labels = chooseLabels(
      {place("Smalltown", 38.2, -77.8, 2500), place("Bigcity", 39.8, -76.2, 640000)}, area, 1);
  ASSERT_EQ(labels.size(), 2u);
  EXPECT_EQ(labels[0].name, "Bigcity") << "by falling population";
  EXPECT_EQ(labels[0].rangeLimit, 800);
  EXPECT_EQ(labels[1].rangeLimit, 50);
  EXPECT_DOUBLE_EQ(labels[1].lonWest, 77.8) << "west positive";
  EXPECT_DOUBLE_EQ(labels[1].lat, 38.2);
}

TEST(LabelChoice, ANeighbourTooCloseShowsOnlyOnceZoomedInFarEnoughToKeepClear) {
  const std::vector<Place> places{place("Capital", 39, -77, 1000000),
                                  place("Suburb", 39.02, -77, 90000)};
  const auto labels = chooseLabels(places, area, 1);
  ASSERT_EQ(labels.size(), 2u);
  const Label* suburb = find(labels, "Suburb");
  ASSERT_TRUE(suburb);
  // 0.02 degrees apart straight north: rows 14 pixels apart at 10000 x 0.02 / 14 = 14.28 miles.
  EXPECT_EQ(suburb->rangeLimit, 14);
  EXPECT_EQ(find(labels, "Capital")->rangeLimit, 1000) << "the bigger place keeps its range";
  // At the written limit the two texts sit at least a row apart on the screen.
  const double pixelsApart = 0.02 * 10000 / suburb->rangeLimit;
  EXPECT_GE(pixelsApart, 14);
}

TEST(LabelChoice, OverlapDependsOnWhichSideTheTextRunsTo) {
  // Texts end just left of their points: a place to the east must clear the other's text width.
  const Label west{"Westtown", 39, 77.1, 100};
  const Label east{"Easttown", 39, 77.0, 100};
  const double c = 0.7771;  // cos 39
  const double dxAtOneMile = 0.1 * 10000 * 1.3714286 * c;
  EXPECT_NEAR(collisionRange(west, east, c), dxAtOneMile / (8 * 9), 1e-6);
  EXPECT_NEAR(collisionRange(east, west, c), dxAtOneMile / (8 * 9), 1e-6);
  const Label shortEast{"E", 39, 77.0, 100};
  EXPECT_NEAR(collisionRange(west, shortEast, c), dxAtOneMile / (8 * 2), 1e-6)
      << "the eastern text is the one in the way";
}

TEST(LabelChoice, KeepsAtMostTheLimitAndDropsLabelsThatWouldHardlyShow) {
  std::vector<Place> places;
  for (int i = 0; i < 300; ++i) {
    places.push_back(place("Town", 38.01 + (i % 20) * 0.099, -77.99 + (i / 20) * 0.13, 5000 + i));
  }
  places.push_back(place("Outside", 45, -77, 9000000));
  places.push_back(place("Twin", 38.01, -77.99, 4000));  // on top of a town
  const auto labels = chooseLabels(places, area, 5);
  EXPECT_LE(labels.size(), 99u);
  EXPECT_EQ(labels.size(), 99u) << "300 spread towns give enough candidates";
  EXPECT_FALSE(find(labels, "Outside")) << "only places inside the map";
  EXPECT_FALSE(find(labels, "Twin")) << "no range keeps it clear";
  for (const Label& l : labels) EXPECT_GE(l.rangeLimit, 5);
  EXPECT_TRUE(chooseLabels(places, area, 1, 0).empty());
}
