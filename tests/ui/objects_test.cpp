// Tests of the object dialog (I, Ins), the symbol chooser and the beacon text (B): what the
// operator types, the records and schedules that result, and what the rows show.
#include "ui/objects.h"

#include <gtest/gtest.h>

#include <string>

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
  }
  DataStore& store() { return rig.store(); }
  std::string record(int i) { return store().stations.stationRecord[i].trimmed(); }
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

  Rig rig;
};

// The answers of the dialog after the name: symbol key, course, speed, comment, time, PosCor.
std::string answers(const std::string& symbolKey, const std::string& course,
                    const std::string& speed, const std::string& comment, const std::string& time,
                    const std::string& posCor = "y") {
  return symbolKey + course + "{enter}" + speed + "{enter}" + comment + "{enter}" + time +
         "{enter}" + posCor + "{enter}";
}

TEST(AddObject, AtTheMapCursorEveryAnswerTakesItsColumns) {
  ObjectStation station;
  DataStore& store = station.store();
  press(station.rig,
        "IA"
        "Float 7{enter}" +
            answers("V", "5", "12", "Parade float", ""));
  ASSERT_EQ(store.stations.stationCount, 1);
  EXPECT_EQ(station.record(1), "Float 7   211530 +211530/4000.00N/10000.00W>005/012/Parade float");
  EXPECT_EQ(store.heard.heardCount, 1);
  EXPECT_EQ(store.heard.heardRecord[1].trimmed(), "Float 7   211530 +211530/Parade float");
  EXPECT_EQ(store.program.insertTarget, 1);
  EXPECT_EQ(station.rig.text(22, 1, 14), "Hooked Float 7");
  // The TNC gets it at the next five-second task and again on the short first period.
  const std::string object = "Float 7  *211530/4000.00N/10000.00W>005/012/Parade float";
  EXPECT_EQ(station.sentWithin(6, object), 1) << "at once";
  EXPECT_EQ(station.sentWithin(16, object), 1) << "once more soon after";
}

// The name typed after I A goes to the name prompt wherever A was chosen: on the message area,
// which lies on the map, and over a list, which gives way to the map. None of it runs as commands
// ("T" would send the messages, "E" erase the outgoing one).
TEST(AddObject, TheNameGoesToThePromptOnTheMessageAreaAndOverAList) {
  for (const char* before : {"SK1ABC{enter}See you at the float{enter}", "P", "H"}) {
    SCOPED_TRACE(before);
    ObjectStation station;
    DataStore& store = station.store();
    press(station.rig, before);
    const int outgoing = store.messages.outCount;
    press(station.rig, "IATE{enter}" + answers("V", "5", "12", "Parade float", ""));
    ASSERT_EQ(store.stations.stationCount, 1);
    EXPECT_EQ(station.record(1),
              "TE        211530 +211530/4000.00N/10000.00W>005/012/Parade float");
    EXPECT_EQ(store.messages.outCount, outgoing);
  }
}

TEST(AddObject, DefaultsNoCourseAndTheTimeAnswer) {
  ObjectStation station;
  // Enter keeps the symbol, course and speed; with neither the comment starts at column 45.
  press(station.rig,
        "IA"
        "HAZARD{enter}" +
            answers("{enter}", "", "", "", "1530"));
  EXPECT_EQ(station.record(1), "HAZARD    211530 +001530/4000.00N/10000.00W/object");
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
  EXPECT_EQ(station.record(1),
            "DF1       211530 +211530/4000.00N/10000.00W\\000/000/123/908/Fox hunt");
}

TEST(AddObject, BadAnswersAreAskedAgainAndALongNameIsCut) {
  ObjectStation station;
  DataStore& store = station.store();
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
  EXPECT_EQ(station.record(1), "QQQQQQQQQ 211530 +211530/4000.00N/10000.00W/090/007/object");
  EXPECT_EQ(store.heard.heardRecord[1].columns(1, 10), "QQQQQQQQQ ");
  int bells = 0;
  for (const ToneRecord& tone : station.rig.tones()) bells += tone.hertz == 0 ? 1 : 0;
  EXPECT_EQ(bells, 5);  // two courses, one speed, one time, one PosCor answer
}

TEST(AddObject, NoAtPosCorOrAnEmptyNameStoresNothing) {
  ObjectStation station;
  DataStore& store = station.store();
  press(station.rig,
        "IA"
        "Float 7{enter}" +
            answers("V", "5", "12", "x", "", "n"));
  EXPECT_EQ(store.stations.stationCount, 0);
  EXPECT_EQ(store.heard.heardCount, 0);
  EXPECT_EQ(store.objects.repositionCount, 0);
  press(station.rig, "IA{enter}");
  EXPECT_EQ(store.stations.stationCount, 0);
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
  EXPECT_EQ(store.stations.stationCount, 80);
  EXPECT_EQ(station.record(80).substr(0, 10), "LAST      ");
  // The name typed for the refused object runs as no commands ("D" would show the digipeaters).
  press(station.rig, "IADE{enter}");
  EXPECT_EQ(store.stations.stationCount, 80);
  EXPECT_EQ(station.rig.text(23, 1, 25), "***  ARRAYS ARE FULL.  DE");
  EXPECT_EQ(store.program.screenName, "MAP");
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
  EXPECT_EQ(station.record(1), "Car       211530 +211530/3900.00N/07700.00W/object");
  EXPECT_EQ(store.objects.repositionCount, 1);
  EXPECT_EQ(station.rig.text(25, 1, 78),
            "****|  After all units are re-positioned,  upload Yard-wide with CTRL-U  |****");
}

TEST(FixOwnPosition, MovesTheOwnRecordAndSendsItSoon) {
  ObjectStation station;
  DataStore& store = station.store();
  store.settings.ownPositionUnset = true;
  press(station.rig,
        "IF"
        "3901.50N{enter}07655.25W{enter}" +
            answers("{enter}", "", "", "", ""));
  EXPECT_EQ(station.record(0), "N0CALL    211530 @211530/3901.50N/07655.25W-Own station");
  EXPECT_EQ(store.stations.stationCount, 0);
  EXPECT_NE(station.rig.text(22, 1, 6), "Hooked") << "nothing hooked";
  EXPECT_FALSE(store.settings.ownPositionUnset);
  // The TNC gets the new position at the next five-second task and again ten seconds on.
  const std::string position = "@211530/3901.50N/07655.25W-Own station";
  EXPECT_EQ(station.sentWithin(6, position), 1) << "at once";
  EXPECT_EQ(station.sentWithin(11, position), 1) << "once more soon after";
  store.settings.utcOffsetHours = 0;
  press(station.rig,
        "IF"
        "3901.50N{enter}07655.25W{enter}" +
            answers("{enter}", "", "", "", ""));
  EXPECT_EQ(store.stations.stationRecord[0].at(18), 'Z');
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
  EXPECT_EQ(store.stations.stationCount, 1);
  EXPECT_EQ(store.heard.heardCount, 1);
  EXPECT_EQ(station.record(1), "Float 7   211530 +211530/4030   N/10000.00W>005/012/Parade float");
}

// Legend: the keys typed; the symbol chosen (empty: the symbol stays).
struct SymbolCase {
  std::string keys;
  std::string symbol;
};

class SymbolChoice : public ::testing::TestWithParam<SymbolCase> {};

TEST_P(SymbolChoice, KeysGiveTheirSymbols) {
  Rig rig;
  rig.typeKeys(GetParam().keys);
  EXPECT_EQ(chooseSymbol(rig.store()), GetParam().symbol);
}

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
  rig.typeKeys(test::shot(rig, "letters") + "W" + test::shot(rig, "weather") + "A");
  chooseSymbol(rig.store());
  const test::Photo letters = test::photo(rig, "letters");
  EXPECT_EQ(letters.row(24).substr(0, 79), symbolChoiceRow24);
  EXPECT_EQ(letters.row(25).substr(0, 79), symbolChoiceRow25);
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
  EXPECT_EQ(store.heard.heardRecord[0].trimmed(),
            "N0CALL    211530 @211530/Net tonight 8 pm on the repeater");
  EXPECT_EQ(station.rig.text(24, 1, 50), "Bcn:N0CALL    211530 @211530/Net tonight 8 pm on t");
  EXPECT_EQ(store.beaconLog.beaconLogCount, 1);
  // The TNC gets the new text at the next five-second task and again on the short first period,
  // not 700 seconds on.
  const std::string status = "@211530/Net tonight 8 pm on the repeater";
  EXPECT_EQ(station.sentWithin(6, status), 1) << "at once";
  EXPECT_EQ(station.sentWithin(22, status), 1) << "once more soon after";
  EXPECT_EQ(station.rig.pixel(639, 24 * 14 - 7), colour::lightGreen);
  // An empty answer changes nothing and logs nothing.
  press(station.rig, "B{enter}");
  EXPECT_EQ(store.heard.heardRecord[0].trimmed(),
            "N0CALL    211530 @211530/Net tonight 8 pm on the repeater");
  EXPECT_EQ(store.beaconLog.beaconLogCount, 1);
}

}  // namespace
}  // namespace velt
