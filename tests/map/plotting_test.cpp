// Station plotting: positions, colours, the one-symbol filter, dead reckoning, course vectors,
// bearing lines, callsign labels, report ages and the full redraw.
#include "map/plotting.h"

#include <gtest/gtest.h>

#include <memory>

#include "geo/coordinates.h"
#include "map/status_row.h"
#include "map_test_support.h"

namespace velt::test {
namespace {

constexpr const char* centrePosition = "4000.00N/10000.00W";

class PlottingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store().settings.utcOffsetHours = 0;
    refreshStamp(store());  // 211530 (2024-03-21 15:30)
    setView(store(), 40, 100, 64);
    store().program.screenName = "MAP";
  }
  DataStore& store() { return rig.store(); }
  // A fresh station (heard now) with a report stamped now.
  void put(int index, const std::string& name, char type, const std::string& position, char symbol,
           const std::string& rest = "") {
    putStation(store(), index,
               stationRecordText(name, "211530", type, "211530", position, symbol, rest));
  }
  // The pixel of a position text's latitude and longitude.
  std::pair<float, float> pixelOf(const std::string& position) {
    const LatLon p = parsePosition(std::string(25, ' ') + position);
    return {lonToScreenX(store(), p.longitude), latToScreenY(store(), p.latitude)};
  }
  Rig rig;
};

TEST_F(PlottingTest, AStationAtZeroZeroIsNeverDrawn) {
  put(1, "NOWHERE", '!', "0000.00N/00000.00W", '>');
  plotStation(store(), 1);
  EXPECT_EQ(countLit(rig, 0, 0, 639, 349), 0);
  EXPECT_EQ(rig.screenText().find("NOWHERE"), std::string::npos);
}

TEST_F(PlottingTest, TheSymbolAndTheCallsignLandWhereThePositionProjects) {
  put(1, "W1AW-9", '!', "4006.00N/09954.00W", '>');
  plotStation(store(), 1);
  const auto [x, y] = pixelOf("4006.00N/09954.00W");
  EXPECT_EQ(rig.pixel(static_cast<int>(std::lround(x)) + 8, static_cast<int>(std::lround(y))),
            15);  // the car body, in white for a "!" report
  const int row = static_cast<int>(std::nearbyint(y / 14));
  const int column = static_cast<int>(std::nearbyint(x / 8 + 3));
  EXPECT_EQ(rig.text(row, column, 7), "W1AW-9 ");
}

TEST_F(PlottingTest, PlotColoursFollowTheReportTypeSymbolPathAndAge) {
  // report type, last-heard stamp, rest of record (45-), newFormat, symbol, expected colour
  struct Case {
    char type;
    const char* heard;
    const char* rest;
    bool newFormat;
    char symbol;
    int colour;
  };
  const Case cases[] = {
      {'/', "211530", "", false, '=', 12},    {'!', "211530", "", false, '=', 15},
      {'@', "211530", "", false, '=', 15},    {'z', "211530", "", false, '=', 15},
      {'*', "211530", "", false, '=', 13},    {'[', "211530", "", false, '=', 15},
      {'[', "211530", "", true, '=', 7},      {'/', "211530", "wide", false, '=', 10},
      {'!', "211200", "", false, '=', 7},     {'+', "211200", "", false, '=', 14},
      {'*', "211200", "WIDE", false, '=', 7}, {'!', "211530", "", false, '_', 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.type) + c.heard + c.rest + c.symbol);
    rig.screen().clear();
    store().tnc.newFormat = c.newFormat;
    putStation(
        store(), 1,
        stationRecordText("K1ABC", c.heard, c.type, "211530", centrePosition, c.symbol, c.rest));
    plotStation(store(), 1);
    // A pixel of the car body, or of the weather ring.
    EXPECT_EQ(rig.pixel(328, 175), c.colour);
  }
}

TEST_F(PlottingTest, AKilledObjectShowsOnlyItsPositionDot) {
  put(1, "OLDOBJ", '-', centrePosition, '>');
  plotStation(store(), 1);
  EXPECT_EQ(countLit(rig, 0, 0, 639, 349), countColour(rig, 318, 173, 322, 177, 15));
  EXPECT_EQ(rig.screenText().find("OLDOBJ"), std::string::npos);
}

TEST_F(PlottingTest, JustOneSymbolPlotsThatSymbolAndMarkedStations) {
  store().toggles.showAll = false;
  store().plotting.filter.singleSymbol = "_";
  store().keys.lastCommandKey = "J";
  put(1, "WXSTN", '@', "4006.00N/10000.00W", '_');
  put(2, "CAR", '!', "3954.00N/10000.00W", '>');
  put(3, "MARKED", '!', "4000.00N/09948.00W", '>');
  store().stations.markFlag[3] = -1;
  plotAllStations(store());
  const auto [wx, wy] = pixelOf("4006.00N/10000.00W");
  const auto [cx, cy] = pixelOf("3954.00N/10000.00W");
  const auto [mx, my] = pixelOf("4000.00N/09948.00W");
  auto litNear = [&](float x, float y) {
    return countLit(rig, static_cast<int>(x) - 10, static_cast<int>(y) - 10,
                    static_cast<int>(x) + 10, static_cast<int>(y) + 10);
  };
  EXPECT_GT(litNear(wx, wy), 0);
  EXPECT_EQ(litNear(cx, cy), 0);
  EXPECT_GT(litNear(mx, my), 0);
  EXPECT_NE(rig.screenText().find("WXSTN"), std::string::npos);
  EXPECT_EQ(rig.screenText().find("CAR "), std::string::npos);
}

TEST_F(PlottingTest, JustOneSymbolLeavesOldReportsUnlabelled) {
  store().plotting.filter.singleSymbol = "_";
  store().toggles.showAll = false;
  store().keys.lastCommandKey = "J";
  putStation(store(), 1, stationRecordText("OLDWX", "211530", '@', "211200", centrePosition, '_'));
  plotStation(store(), 1);
  EXPECT_GT(countColour(rig, 310, 165, 330, 185, 9), 0);
  EXPECT_EQ(rig.screenText().find("OLDWX"), std::string::npos);
}

TEST_F(PlottingTest, TheStarModePlotsEveryStationButLabelsOnlyMarkedOnes) {
  store().toggles.showAll = false;
  store().keys.lastCommandKey = "*";
  put(1, "PLAIN", '!', "4006.00N/10000.00W", '>');
  put(2, "MARKED", '!', "3954.00N/10000.00W", '>');
  store().stations.markFlag[2] = -1;
  plotAllStations(store());
  const auto [px, py] = pixelOf("4006.00N/10000.00W");
  EXPECT_EQ(rig.pixel(static_cast<int>(std::lround(px)) + 8, static_cast<int>(std::lround(py))),
            15);
  EXPECT_EQ(rig.screenText().find("PLAIN"), std::string::npos);
  EXPECT_NE(rig.screenText().find("MARKED"), std::string::npos);
}

TEST_F(PlottingTest, AMovingStationIsDeadReckonedAlongItsCourse) {
  // Course 90, speed 10, reported 2 hours ago: drawn 20 nautical miles east.
  putStation(store(), 1,
             stationRecordText("MOVER", "211530", '@', "211330", centrePosition, '>',
                               "090/010/going east"));
  plotStation(store(), 1);
  const float shift = 20.0f / 60 * store().view.K * 1.3714286f;  // 71.4 pixels
  const int movedX = static_cast<int>(std::lround(320 + shift));
  EXPECT_GT(countColour(rig, 316, 171, 324, 174, 15), 0);  // the small circle at the report
  EXPECT_EQ(rig.pixel(350, 175), 7);                       // the grey line
  EXPECT_EQ(rig.pixel(movedX + 8, 176), 11);   // the symbol, light cyan, at the moved position
  EXPECT_EQ(rig.pixel(movedX + 16, 175), 15);  // the course vector beyond it
  EXPECT_EQ(rig.pixel(movedX + 40, 175), 0);   // 9 x ln(12) = 22 pixels long
  // With dead reckoning off the symbol stays at the reported position.
  rig.screen().clear();
  store().switches.deadReckoning = false;
  plotStation(store(), 1);
  EXPECT_EQ(rig.pixel(328, 175), 15);
  EXPECT_EQ(rig.pixel(350, 175), 0);
}

TEST_F(PlottingTest, CourseZeroGetsNeitherVectorNorDeadReckoning) {
  putStation(
      store(), 1,
      stationRecordText("STILL", "211530", '@', "211330", centrePosition, 'k', "000/030/parked"));
  store().toggles.calls = false;
  plotStation(store(), 1);
  EXPECT_EQ(countLit(rig, 0, 0, 639, 349), countColour(rig, 318, 173, 322, 177, 15));
  // The same station heading north-east, dead reckoning off: a vector up and to the right.
  rig.screen().clear();
  store().switches.deadReckoning = false;
  putStation(
      store(), 1,
      stationRecordText("STILL", "211530", '@', "211330", centrePosition, 'k', "045/030/moving"));
  plotStation(store(), 1);
  EXPECT_GT(countColour(rig, 325, 150, 345, 170, 15), 0);
}

TEST_F(PlottingTest, BearingLinesTakeTheirStyleFromTheQualityNumber) {
  // quality group, pixels lit along 64 steps east of x 336
  struct Case {
    const char* quality;
    int lit;
  };
  // A fresh store draws nothing for 9 and above; 8 is solid; 3 is mask 63 (6 of every 16);
  // 9 keeps the previous style; 0 draws nothing.
  const Case cases[] = {{"009", 0}, {"008", 64}, {"003", 24}, {"109", 24}, {"000", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.quality);
    rig.screen().clear();
    putStation(store(), 1,
               stationRecordText("DFER", "211530", '/', "211530", centrePosition, '\\',
                                 std::string("000/000/090/") + c.quality));
    plotStation(store(), 1);
    EXPECT_EQ(countColour(rig, 336, 175, 399, 175, 14), c.lit);
  }
  // The mask is anchored at the station: steps 10 to 15 of every 16 are drawn.
  rig.screen().clear();
  putStation(
      store(), 1,
      stationRecordText("DFER", "211530", '/', "211530", centrePosition, '\\', "000/000/090/003"));
  plotStation(store(), 1);
  for (int x = 336; x < 400; ++x) {
    EXPECT_EQ(rig.pixel(x, 175) == 14, (x - 320) % 16 >= 10) << x;
  }
  // The line reaches 4 x range nautical miles: far off the screen at this range.
  EXPECT_EQ(rig.pixel(639, 175), 14);
}

TEST_F(PlottingTest, ADeadReckonedDirectionFinderDrawsItsBearingFromTheMovedSymbol) {
  // Course 90, speed 10, two hours old: the symbol goes 20 nautical miles east; a bearing of 180
  // then runs straight down from there, not from the reported position.
  putStation(store(), 1,
             stationRecordText("DFCAR", "211530", '/', "211330", centrePosition, '\\',
                               "090/010/180/008"));
  plotStation(store(), 1);
  const float shift = 20.0f / 60 * store().view.K * 1.3714286f;
  const int movedX = static_cast<int>(std::lround(320 + shift));
  for (int y = 200; y < 350; y += 10) EXPECT_EQ(rig.pixel(movedX, y), 14) << y;
  EXPECT_EQ(countColour(rig, 0, 200, movedX - 1, 349, 14), 0);
}

TEST_F(PlottingTest, CallsignLabelsAreCutAtTheRightEdge) {
  // Longitude of pixel x = 600 (east of the centre).
  const float lon = 100 - 280 / (store().view.K * store().view.H);
  const PositionText text = formatPosition(40, lon);
  put(1, "ABCDEFG", '!', text.latitude + "/" + text.longitude, '>');
  plotStation(store(), 1);
  EXPECT_EQ(rig.text(12, 78, 3), "AB ");  // row round(175 / 14) = 12 (half to even)
  // At x 620 no label at all.
  rig.screen().clear();
  const float farLon = 100 - 300 / (store().view.K * store().view.H);
  const PositionText far = formatPosition(40, farLon);
  put(1, "ABCDEFG", '!', far.latitude + "/" + far.longitude, '>');
  plotStation(store(), 1);
  EXPECT_EQ(rig.screenText().find("A"), std::string::npos);
}

TEST_F(PlottingTest, ApproximateAndGridStationsGoUnlabelledAtSmallRanges) {
  // symbol, range, labelled
  const std::tuple<char, float, bool> cases[] = {
      {'?', 4, false}, {'?', 8, true}, {'G', 64, false}, {'G', 128, true}};
  for (const auto& [symbol, range, labelled] : cases) {
    SCOPED_TRACE(std::string(1, symbol) + std::to_string(range));
    rig.screen().clear();
    setView(store(), 40, 100, range);
    put(1, "APPROX", '!', "4000.00N/09959.00W", symbol);
    plotStation(store(), 1);
    EXPECT_EQ(rig.screenText().find("APPROX") != std::string::npos, labelled);
  }
}

TEST_F(PlottingTest, ReportAgesWrapAtTheMonthAndStopAt48Hours) {
  // current stamp, station stamp, UTC offset, age in hours
  struct Case {
    const char* now;
    const char* stamp;
    float offset;
    float hours;
  };
  const Case cases[] = {
      {"011200", "@311000", 0, 26},  // the 31st seen on the 1st: 24 h plus 2 h
      {"211530", "@211330", 0, 2},    {"211530", "@211530", 0, 0},
      {"211530", "@211536", 0, 0.1f},  // a few minutes ahead reads as their size
      {"211530", "@181530", 0, 48},    // three days: held at 48
      {"211530", "z211830", -5, 2},    // a UTC stamp moved to local time
      {"211530", "Z211530", -5, 5},   {"211530", "@******", 0, 48},  // no time in the report
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.now) + " " + c.stamp);
    store().stamp.ddhhmm = c.now;
    store().settings.utcOffsetHours = c.offset;
    EXPECT_NEAR(stationAge(store(), c.stamp), c.hours, 1e-4);
  }
}

TEST_F(PlottingTest, TheScratchKeepsCourseSpeedAndComment) {
  // rest of record from column 45: course text, speed text, comment
  const std::tuple<const char*, const char*, const char*, const char*> cases[] = {
      {"090/010/going east", "090", "010", "going east"},
      {"000/000/parked", "000", "000", "parked"},
      {"%%%/5  /x", "000", "5  ", "x"},
      {"Just a comment", "000", "000", "Just a comment"},
  };
  for (const auto& [rest, course, speed, comment] : cases) {
    SCOPED_TRACE(rest);
    loadStationScratch(store(),
                       StationRecord(stationRecordText("K1ABC", "211530", '!', "211530",
                                                       centrePosition, '>', rest)),
                       false);
    const StationScratch& s = store().plotting.scratch;
    EXPECT_EQ(s.courseText, course);
    EXPECT_EQ(s.speedText, speed);
    EXPECT_EQ(s.comment.substr(0, std::string(comment).size()), comment);
    EXPECT_EQ(s.lastHeardStamp, "@211530");
    EXPECT_EQ(s.reportStamp, "!211530");
  }
}

TEST_F(PlottingTest, AnUnmarkedHemisphereKeepsThePreviousLatitude) {
  // B is drawn where a station at 41 N, 90 W is drawn, to the pixel at the smallest range.
  const auto drawn = [](const char* positionOfB) {
    auto other = std::make_unique<Rig>();
    DataStore& store = other->store();
    refreshStamp(store);
    setView(store, 41, 90, 0.125f);
    store.program.screenName = "MAP";
    putStation(store, 1,
               stationRecordText("A", "211530", '!', "211530", "4100.00N/10000.00W", '>'));
    putStation(store, 2, stationRecordText("B", "211530", '!', "211530", positionOfB, '>'));
    plotAllStations(store);
    return other;
  };
  const auto unmarked = drawn("3000.00X/09000.00W");
  const auto reference = drawn("4100.00N/09000.00W");
  EXPECT_GT(countLit(*unmarked, 300, 155, 340, 195), 0);
  EXPECT_EQ(unmarked->screen().pixels().data(), reference->screen().pixels().data());
  EXPECT_EQ(unmarked->screenText(), reference->screenText());
}

}  // namespace
}  // namespace velt::test
