// The station list screens: headers, rows, paging, the list cursor, and the line update while
// traffic arrives.
#include "ui/list_screens.h"

#include <gtest/gtest.h>

#include <string>

#include "app/data_store.h"
#include "decode/parser_fixture.h"
#include "ui/ui_test_support.h"

namespace velt::test {
namespace {

// Brings text to exactly the given width, because a screen row reads back as 80 columns with its
// trailing blanks. Longer text is cut, not kept.
std::string padded(std::string text, std::size_t width = 80) {
  text.resize(width, ' ');
  return text;
}

// Every name from 1 to 80 comes out five characters long (K1001 to K1080), so the fixed column
// numbers in the tests hold for each entry.
std::string callOf(int i) {
  return "K" + std::to_string(1000 + i);
}

// Heard entries 1..count named K1001, K1002, ... with a beacon text each.
void fillHeard(DataStore& store, int count) {
  // Slot 0 is the station's own entry and is not counted in heardCount. A count of 17 therefore
  // means 18 lines, entries 0 to 17.
  store.heard.heardRecord[0] = "N0CALL    211530 @211530/Own status text";
  for (int i = 1; i <= count; ++i) {
    // The name fills columns 1-10, so the time starts at column 11 and the text at column 18, the
    // same layout the receiving tests expect.
    store.heard.heardRecord[i] = padded(callOf(i), 10) + "211530 beacon of " + callOf(i);
    store.heard.heardHeader[i] = callOf(i) + ">BEACON,RELAY*:";
  }
  store.heard.heardCount = count;
}

// Stations 1..count at 40 N, 100 W and a little east of it, one hundredth of a degree apart.
std::string stationRecord(const std::string& name, int minutesEast, char symbol = '>') {
  std::string minutes = std::to_string(100 - minutesEast);
  // The min keeps the unsigned subtraction from wrapping: "100" has three digits, so 2 - 2 inserts
  // nothing, while a single digit such as "5" becomes "05".
  minutes.insert(0, 2 - std::min<std::size_t>(2, minutes.size()), '0');
  // Only the last two digits are used. Station 4 has 100 - 4 = 96 and so reads "09996.00W", and
  // the own station's "100" gives "00".
  return padded(name, 10) + "211530 !******/4000.00N/099" + minutes.substr(minutes.size() - 2) +
         ".00W" + symbol + "Comment of " + name;
}

void fillStations(DataStore& store, int count) {
  // Record 0 is the own station with its own symbol, and like the heard list it is left out of
  // stationCount.
  store.stations.stationRecord[0] = stationRecord("N0CALL", 0, '-');
  for (int i = 1; i <= count; ++i) store.stations.stationRecord[i] = stationRecord(callOf(i), i);
  store.stations.stationCount = count;
}

// The text row on which the list's yellow cursor mark is centred, from its top pixel in column x;
// 0 when no mark stands on rows 4-22.
int markRow(const Rig& rig, int x) {
  for (int y = 3 * 14; y < 22 * 14; ++y) {
    if (rig.pixel(x, y) == 14) return (y + 3) / 14 + 1;
  }
  return 0;
}

// Whether the map is on the screen: its cursor readout stands on rows 2-3 at the map's centre.
bool showsTheMap(Rig& rig) {
  return cursorReadout(rig) == " Lat  40 00.00N| Lon 100 00.00W";
}

TEST(ListScreens, LatestBeaconsHeaderRowsAndBand) {
  Rig rig;
  fillHeard(rig.store(), 3);
  press(rig, "L");
  EXPECT_EQ(rig.text(2, 5, 36), " LATEST BCNS time of latest receipt ");
  EXPECT_EQ(rig.text(2, 54, 25), " Hook with cursr & Enter ");
  EXPECT_EQ(rig.row(4),
            "UNIT      RECVED BEACON  TEXT               (Use F key to see full length lines)");
  EXPECT_EQ(rig.row(6), padded("N0CALL    211530 @211530/Own status text"));
  EXPECT_EQ(rig.row(9), padded("K1003     211530 beacon of K1003"));
  EXPECT_EQ(rig.row(10), padded("")) << "a blank row after the last entry";
  EXPECT_EQ(rig.pixel(630, 5), 2) << "green band over rows 1-2";
  EXPECT_EQ(rig.pixel(630, 32), 2) << "the band reaches pixel row 32";
  EXPECT_EQ(rig.text(5, 69, 4), "----") << "one page: no page numbers";
}

TEST(ListScreens, EachScreenHasItsBandAndHeads) {
  struct Case {
    const char* key;
    const char* name;
    int band;
    int row;
    const char* text;
  };
  const Case cases[] = {
      {"H", "LSH", 4, 2, "     HEARD LOG (per hour for last 24 hrs) "},
      {"D", "LSD", 6, 4,
       "FROM>TO..,DIGI-1,DIGI-2*,DIGI-3....:      (* shows last digi heard by you)"},
      {"P", "POSITS", 3, 4, "UNIT      RECVED ENTERED   LAT      LONG    CSE SPD Comments "},
  };
  for (const Case& c : cases) {
    Rig rig;
    fillHeard(rig.store(), 2);
    fillStations(rig.store(), 2);
    press(rig, c.key);
    EXPECT_EQ(rig.pixel(630, 5), c.band) << c.name;
    EXPECT_EQ(rig.row(c.row).substr(0, std::string(c.text).size()), c.text) << c.name;
  }
}

TEST(ListScreens, SeventeenHeardEntriesMakeTwoPages) {
  Rig rig;
  fillHeard(rig.store(), 17);
  // The last entry runs past the row: the page shows it cut to the row, not as full lines.
  rig.store().heard.heardRecord[17] = padded("K1017     211530 beacon of K1017", 119) + "X";
  press(rig, "L");
  EXPECT_EQ(rig.text(5, 69, 8), "Pg 1of 2");
  EXPECT_EQ(rig.text(6, 1, 6), "N0CALL");
  EXPECT_EQ(rig.text(22, 1, 5), "K1016") << "entries 0 to 16";
  EXPECT_EQ(rig.row(23), padded("")) << "the blank row after the page";
  press(rig, "{PgDn}");
  EXPECT_EQ(rig.text(2, 5, 36), " LATEST BCNS time of latest receipt ");
  EXPECT_EQ(rig.text(5, 69, 8), "Pg 2of 2");
  EXPECT_EQ(rig.text(6, 1, 5), "K1016");
  EXPECT_EQ(rig.text(7, 1, 5), "K1017");
  EXPECT_EQ(rig.row(8), padded("")) << "its lines cut to the row, as L writes them";
  // A further PgDn runs past the end and stays on the last page; PgUp goes back to the first.
  press(rig, "{PgDn}");
  EXPECT_EQ(rig.text(6, 1, 5), "K1016");
  press(rig, "{PgUp}{PgUp}");
  EXPECT_EQ(rig.text(5, 69, 8), "Pg 1of 2");
  EXPECT_EQ(rig.text(6, 1, 6), "N0CALL");
}

TEST(ListScreens, PositionsShowFlagsAndLegend) {
  Rig rig;
  DataStore& store = rig.store();
  fillStations(store, 4);
  store.work.trackedStation = 1;
  store.work.alarmStation = 1;
  store.stations.markFlag[1] = -1;
  store.work.alarmStation = 2;
  store.stations.markFlag[2] = -1;
  store.stations.markFlag[3] = -1;
  press(rig, "P");
  // The flag takes column 10, the last blank of the name field, so the time stays at column 11
  // whether a flag is shown or not.
  EXPECT_EQ(rig.text(7, 1, 16), "K1001    T211530") << "T over A and #";
  EXPECT_EQ(rig.text(8, 1, 16), "K1002    A211530") << "A over #";
  EXPECT_EQ(rig.text(9, 1, 16), "K1003    #211530");
  EXPECT_EQ(rig.text(10, 1, 16), "K1004     211530");
  // Column 18 follows the 10 columns of the name and the 7 of "211530 ". The 27 characters run
  // from the "!" to the symbol.
  EXPECT_EQ(rig.text(10, 18, 27), "!******/4000.00N/09996.00W>");
  EXPECT_EQ(rig.row(23),
            " ! fixed site,   @/z Local/Zulu time,   #Markd for special display,  T Tracking ");
  // Text rows are 14 pixels high: row r covers y (r - 1) * 14 to r * 14 - 1. The frame thus
  // encloses row 23, y 308 to 335.
  EXPECT_TRUE(framedIn(rig.screen().pixels(), 0, 22 * 14, 639, 24 * 14 - 1, 14));
  EXPECT_EQ(rig.text(2, 3, 40), " POSITIONS  (80 yard Pos filter is on)  ");
}

TEST(ListScreens, PositionsHeaderFollowsTheFilterAndGridMode) {
  Rig rig;
  DataStore& store = rig.store();
  store.switches.filter = true;
  press(rig, "P");
  EXPECT_EQ(rig.pixel(630, 5), 1) << "blue band with the fine filter";
  EXPECT_EQ(rig.text(2, 3, 50), " P-Filter = 30 ft  (all WX/DF data will be saved) ");
  // The fine filter is still switched on here, so this also shows that the grid heading and its
  // colour win over those of the filter.
  store.parser.gridMode = true;
  press(rig, "P");
  EXPECT_EQ(rig.pixel(630, 5), 12);
  EXPECT_EQ(rig.text(2, 2, 51), "  POSIT VIA GRIDSQUARE  (WX/DF data will be saved) ");
}

TEST(ListScreens, HeardLogCountsPerHourNewestFirst) {
  Rig rig;
  DataStore& store = rig.store();
  fillHeard(store, 2);
  store.heard.hourSlot = 3;
  // The first index is the hour slot, the second the heard entry. Entry 0 of a slot holds the hour
  // itself, not a count, which is why the own line stays empty in the table.
  store.heard.hourlyCount[1][0] = 13;
  store.heard.hourlyCount[2][0] = 14;
  store.heard.hourlyCount[3][0] = 15;
  store.heard.hourlyCount[3][1] = 7;
  store.heard.hourlyCount[1][1] = 12;
  store.heard.hourlyCount[2][2] = 99;
  press(rig, "H");
  EXPECT_EQ(rig.row(4), padded("Time(Hrs) 15 14 13 "));
  EXPECT_EQ(rig.row(6), padded("")) << "the own entry has no counts";
  // Columns run from hourSlot 3 down to slot 1, each a two-character number and a blank after the
  // ten-column name. K1001 has 7 in slot 3, nothing in slot 2 (shown as ".") and 12 in slot 1.
  EXPECT_EQ(rig.row(7), padded("K1001      7  . 12 "));
  EXPECT_EQ(rig.row(8), padded("K1002      . 99  . "));
  // Without a TNC the header stays but the table is not written.
  store.settings.tncMode = "NONE";
  press(rig, "H");
  EXPECT_EQ(rig.row(4), padded("Time(Hrs) 15 14 13 "));
  EXPECT_EQ(rig.row(7), padded(""));
}

TEST(ListScreens, WithoutATncTheListsFallBackToTheMapUnlessABackupWasJustReloaded) {
  Rig rig;
  showAreaMap(rig);
  DataStore& store = rig.store();
  fillHeard(store, 2);
  store.settings.tncMode = "NONE";
  press(rig, "L");
  EXPECT_TRUE(showsTheMap(rig)) << rig.screenText();
  press(rig, "P");
  EXPECT_TRUE(showsTheMap(rig)) << rig.screenText();
  store.backups.lastReloadTime = rig.clock();
  rig.advance(599);
  press(rig, "L");
  EXPECT_EQ(rig.text(2, 5, 36), " LATEST BCNS time of latest receipt ");
  rig.advance(2);
  press(rig, "P");
  EXPECT_TRUE(showsTheMap(rig)) << rig.screenText();
  store.settings.tncMode = "ModemOff";
  press(rig, "P");
  EXPECT_EQ(rig.text(2, 3, 40), " POSITIONS  (80 yard Pos filter is on)  ");
}

TEST(ListScreens, TheCursorStartsAboveTheFirstEntryAndStaysOnTheList) {
  Rig rig;
  DataStore& store = rig.store();
  fillHeard(store, 3);
  press(rig, "L");
  EXPECT_EQ(markRow(rig, 131), 5) << "row 5, above the first entry, where Enter selects nothing";
  EXPECT_EQ(rig.pixel(131, 62 - 3), 14) << "the yellow mark, one row above the first entry";
  press(rig, "{Down}");
  EXPECT_EQ(markRow(rig, 131), 6) << "entry 0";
  EXPECT_EQ(rig.pixel(131, 62 - 3), 0) << "the previous mark is erased";
  EXPECT_EQ(rig.pixel(131, 76 - 3), 14);
  press(rig, "{Down}{Down}{Down}");
  EXPECT_EQ(markRow(rig, 131), 9);
  // Enter there selects entry 3: its beacons shown alone name it.
  press(rig, "{Enter}A");
  EXPECT_EQ(rig.text(3, 30, 17), " ONLY FROM  K1003");
  // Up past the top and down past row 22: the mark stops there.
  press(rig, "L{Down}{Down}");
  for (int i = 0; i < 30; ++i) press(rig, "{Up}");
  EXPECT_EQ(markRow(rig, 131), 5);
  for (int i = 0; i < 30; ++i) press(rig, "{Down}");
  EXPECT_EQ(markRow(rig, 131), 22);
  // On the heard log the mark stands at x 76.
  press(rig, "H{Down}");
  EXPECT_EQ(rig.pixel(76, 76 - 3), 14);
}

TEST(ListScreens, EnterOnTheRowAboveTheListSelectsNothing) {
  Rig rig;
  DataStore& store = rig.store();
  fillHeard(store, 3);
  press(rig, "L{Enter}");
  EXPECT_EQ(rig.row(25), padded("")) << "no command menu";
  press(rig, "L");
  EXPECT_EQ(rig.text(9, 1, 5), "K1003") << "the list keeps its three entries";
  EXPECT_EQ(rig.row(10), padded(""));
  press(rig, "P{Enter}");
  EXPECT_EQ(rig.row(25), padded(""));
}

TEST(ListScreens, AListLeftOpenUpdatesItsLinesInPlace) {
  ReceivingStation station;
  Rig& rig = station.rig;
  DataStore& store = station.store();
  station.receive("W3ABC>BEACON:first text");
  station.receive("K3XYZ>BEACON:another station");
  press(rig, "L");
  // Received stations are listed in order of first receipt behind the own entry, so the first one
  // is entry 1 on row 7. A later packet changes its line but not its place.
  ASSERT_EQ(rig.text(7, 1, 5), "W3ABC");
  // A mark drawn on an empty row: a full redraw would clear it.
  rig.screen().point(600, 15 * 14 + 5, 13);
  station.receive("W3ABC>BEACON:second text");
  EXPECT_EQ(rig.row(7), padded("W3ABC     211530 second text"));
  EXPECT_EQ(rig.text(8, 1, 5), "K3XYZ");
  EXPECT_EQ(rig.pixel(600, 15 * 14 + 5), 13) << "no full redraw";
  EXPECT_EQ(rig.pixel(630, 5), 2);
  // A station that is new to the list: its line is written at its row.
  station.receive("N3NEW>BEACON:newcomer");
  EXPECT_EQ(rig.row(9), padded("N3NEW     211530 newcomer"));

  // The positions list: a station's line changes in place, with its flag.
  station.receive("W3ABC>VELT:!4000.00N/10000.00W>first position");
  press(rig, "P");
  const int index = station.stationIndex("W3ABC");
  // Tracking is set after the list was drawn, so the T expected below can only come from the line
  // update.
  store.work.trackedStation = index;
  rig.screen().point(600, 15 * 14 + 5, 13);
  station.receive("W3ABC>VELT:!4001.00N/10000.00W>moved");
  EXPECT_EQ(rig.text(6 + index, 1, 43), "W3ABC    T211530 !******/4001.00N/10000.00W");
  EXPECT_EQ(rig.pixel(600, 15 * 14 + 5), 13);
}

TEST(ListScreens, AChangedRecordOffThePageIsShownOnRow24) {
  ReceivingStation station;
  Rig& rig = station.rig;
  DataStore& store = station.store();
  fillHeard(store, 20);
  press(rig, "L{PgDn}");
  ASSERT_EQ(rig.text(5, 69, 8), "Pg 2of 2");
  ASSERT_EQ(rig.text(6, 1, 5), "K1016") << "the second page starts at entry 16";
  station.receive("K1003>BEACON:changed text");
  EXPECT_EQ(rig.row(24), padded("K1003     211530 changed text"));
  // On the map a new beacon text shows as "Bcn:" on row 24, framed light green; the same text
  // again shows nothing.
  showAreaMap(rig);
  station.receive("K1004>BEACON:map text");
  EXPECT_EQ(rig.row(24), padded("Bcn:K1004     211530 map text"));
  EXPECT_EQ(rig.pixel(320, 23 * 14), 10);
  rig.screen().locate(24, 1);
  rig.screen().print(std::string(80, ' '), false);
  station.receive("K1004>BEACON:map text");
  EXPECT_EQ(rig.row(24), padded(""));
}

TEST(ListScreens, TheMessageAreaKeepsItsRowsFromTheLineUpdate) {
  ReceivingStation station;
  Rig& rig = station.rig;
  DataStore& store = station.store();
  fillHeard(store, 16);
  // A message for the station: the message area shows it at once.
  station.receive("N3FDX>VELT:N0CALL   :message text{1");
  ASSERT_EQ(rig.text(23, 1, 25), "Fm N3FDX    :message text");
  press(rig, "L");
  ASSERT_EQ(rig.row(23), padded(""));
  // A list screen marks the messages unseen: the traffic display writes them again over it.
  press(rig, "T");
  EXPECT_EQ(rig.text(23, 1, 25), "Fm N3FDX    :message text");
  // The message area shown again over rows 21-23 (two received, one outgoing).
  store.messages.inCount = 2;
  store.messages.outCount = 1;
  store.messages.messagesShown = true;
  rig.screen().locate(22, 1);
  rig.screen().print("Fm N3FDX    :message text", false);
  station.receive("K1016>BEACON:over the messages");
  EXPECT_EQ(rig.text(22, 1, 12), "Fm N3FDX    ") << "row 22 lies in the message area";
  station.receive("K1014>BEACON:above the messages");
  EXPECT_EQ(rig.row(20), padded("K1014     211530 above the messages"));
}

TEST(ListScreens, AllBeaconsOfOneStation) {
  Rig rig;
  DataStore& store = rig.store();
  fillHeard(store, 2);
  BeaconLog& log = store.beaconLog;
  for (int i = 1; i <= 30; ++i) {
    log.beaconLogLines[i] = padded(i % 2 ? "K1002" : "K1001", 10) + "2115" +
                            std::to_string(10 + i) + " text " + std::to_string(i) + "   ";
  }
  log.beaconLogCount = 30;
  showOnlyFrom(store, 1);
  EXPECT_EQ(rig.pixel(630, 5), 12);
  EXPECT_EQ(rig.text(1, 4, 45), " ALL BEACONS, SHOWN AT TIME OF FIRST RECEIPT ");
  EXPECT_EQ(rig.row(3).substr(0, 50), "STATION   RECVED BEACON TEXT  ONLY FROM  K1001    ");
  EXPECT_EQ(rig.row(5), padded("K1001     211512 text 2"));
  EXPECT_EQ(rig.row(19), padded("K1001     211540 text 30"));
  EXPECT_EQ(rig.row(20), padded(""));
  store.switches.otherPackets = false;
  showOnlyFrom(store, 1);
  EXPECT_EQ(rig.text(3, 30, 51), "[*** While OTHERpkts is on, LOG is not updated ***]");
}

TEST(ListScreens, FullListsWithTheLongestFieldsStayInTheirRows) {
  Rig rig;
  DataStore& store = rig.store();
  for (int i = 0; i <= 59; ++i) {
    store.heard.heardRecord[i] = std::string(120, 'H');
    store.heard.heardHeader[i] = std::string(50, 'D');
  }
  store.heard.heardCount = 59;
  store.heard.hourSlot = 23;
  for (int slot = 1; slot <= 23; ++slot) {
    store.heard.hourlyCount[slot][0] = 23;
    for (int i = 1; i <= 59; ++i) store.heard.hourlyCount[slot][i] = 99;
  }
  for (int i = 0; i <= 80; ++i) store.stations.stationRecord[i] = std::string(80, 'P');
  store.stations.stationCount = 80;
  store.stations.stationRecord[81] = "SPARE";  // beyond the list: never shown
  // Every page of every list, with Enter and a command letter on its rows: nothing runs past
  // row 22 into the rows below the list.
  for (const char* key : {"L", "H", "D", "P"}) {
    press(rig, key);
    for (int page = 0; page < 6; ++page) {
      for (int row = 23; row <= 25; ++row) {
        for (const char* run : {"HHHH", "DDDD", "PPPP", "99 99"}) {
          EXPECT_EQ(rig.row(row).find(run), std::string::npos) << key << page << " row " << row;
        }
      }
      press(rig, "{PgDn}{Down}{Enter}X");
    }
  }
  // The last position page: entries 80 at most, on rows 6 to 22.
  press(rig, "P{PgDn}{PgDn}{PgDn}{PgDn}{PgDn}");
  EXPECT_EQ(rig.text(6, 1, 9), "PPPPPPPPP") << "entry 80 alone";
  EXPECT_EQ(rig.row(7), padded("")) << "the page ends at entry 80";
  EXPECT_EQ(rig.text(5, 69, 8), "Pg 6of 6");
}

}  // namespace
}  // namespace velt::test
