// The weather-service files: sites near the cursor into the station table, their observations
// into the records and heard entries, the shipped files of the demo area drawn with the weather
// symbol, and files with missing columns, unknown sites or no file at all.
#include "instruments/weather_service.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "app/data_store.h"
#include "core/number_text.h"
#include "map/map_test_support.h"
#include "map/plotting.h"
#include "map/projection.h"
#include "support/rig.h"
#include "ui/ui_test_support.h"

namespace velt::test {
namespace {

// The weather-service sites of the station table, by name (columns 1-9), or -1.
int siteIndex(const DataStore& store, const std::string& name) {
  std::string padded = name;
  // Station names fill nine blank-padded columns of a record, so "DCA" is looked up with six
  // blanks behind it.
  padded.resize(9, ' ');
  return findStation(store, padded);
}

// Columns 45-80 of a record holding the weather-service text.
std::string afterSymbol(std::string text) {
  // Columns 45-80 are 36 characters. Padding the expected text makes the comparison reach the end
  // of the record, so leftovers of a longer earlier text, such as the site's name, fail the test.
  text.resize(36, ' ');
  return text;
}

// Each test starts with an empty site table, the own station in slot 0 and the map on Washington
// at 32 miles. No weather file exists until a test calls useFixtures or useShippedFiles, which the
// missing-file test relies on.
class WeatherService : public ::testing::Test {
 protected:
  void SetUp() override {
    DataStore& store = rig.store();
    store.program.screenName = "MAP";
    store.stations.stationRecord[0] =
        "N0VLT     211530 @211530/3853.86N/07702.19W-VELT demo station";
    store.heard.heardRecord[0] = "N0VLT     211530 >Own status";
    store.stamp.ddhhmm = "211530";
    store.stamp.withBlank = "211530 ";
    // West longitudes are positive here, matching the unsigned degrees in the records.
    setView(store, 38.8977f, 77.0365f, 32);
  }
  void useFixtures() {
    rig.copyFixture("weather/NWSposns.dat", "NWSposns.dat");
    rig.copyFixture("weather/NWSDATA.TXT", "NWSDATA.TXT");
  }
  void useShippedFiles() {
    const std::string station = std::string(VELT_SOURCE_DIR) + "/data/station/";
    rig.writeFile("NWSposns.dat", readWhole(station + "NWSposns.dat"));
    rig.writeFile("NWSDATA.TXT", readWhole(station + "NWSDATA.TXT"));
  }
  // Binary mode keeps the carriage returns, so the copy equals the source byte for byte.
  static std::string readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  const StationRecord& site(const std::string& name) {
    const int index = siteIndex(rig.store(), name);
    EXPECT_GT(index, 0) << name << " is not in the station table";
    // EXPECT_GT does not stop the test, so a name that was not found (-1) must not be used as an
    // index. Slot 81 merely keeps the reference valid after the failure is recorded. Slot 0 is
    // refused too, being the own station.
    return rig.store().stations.stationRecord[index > 0 ? index : 81];
  }
  Rig rig;
};

TEST(ShippedSites, DescriptionsArePlainTextWithoutCharacterReferences) {
  std::ifstream in(std::string(VELT_SOURCE_DIR) + "/data/station/NWSposns.dat", std::ios::binary);
  ASSERT_TRUE(in);
  int lines = 0;
  bool eaglesNest = false;
  for (std::string line; std::getline(in, line); ++lines) {
    const std::size_t amp = line.find('&');
    // An ampersand stands for itself ("A&M"), never for a reference such as "&#39;" or "&amp;".
    if (amp != std::string::npos) {
      const std::size_t semicolon = line.find(';', amp);
      EXPECT_TRUE(semicolon == std::string::npos ||
                  line.substr(amp + 1, semicolon - amp - 1).find(' ') != std::string::npos)
          << line;
    }
    if (line.rfind("W13 ", 0) == 0) eaglesNest = line.find("Eagle's Nest AP") != std::string::npos;
  }
  EXPECT_GT(lines, 2000);
  EXPECT_TRUE(eaglesNest);
}

TEST_F(WeatherService, TheShippedFilesFillTheTableWithTheDemoAreasSitesAndTheirWeather) {
  useShippedFiles();
  press(rig, "WG");
  DataStore& store = rig.store();
  EXPECT_GE(store.stations.stationCount, 10);
  for (int i = 1; i <= store.stations.stationCount; ++i) {
    EXPECT_EQ(store.stations.stationRecord[i].columns(44, 51), "_NWS in ") << i;
  }
  // The file gives whole minutes, so the hundredths stay blank. The record ends at column 80,
  // which cuts the "VA" that the heard entry below still shows.
  EXPECT_EQ(site("DCA").trimmed(),
            "DCA       211530 *211530/3851.  N/07702.  W_NWS in Washington National Airport,");
  EXPECT_EQ(siteIndex(store, "CJR"), -1) << "Culpeper is beyond 32 miles";
  EXPECT_EQ(siteIndex(store, "ORD"), -1);
  EXPECT_EQ(store.heard.heardRecord[findHeard(store, "DCA      ")].trimmed(),
            "DCA       211530 *211530/Washington National Airport, VA");
  // The empty answer to the file name prompt takes NWSDATA.TXT.
  press(rig, "WL{Enter}");
  // The observation's time replaces the loading time in the record: 1450 instead of 1530. The day
  // in columns 19-20 is outside this check.
  EXPECT_EQ(site("DCA").columns(21, 24), "1450");
  EXPECT_EQ(site("DCA").columns(45, 80), afterSymbol("310/012/T068/D051/B010/NWS data"));
  EXPECT_EQ(site("IAD").columns(45, 80), afterSymbol("300/015/T064/D048/B011/NWS data"));
  EXPECT_EQ(store.heard.heardRecord[findHeard(store, "DCA      ")].trimmed(),
            "DCA       211530 *211450/SA 250 SCT 10 132/68/51/3112/010/");
  EXPECT_EQ(rig.row(25), std::string(80, ' ')) << "every observation had its site";
  // Every site is drawn with the weather symbol: a ring of radius 8 around its point.
  for (const char* name : {"DCA", "IAD", "BWI"}) {
    const StationRecord& record = site(name);
    // The position is read back from the record's text, degrees plus minutes over 60: 3851 gives
    // 38.85 and 07702 about 77.03. The expected pixel therefore follows from what the table holds.
    const float latitude =
        textValue(record.columns(26, 27)) + textValue(record.columns(28, 29)) / 60;
    const float longitude =
        textValue(record.columns(35, 37)) + textValue(record.columns(38, 39)) / 60;
    const int x = static_cast<int>(std::lround(lonToScreenX(store, longitude)));
    const int y = static_cast<int>(std::lround(latToScreenY(store, latitude)));
    SCOPED_TRACE(name);
    EXPECT_NE(rig.pixel(x, y), 0) << "the centre point";
    EXPECT_NE(rig.pixel(x + 8, y), 0) << "the ring";
    EXPECT_NE(rig.pixel(x - 8, y), 0) << "the ring";
  }
}

TEST_F(WeatherService, SitesWithinTheRangeOfTheCursorAreAddedAndLinesWithoutAPositionCounted) {
  useFixtures();
  press(rig, "WG");
  DataStore& store = rig.store();
  // Washington at 32 miles: DCA, IAD and BWI; not Culpeper and Quantico (just south), Chicago.
  EXPECT_EQ(store.stations.stationCount, 3);
  EXPECT_GT(siteIndex(store, "DCA"), 0);
  EXPECT_GT(siteIndex(store, "IAD"), 0);
  EXPECT_GT(siteIndex(store, "BWI"), 0);
  const std::string notice =
      " NWSposns.dat: 3 sites within 32 miles of the cursor, 2 unreadable lines";
  EXPECT_EQ(rig.row(25).substr(0, notice.size()), notice);
  // Text rows are 14 pixels high, so this is the top left pixel of row 25.
  EXPECT_EQ(rig.pixel(0, 24 * 14), 12) << "framed as a warning";
  // Loaded again: the same entries are rewritten, none is added twice.
  press(rig, "WG");
  EXPECT_EQ(store.stations.stationCount, 3);
  EXPECT_EQ(store.heard.heardCount, 3);
}

TEST_F(WeatherService, TheRangeIsHeldTo32To256Miles) {
  useFixtures();
  // Row 25 names the range the sites were taken within.
  rig.store().view.rangeMiles = 8;
  press(rig, "WG");
  EXPECT_NE(rig.row(25).find(" sites within 32 miles of the cursor"), std::string::npos);
  rig.store().view.rangeMiles = 1024;
  press(rig, "WG");
  EXPECT_NE(rig.row(25).find(" sites within 256 miles of the cursor"), std::string::npos);
  EXPECT_GT(siteIndex(rig.store(), "CJR"), 0);
  EXPECT_EQ(siteIndex(rig.store(), "ORD"), -1);
}

TEST_F(WeatherService, ObservationsGoToTheirSitesAndTheRestIsCounted) {
  useFixtures();
  press(rig, "WG" + std::string("WL{Enter}"));
  EXPECT_EQ(site("DCA").columns(45, 80), afterSymbol("310/012/T068/D051/B010/NWS data"));
  // Wind "36" is from the north; a temperature of -5 reads " -5".
  EXPECT_EQ(site("IAD").columns(45, 80), afterSymbol("360/015/T -5/D-12/B011/NWS data"));
  // Wind "37" is past north.
  EXPECT_EQ(site("BWI").columns(45, 80), afterSymbol("NWS Wx garbled..."));
  // The three sites include BWI: an observation marked garbled still counts for its site and is
  // not among the unreadable lines.
  const std::string notice = " NWSDATA.TXT: 3 sites, 1 unknown, 2 unreadable lines ";
  EXPECT_EQ(rig.row(25).substr(0, notice.size()), notice);
}

// Legend: the observation of DCA (from column 13), the record from column 45.
struct ObservationCase {
  const char* observation;
  const char* text;
};

class Observation : public ::testing::TestWithParam<ObservationCase> {};

TEST_P(Observation, IsWrittenOrMarkedGarbled) {
  Rig rig;
  DataStore& store = rig.store();
  setView(store, 38.8977f, 77.0365f, 32);
  rig.writeFile("NWSposns.dat", "DCA    3851 07702  Washington National Airport, VA\r\n");
  rig.writeFile("OBS.TXT", std::string("DCA SA 1450 ") + GetParam().observation + "\r\n");
  // The sites must be loaded before the observations. The one line of the positions file lands in
  // slot 1, the first behind the own station.
  press(rig, "WGWLOBS.TXT{Enter}");
  EXPECT_EQ(store.stations.stationRecord[1].columns(45, 80), afterSymbol(GetParam().text));
}

// In 132/68/51/3112/010 the fields 68 and 51 become T068 and D051, 3112 splits into wind 310 at
// 012, and the last field becomes B010; the leading 132 does not reach the text. The cases hold
// the edges: 130 is the highest temperature taken, wind 99 lies past north, and the E in 31E2 must
// not pass as an exponent. A lone 5 gives two characters, "05", but -5 gives three, " -5".
INSTANTIATE_TEST_SUITE_P(
    WeatherService, Observation,
    ::testing::Values(ObservationCase{"132/68/51/3112/010/", "310/012/T068/D051/B010/NWS data"},
                      ObservationCase{"132/130/51/3112/010", "310/012/T130/D051/B010/NWS data"},
                      ObservationCase{"132/131/51/3112/010", "NWS Wx garbled..."},
                      ObservationCase{"132/68/131/3112/010", "NWS Wx garbled..."},
                      ObservationCase{"132/M/51/3112/010", "NWS Wx garbled..."},
                      ObservationCase{"132/68/51/9999/010", "NWS Wx garbled..."},
                      ObservationCase{"132/68/51/31E2/010", "NWS Wx garbled..."},
                      ObservationCase{"132/5/-5/0000/010", "000/000/T05/D -5/B010/NWS data"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(WeatherService, MissingFilesAreNamedAndTheStationsOnlyDrawnAgain) {
  press(rig, "WG");
  EXPECT_EQ(rig.text(1, 60, 21), "NWSposns.dat-NotFound");
  EXPECT_EQ(rig.store().stations.stationCount, 0);
  press(rig, "WLNOFILE.TXT{Enter}");
  EXPECT_EQ(rig.text(1, 60, 19), "NOFILE.TXT-NotFound");
}

TEST_F(WeatherService, ObservationsWithoutSitesSaySoAndChangeNothing) {
  useFixtures();
  // Both files are present, but WG was not pressed, so the table holds no site.
  press(rig, "WL{Enter}");
  const std::string notice = " No NWS sites in the P-List: load them with GetNWSsites first";
  EXPECT_EQ(rig.row(25).substr(0, notice.size()), notice);
  // The symbol of the own record is still the dash from SetUp, not the weather underscore.
  EXPECT_EQ(rig.store().stations.stationRecord[0].columns(44, 44), "-");
}

}  // namespace
}  // namespace velt::test
