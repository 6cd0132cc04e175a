// A station's first start and its configuration file from the command line: /XXX picks the file,
// a missing file leads into the first-time questions, and the answers take the station to the
// main loop.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/startup.h"
#include "e2e/e2e_support.h"
#include "support/rig.h"

namespace velt::e2e {
namespace {

namespace fs = std::filesystem;

const char* const defaultedMapNotice =
    "** MAP is defaulted to Lat/Long/Rng given on 1st 3 lines of MAPLIST.vlt file **";
const char* const nonUsNotice =
    "** Non-US stations should use text editor to center this map on your country **";

// A new station: a copy of data/station (the map list and the maps) and nothing else.
void makeNewStation(const StationDirectory& station) {
  fs::copy(fs::path(VELT_SOURCE_DIR) / "data" / "station", station.path(),
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  for (const auto& entry : fs::directory_iterator(station.path())) {
    ASSERT_EQ(entry.path().filename().string().rfind("CFIG501", 0), std::string::npos)
        << "data/station must not hold a configuration";
  }
}

std::vector<std::string> headlessRun(const StationDirectory& station,
                                     std::vector<std::string> arguments) {
  std::vector<std::string> all = {"--headless",
                                  "--home",
                                  station.path(),
                                  "--com1",
                                  "none",
                                  "--com2",
                                  "none",
                                  "--virtual-clock",
                                  "2024-03-21 15:30:00",
                                  "--text-dump",
                                  station.file("t.txt")};
  all.insert(all.end(), arguments.begin(), arguments.end());
  return all;
}

// Tones of the sound log ("seconds hertz ticks" per line) as their hertz.
std::vector<int> toneHertz(const std::string& log) {
  std::vector<int> hertz;
  std::istringstream lines(log);
  double at = 0, hz = 0, ticks = 0;
  while (lines >> at >> hz >> ticks) hertz.push_back(static_cast<int>(hz));
  return hertz;
}

TEST(FirstStart, TheCommandLineSwitchLoadsItsConfigurationFile) {
  StationDirectory station;
  makeNewStation(station);
  station.copyFixture("config/CFIG501.CLB");
  RunResult run = runVelt(headlessRun(station, {"/CLB", "--run-for", "10"}));
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  std::vector<std::string> rows = readTextDump(station.file("t.txt"));
  ASSERT_EQ(rows.size(), 25u);
  EXPECT_EQ(rows[0].find("NotFound"), std::string::npos) << rows[0];
  // The status line shows what the file configured: a GPS, HF and the club's path.
  EXPECT_EQ(rows[23].rfind("| GPS ", 0), 0u) << rows[23];
  EXPECT_NE(rows[23].find("| HF  | CLUB,WIDE2-2"), std::string::npos) << rows[23];
  EXPECT_EQ(rows[22].find("CALLSIGN"), std::string::npos) << rows[22];
  EXPECT_EQ(rows[22].find("** MAP is defaulted"), std::string::npos) << rows[22];
}

TEST(FirstStart, AMissingConfigurationFileLeadsToTheFirstTimeQuestions) {
  StationDirectory station;
  makeNewStation(station);
  RunResult run = runVelt(
      headlessRun(station, {"/CLB", "--run-for", "10", "--sound-log", station.file("sound.log")}));
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  std::vector<std::string> rows = readTextDump(station.file("t.txt"));
  ASSERT_EQ(rows.size(), 25u);
  // The trap's "\CFIG501.CLB-NotFound" at row 1, column 60 is blanked by the first question's
  // frame (the configuration tests read it); its two tones remain.
  std::vector<int> hertz = toneHertz(station.read("sound.log"));
  ASSERT_GE(hertz.size(), 2u);
  EXPECT_EQ(hertz[0], 800);
  EXPECT_EQ(hertz[1], 400);
  EXPECT_EQ(rows[22].find("Enter your  CALLSIGN or USERID ?"), 1u) << rows[22];
  EXPECT_FALSE(station.exists("CFIG501.CLB"));
}

TEST(FirstStart, AnsweredQuestionsReachTheMainLoopWithTheDefaultedMap) {
  StationDirectory station;
  makeNewStation(station);
  // Callsign, TNC on COM1 at 9600, VHF, TAPR, EST, no instrument.
  RunResult run = runVelt(headlessRun(
      station, {"--keys", "n0vlt{Enter}1{Enter}{Enter}{Enter}{Enter}-5{Enter}N{Enter}{wait 6}",
                "--run-for", "20"}));
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  std::vector<std::string> rows = readTextDump(station.file("t.txt"));
  ASSERT_EQ(rows.size(), 25u);
  // The two notices on rows 23 and 24, from column 1.
  EXPECT_EQ(rows[22].substr(0, 79), defaultedMapNotice);
  EXPECT_EQ(rows[23].substr(0, 79), nonUsNotice);
  // The map's hint asks for the own position, which is still the new user's null position.
  EXPECT_NE(rows[2].find("Move cursor to your  QTH with"), std::string::npos) << rows[2];
  // The first-time answers live in memory only: nothing is saved until the operator asks.
  EXPECT_FALSE(station.exists("CFIG501.VLT"));
}

TEST(FirstStart, AGpsOnTheTncPortIsIgnoredAndTheStationRunsOn) {
  StationDirectory station;
  makeNewStation(station);
  // The GPS is answered for COM1, the TNC's port: no instrument questions follow.
  RunResult run = runVelt(headlessRun(
      station, {"--keys", "n0vlt{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}1{Enter}{wait 6}",
                "--run-for", "20"}));
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  std::vector<std::string> rows = readTextDump(station.file("t.txt"));
  ASSERT_EQ(rows.size(), 25u);
  EXPECT_EQ(rows[22].rfind(defaultedMapNotice, 0), 0u) << rows[22];
}

// The same first start inside the test program, where the store can be read after start-up.
class FirstStartInside : public ::testing::Test {
 protected:
  void start(const std::string& keys) {
    rig = std::make_unique<test::Rig>(test::RigOptions{.keys = keys});
    fs::copy(fs::path(VELT_SOURCE_DIR) / "data" / "station", rig->home(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    runStartup(rig->store(), "");
  }
  std::unique_ptr<test::Rig> rig;
};

TEST_F(FirstStartInside, TheNewUsersOwnRecordAndTheDefaultedMap) {
  start("n0vlt{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}");
  const DataStore& store = rig->store();
  const std::string own = store.stations.stationRecord[0].trimmed();
  EXPECT_EQ(own.substr(0, 10), "N0VLT     ");
  EXPECT_EQ(own.substr(24), "/0000.00N/00000.00W/NewUser");
  EXPECT_TRUE(store.settings.ownPositionUnset);
  EXPECT_EQ(rig->text(23, 1, 79), defaultedMapNotice);
  // The saved views 3, 5, 7 and 9 start at the map list's view.
  EXPECT_EQ(store.savedViews.range[3], store.view.rangeMiles);
  EXPECT_EQ(store.savedViews.latitude[9], store.view.centreLatitude);
  EXPECT_EQ(store.program.tncCallText, "N0VLT");
  EXPECT_EQ(store.heard.heardRecord[0].columns(1, 10), "N0VLT     ");
}

TEST_F(FirstStartInside, AShortFileKeepsWhatItReadAndStillAsksTheQuestions) {
  rig = std::make_unique<test::Rig>(
      test::RigOptions{.keys = "w1aw{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}"});
  fs::copy(fs::path(VELT_SOURCE_DIR) / "data" / "station", rig->home(),
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  // Ten lines: the own record, the TNC settings and the map view (range 32), then the file ends.
  rig->writeFile("CFIG501.VLT",
                 "N0VLT     010000 @010000/3853.86N/07702.19W-short file\r\nCOM2:\r\nTNC\r\n"
                 " 0 \r\n-1 \r\n1200\r\n 0 \r\n 38.9 \r\n 77 \r\n 32 \r\n");
  runStartup(rig->store(), "");
  const DataStore& store = rig->store();
  // The questions ran: their answers and the new user's record.
  EXPECT_EQ(store.myCall(), "W1AW     ");
  EXPECT_EQ(store.stations.stationRecord[0].trimmed().substr(24), "/0000.00N/00000.00W/NewUser");
  EXPECT_EQ(store.settings.tncPortName, "COM1:");
  // What the file held and the questions do not ask stays.
  EXPECT_EQ(store.view.rangeMiles, 32.0f);
  EXPECT_EQ(store.savedViews.range[5], 32.0f);
  EXPECT_NEAR(store.view.centreLatitude, 38.9f, 1e-4);
}

TEST_F(FirstStartInside, AGpsOnTheTncPortOpensNoInstrumentChannel) {
  start("n0vlt{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}1{Enter}");
  const DataStore& store = rig->store();
  EXPECT_FALSE(store.settings.gps);
  EXPECT_FALSE(rig->platform().channelOpen(2));
  EXPECT_TRUE(rig->platform().channelOpen(1));
}

TEST_F(FirstStartInside, AGpsOnTheOtherPortOpensTheInstrumentChannel) {
  start("n0vlt{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}2{Enter}G{Enter}{Enter}{Enter}{Enter}");
  EXPECT_TRUE(rig->store().settings.gps);
  EXPECT_TRUE(rig->platform().channelOpen(2));
}

}  // namespace
}  // namespace velt::e2e
