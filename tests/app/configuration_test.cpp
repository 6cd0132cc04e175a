// The configuration file, the first-time questions, the SETUP menu and the "POSrate" questions.
#include "app/configuration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "decode/transmit_schedule.h"
#include "map/plotting.h"
#include "support/rig.h"
#include "ui/ui_test_support.h"

namespace velt {
namespace {

// Ends each line with CR LF, the last one included, so the result can be compared byte for byte
// with a saved file.
std::string crlfLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// The configuration file as a save writes it now (the extension question answered with Enter):
// what a load put into the station is read back from the file it writes.
struct SavedFile {
  std::string text;
  std::vector<std::string> lines;
  // Line number (from 1) of the file.
  std::string line(std::size_t number) const {
    if (number < 1 || number > lines.size()) return "<no line " + std::to_string(number) + ">";
    return lines[number - 1];
  }
};

SavedFile saveAndRead(test::Rig& rig) {
  rig.typeKeys("{Enter}");
  saveConfiguration(rig.store());
  SavedFile file;
  file.text = rig.readFile("CFIG501.VLT");
  for (std::size_t start = 0; start < file.text.size();) {
    std::size_t end = file.text.find("\r\n", start);
    if (end == std::string::npos) end = file.text.size();
    file.lines.push_back(file.text.substr(start, end - start));
    start = end + 2;
  }
  return file;
}

// A switch and a whole number as the file holds them on lines 4 to 27.
std::string switchText(bool on) {
  return on ? "-1 " : " 0 ";
}
std::string wholeNumberText(float value) {
  const long whole = std::lround(value);
  return (whole < 0 ? "" : " ") + std::to_string(whole) + " ";
}

// What a load that went wrong says: the trap's file text at row 1, column 60 (the name and
// "-NotFound"), and the notice of a file kept aside on rows 18-19. Empty after a whole file.
std::string loadNotice(const test::Rig& rig) {
  std::string notice;
  for (const std::string& part : {rig.text(1, 60, 21), rig.row(18), rig.row(19)}) {
    const std::size_t first = part.find_first_not_of(' ');
    if (first == std::string::npos) continue;
    if (!notice.empty()) notice += " | ";
    notice += part.substr(first, part.find_last_not_of(' ') + 1 - first);
  }
  return notice;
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
  test::Rig rig;
  DataStore& store = rig.store();
  // The map of the view is shown, and the operator moves the cursor away before saving.
  test::showAreaMap(rig);
  setEverySetting(store);
  fullRedraw(store);
  rig.platform().idle(1);
  test::press(rig, "{Up}{Up}{Left}");
  ASSERT_EQ(test::cursorReadout(rig), " Lat  38 55.78N| Lon 077 03.15W");
  rig.typeKeys("{Enter}");
  saveConfiguration(store);
  EXPECT_EQ(rig.readFile("CFIG501.VLT"), crlfLines(everySettingLines));
  EXPECT_EQ(rig.text(23, 1, 33), " Saving Config to \\CFIG501.VLT...");
  // The map cursor is put on the own position (77.0365 as a float reads 02.18 minutes): Home
  // centres the map there.
  rig.platform().idle(1);
  test::press(rig, "{Home}");
  EXPECT_EQ(test::cursorReadout(rig), " Lat  38 53.86N| Lon 077 02.19W");
  // The End key returns to the view that was saved: after a step away, its range and centre are
  // read out again.
  rig.platform().idle(1);
  test::press(rig, "{Down}{Down}{Right}{Right}");
  rig.platform().idle(1);
  test::press(rig, "{Home}");
  rig.platform().idle(1);
  test::press(rig, "{PgUp}");
  ASSERT_EQ(rig.text(1, 1, 14) + test::cursorReadout(rig),
            " Rng  64 Miles Lat  38 51.94N| Lon 077 00.27W");
  rig.platform().idle(1);
  test::press(rig, "{End}");
  EXPECT_EQ(rig.text(1, 1, 14) + test::cursorReadout(rig),
            " Rng  32 Miles Lat  38 53.86N| Lon 077 02.19W");
  // The own station becomes the current one (nothing shows which one is until a hook).
  EXPECT_EQ(store.work.currentStation, 0);
  // The readout cannot tell the saved centre (38.8977) from the own position the cursor was put on
  // (38.89767); the file a save writes now can: it holds the view of the first save again.
  EXPECT_EQ(saveAndRead(rig).text, crlfLines(everySettingLines));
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
  EXPECT_EQ(loadNotice(rig), "");
  // Saved again, the file is the same, but for columns 11-16 of the own record: they take the
  // current stamp.
  std::string expected = saved;
  expected.replace(10, 6, "010203");
  ASSERT_EQ(expected.substr(0, 52), "N0VLT     010203 @211530/3853.86N/07702.19W-demo, DC");
  EXPECT_EQ(saveAndRead(rig).text, expected);
  // The transmit schedule's copies of the periods (on the air they show only to the five-second
  // task and in minutes on the countdown).
  EXPECT_EQ(store.schedule.maxPeriod, 900.0f);
  EXPECT_EQ(store.schedule.fixedPositionPeriod, 300.0f);
}

// The command line tests have a type of the same name; both can exist because each sits in an
// unnamed namespace of its own source file.
struct ExtensionCase {
  const char* legend;
  const char* keys;
  // The name as the program keeps it, with its leading backslash; the next field is the same file
  // as the rig sees it.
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
    const std::string saving = std::string(" Saving Config to ") + c.configFileName + "...";
    EXPECT_EQ(rig.text(23, 1, static_cast<int>(saving.size()) + 1), saving + " ");
    EXPECT_TRUE(rig.fileExists(c.file));
    EXPECT_EQ(rig.readFile(c.file), crlfLines(everySettingLines));
  }
}

// Asks the question without saving, so that the explanation is still on rows 24 and 25 when they
// are read.
TEST(SaveConfiguration, TheExtensionQuestionExplainsTheSwitch) {
  test::Rig rig({.keys = "{Enter}"});
  askConfigExtension(rig.store());
  const std::string first =
      " You may specify a 3 char extension to your CFIG filename so that when you";
  const std::string second =
      " invoke VELT from DOS, you can use a /XXX switch to choose your CFIG file.";
  EXPECT_EQ(rig.row(24).substr(0, first.size()), first);
  EXPECT_EQ(rig.row(25).substr(0, second.size()), second);
  // Rows are 14 pixels high, so 14 * 24 is the top line of row 25, and 639 is the rightmost pixel.
  // Colour 14 is the yellow of the frame.
  EXPECT_EQ(rig.pixel(639, 14 * 24), 14);
  // The question's own row is blanked once it is answered.
  EXPECT_EQ(rig.row(23), std::string(80, ' '));
}

TEST(SaveConfiguration, AnExtensionWithAPathCharacterIsRefusedAndNothingIsSaved) {
  for (const char* keys : {"../Z{Enter}", "S\\X{Enter}", "A:{Enter}", ".{Enter}", "//B{Enter}"}) {
    SCOPED_TRACE(keys);
    test::Rig rig({.keys = keys});
    setEverySetting(rig.store());
    saveConfiguration(rig.store());
    EXPECT_NE(rig.row(23).find("NOT SAVED: bad file name (an extension has no \\ / : or .)"),
              std::string::npos)
        << rig.row(23);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(rig.home())) {
      EXPECT_EQ(entry.path().filename().string().find("CFIG501"), std::string::npos)
          << entry.path();
    }
    // The station keeps the name it had: the file it reads is still \CFIG501.VLT.
    loadConfiguration(rig.store());
    EXPECT_EQ(rig.text(1, 60, 21), "\\CFIG501.VLT-NotFound");
  }
}

// --- loading ------------------------------------------------------------------------------------

TEST(LoadConfiguration, AMissingFileReportsNotFound) {
  test::Rig rig;
  rig.store().program.configFileName = "\\CFIG501.CLB";
  rig.store().stations.stationRecord[0] = "UNCHANGED";
  loadConfiguration(rig.store());
  EXPECT_EQ(rig.text(1, 60, 21), "\\CFIG501.CLB-NotFound");
  EXPECT_EQ(saveAndRead(rig).line(1), "UNCHANGED");
}

TEST(LoadConfiguration, AUtf8ByteOrderMarkBeforeLineOneIsSkipped) {
  test::Rig rig;
  std::vector<std::string> lines(everySettingLines.begin(), everySettingLines.begin() + 10);
  rig.writeFile("CFIG501.VLT", "\xEF\xBB\xBF" + crlfLines(lines));
  loadConfiguration(rig.store());
  const SavedFile file = saveAndRead(rig);
  EXPECT_EQ(file.line(1).substr(0, 10), "N0VLT     ");
  EXPECT_EQ(file.line(2), "COM2:");
}

TEST(LoadConfiguration, AShortFileKeepsTheDefaultsOfTheMissingLines) {
  test::Rig rig;
  std::vector<std::string> lines(everySettingLines.begin(), everySettingLines.begin() + 10);
  rig.writeFile("CFIG501.VLT", crlfLines(lines));
  loadConfiguration(rig.store());
  // The file is said to be short and kept aside, so start-up asks the first-time questions too;
  // reading past its end says nothing more (row 1 stays blank).
  EXPECT_EQ(loadNotice(rig),
            "*** \\CFIG501.VLT cannot be read: it has only 10 of its 31 lines. | "
            "*** It is kept as \\CFIG501.VLT.bad; a new one follows the questions.");
  EXPECT_EQ(rig.text(1, 60, 21), std::string(21, ' '));
  // The file's channel is closed again.
  EXPECT_FALSE(rig.store().platform.files().isOpen(3));
  const SavedFile file = saveAndRead(rig);
  // Lines 1 to 10 are read...
  EXPECT_EQ(file.line(1).substr(0, 10), "N0VLT     ");
  EXPECT_EQ(file.line(2), "COM2:");
  EXPECT_EQ(file.line(6), "1200");
  EXPECT_EQ(file.line(10), " 32 ");
  // ...the rest keep their defaults.
  EXPECT_EQ(file.line(11), " 750 , Maximum time period between packets");
  EXPECT_EQ(file.line(12), "RELAY");
  EXPECT_EQ(file.line(15), " 0 ");
  EXPECT_EQ(file.line(26), "-5 ");
  EXPECT_EQ(file.line(23), " 30 ");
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
  EXPECT_EQ(loadNotice(rig), "");
  const SavedFile file = saveAndRead(rig);
  EXPECT_EQ(file.line(2), "COM1:");
  EXPECT_EQ(file.line(6), "4800");
  EXPECT_EQ(file.line(14), " 0 ");
  EXPECT_EQ(file.line(15), "-1 ");
  EXPECT_EQ(file.line(28), "10,20,30");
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
    EXPECT_EQ(saveAndRead(rig).line(32), "-1,0,-1,-1,-1,-1,-1,0");
  }
  // The 31 lines alone, as written before the toggles were kept: no error, start-up toggles.
  const std::string old = saved.substr(0, saved.rfind("-1,0,"));
  test::Rig rig;
  rig.writeFile("CFIG501.VLT", old);
  loadConfiguration(rig.store());
  EXPECT_EQ(loadNotice(rig), "");
  EXPECT_EQ(saveAndRead(rig).line(32), "-1,-1,-1,-1,-1,-1,-1,0");
}

TEST(LoadConfiguration, AFileWithoutTheAirLineIsOnTheAirInTheClassicForms) {
  struct Case {
    const char* legend;
    std::size_t lines;
    const char* air;
    const char* forms;  // as a save writes them on line 33
  };
  const Case cases[] = {
      {"the 31 lines of old", 31, "", "classic"},
      {"with the toggles, without the air line", 32, "", "classic"},
      {"today", 33, "today", "today"},
      {"in any case", 33, "  Today ", "today"},
      {"classic", 33, "classic", "classic"},
      {"a word it does not know", 33, "modern", "classic"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.legend);
    std::vector<std::string> lines(everySettingLines.begin(), everySettingLines.begin() + c.lines);
    if (c.lines == 33) lines.back() = c.air;
    test::Rig rig;
    // A line that is there says the forms, whatever the setting was before the load.
    if (c.lines == 33 && std::string(c.forms) == "classic") {
      rig.store().settings.airForms = AirForms::today;
    }
    rig.writeFile("CFIG501.VLT", crlfLines(lines));
    loadConfiguration(rig.store());
    EXPECT_EQ(loadNotice(rig), "");
    EXPECT_EQ(saveAndRead(rig).line(33), c.forms);
  }
}

TEST(SetupMenu, AirSwitchesTheFormsOnTheAirAndSaysSo) {
  test::Rig rig({.keys = "A"});
  EXPECT_EQ(setupMenu(rig.store()), "A");
  EXPECT_EQ(rig.row(25).substr(0, 50), " On the air in today's forms (SAVEconf keeps it)  ");
  EXPECT_EQ(rig.pixel(639, 14 * 24), 14);
  EXPECT_EQ(saveAndRead(rig).line(33), "today");
  rig.typeKeys("A");
  setupMenu(rig.store());
  EXPECT_EQ(rig.row(25).substr(0, 54), " On the air in the classic forms (SAVEconf keeps it)  ");
  EXPECT_EQ(saveAndRead(rig).line(33), "classic");
}

TEST(LoadConfiguration, TheDemoStationsFileLoadsWhole) {
  test::Rig rig;
  rig.copyFixture("../../data/demo/CFIG501.DEM", "CFIG501.DEM");
  rig.store().program.configFileName = "\\CFIG501.DEM";
  loadConfiguration(rig.store());
  EXPECT_EQ(loadNotice(rig), "");
  const SavedFile file = saveAndRead(rig);
  EXPECT_EQ(file.line(1).substr(0, 10), "N0VLT     ");
  EXPECT_EQ(file.line(1).substr(25, 18), "3853.86N/07702.19W");
  EXPECT_EQ(file.line(2), "COM1:");
  EXPECT_EQ(file.line(6), "9600");
  EXPECT_EQ(file.line(5), "-1 ");
  EXPECT_EQ(file.line(16), "NONE");
  EXPECT_EQ(file.line(15) + file.line(20) + file.line(7), " 0  0  0 ");  // GPS, weather, SATNAV
  EXPECT_EQ(file.line(21), " 0 ");
  EXPECT_EQ(file.line(26), "-5 ");
  EXPECT_NEAR(std::stof(file.line(8)), 38.9f, 0.1f);
  EXPECT_NEAR(std::stof(file.line(9)), 77.0f, 0.1f);
  // The demo opens at 8 miles, where its moving stations are seen to move.
  EXPECT_EQ(file.line(10), " 8 ");
}

// --- the first-time questions -------------------------------------------------------------------

struct FirstTimeCase {
  const char* legend;
  // The whole dialogue as typed, one {Enter} for each question. The number of answers matters: one
  // too many or too few and the later ones reach the wrong question.
  const char* keys;
  const char* myCall;
  const char* tncPort;
  // Expected both for the TNC channel and for the transmit switch.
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
    // Without a TNC nothing is sent: the countdown of the five-second task says "OFF!".
    rig.runFor(6);
    EXPECT_EQ(rig.text(1, 60, 6), c.tncEnabled ? " ToGo:" : " OFF! ") << rig.row(1);
    const SavedFile file = saveAndRead(rig);
    EXPECT_EQ(file.line(1).substr(0, 9), c.myCall);
    EXPECT_EQ(file.line(2), c.tncPort);
    EXPECT_EQ(file.line(3), "TNC");
    EXPECT_EQ(file.line(4), switchText(c.aea));
    EXPECT_EQ(file.line(5), switchText(c.tncEnabled));
    EXPECT_EQ(file.line(6), c.tncBaud);
    EXPECT_EQ(file.line(12), c.path);
    EXPECT_EQ(file.line(14), switchText(c.hf));
    EXPECT_EQ(file.line(16), c.instrumentPort);
    EXPECT_EQ(file.line(26), wholeNumberText(c.utcOffset));
    // No GPS, weather station or direction finder.
    EXPECT_EQ(file.line(15) + file.line(20) + file.line(21), " 0  0  0 ");
  }
}

TEST(FirstTimeQuestions, BuildTheNewUsersOwnRecord) {
  test::Rig rig({.clockStart = "2024-03-21 15:30:00",
                 .keys = "n0vlt{Enter}{Enter}{Enter}{Enter}{Enter}0{Enter}{Enter}"});
  firstTimeQuestions(rig.store());
  EXPECT_EQ(rig.screen().cursorRow(), 25);
  EXPECT_EQ(rig.screen().cursorColumn(), 1);
  // The yellow frame of the questions, and the cursor readout.
  EXPECT_EQ(rig.pixel(638, 100), 14);
  EXPECT_EQ(rig.text(1, 1, 4), " Rng");
  // The map screen is what follows: the arrows move the map cursor.
  ASSERT_EQ(test::cursorReadout(rig), " Lat  00 00.00N| Lon 000 00.00W");
  test::press(rig, "{Up}");
  EXPECT_EQ(test::cursorReadout(rig), " Lat  05 00.00N| Lon 000 00.00W");
  // The own position is yet to be set: with nothing hooked, Ins opens the own station's dialog at
  // the cursor (its last question answered "n", nothing is stored).
  rig.platform().idle(1);
  test::press(rig, "{Ins}{Enter}{Enter}{Enter}{Enter}{Enter}n{Enter}");
  EXPECT_EQ(rig.text(24, 1, 11), "POS: N0VLT ") << rig.screenText();
  // With a UTC offset of 0 the stamp is marked "z".
  EXPECT_EQ(saveAndRead(rig).line(1), "N0VLT     211530 z211530/0000.00N/00000.00W/NewUser");
}

TEST(FirstTimeQuestions, AnInstrumentOnTheTncPortIsIgnored) {
  test::Rig rig({.keys = "W1AW{Enter}1{Enter}{Enter}{Enter}{Enter}{Enter}1{Enter}"});
  const double start = rig.runSeconds();
  firstTimeQuestions(rig.store());
  EXPECT_EQ(rig.text(24, 1, 49), "*** COMM PORT CONFLICT.  GPS/LORAN/WX/DF IGNORED!");
  EXPECT_GE(rig.runSeconds() - start, 3.0) << "the notice is held before the map is drawn";
  const SavedFile file = saveAndRead(rig);
  EXPECT_EQ(file.line(15), " 0 ");  // no GPS
  EXPECT_EQ(file.line(20), " 0 ");  // no weather station
  EXPECT_EQ(file.line(21), " 0 ");  // no direction finder
  EXPECT_EQ(file.line(24), " 600 ");
}

struct InstrumentCase {
  const char* legend;
  const char* keys;  // after the callsign, TNC and time-zone answers
  bool gps;
  bool weather;
  // 0 is no direction finder, 99 the kind chosen with "d" and -1 the kind chosen with "o". The
  // code 99 also brings its own default baud rate of 300.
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
    EXPECT_EQ(rig.store().schedule.fixedPositionPeriod, c.fixedPeriod);  // the schedule's copy
    const SavedFile file = saveAndRead(rig);
    EXPECT_EQ(file.line(16), "COM2:");
    EXPECT_EQ(file.line(15), switchText(c.gps));
    EXPECT_EQ(file.line(20), switchText(c.weather));
    EXPECT_EQ(file.line(21), wholeNumberText(c.directionFinder));
    EXPECT_EQ(file.line(19), c.baud);
    EXPECT_EQ(file.line(22), wholeNumberText(c.rainGauge));
    EXPECT_EQ(file.line(23), wholeNumberText(c.pollSeconds));
    EXPECT_EQ(file.line(24), wholeNumberText(c.fixedPeriod));
  }
}

// --- SETUP and POSrate
// ----------------------------------------------------------------------------

struct SetupCase {
  const char* legend;
  const char* keys;
  // What setupMenu returns: the chosen letter as a capital, or empty when the caller has nothing
  // to act on.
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
    // Row 25 is blanked and the settings line shown on row 23.
    EXPECT_EQ(rig.row(25), std::string(80, ' '));
    EXPECT_EQ(rig.text(23, 2, 44),
              std::string(c.beepsOff ? "beeps-off " : "BEEPS-ON  ") +
                  (c.dgps ? "| DGPS-ON  " : "| dgps-off ") +
                  (c.screenSaver ? "| SCREENSAVER-ON  " : "| ScreenSaver-off ") + "| POS")
        << rig.row(23);
    // A GPS time asked for is awaited on row 1, from the next five-second task on.
    rig.runFor(6);
    EXPECT_EQ(rig.text(1, 17, 30),
              c.gpsTime ? " WAITING FOR NEXT GPS TIME... " : std::string(30, ' '));
    // The port switches are the file's lines 17 and 18.
    const SavedFile file = saveAndRead(rig);
    EXPECT_EQ(file.line(17), switchText(c.singlePort));
    EXPECT_EQ(file.line(18), switchText(c.sharedPort));
  }
}

TEST(SetupMenu, BeepsToggleBack) {
  test::Rig rig({.keys = "BB"});
  setupMenu(rig.store());
  EXPECT_EQ(rig.text(23, 2, 10), "beeps-off ");
  setupMenu(rig.store());
  EXPECT_EQ(rig.text(23, 2, 10), "BEEPS-ON  ");
}

TEST(SetupMenu, POSrateAsksTheRates) {
  test::Rig rig({.keys = "P12{Enter}90{Enter}"});
  rig.store().settings.gps = true;
  setupMenu(rig.store());
  EXPECT_NE(rig.row(23).find("| POSrate = 12 / 90   |"), std::string::npos) << rig.row(23);
}

// The POSrate field of the settings line that Tab shows on row 23.
std::string shownRates(test::Rig& rig) {
  test::press(rig, "{Tab}");
  const std::string line = rig.row(23);
  const std::size_t from = line.find("| POSrate =");
  const std::size_t to = line.find("   |", from);
  if (from == std::string::npos || to == std::string::npos) return "<no POSrate in " + line + ">";
  return line.substr(from + 11, to - from - 11);
}

// A station on the air whose position went out before: the TNC port open, the own record of the
// file, and its report the one sent last. The same position sent again waits twice the period and
// 2 s more, and the countdown on row 1 shows that wait after the send.
void putOnTheAir(test::Rig& rig) {
  DataStore& store = rig.store();
  rig.openTnc();
  store.stations.stationRecord[0] = everySettingLines[0];
  store.schedule.lastPositionPayload = positionPayload(store);
}

// Runs the main loop a second at a time until the own position goes to the TNC port, for at most
// the seconds given; returns the seconds it took (-1: not sent).
int secondsUntilThePositionIsSent(test::Rig& rig, int seconds) {
  rig.takeSentToTnc();
  for (int second = 1; second <= seconds; ++second) {
    rig.runFor(1);
    if (rig.takeSentToTnc().find("/3853.86N/07702.19W-demo, DC\r") != std::string::npos) {
      return second;
    }
  }
  return -1;
}

// The position's part of the countdown on row 1: "P" and the whole seconds to go.
std::string positionCountdown(const test::Rig& rig) {
  return rig.text(1, 70, 3);
}

TEST(EnterRates, ANewTransmitPeriodMakesThePositionDueNow) {
  test::Rig rig;
  putOnTheAir(rig);
  rig.platform().wait(3);
  rig.typeKeys("{Enter}45{Enter}");
  enterRates(rig.store());
  EXPECT_EQ(rig.row(23), std::string(80, ' '));
  EXPECT_EQ(shownRates(rig), " 30 / 45");
  // The position is due now: the next five-second task has it 0 seconds to go, and it is sent
  // within the next two tasks.
  rig.runFor(1);
  EXPECT_EQ(positionCountdown(rig), "P0 ") << rig.row(1);
  const int sentAfter = secondsUntilThePositionIsSent(rig, 30);
  EXPECT_GT(sentAfter, 0);
  EXPECT_LE(sentAfter, 5);
  // The period starts from 22 s (the integer part of half): the same position then waits 46 s.
  EXPECT_EQ(positionCountdown(rig), "P46") << rig.row(1);
}

TEST(EnterRates, ASinglePortGpsIsAskedOnlyForTheTransmitPeriod) {
  test::Rig rig;
  putOnTheAir(rig);
  DataStore& store = rig.store();
  store.settings.singlePort = true;
  store.settings.gps = true;
  store.settings.instrumentPollSeconds = 2;
  store.schedule.nextPositionTime = 777;
  rig.typeKeys("5{Enter}");
  enterRates(store);
  // The refresh period is not asked, nor raised; 5 is raised to 10.
  EXPECT_EQ(shownRates(rig), " 2 / 10");
  // The period starts from 2 s, half the 5 answered: the same position then waits 6 s.
  EXPECT_GT(secondsUntilThePositionIsSent(rig, 30), 0);
  EXPECT_EQ(positionCountdown(rig), "P6 ") << rig.row(1);
}

TEST(EnterRates, EmptyAnswersKeepThePeriods) {
  test::Rig rig;
  putOnTheAir(rig);
  DataStore& store = rig.store();
  store.settings.instrumentPollSeconds = 25;
  store.settings.fixedPositionPeriod = 700;
  store.schedule.nextPositionTime = rig.clock() + 77;
  store.schedule.positionPeriod = 30;
  rig.typeKeys("{Enter}{Enter}");
  enterRates(store);
  EXPECT_EQ(shownRates(rig), " 25 / 700");
  // The due time stands: 77 s to go...
  rig.runFor(1);
  EXPECT_EQ(positionCountdown(rig), "P77") << rig.row(1);
  EXPECT_GE(secondsUntilThePositionIsSent(rig, 90), 76);
  // ...and so does the period of 30 s: the same position then waits 62 s.
  EXPECT_EQ(positionCountdown(rig), "P62") << rig.row(1);
}

}  // namespace
}  // namespace velt
