// Tests of the object dialog (I, Ins), the symbol chooser and the beacon text (B): what the
// operator types, the records and schedules that result, and what the rows show.
#include "ui/objects.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "base/text_helpers.h"
#include "map/status_row.h"
#include "platform/ega_colours.h"
#include "ui/beacon_text.h"
#include "ui/symbol_choice.h"
#include "ui/ui_test_support.h"

namespace velt {
namespace {

using test::press;
using test::Rig;

// A station on the area map (cursor at 40 N, 100 W) with its own record and status text.
class ObjectStation {
 public:
  ObjectStation() {
    DataStore& s = store();
    s.stations.stationRecord[0] = "N0CALL    211530 @211530/3853.00N/07702.00W-Own station";
    s.heard.heardRecord[0] = "N0CALL    211530 @211530/VELT station";
    refreshStamp(s);
    test::showAreaMap(rig);
    rig.openTnc();
    rig.writeFile("BAKS/README", "");
  }
  DataStore& store() { return rig.store(); }

  // What a save from the FILES menu (F, S, the name BACKUP) writes to BAKS\BACKUP.BK: after the
  // counts of line 1 and the map view of line 2, the heard records and the station records from
  // entry 1 on, trailing blanks removed.
  struct Backup {
    std::vector<std::string> heard, stations;
    int logLines = 0;  // the beacon log's count
  };
  Backup saved() {
    std::filesystem::remove(rig.home() + "/BAKS/BACKUP.BK");
    test::press(rig, "FSBACKUP{enter}");
    EXPECT_TRUE(rig.fileExists("BAKS/BACKUP.BK")) << "no backup written";
    std::istringstream file(rig.readFile("BAKS/BACKUP.BK"));
    std::string line;
    const auto next = [&] {
      std::getline(file, line);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      return line;
    };
    int heardCount = 0, stationCount = 0;
    Backup backup;
    std::istringstream(next()) >> heardCount >> stationCount >> backup.logLines;
    next();
    for (int i = 0; i < heardCount; ++i) backup.heard.push_back(next());
    for (int i = 0; i < stationCount; ++i) backup.stations.push_back(next());
    return backup;
  }
  // The own station's record as the position list shows it on row 6 (its columns 1-9, the blank
  // flag of an entry neither tracked, alarmed nor marked, and columns 11-80).
  std::string ownRecordListed() {
    test::press(rig, "P");
    return std::string(trimRight(rig.row(6)));
  }
  // The own status text (heard entry 0) as the operator reads it, trailing blanks removed: its
  // first 80 columns on the list of latest beacons (row 6), and columns 81-120 at the start of
  // row 25 while "B" asks for a new text (an empty answer leaves it).
  std::string statusTextShown() {
    test::press(rig, "L");
    std::string text = rig.row(6);
    test::press(rig, "B" + test::shot(rig, "status") + "{enter}");
    text += test::photo(rig, "status").row(25).substr(0, 40);
    return std::string(trimRight(text));
  }
  // How often the TNC got a packet holding text in the next seconds of the main loop.
  int sentWithin(double seconds, const std::string& text) {
    rig.takeSentToTnc();
    rig.runFor(seconds);
    const std::string sent = rig.takeSentToTnc();
    int count = 0;
    for (std::size_t at = sent.find(text); at != std::string::npos; at = sent.find(text, at + 1)) {
      ++count;
    }
    return count;
  }

  // Owns the data store that store() hands out, so a reference taken from it is good only as long
  // as the fixture lives.
  Rig rig;
};

// The answers of the dialog after the name: symbol key, course, speed, comment, time, PosCor.
std::string answers(const std::string& symbolKey, const std::string& course,
                    const std::string& speed, const std::string& comment, const std::string& time,
                    const std::string& posCor = "y") {
  // The symbol is a single key and gets no {enter} of its own; the other answers are line entries
  // and each need one. To keep the symbol a test passes "{enter}" as the key. For example
  // answers("V", "5", "12", "x", "") gives V5{enter}12{enter}x{enter}{enter}y{enter}.
  return symbolKey + course + "{enter}" + speed + "{enter}" + comment + "{enter}" + time +
         "{enter}" + posCor + "{enter}";
}

TEST(AddObject, AtTheMapCursorEveryAnswerTakesItsColumns) {
  ObjectStation station;
  press(station.rig,
        "IA"
        "Float 7{enter}" +
            answers("V", "5", "12", "Parade float", ""));
  EXPECT_EQ(station.rig.text(22, 1, 14), "Hooked Float 7");
  // The TNC gets it at the next five-second task and again on the short first period.
  const std::string object = "Float 7  *211530/4000.00N/10000.00W>005/012/Parade float";
  EXPECT_EQ(station.sentWithin(6, object), 1) << "at once";
  EXPECT_EQ(station.sentWithin(16, object), 1) << "once more soon after";
  const ObjectStation::Backup saved = station.saved();
  EXPECT_EQ(saved.stations, std::vector<std::string>{
                                "Float 7   211530 +211530/4000.00N/10000.00W>005/012/Parade float"});
  EXPECT_EQ(saved.heard, std::vector<std::string>{"Float 7   211530 +211530/Parade float"});
  EXPECT_EQ(test::insertTargetShown(station.rig), "POS: Float 7  ") << "Ins moves the new object";
}

// The name typed after I A goes to the name prompt wherever A was chosen: on the message area,
// which lies on the map, and over a list, which gives way to the map. None of it runs as commands
// ("T" would send the messages, "E" erase the outgoing one, which then never reaches the TNC).
TEST(AddObject, TheNameGoesToThePromptOnTheMessageAreaAndOverAList) {
  // Legend: the keys before; how often the TNC then gets the outgoing message in 30 seconds.
  const struct {
    const char* before;
    int messageSent;
  } cases[] = {{"SK1ABC{enter}See you at the float{enter}", 1}, {"P", 0}, {"H", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    ObjectStation station;
    press(station.rig, c.before);
    press(station.rig, "IATE{enter}" + answers("V", "5", "12", "Parade float", ""));
    EXPECT_EQ(station.saved().stations,
              std::vector<std::string>{
                  "TE        211530 +211530/4000.00N/10000.00W>005/012/Parade float"});
    EXPECT_EQ(station.sentWithin(30, ":See you at the float{1"), c.messageSent);
  }
}

TEST(AddObject, DefaultsNoCourseAndTheTimeAnswer) {
  ObjectStation station;
  // Enter keeps the symbol, course and speed; with neither the comment starts at column 45.
  press(station.rig,
        "IA"
        "HAZARD{enter}" +
            answers("{enter}", "", "", "", "1530"));
  EXPECT_EQ(station.saved().stations.at(0), "HAZARD    211530 +001530/4000.00N/10000.00W/object");
}

TEST(AddObject, ADirectionFinderTakesItsBearingAndTheCommentAtColumn61) {
  ObjectStation station;
  press(station.rig,
        "IA"
        "DF1{enter}"
        "T"
        "{enter}{enter}"
        "123{enter}"
        "8"
        "P"
        "Fox hunt{enter}"
        "{enter}"
        "y{enter}");
  EXPECT_EQ(station.saved().stations.at(0),
            "DF1       211530 +211530/4000.00N/10000.00W\\000/000/123/908/Fox hunt");
}

TEST(AddObject, BadAnswersAreAskedAgainAndALongNameIsCut) {
  ObjectStation station;
  press(station.rig, "IA" + std::string(30, 'Q') +
                         "{enter}"
                         "O"
                         "abc{enter}"
                         "400{enter}"
                         "90{enter}"
                         "5x{enter}"
                         "7{enter}"
                         "{enter}"
                         "99999999{enter}"
                         "{enter}"
                         "maybe{enter}"
                         "Y{enter}");
  int bells = 0;
  for (const ToneRecord& tone : station.rig.tones()) bells += tone.hertz == 0 ? 1 : 0;
  EXPECT_EQ(bells, 5);  // two courses, one speed, one time, one PosCor answer
  const ObjectStation::Backup saved = station.saved();
  EXPECT_EQ(saved.stations.at(0), "QQQQQQQQQ 211530 +211530/4000.00N/10000.00W/090/007/object");
  EXPECT_EQ(saved.heard.at(0).substr(0, 10), "QQQQQQQQQ ");
}

TEST(AddObject, NoAtPosCorOrAnEmptyNameStoresNothing) {
  ObjectStation station;
  DataStore& store = station.store();
  press(station.rig,
        "IA"
        "Float 7{enter}" +
            answers("V", "5", "12", "x", "", "n"));
  const ObjectStation::Backup saved = station.saved();
  EXPECT_TRUE(saved.stations.empty());
  EXPECT_TRUE(saved.heard.empty());
  EXPECT_EQ(store.objects.repositionCount, 0);
  press(station.rig, "IA{enter}");
  EXPECT_TRUE(station.saved().stations.empty());
  EXPECT_EQ(store.work.currentStation, 0);
}

TEST(AddObject, The80thEntryIsTakenAndThe81stRefused) {
  ObjectStation station;
  DataStore& store = station.store();
  for (int i = 1; i <= 79; ++i) {
    store.stations.stationRecord[i] = "ST" + std::to_string(i);
  }
  store.stations.stationCount = 79;
  press(station.rig,
        "IA"
        "LAST{enter}" +
            answers("{enter}", "", "", "", ""));
  const ObjectStation::Backup saved = station.saved();
  ASSERT_EQ(saved.stations.size(), 80u);
  EXPECT_EQ(saved.stations[79].substr(0, 10), "LAST      ");
  // The name typed for the refused object runs as no commands ("D" would show the digipeaters).
  press(station.rig, "IADE{enter}");
  EXPECT_EQ(station.rig.text(23, 1, 25), "***  ARRAYS ARE FULL.  DE");
  EXPECT_EQ(station.rig.text(2, 1, 15), " Lat  40 00.00N") << "the map's readout, no other screen";
  EXPECT_EQ(station.saved().stations.size(), 80u);
}

TEST(AddObject, ATypedPositionAndNoTncAsksForTheUpload) {
  ObjectStation station;
  DataStore& store = station.store();
  store.settings.tncMode = "NONE";
  press(station.rig,
        "II"
        "3900.00N{enter}07700.00W{enter}"
        "Car{enter}" +
            answers("{enter}", "", "", "", ""));
  EXPECT_EQ(store.objects.repositionCount, 1);
  EXPECT_EQ(station.rig.text(25, 1, 78),
            "****|  After all units are re-positioned,  upload Yard-wide with CTRL-U  |****");
  EXPECT_EQ(station.saved().stations.at(0), "Car       211530 +211530/3900.00N/07700.00W/object");
}

TEST(FixOwnPosition, MovesTheOwnRecordAndSendsItSoon) {
  ObjectStation station;
  DataStore& store = station.store();
  store.settings.ownPositionUnset = true;
  press(station.rig,
        "IF"
        "3901.50N{enter}07655.25W{enter}" +
            answers("{enter}", "", "", "", ""));
  EXPECT_NE(station.rig.text(22, 1, 6), "Hooked") << "nothing hooked";
  EXPECT_TRUE(station.saved().stations.empty());
  EXPECT_EQ(station.ownRecordListed(), "N0CALL    211530 @211530/3901.50N/07655.25W-Own station");
  press(station.rig, " ");
  EXPECT_EQ(station.rig.text(3, 51, 29), std::string(29, ' '))
      << "the map redrawn without the hint to place the own station";
  // The TNC gets the new position at the next five-second task and again ten seconds on.
  const std::string position = "@211530/3901.50N/07655.25W-Own station";
  EXPECT_EQ(station.sentWithin(6, position), 1) << "at once";
  EXPECT_EQ(station.sentWithin(11, position), 1) << "once more soon after";
  store.settings.utcOffsetHours = 0;
  press(station.rig,
        "IF"
        "3901.50N{enter}07655.25W{enter}" +
            answers("{enter}", "", "", "", ""));
  EXPECT_EQ(station.ownRecordListed().substr(17, 1), "Z");
}

TEST(MoveObject, InsRepositionsTheHookedEntryAtTheCursor) {
  ObjectStation station;
  DataStore& store = station.store();
  press(station.rig,
        "IA"
        "Float 7{enter}" +
            answers("V", "5", "12", "Parade float", ""));
  store.view.cursorLatitude = 40.5f;
  press(station.rig, "{ins}" + answers("{enter}", "", "", "", ""));
  const ObjectStation::Backup saved = station.saved();
  EXPECT_EQ(saved.stations, std::vector<std::string>{"Float 7   211530 "
                                                     "+211530/4030   N/10000.00W>005/012/Parade float"});
  EXPECT_EQ(saved.heard.size(), 1u);
}

// Legend: the keys typed; the symbol chosen (empty: the symbol stays).
struct SymbolCase {
  // In the notation of Rig::typeKeys, where {enter} is one key.
  std::string keys;
  std::string symbol;
};

class SymbolChoice : public ::testing::TestWithParam<SymbolCase> {};

// chooseSymbol reads the keyboard itself, so the keys are queued before the call and no dispatcher
// runs.
TEST_P(SymbolChoice, KeysGiveTheirSymbols) {
  Rig rig;
  rig.typeKeys(GetParam().keys);
  EXPECT_EQ(chooseSymbol(rig.store()), GetParam().symbol);
}

// Letters go through a table (D gives '#'), in either case, while signs such as '@' stand for
// themselves. A digit or {enter} gives an empty string. W opens the weather table, where a second
// key decides: WB gives 'B' and WK gives 'b'. The prefix Objects makes this suite
// Objects/SymbolChoice; it must stay, because GoogleTest does not allow the plain TEST below to
// share a suite with another fixture class.
INSTANTIATE_TEST_SUITE_P(
    Objects, SymbolChoice,
    ::testing::Values(SymbolCase{"@", "@"}, SymbolCase{"a", "'"}, SymbolCase{"D", "#"},
                      SymbolCase{"T", "\\"}, SymbolCase{"V", ">"}, SymbolCase{"Z", "z"},
                      SymbolCase{"*", "*"}, SymbolCase{"`", "`"}, SymbolCase{"5", ""},
                      SymbolCase{"{enter}", ""}, SymbolCase{"WW", "_"}, SymbolCase{"WR", "\""},
                      SymbolCase{"WS", "*"}, SymbolCase{"WK", "b"}, SymbolCase{"WB", "B"},
                      SymbolCase{"W$", "$"}, SymbolCase{"W{enter}", ""}));

TEST(SymbolChoice, ShowsBothTablesOnTheBottomRows) {
  Rig rig;
  // A shot is taken when the next key is read. The first therefore shows the letters while W is
  // awaited, the second the weather table while A is awaited.
  rig.typeKeys(test::shot(rig, "letters") + "W" + test::shot(rig, "weather") + "A");
  chooseSymbol(rig.store());
  const test::Photo letters = test::photo(rig, "letters");
  EXPECT_EQ(letters.row(24).substr(0, 79), symbolChoiceRow24);
  EXPECT_EQ(letters.row(25).substr(0, 79), symbolChoiceRow25);
  // The prompt starts in the second column, hence the offset of 1.
  EXPECT_EQ(letters.row(23).substr(1, 38), symbolChoicePrompt);
  const test::Photo weather = test::photo(rig, "weather");
  EXPECT_EQ(weather.row(24).substr(0, 79), weatherChoiceRow24);
  EXPECT_EQ(weather.row(25).substr(0, 77), weatherChoiceRow25);
}

TEST(BeaconText, BChangesTheTextSendsItNowAndLogsIt) {
  ObjectStation station;
  DataStore& store = station.store();
  store.schedule.statusPeriod = 750;
  store.schedule.nextStatusTime = station.rig.clock() + 700;
  press(station.rig,
        "B" + test::shot(station.rig, "asked") + "Net tonight 8 pm on the repeater{enter}");
  EXPECT_EQ(test::photo(station.rig, "asked").row(24).substr(0, 37),
            " Beacon Text is: @211530/VELT station");
  EXPECT_EQ(station.rig.text(24, 1, 50), "Bcn:N0CALL    211530 @211530/Net tonight 8 pm on t");
  // The TNC gets the new text at the next five-second task and again on the short first period,
  // not 700 seconds on.
  const std::string status = "@211530/Net tonight 8 pm on the repeater";
  EXPECT_EQ(station.sentWithin(6, status), 1) << "at once";
  EXPECT_EQ(station.sentWithin(22, status), 1) << "once more soon after";
  EXPECT_EQ(station.rig.pixel(639, 24 * 14 - 7), colour::lightGreen);
  EXPECT_EQ(station.saved().logLines, 1) << "the new text logged";
  const std::string text = "N0CALL    211530 @211530/Net tonight 8 pm on the repeater";
  EXPECT_EQ(station.statusTextShown(), text);
  // An empty answer changes nothing and logs nothing.
  press(station.rig, "B{enter}");
  EXPECT_EQ(station.statusTextShown(), text);
  EXPECT_EQ(station.saved().logLines, 1);
}

}  // namespace
}  // namespace velt
