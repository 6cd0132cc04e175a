// A station's first start and its configuration file from the command line: /XXX picks the file,
// a missing file leads into the first-time questions, and the answers take the station to the
// main loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"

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

// --- a first start, then the configuration save: what the answers put in CFIG501.VLT

// A fix of a receiver that stands still, once a second on COM2: a station that reads its GPS there
// takes its position from it.
std::string gpsReplay() {
  const std::string body = "GPRMC,153100,A,3853.000,N,07650.000,W,000.0,045.0,210324,,";
  int sum = 0;
  for (char c : body) sum ^= static_cast<unsigned char>(c);
  char checksum[4];
  std::snprintf(checksum, sizeof checksum, "*%02X", sum);
  std::string replay;
  for (int second = 1; second < 40; ++second) {
    replay += std::to_string(second) + "\t$" + body + checksum + "\\r\\n\n";
  }
  return replay;
}

// What a first start leaves: the lines of the configuration file as the save wrote them (line 1
// first, line ends removed), the screen photographed before the save, the bytes written to the
// TNC, and what the program said on its standard error (a replay read to its end says so there).
struct SavedStart {
  std::vector<std::string> config;
  std::vector<std::string> screen;
  std::string toTnc;
  std::string errors;
};

// Runs velt in the station with the answers typed, behind a silent TNC on COM1 and the fix above
// on COM2; after the seconds it photographs the screen as first.txt and saves the configuration
// (Alt-S, S, Enter for the default extension "VLT").
SavedStart startAndSave(const StationDirectory& station, const std::string& answers,
                        int seconds = 6) {
  station.write("tnc.replay", "");
  station.write("gps.replay", gpsReplay());
  RunResult run = runVelt(
      {"--headless", "--home", station.path(), "--com1", "replay:" + station.file("tnc.replay"),
       "--com1-log", station.file("com1.log"), "--com2", "replay:" + station.file("gps.replay"),
       "--virtual-clock", "2024-03-21 15:30:00", "--keys",
       answers + "{wait " + std::to_string(seconds) + "}{shot " + station.file("first") +
           "}{Alt-S}S{Enter}{wait 1}",
       "--run-for", std::to_string(seconds + 10)});
  SavedStart saved;
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  const std::string file = readWholeFile(station.file("CFIG501.VLT"));
  for (std::size_t start = 0; start < file.size();) {
    std::size_t end = file.find("\r\n", start);
    if (end == std::string::npos) end = file.size();
    saved.config.push_back(file.substr(start, end - start));
    start = end + 2;
  }
  EXPECT_GE(saved.config.size(), 31u) << "no configuration saved:\n" << file;
  saved.config.resize(std::max<std::size_t>(saved.config.size(), 31));
  saved.screen = readTextDump(station.file("first.txt"));
  saved.screen.resize(25);
  saved.toTnc = readWholeFile(station.file("com1.log"));
  saved.errors = run.errors;
  return saved;
}

// A number line of the file without its blanks (" 32 " -> "32").
std::string numberOn(const std::vector<std::string>& config, int line) {
  std::string text = config.at(static_cast<std::size_t>(line - 1));
  text.erase(0, text.find_first_not_of(' '));
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// Field (from 1) of a saved-view line "latitude,longitude,range".
std::string viewField(const std::vector<std::string>& config, int line, int field) {
  std::istringstream in(config.at(static_cast<std::size_t>(line - 1)));
  std::string text;
  for (int i = 0; i < field; ++i) std::getline(in, text, ',');
  return text;
}

TEST(FirstStartSaved, TheNewUsersOwnRecordAndTheDefaultedMap) {
  StationDirectory station;
  makeNewStation(station);
  const SavedStart saved =
      startAndSave(station, "n0vlt{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}");
  const std::string& own = saved.config[0];
  EXPECT_EQ(own.substr(0, 10), "N0VLT     ");
  EXPECT_EQ(own.substr(24), "/0000.00N/00000.00W/NewUser");
  // The own position is still to be given: the map asks for it, the notice says it is defaulted.
  EXPECT_EQ(saved.screen[2].substr(50, 29), "Move cursor to your  QTH with") << saved.screen[2];
  EXPECT_EQ(saved.screen[22].substr(0, 79), defaultedMapNotice);
  // The saved views 3, 5, 7 and 9 (lines 28-31) start at the map list's view (lines 8-10).
  EXPECT_EQ(viewField(saved.config, 28, 3), numberOn(saved.config, 10));
  EXPECT_EQ(viewField(saved.config, 31, 1), numberOn(saved.config, 8));
  // The TNC is told the call without its blanks, and the own status goes out under it.
  EXPECT_NE(saved.toTnc.find("\rMYCALL N0VLT\r"), std::string::npos) << saved.toTnc;
  const std::vector<std::string> frames = transmittedFrames(saved.toTnc);
  EXPECT_TRUE(std::any_of(frames.begin(), frames.end(), [](const std::string& frame) {
    return frame.rfind("N0VLT>VELT,RELAY:@211530/VELT ", 0) == 0;
  })) << saved.toTnc;
}

TEST(FirstStartSaved, AShortFileKeepsWhatItReadAndStillAsksTheQuestions) {
  StationDirectory station;
  makeNewStation(station);
  // Ten lines: the own record, the TNC settings and the map view (range 32), then the file ends.
  station.write("CFIG501.VLT",
                "N0VLT     010000 @010000/3853.86N/07702.19W-short file\r\nCOM2:\r\nTNC\r\n"
                " 0 \r\n-1 \r\n1200\r\n 0 \r\n 38.9 \r\n 77 \r\n 32 \r\n");
  const SavedStart saved =
      startAndSave(station, "w1aw{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}");
  // The questions ran: their answers and the new user's record.
  EXPECT_EQ(saved.config[0].substr(0, 10), "W1AW      ");
  EXPECT_EQ(saved.config[0].substr(24), "/0000.00N/00000.00W/NewUser");
  EXPECT_EQ(saved.config[1], "COM1:");
  // What the file held and the questions do not ask stays: the view, also in saved view 5.
  EXPECT_EQ(numberOn(saved.config, 10), "32");
  EXPECT_EQ(viewField(saved.config, 29, 3), "32");
  EXPECT_EQ(numberOn(saved.config, 8), "38.9");
}

TEST(FirstStartSaved, AGpsOnTheTncPortOpensNoInstrumentChannel) {
  StationDirectory station;
  makeNewStation(station);
  const SavedStart saved =
      startAndSave(station, "n0vlt{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}1{Enter}", 36);
  EXPECT_EQ(numberOn(saved.config, 15), "0") << "the GPS switch";
  // COM2 is never read: its replay does not run to its end, and the own record keeps the new
  // user's position.
  EXPECT_EQ(saved.errors.find("gps.replay has ended"), std::string::npos) << saved.errors;
  EXPECT_EQ(saved.config[0].substr(24), "/0000.00N/00000.00W/NewUser");
  // The TNC's channel is open: its set-up was written to COM1.
  EXPECT_NE(saved.toTnc.find("\rMYCALL N0VLT\r"), std::string::npos) << saved.toTnc;
}

TEST(FirstStartSaved, AGpsOnTheOtherPortOpensTheInstrumentChannel) {
  StationDirectory station;
  makeNewStation(station);
  const SavedStart saved = startAndSave(
      station,
      "n0vlt{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}2{Enter}G{Enter}{Enter}{Enter}{Enter}", 36);
  EXPECT_EQ(numberOn(saved.config, 15), "-1") << "the GPS switch";
  EXPECT_EQ(saved.config[15], "COM2:");
  // COM2 is read: its replay runs to its end, and a fix (within the 30-second polling period)
  // placed the own station.
  EXPECT_NE(saved.errors.find("gps.replay has ended"), std::string::npos) << saved.errors;
  EXPECT_EQ(saved.config[0].substr(25, 18), "3853.00N/07650.00W") << saved.config[0];
}

}  // namespace
}  // namespace velt::e2e
