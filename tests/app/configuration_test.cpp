// The configuration file, the first-time questions, the SETUP menu and the "POSrate" questions.
#include "app/configuration.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/rig.h"

namespace velt {
namespace {

std::string crlfLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// Every setting away from its default, and the file that holds them.
void setEverySetting(DataStore& store) {
  store.stations.stationRecord[0] = "N0VLT     211530 @211530/3853.86N/07702.19W-demo, DC";
  Settings& s = store.settings;
  s.tncPortName = "COM2:";
  s.tncMode = "TNC";
  s.aeaTnc = true;
  s.tncChannelEnabled = true;
  s.tncBaudText = "1200";
  s.satnav = true;
  store.view.centreLatitude = 38.8977f;
  store.view.centreLongitude = 77.0365f;
  store.view.rangeMiles = 32;
  s.maxPeriod = 900;
  s.unprotoPath = "RELAY,WIDE";
  s.hf = true;
  s.gps = true;
  s.instrumentPortName = "COM1:";
  s.singlePort = true;
  s.sharedPort = true;
  s.instrumentBaudText = "4800";
  s.weatherStation = true;
  s.directionFinder = 99;
  s.rainGauge = 10;
  s.instrumentPollSeconds = 15;
  s.fixedPositionPeriod = 300;
  s.utcOffsetHours = -8;
  s.beepsOff = true;
  DisplayToggles& t = store.toggles;
  t.boundaries = t.labels = false;
  t.dim = true;
  s.airForms = AirForms::today;
  const float views[][4] = {
      {3, 34.5f, -84.25f, 100}, {5, 39, 77, 128}, {7, 38.5f, 80, 512}, {9, -0.5f, 0.125f, 8192}};
  for (const auto& v : views) {
    int slot = static_cast<int>(v[0]);
    store.savedViews.latitude[slot] = v[1];
    store.savedViews.longitude[slot] = v[2];
    store.savedViews.range[slot] = v[3];
  }
}

const std::vector<std::string> everySettingLines = {
    "N0VLT     211530 @211530/3853.86N/07702.19W-demo, DC",
    "COM2:",
    "TNC",
    "-1 ",
    "-1 ",
    "1200",
    "-1 ",
    " 38.8977 ",
    " 77.0365 ",
    " 32 ",
    " 900 , Maximum time period between packets",
    "RELAY,WIDE",
    "",
    "-1 ",
    "-1 ",
    "COM1:",
    "-1 ",
    "-1 ",
    "4800",
    "-1 ",
    " 99 ",
    " 10 ",
    " 15 ",
    " 300 ",
    " 0 ",
    "-8 ",
    "-1 ",
    "34.5,-84.25,100",
    "39,77,128",
    "38.5,80,512",
    "-.5,.125,8192",
    "-1,0,-1,-1,0,-1,-1,-1",
    "today",
};

TEST(SaveConfiguration, WritesAll33LinesInTheirForms) {
  test::Rig rig({.keys = "{Enter}"});
  setEverySetting(rig.store());
  saveConfiguration(rig.store());
  EXPECT_EQ(rig.readFile("CFIG501.VLT"), crlfLines(everySettingLines));
  EXPECT_EQ(rig.store().program.configFileName, "\\CFIG501.VLT");
  EXPECT_EQ(rig.text(23, 1, 33), " Saving Config to \\CFIG501.VLT...");
  // The End key returns to the view that was saved.
  EXPECT_EQ(rig.store().program.endKeyView.latitude, 38.8977f);
  EXPECT_EQ(rig.store().program.endKeyView.rangeMiles, 32.0f);
  // The map cursor is put on the own position.
  EXPECT_NEAR(rig.store().view.cursorLatitude, 38.8977f, 1e-4);
  EXPECT_NEAR(rig.store().view.cursorLongitude, 77.0365f, 1e-4);
  EXPECT_EQ(rig.store().work.currentStation, 0);
}

TEST(SaveConfiguration, EverySettingSurvivesASaveAndALoad) {
  std::string saved;
  {
    test::Rig rig({.keys = "{Enter}"});
    setEverySetting(rig.store());
    saveConfiguration(rig.store());
    saved = rig.readFile("CFIG501.VLT");
  }
  test::Rig rig;
  rig.writeFile("CFIG501.VLT", saved);
  DataStore& store = rig.store();
  store.stamp.ddhhmm = "010203";
  loadConfiguration(store);
  EXPECT_EQ(store.trap.lastErrorNumber, 0);
  const Settings& s = store.settings;
  // Columns 11-16 of the own record take the current stamp.
  EXPECT_EQ(store.stations.stationRecord[0].trimmed(),
            "N0VLT     010203 @211530/3853.86N/07702.19W-demo, DC");
  EXPECT_EQ(store.myCall(), "N0VLT    ");
  EXPECT_EQ(s.tncPortName, "COM2:");
  EXPECT_EQ(s.tncMode, "TNC");
  EXPECT_TRUE(s.aeaTnc);
  EXPECT_TRUE(s.tncChannelEnabled);
  EXPECT_EQ(s.tncBaudText, "1200");
  EXPECT_TRUE(s.satnav);
  EXPECT_EQ(store.view.centreLatitude, 38.8977f);
  EXPECT_EQ(store.view.centreLongitude, 77.0365f);
  EXPECT_EQ(store.view.rangeMiles, 32.0f);
  EXPECT_EQ(s.maxPeriod, 900.0f);
  EXPECT_EQ(store.schedule.maxPeriod, 900.0f);
  EXPECT_EQ(s.unprotoPath, "RELAY,WIDE");
  EXPECT_TRUE(s.hf);
  EXPECT_TRUE(s.gps);
  EXPECT_EQ(s.instrumentPortName, "COM1:");
  EXPECT_TRUE(s.singlePort);
  EXPECT_TRUE(s.sharedPort);
  EXPECT_EQ(s.instrumentBaudText, "4800");
  EXPECT_TRUE(s.weatherStation);
  EXPECT_EQ(s.directionFinder, 99.0f);
  EXPECT_EQ(s.rainGauge, 10.0f);
  EXPECT_EQ(s.instrumentPollSeconds, 15.0f);
  EXPECT_EQ(s.fixedPositionPeriod, 300.0f);
  EXPECT_EQ(store.schedule.fixedPositionPeriod, 300.0f);
  EXPECT_EQ(s.utcOffsetHours, -8.0f);
  EXPECT_TRUE(s.beepsOff);
  const DisplayToggles& t = store.toggles;
  EXPECT_FALSE(t.boundaries);
  EXPECT_FALSE(t.labels);
  EXPECT_TRUE(t.dim);
  EXPECT_TRUE(t.mapVectors && t.calls && t.headingDf && t.roads && t.water);
  EXPECT_EQ(s.airForms, AirForms::today);
  const float views[][4] = {
      {3, 34.5f, -84.25f, 100}, {5, 39, 77, 128}, {7, 38.5f, 80, 512}, {9, -0.5f, 0.125f, 8192}};
  for (const auto& v : views) {
    int slot = static_cast<int>(v[0]);
    SCOPED_TRACE(slot);
    EXPECT_EQ(store.savedViews.latitude[slot], v[1]);
    EXPECT_EQ(store.savedViews.longitude[slot], v[2]);
    EXPECT_EQ(store.savedViews.range[slot], v[3]);
  }
}

struct ExtensionCase {
  const char* legend;
  const char* keys;
  const char* configFileName;
  const char* file;
};

TEST(SaveConfiguration, TheExtensionAnswerNamesTheFile) {
  const ExtensionCase cases[] = {
      {"an empty answer is VLT", "{Enter}", "\\CFIG501.VLT", "CFIG501.VLT"},
      {"a leading slash is dropped", "/gps{Enter}", "\\CFIG501.gps", "CFIG501.gps"},
      {"three characters count", "MOBILE{Enter}", "\\CFIG501.MOB", "CFIG501.MOB"},
      {"a short extension is found again by /A", "A{Enter}", "\\CFIG501.A", "CFIG501.A"},
  };
  for (const ExtensionCase& c : cases) {
    SCOPED_TRACE(c.legend);
    test::Rig rig({.keys = c.keys});
    setEverySetting(rig.store());
    saveConfiguration(rig.store());
    EXPECT_EQ(rig.store().program.configFileName, c.configFileName);
    EXPECT_TRUE(rig.fileExists(c.file));
    EXPECT_EQ(rig.readFile(c.file), crlfLines(everySettingLines));
  }
}

TEST(SaveConfiguration, TheExtensionQuestionExplainsTheSwitch) {
  test::Rig rig({.keys = "{Enter}"});
  askConfigExtension(rig.store());
  const std::string first =
      " You may specify a 3 char extension to your CFIG filename so that when you";
  const std::string second =
      " invoke VELT from DOS, you can use a /XXX switch to choose your CFIG file.";
  EXPECT_EQ(rig.row(24).substr(0, first.size()), first);
  EXPECT_EQ(rig.row(25).substr(0, second.size()), second);
  EXPECT_EQ(rig.pixel(639, 14 * 24), 14);
  EXPECT_EQ(rig.row(23), std::string(80, ' '));
}

TEST(SaveConfiguration, AnExtensionWithAPathCharacterIsRefusedAndNothingIsSaved) {
  for (const char* keys : {"../Z{Enter}", "S\\X{Enter}", "A:{Enter}", ".{Enter}", "//B{Enter}"}) {
    SCOPED_TRACE(keys);
    test::Rig rig({.keys = keys});
    setEverySetting(rig.store());
    const std::string before = rig.store().program.configFileName;
    saveConfiguration(rig.store());
    EXPECT_EQ(rig.store().program.configFileName, before);
    EXPECT_EQ(rig.store().trap.lastErrorNumber, 64);
    EXPECT_NE(rig.row(23).find("NOT SAVED: bad file name"), std::string::npos) << rig.row(23);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(rig.home())) {
      EXPECT_EQ(entry.path().filename().string().find("CFIG501"), std::string::npos)
          << entry.path();
    }
  }
}

// --- loading ------------------------------------------------------------------------------------

TEST(LoadConfiguration, AMissingFileReportsNotFound) {
  test::Rig rig;
  rig.store().program.configFileName = "\\CFIG501.CLB";
  rig.store().stations.stationRecord[0] = "UNCHANGED";
  loadConfiguration(rig.store());
  EXPECT_EQ(rig.store().trap.lastErrorNumber, 53);
  EXPECT_EQ(rig.text(1, 60, 21), "\\CFIG501.CLB-NotFound");
  EXPECT_EQ(rig.store().stations.stationRecord[0].trimmed(), "UNCHANGED");
}

TEST(LoadConfiguration, AUtf8ByteOrderMarkBeforeLineOneIsSkipped) {
  test::Rig rig;
  std::vector<std::string> lines(everySettingLines.begin(), everySettingLines.begin() + 10);
  rig.writeFile("CFIG501.VLT", "\xEF\xBB\xBF" + crlfLines(lines));
  loadConfiguration(rig.store());
  EXPECT_EQ(rig.store().myCall(), "N0VLT    ");
  EXPECT_EQ(rig.store().settings.tncPortName, "COM2:");
}

TEST(LoadConfiguration, AShortFileKeepsTheDefaultsOfTheMissingLines) {
  test::Rig rig;
  std::vector<std::string> lines(everySettingLines.begin(), everySettingLines.begin() + 10);
  rig.writeFile("CFIG501.VLT", crlfLines(lines));
  loadConfiguration(rig.store());
  const Settings& s = rig.store().settings;
  // Lines 1 to 10 are read...
  EXPECT_EQ(rig.store().myCall(), "N0VLT    ");
  EXPECT_EQ(s.tncPortName, "COM2:");
  EXPECT_EQ(s.tncBaudText, "1200");
  EXPECT_EQ(rig.store().view.rangeMiles, 32.0f);
  // ...the rest keep their defaults...
  EXPECT_EQ(s.maxPeriod, 750.0f);
  EXPECT_EQ(s.unprotoPath, "RELAY");
  EXPECT_FALSE(s.gps);
  EXPECT_EQ(s.utcOffsetHours, -5.0f);
  EXPECT_EQ(s.instrumentPollSeconds, 30.0f);
  // ...and the error number left behind makes start-up ask the first-time questions too.
  EXPECT_EQ(rig.store().trap.lastErrorNumber, 62);
  // Reading past the end is silent.
  EXPECT_EQ(rig.text(1, 60, 21), std::string(21, ' '));
  EXPECT_FALSE(rig.store().platform.files().isOpen(3));
}

TEST(LoadConfiguration, TextItemsEndAtACommaAndSkipLeadingBlanks) {
  test::Rig rig;
  std::vector<std::string> lines = everySettingLines;
  lines[1] = "  COM1:  , the TNC port";
  lines[5] = "4800,baud";
  lines[12] = "reserved, ignored, 99";  // line 13 holds anything
  lines[13] = " 0 , HF";
  lines[27] = "10 , 20 , 30";
  rig.writeFile("CFIG501.VLT", crlfLines(lines));
  loadConfiguration(rig.store());
  const Settings& s = rig.store().settings;
  EXPECT_EQ(s.tncPortName, "COM1:");
  EXPECT_EQ(s.tncBaudText, "4800");
  EXPECT_FALSE(s.hf);
  EXPECT_TRUE(s.gps);
  EXPECT_EQ(rig.store().savedViews.latitude[3], 10.0f);
  EXPECT_EQ(rig.store().savedViews.longitude[3], 20.0f);
  EXPECT_EQ(rig.store().savedViews.range[3], 30.0f);
  EXPECT_EQ(rig.store().trap.lastErrorNumber, 0);
}

TEST(SaveConfiguration, TogglesSwitchedInTheFeatureMenuAreKeptAndAFileWithoutThemStillLoads) {
  std::string saved;
  {
    test::Rig rig({.keys = "{Enter}"});
    setEverySetting(rig.store());
    rig.store().toggles = DisplayToggles{};
    rig.store().toggles.boundaries = false;  // the feature menu's "Boarders"
    saveConfiguration(rig.store());
    saved = rig.readFile("CFIG501.VLT");
  }
  EXPECT_NE(saved.find("\r\n-1,0,-1,-1,-1,-1,-1,0\r\n"), std::string::npos) << saved;
  {
    test::Rig rig;
    rig.writeFile("CFIG501.VLT", saved);
    loadConfiguration(rig.store());
    EXPECT_FALSE(rig.store().toggles.boundaries);
    EXPECT_TRUE(rig.store().toggles.calls);
  }
  // The 31 lines alone, as written before the toggles were kept: no error, start-up toggles.
  const std::string old = saved.substr(0, saved.rfind("-1,0,"));
  test::Rig rig;
  rig.writeFile("CFIG501.VLT", old);
  loadConfiguration(rig.store());
  EXPECT_EQ(rig.store().trap.lastErrorNumber, 0);
  EXPECT_TRUE(rig.store().toggles.boundaries);
}

TEST(LoadConfiguration, AFileWithoutTheAirLineIsOnTheAirInTheClassicForms) {
  struct Case {
    const char* legend;
    std::size_t lines;
    const char* air;
    AirForms forms;
  };
  const Case cases[] = {
      {"the 31 lines of old", 31, "", AirForms::classic},
      {"with the toggles, without the air line", 32, "", AirForms::classic},
      {"today", 33, "today", AirForms::today},
      {"in any case", 33, "  Today ", AirForms::today},
      {"classic", 33, "classic", AirForms::classic},
      {"a word it does not know", 33, "modern", AirForms::classic},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.legend);
    std::vector<std::string> lines(everySettingLines.begin(), everySettingLines.begin() + c.lines);
    if (c.lines == 33) lines.back() = c.air;
    test::Rig rig;
    // A line that is there says the forms, whatever the setting was before the load.
    if (c.lines == 33 && c.forms == AirForms::classic) {
      rig.store().settings.airForms = AirForms::today;
    }
    rig.writeFile("CFIG501.VLT", crlfLines(lines));
    loadConfiguration(rig.store());
    EXPECT_EQ(rig.store().trap.lastErrorNumber, 0);
    EXPECT_EQ(rig.store().settings.airForms, c.forms);
  }
}

TEST(SetupMenu, AirSwitchesTheFormsOnTheAirAndSaysSo) {
  test::Rig rig({.keys = "AA"});
  EXPECT_EQ(setupMenu(rig.store()), "A");
  EXPECT_EQ(rig.store().settings.airForms, AirForms::today);
  EXPECT_EQ(rig.row(25).substr(0, 50), " On the air in today's forms (SAVEconf keeps it)  ");
  EXPECT_EQ(rig.pixel(639, 14 * 24), 14);
  setupMenu(rig.store());
  EXPECT_EQ(rig.store().settings.airForms, AirForms::classic);
  EXPECT_EQ(rig.row(25).substr(0, 54), " On the air in the classic forms (SAVEconf keeps it)  ");
}

TEST(LoadConfiguration, TheDemoStationsFileLoadsWhole) {
  test::Rig rig;
  rig.copyFixture("../../data/demo/CFIG501.DEM", "CFIG501.DEM");
  rig.store().program.configFileName = "\\CFIG501.DEM";
  loadConfiguration(rig.store());
  const DataStore& store = rig.store();
  EXPECT_EQ(store.trap.lastErrorNumber, 0);
  EXPECT_EQ(store.myCall(), "N0VLT    ");
  EXPECT_EQ(store.stations.stationRecord[0].columns(26, 43), "3853.86N/07702.19W");
  EXPECT_EQ(store.settings.tncPortName, "COM1:");
  EXPECT_EQ(store.settings.tncBaudText, "9600");
  EXPECT_TRUE(store.settings.tncChannelEnabled);
  EXPECT_EQ(store.settings.instrumentPortName, "NONE");
  EXPECT_FALSE(store.settings.gps || store.settings.weatherStation || store.settings.satnav);
  EXPECT_EQ(store.settings.directionFinder, 0.0f);
  EXPECT_EQ(store.settings.utcOffsetHours, -5.0f);
  EXPECT_NEAR(store.view.centreLatitude, 38.9f, 0.1f);
  EXPECT_NEAR(store.view.centreLongitude, 77.0f, 0.1f);
  // The demo opens at 8 miles, where its moving stations are seen to move.
  EXPECT_EQ(store.view.rangeMiles, 8.0f);
}

// --- the first-time questions -------------------------------------------------------------------

struct FirstTimeCase {
  const char* legend;
  const char* keys;
  const char* myCall;
  const char* tncPort;
  bool tncEnabled;
  const char* tncBaud;
  bool hf;
  const char* path;
  bool aea;
  float utcOffset;
  const char* instrumentPort;
};

TEST(FirstTimeQuestions, TheTncAndTimeZoneAnswers) {
  const FirstTimeCase cases[] = {
      {"every default", "n0vlt{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}", "N0VLT    ",
       "COM1:", true, "9600", false, "RELAY", false, -5, "NONE"},
      {"a short callsign, COM2, HF, AEA and UTC",
       "ab{Enter}2{Enter}1200{Enter}hf{Enter}aea{Enter}"
       "0{Enter}N{Enter}",
       "NOCALL   ", "COM2:", true, "1200", true, "NONE", true, 0, "NONE"},
      {"no TNC, and an offset of 12 keeps -5", "W1AW{Enter}n{Enter}12{Enter}{Enter}", "W1AW     ",
       "NONE", false, "9600", false, "RELAY", false, -5, "NONE"},
      {"a long callsign is cut to 9",
       "ABCDEFGHIJK{Enter}1{Enter}{Enter}vhf{Enter}tapr{Enter}"
       "-8{Enter}{Enter}",
       "ABCDEFGHI", "COM1:", true, "9600", false, "RELAY", false, -8, "NONE"},
      {"a wordy offset keeps -5", "W1AW{Enter}{Enter}{Enter}{Enter}{Enter}EST{Enter}{Enter}",
       "W1AW     ", "COM1:", true, "9600", false, "RELAY", false, -5, "NONE"},
  };
  for (const FirstTimeCase& c : cases) {
    SCOPED_TRACE(c.legend);
    test::Rig rig({.keys = c.keys});
    firstTimeQuestions(rig.store());
    const DataStore& store = rig.store();
    const Settings& s = store.settings;
    EXPECT_EQ(store.myCall(), c.myCall);
    EXPECT_EQ(s.tncPortName, c.tncPort);
    EXPECT_EQ(s.tncChannelEnabled, c.tncEnabled);
    EXPECT_EQ(store.switches.transmit, c.tncEnabled);
    EXPECT_EQ(s.tncBaudText, c.tncBaud);
    EXPECT_EQ(s.hf, c.hf);
    EXPECT_EQ(s.unprotoPath, c.path);
    EXPECT_EQ(s.aeaTnc, c.aea);
    EXPECT_EQ(s.utcOffsetHours, c.utcOffset);
    EXPECT_EQ(s.instrumentPortName, c.instrumentPort);
    EXPECT_EQ(s.tncMode, "TNC");
    EXPECT_FALSE(s.gps || s.weatherStation || s.directionFinder != 0);
  }
}

TEST(FirstTimeQuestions, BuildTheNewUsersOwnRecord) {
  test::Rig rig({.clockStart = "2024-03-21 15:30:00",
                 .keys = "n0vlt{Enter}{Enter}{Enter}{Enter}{Enter}0{Enter}{Enter}"});
  firstTimeQuestions(rig.store());
  const DataStore& store = rig.store();
  // With a UTC offset of 0 the stamp is marked "z".
  EXPECT_EQ(store.stations.stationRecord[0].trimmed(),
            "N0VLT     211530 z211530/0000.00N/00000.00W/NewUser");
  EXPECT_TRUE(store.settings.ownPositionUnset);
  EXPECT_EQ(store.program.screenName, "MAP");
  EXPECT_EQ(rig.screen().cursorRow(), 25);
  EXPECT_EQ(rig.screen().cursorColumn(), 1);
  // The yellow frame of the questions, and the cursor readout.
  EXPECT_EQ(rig.pixel(638, 100), 14);
  EXPECT_EQ(rig.text(1, 1, 4), " Rng");
}

TEST(FirstTimeQuestions, AnInstrumentOnTheTncPortIsIgnored) {
  test::Rig rig({.keys = "W1AW{Enter}1{Enter}{Enter}{Enter}{Enter}{Enter}1{Enter}"});
  const double start = rig.runSeconds();
  firstTimeQuestions(rig.store());
  EXPECT_EQ(rig.text(24, 1, 49), "*** COMM PORT CONFLICT.  GPS/LORAN/WX/DF IGNORED!");
  EXPECT_GE(rig.runSeconds() - start, 3.0) << "the notice is held before the map is drawn";
  const Settings& s = rig.store().settings;
  EXPECT_FALSE(s.gps);
  EXPECT_FALSE(s.weatherStation);
  EXPECT_EQ(s.directionFinder, 0.0f);
  EXPECT_EQ(s.fixedPositionPeriod, 600.0f);
}

struct InstrumentCase {
  const char* legend;
  const char* keys;  // after the callsign, TNC and time-zone answers
  bool gps;
  bool weather;
  float directionFinder;
  const char* baud;
  float rainGauge;
  float pollSeconds;
  float fixedPeriod;
};

TEST(FirstTimeQuestions, TheThreeInstrumentKinds) {
  const InstrumentCase cases[] = {
      {"a weather station with a gauge in 100ths", "2{Enter}w{Enter}100{Enter}{Enter}{Enter}",
       false, true, 0, "2400", 100, 20, 600},
      {"a weather station with an unknown gauge", "2{Enter}W{Enter}50{Enter}{Enter}{Enter}", false,
       true, 0, "2400", 0, 20, 600},
      {"a weather station refreshed every 2 s is raised to 5",
       "2{Enter}w{Enter}10{Enter}2{Enter}"
       "{Enter}",
       false, true, 0, "2400", 10, 5, 600},
      {"a Doppler Systems direction finder refreshed at 0 becomes 1",
       "2{Enter}d{Enter}d{Enter}0{Enter}{Enter}", false, false, 99, "300", 0, 1, 600},
      {"another direction finder", "2{Enter}D{Enter}o{Enter}{Enter}{Enter}", false, false, -1,
       "2400", 0, 10, 600},
      {"a GPS refreshed at 0 becomes 5", "2{Enter}g{Enter}{Enter}0{Enter}{Enter}", true, false, 0,
       "4800", 0, 5, 300},
      {"a LORAN at 9600 sending every 5 s is raised to 10",
       "2{Enter}x{Enter}9600{Enter}{Enter}"
       "5{Enter}",
       true, false, 0, "9600", 0, 30, 10},
  };
  for (const InstrumentCase& c : cases) {
    SCOPED_TRACE(c.legend);
    test::Rig rig({.keys = std::string("W1AW{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}") + c.keys});
    firstTimeQuestions(rig.store());
    const Settings& s = rig.store().settings;
    EXPECT_EQ(s.instrumentPortName, "COM2:");
    EXPECT_EQ(s.gps, c.gps);
    EXPECT_EQ(s.weatherStation, c.weather);
    EXPECT_EQ(s.directionFinder, c.directionFinder);
    EXPECT_EQ(s.instrumentBaudText, c.baud);
    EXPECT_EQ(s.rainGauge, c.rainGauge);
    EXPECT_EQ(s.instrumentPollSeconds, c.pollSeconds);
    EXPECT_EQ(s.fixedPositionPeriod, c.fixedPeriod);
    EXPECT_EQ(rig.store().schedule.fixedPositionPeriod, c.fixedPeriod);
  }
}

// --- SETUP and POSrate
// ----------------------------------------------------------------------------

struct SetupCase {
  const char* legend;
  const char* keys;
  const char* answer;
  bool beepsOff, screenSaver, dgps, gpsTime, singlePort, sharedPort;
};

TEST(SetupMenu, EachChoice) {
  const SetupCase cases[] = {
      {"B toggles the beeps", "B", "B", true, false, false, false, false, false},
      {"V toggles the screen saver", "v", "V", false, true, false, false, false, false},
      {"S is handed back for the save", "S", "S", false, false, false, false, false, false},
      {"GPS options: D toggles DGPS", "GD", "D", false, false, true, false, false, false},
      {"GPS options: G asks for the GPS time", "GG", "G", false, false, false, true, false, false},
      {"GPS options: H sets both port switches", "GH", "H", false, false, false, false, true, true},
      {"GPS options: S sets single-port and is no save", "GS", "", false, false, false, false, true,
       false},
      {"Enter does nothing", "{Enter}", "", false, false, false, false, false, false},
  };
  for (const SetupCase& c : cases) {
    SCOPED_TRACE(c.legend);
    test::Rig rig({.keys = c.keys});
    EXPECT_EQ(setupMenu(rig.store()), c.answer);
    const Settings& s = rig.store().settings;
    EXPECT_EQ(s.beepsOff, c.beepsOff);
    EXPECT_EQ(s.screenSaver, c.screenSaver);
    EXPECT_EQ(s.dgps, c.dgps);
    EXPECT_EQ(s.gpsTimeRequest, c.gpsTime);
    EXPECT_EQ(s.singlePort, c.singlePort);
    EXPECT_EQ(s.sharedPort, c.sharedPort);
    // Row 25 is blanked and the settings line shown on row 23.
    EXPECT_EQ(rig.row(25), std::string(80, ' '));
    EXPECT_EQ(rig.text(23, 2, 10), c.beepsOff ? "beeps-off " : "BEEPS-ON  ");
  }
}

TEST(SetupMenu, BeepsToggleBack) {
  test::Rig rig({.keys = "BB"});
  setupMenu(rig.store());
  setupMenu(rig.store());
  EXPECT_FALSE(rig.store().settings.beepsOff);
}

TEST(SetupMenu, POSrateAsksTheRates) {
  test::Rig rig({.keys = "P12{Enter}90{Enter}"});
  rig.store().settings.gps = true;
  setupMenu(rig.store());
  EXPECT_EQ(rig.store().settings.instrumentPollSeconds, 12.0f);
  EXPECT_EQ(rig.store().settings.fixedPositionPeriod, 90.0f);
}

TEST(EnterRates, ANewTransmitPeriodMakesThePositionDueNow) {
  test::Rig rig({.keys = "{Enter}45{Enter}"});
  rig.platform().wait(3);
  DataStore& store = rig.store();
  enterRates(store);
  EXPECT_EQ(store.settings.instrumentPollSeconds, 30.0f);
  EXPECT_EQ(store.settings.fixedPositionPeriod, 45.0f);
  EXPECT_EQ(store.schedule.positionPeriod, 22.0f);  // the integer part of half
  EXPECT_NEAR(store.schedule.nextPositionTime, rig.clock(), 2.0f);
  EXPECT_EQ(rig.row(23), std::string(80, ' '));
}

TEST(EnterRates, ASinglePortGpsIsAskedOnlyForTheTransmitPeriod) {
  test::Rig rig({.keys = "5{Enter}"});
  DataStore& store = rig.store();
  store.settings.singlePort = true;
  store.settings.gps = true;
  store.settings.instrumentPollSeconds = 2;
  store.schedule.nextPositionTime = 777;
  enterRates(store);
  EXPECT_EQ(store.settings.instrumentPollSeconds, 2.0f);  // not asked, not raised
  EXPECT_EQ(store.settings.fixedPositionPeriod, 10.0f);   // 5 is raised to 10
  EXPECT_EQ(store.schedule.positionPeriod, 2.0f);
}

TEST(EnterRates, EmptyAnswersKeepThePeriods) {
  test::Rig rig({.keys = "{Enter}{Enter}"});
  DataStore& store = rig.store();
  store.settings.instrumentPollSeconds = 25;
  store.settings.fixedPositionPeriod = 700;
  store.schedule.nextPositionTime = 777;
  store.schedule.positionPeriod = 30;
  enterRates(store);
  EXPECT_EQ(store.settings.instrumentPollSeconds, 25.0f);
  EXPECT_EQ(store.settings.fixedPositionPeriod, 700.0f);
  EXPECT_EQ(store.schedule.nextPositionTime, 777.0f);
  EXPECT_EQ(store.schedule.positionPeriod, 30.0f);
}

}  // namespace
}  // namespace velt
