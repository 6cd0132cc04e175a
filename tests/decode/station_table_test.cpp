// The station table and the heard list: capacities, matching, counts, the movement test and the
// follow rule.
#include "decode/station_table.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "decode/received_line_parser.h"
#include "decode/transmit_schedule.h"
#include "support/rig.h"
#include "ui/ui_test_support.h"

namespace velt {
namespace {

// The 9-character name field of entry n ("ST01     ").
std::string entryName(int n) {
  char name[16];
  std::snprintf(name, sizeof name, "ST%02d", n);
  std::string padded(name);
  // Nine characters is the width the lists compare, so entryName(2) can be checked directly
  // against columns 1 to 9 of a record.
  padded.resize(9, ' ');
  return padded;
}

// A station record at a position, with a symbol.
std::string reportAt(const std::string& name, const std::string& position, char symbol = '>') {
  // Name and time fields take 25 characters, so the position starts at column 26 whatever the
  // length of the name, and two reports differ only where their arguments do.
  std::string padded = name;
  padded.resize(9, ' ');
  return padded + " 211530 !******/" + position + std::string(1, symbol) + "test";
}

// The program clock starts at midnight, so that a due time of 0 can be told from any other.
test::RigOptions fromMidnight() {
  test::RigOptions options;
  options.clockStart = "2024-03-21 00:00:00";
  return options;
}

class StationTableTest : public ::testing::Test {
 protected:
  DataStore& store() { return rig.store(); }
  // Entries ST01.. with due times 100 n seconds from now and periods of n seconds.
  void fillStations(int count) {
    for (int n = 1; n <= count; ++n) {
      addStation(store(), entryName(n) + " ");
      store().schedule.nextTransmitTime[n] = rig.clock() + static_cast<float>(100 * n);
      store().schedule.transmitPeriod[n] = static_cast<float>(n);
    }
  }
  void fillHeard(int count) {
    for (int n = 1; n <= count; ++n) {
      addHeard(store(), entryName(n) + " ");
      store().heard.heardHeader[n] = entryName(n) + ">VELT:";
    }
  }
  // Whether the objects' pass run at program time `at` (the clock only moves on) sends entry
  // index to the TNC, that entry made the station's only own object (report type "+").
  bool sendsObjectAt(int index, float at) {
    StationTable& table = store().stations;
    for (int i = 1; i <= table.stationCount; ++i) {
      table.stationRecord[i].setColumns(reportTypeColumn, i == index ? "+" : "@");
    }
    rig.advance(at - rig.clock());
    rig.takeSentToTnc();
    sendObjects(store());
    const std::string name = table.stationRecord[index].columns(nameColumns);
    return rig.takeSentToTnc().find(name + "*") != std::string::npos;
  }
  // Entry index's schedule as the TNC sees it: its object goes out just after `due`, not just
  // before, and again 1.5 periods and 2 seconds after that send.
  void expectSchedule(int index, float due, float period) {
    constexpr float justOver = 0.01f;
    rig.openTnc();
    if (due - justOver > rig.clock()) {
      EXPECT_FALSE(sendsObjectAt(index, due - justOver)) << "sent before it fell due";
    } else {
      EXPECT_FALSE(sendsObjectAt(index, rig.clock())) << "sent before it fell due";
    }
    EXPECT_TRUE(sendsObjectAt(index, due + justOver)) << "not sent once due";
    const float next = rig.clock() + 1.5f * period + 2;
    EXPECT_FALSE(sendsObjectAt(index, next - justOver)) << "sent again before its period";
    EXPECT_TRUE(sendsObjectAt(index, next + justOver)) << "not sent again after its period";
  }
  // Entry `entry` (1 or more) as the list screen of the key shows it (paged with PgDn from the
  // first page; the heard lists share their page), without its trailing blanks. Row 4 of the
  // heard log heads its hour columns.
  std::string listed(const char* key, int entry) {
    std::string keys = std::string(key) + "{PgUp}{PgUp}{PgUp}{PgUp}{PgUp}";
    const int page = (entry - 1) / 16;
    for (int n = 0; n < page; ++n) keys += "{PgDn}";
    test::press(rig, keys);
    return trimmedRow(6 + entry - 16 * page);
  }
  std::string trimmedRow(int row) {
    std::string text = rig.row(row);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }
  // Whether the next stored report lands on entry index (the current station): a report of the
  // entry's own position with a comment added (no movement, no track point) is stored there.
  bool storesAt(int index) {
    const std::string probe = store().stations.stationRecord[index].trimmed() + " probe";
    store().work.pendingRecord = probe;
    storePendingRecord(store());
    return store().stations.stationRecord[index].trimmed() == probe;
  }
  test::Rig rig{fromMidnight()};
};

TEST_F(StationTableTest, NewEntriesCarryTheFirstHeardRecord) {
  store().stamp.withBlank = "211530 ";
  // A slot left by an earlier entry does not carry its schedule over.
  store().schedule.nextTransmitTime[1] = 500;
  store().schedule.transmitPeriod[1] = 40;
  int index = addStation(store(), "W1AW      ");
  EXPECT_EQ(index, 1);
  EXPECT_EQ(store().parser.lineStatus, "Add:");
  EXPECT_EQ(store().stations.stationRecord[1].trimmed(),
            "W1AW      211530 @******/0000.00N/00000.00W/000/000");
  // Due at once (time 0), then after the period of 8 seconds.
  expectSchedule(1, 0, 8);
  // The next stored report lands on the new entry.
  EXPECT_TRUE(storesAt(1));

  int heard = addHeard(store(), "W1AW      ");
  EXPECT_EQ(heard, 1);
  // The latest-beacons list rewrites the line of the entry just added when its beacon comes.
  test::press(rig, "L");
  store().decoderOutput.showListLine("W1AW      211530 first beacon", "Bcn");
  EXPECT_EQ(trimmedRow(7), "W1AW      211530 first beacon");
  EXPECT_EQ(store().heard.heardRecord[1].trimmed(), "W1AW      211530 NEW");
}

TEST_F(StationTableTest, The80thEntryDropsEntry1) {
  store().stations.stationRecord[0] = "N0VLT     own record";
  const float start = rig.clock();
  fillStations(79);
  store().stations.markFlag[2] = -1;
  addStation(store(), "NEWCALL   ");
  const StationTable& table = store().stations;
  EXPECT_EQ(table.stationCount, 79);
  EXPECT_EQ(table.stationRecord[0].trimmed(), "N0VLT     own record");
  EXPECT_EQ(table.stationRecord[1].columns(1, 9), entryName(2));
  EXPECT_EQ(table.stationRecord[78].columns(1, 9), entryName(79));
  EXPECT_EQ(table.stationRecord[79].columns(1, 9), "NEWCALL  ");
  // The mark moved with its record: "#" on the positions list.
  EXPECT_EQ(listed("P", 1).substr(0, 10), entryName(2) + "#");
  EXPECT_EQ(listed("P", 2).substr(0, 10), entryName(3) + " ");
  EXPECT_EQ(findStation(store(), entryName(1)), -1);
  // Making room rings the bell.
  ASSERT_FALSE(rig.tones().empty());
  EXPECT_EQ(rig.tones().back().hertz, 0.0f);
  // The side arrays move with their records: entry 1 keeps ST02's due time, entry 78 ST79's
  // period.
  {
    SCOPED_TRACE("entry 1");
    expectSchedule(1, start + 200, 2);
  }
  {
    SCOPED_TRACE("entry 78");
    expectSchedule(78, start + 7900, 79);
  }
  // The next stored report lands on the new entry.
  EXPECT_TRUE(storesAt(79));
}

TEST_F(StationTableTest, AFullListLeftAt80ByTheOperatorDropsEntries1And80) {
  fillStations(79);
  // The operator's add appends without shifting.
  store().stations.stationCount = 80;
  store().stations.stationRecord[80] = reportAt("OBJECT", "3859.12N/07712.34W");
  addStation(store(), "NEWCALL   ");
  EXPECT_EQ(store().stations.stationCount, 79);
  EXPECT_EQ(store().stations.stationRecord[78].columns(1, 9), entryName(79));
  EXPECT_EQ(store().stations.stationRecord[79].columns(1, 9), "NEWCALL  ");
  EXPECT_EQ(findStation(store(), "OBJECT   "), -1);
}

TEST_F(StationTableTest, The60thHeardEntryDropsHeardEntry1WithHeaderAndCounts) {
  fillHeard(59);
  advanceHourSlot(store(), 15);
  advanceHourSlot(store(), 16);
  HeardList& heard = store().heard;
  for (int n = 1; n <= 59; ++n) {
    heard.hourlyCount[1][n] = static_cast<std::int16_t>(n);
    heard.hourlyCount[2][n] = static_cast<std::int16_t>(n + 1);
  }
  addHeard(store(), "NEWCALL   ");
  EXPECT_EQ(heard.heardCount, 59);
  EXPECT_EQ(heard.heardRecord[1].columns(1, 9), entryName(2));
  EXPECT_EQ(heard.heardRecord[58].columns(1, 9), entryName(59));
  EXPECT_EQ(heard.heardRecord[59].columns(1, 9), "NEWCALL  ");
  // The digipeaters list shows each entry's last header: it moved with its entry, and the new
  // entry starts with none.
  EXPECT_EQ(listed("D", 1), entryName(2) + ">VELT:");
  EXPECT_EQ(listed("D", 59), "");
  // The heard log, newest hour first: the counts moved with their entries, the new entry starts
  // with none, and the hours the slots count stay.
  EXPECT_EQ(listed("H", 1), "ST02       3  2");
  EXPECT_EQ(listed("H", 58), "ST59      60 59");
  EXPECT_EQ(listed("H", 59), "NEWCALL    .  .");
  EXPECT_EQ(trimmedRow(4), "Time(Hrs) 16 15");
}

TEST_F(StationTableTest, MatchingComparesNineCharactersExactly) {
  // Both lists get the same ten-character name, so one table of cases can check findStation and
  // findHeard against the same expected index.
  addStation(store(), "ABCDEFGHI1");
  addHeard(store(), "ABCDEFGHI1");
  struct Case {
    const char* legend;
    const char* name;
    int index;
  } cases[] = {
      {"a 10th character does not count", "ABCDEFGHI2", 1},
      {"the 9-character field itself", "ABCDEFGHI", 1},
      {"comparison is case-sensitive", "abcdefghi1", -1},
      {"a shorter name compares as itself", "ABCD", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.legend);
    EXPECT_EQ(findStation(store(), c.name), c.index);
    EXPECT_EQ(findHeard(store(), c.name), c.index);
  }
}

// Adding does not merge duplicates: W1AW is stored at 2 and again at 3, and the search returns 2.
// The own call stands at 0 and at 1, and the search returns 0, so a search result of 0 is a match
// and only -1 means not found.
TEST_F(StationTableTest, TheScanStartsAtTheOwnRecordAndTheFirstMatchWins) {
  store().stations.stationRecord[0] = "N0VLT     own";
  addStation(store(), "N0VLT     ");
  addStation(store(), "W1AW      ");
  addStation(store(), "W1AW      ");
  EXPECT_EQ(findStation(store(), "N0VLT    "), 0);
  EXPECT_EQ(findStation(store(), "W1AW     "), 2);
}

TEST_F(StationTableTest, PacketCountsSaturateAt99) {
  fillHeard(2);
  advanceHourSlot(store(), 10);
  for (int i = 0; i < 120; ++i) countPacket(store(), 1);
  countPacket(store(), 2);
  // Index 0 (the own status text) is not counted: the slot's hour stays.
  countPacket(store(), 0);
  EXPECT_EQ(listed("H", 1), "ST01      99");
  EXPECT_EQ(listed("H", 2), "ST02       1");
  EXPECT_EQ(trimmedRow(4), "Time(Hrs) 10");
}

TEST_F(StationTableTest, TwentyFourHourChangesKeep23Slots) {
  fillHeard(1);
  for (int hour = 0; hour < 24; ++hour) {
    advanceHourSlot(store(), hour);
    for (int n = 0; n <= hour; ++n) countPacket(store(), 1);  // hour + 1 packets in that hour
  }
  // The heard log, newest hour first: 23 columns; the oldest hour (0) is gone, the oldest column
  // now counts hour 1 with its 2 packets.
  // The numbers from `first` down to `last`, each in a column of three.
  auto columns = [](int first, int last) {
    std::string text;
    for (int value = first; value >= last; --value) {
      text += (value < 10 ? " " : "") + std::to_string(value) + " ";
    }
    text.pop_back();
    return text;
  };
  EXPECT_EQ(listed("H", 1), "ST01      " + columns(24, 2));
  EXPECT_EQ(trimmedRow(4), "Time(Hrs) " + columns(23, 1)) << "23 columns, hour 0 gone";
  // Hour 0 of the next day opens an empty column and drops hour 1.
  advanceHourSlot(store(), 0);
  EXPECT_EQ(listed("H", 1), "ST01" + std::string(7, ' ') + ". " + columns(24, 3));
  EXPECT_EQ(trimmedRow(4), "Time(Hrs)  0 " + columns(23, 2));
}

TEST_F(StationTableTest, DeleteMovesTheLaterEntriesDown) {
  fillStations(5);
  store().stations.markFlag[4] = -1;
  store().keys.hooked = true;
  const float start = rig.clock();
  deleteStation(store(), 2);
  const StationTable& table = store().stations;
  EXPECT_EQ(table.stationCount, 4);
  EXPECT_EQ(table.stationRecord[1].columns(1, 9), entryName(1));
  EXPECT_EQ(table.stationRecord[2].columns(1, 9), entryName(3));
  EXPECT_EQ(table.stationRecord[4].columns(1, 9), entryName(5));
  // The mark moved with its record: "#" on the positions list.
  EXPECT_EQ(listed("P", 3).substr(0, 10), entryName(4) + "#");
  EXPECT_EQ(listed("P", 4).substr(0, 10), entryName(5) + " ");
  // The hook is released with the deleted entry: the parser writes on the bottom row again (a
  // hooked station keeps it for itself).
  showBottomLine(store(), 1, "Pos:");
  EXPECT_EQ(rig.text(25, 1, 4), "Pos:");
  // The own record is never deleted, nor an index past the count.
  deleteStation(store(), 0);
  deleteStation(store(), 9);
  EXPECT_EQ(table.stationCount, 4);
  // The schedules moved down with their records: entry 2 keeps ST03's due time, entry 4 ST05's
  // period.
  {
    SCOPED_TRACE("entry 2");
    expectSchedule(2, start + 300, 3);
  }
  {
    SCOPED_TRACE("entry 4");
    expectSchedule(4, start + 500, 5);
  }
}

TEST_F(StationTableTest, ClearListsKeepsTheOwnEntries) {
  store().stations.stationRecord[0] = "N0VLT     own";
  store().heard.heardRecord[0] = "N0VLT     status";
  fillStations(3);
  fillHeard(3);
  advanceHourSlot(store(), 5);
  countPacket(store(), 2);
  store().stations.markFlag[1] = -1;
  store().work.alarmStation = 2;
  store().work.alarmPending = true;
  store().work.trackedStation = 3;
  for (int n = 1; n <= 7; ++n) store().beaconLog.beaconLogLines[n] = entryName(n) + " 211530 beacon";
  store().beaconLog.beaconLogCount = 7;
  clearLists(store());
  EXPECT_EQ(store().stations.stationCount, 0);
  EXPECT_EQ(store().heard.heardCount, 0);
  EXPECT_TRUE(store().stations.stationRecord[1].blank());
  EXPECT_TRUE(store().heard.heardRecord[1].blank());
  EXPECT_EQ(store().heard.hourlyCount[1][2], 0);
  EXPECT_EQ(store().stations.markFlag[1], 0.0f);
  EXPECT_EQ(store().keys.lastCommandKey, "L");
  EXPECT_EQ(store().stations.stationRecord[0].trimmed(), "N0VLT     own");
  EXPECT_EQ(store().heard.heardRecord[0].trimmed(), "N0VLT     status");
  // No alarm is left pending: the main loop sounds none.
  EXPECT_EQ(test::alarmTonesWithin(rig, 6), 0);
  // The beacon log pages (key A) show no line of the log any more.
  test::press(rig, "A");
  EXPECT_EQ(rig.text(2, 5, 36), " LATEST BCNS time of latest receipt ") << rig.screenText();
  for (int row = 6; row <= 12; ++row) EXPECT_EQ(trimmedRow(row), "") << "row " << row;
  // The heard log counts no hours any more.
  test::press(rig, "H");
  EXPECT_EQ(trimmedRow(4), "Time(Hrs)");
  // Stations heard again in the old places are neither the alarm station nor the tracked one.
  fillStations(3);
  test::press(rig, "P");
  EXPECT_EQ(rig.text(8, 1, 10), entryName(2) + " ") << "no alarm flag A";
  EXPECT_EQ(rig.text(9, 1, 10), entryName(3) + " ") << "no tracking flag T";
}

TEST_F(StationTableTest, TheOperatorsAddIsRefusedWhenAListIsFull) {
  Screen& screen = rig.screen();
  // These are the counts an automatic add leaves in full lists, and the operator may still add to
  // them. Refusal starts one higher, at 80 stations or 60 heard entries, and either list alone is
  // enough to cause it.
  store().stations.stationCount = 79;
  store().heard.heardCount = 59;
  EXPECT_FALSE(refuseFullLists(store()));
  EXPECT_EQ(rig.row(23), std::string(80, ' '));
  const int counts[][2] = {{80, 0}, {0, 60}};
  for (const auto& c : counts) {
    // Without clearing, the message from the first pair of counts would still be on the screen and
    // would satisfy the check for the second.
    screen.clear();
    store().stations.stationCount = c[0];
    store().heard.heardCount = c[1];
    EXPECT_TRUE(refuseFullLists(store()));
    EXPECT_EQ(rig.text(23, 1, 79),
              "***  ARRAYS ARE FULL.  DELETE SOME STATIONS FROM EITHER THE  P  or L  LISTS ***");
    // Text rows are 14 lines high, so y = 14 * 22 + 5 = 313 lies within row 23 (308 to 321), and x
    // = 639 is the right edge. That is beyond the 79 columns compared above, so the colour has to
    // reach the end of the row.
    EXPECT_EQ(rig.pixel(639, 14 * 22 + 5), 12);
    EXPECT_EQ(store().stations.stationCount, c[0]);
  }
}

// --- storing reports ---------------------------------------------------------------------------

struct MoveCase {
  const char* legend;
  bool fineFilter;
  const char* from;
  const char* to;
  char symbol;
  // Whether the report is added to the track memory; the station's own record is replaced in
  // either case.
  bool appended;
};

TEST_F(StationTableTest, TheMovementTestDecidesWhatEntersTheTrackMemory) {
  // The normal filter ignores a change of 0.03 minutes and accepts 0.1; the fine filter accepts
  // both but still drops a plain station that has not moved. Weather and bearing reports pass the
  // fine filter even when unmoved. From 3859.99 to 3900.01 is only 0.02 minutes on the ground, but
  // the fields compare as plain numbers, 40.02 apart, so it counts as a move.
  const MoveCase cases[] = {
      {"0.03 minutes under the normal filter", false, "3859.12N/07712.34W", "3859.15N/07712.34W",
       '>', false},
      {"0.03 minutes under the fine filter", true, "3859.12N/07712.34W", "3859.15N/07712.34W", '>',
       true},
      {"0.1 minute of longitude", false, "3859.12N/07712.34W", "3859.12N/07712.44W", '>', true},
      {"an unmoved station under the fine filter", true, "3859.12N/07712.34W", "3859.12N/07712.34W",
       '>', false},
      {"a degree boundary compares as numbers", false, "3859.99N/07712.34W", "3900.01N/07712.34W",
       '>', true},
      {"a weather report under the fine filter", true, "3859.12N/07712.34W", "3859.12N/07712.34W",
       '_', true},
      {"a bearing report under the fine filter", true, "3859.12N/07712.34W", "3859.12N/07712.34W",
       '\\', true},
      {"a weather report under the normal filter", false, "3859.12N/07712.34W",
       "3859.12N/07712.34W", '_', false},
      {"an unmoved station", false, "3859.12N/07712.34W", "3859.12N/07712.34W", '>', false},
  };
  store().program.screenName = "LSL";  // a list screen: nothing is drawn
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.legend);
    store().switches.filter = c.fineFilter;
    store().track.trackCount = 0;
    // The old position has to be in the table at currentStation before the store, because the
    // movement test compares the pending record with the one it is about to replace.
    store().stations.stationRecord[1] = reportAt("W1AW", c.from, c.symbol);
    store().stations.stationCount = 1;
    store().work.currentStation = 1;
    store().work.pendingRecord = reportAt("W1AW", c.to, c.symbol);
    storePendingRecord(store());
    EXPECT_EQ(store().stations.stationRecord[1].trimmed(), reportAt("W1AW", c.to, c.symbol));
    EXPECT_EQ(store().track.trackCount, c.appended ? 1 : 0);
    if (c.appended) {
      EXPECT_EQ(store().track.trackRecords[1].trimmed(), reportAt("W1AW", c.to, c.symbol));
    }
  }
}

TEST_F(StationTableTest, StoringClearsAPendingFixAndArmsTheAlarm) {
  store().program.screenName = "LSL";
  fillStations(2);
  store().timers.deferredUpdateTime = 1234;
  store().work.alarmStation = 2;
  store().stations.stationRecord[2] = reportAt("ST02", "3859.12N/07712.34W");
  // A report of another station does not arm it.
  store().work.currentStation = 1;
  store().work.pendingRecord = reportAt("ST01", "3800.00N/07700.00W");
  storePendingRecord(store());
  EXPECT_EQ(store().timers.deferredUpdateTime, 0.0f);
  EXPECT_EQ(test::alarmTonesWithin(rig, 6), 0);
  // Nor an unmoved report of the alarm station.
  store().work.currentStation = 2;
  store().work.pendingRecord = reportAt("ST02", "3859.12N/07712.34W");
  storePendingRecord(store());
  EXPECT_EQ(test::alarmTonesWithin(rig, 6), 0);
  // A move does: the main loop sounds the alarm.
  store().work.pendingRecord = reportAt("ST02", "3859.52N/07712.34W");
  storePendingRecord(store());
  EXPECT_GT(test::alarmTonesWithin(rig, 6), 0);
}

TEST_F(StationTableTest, ThePendingFixAndTheEnteredRecordVariants) {
  store().program.screenName = "LSL";
  fillStations(3);
  store().timers.deferredUpdateTime = 99;
  storePendingFix(store(), reportAt("ST02", "3859.12N/07712.34W"), 2);
  EXPECT_EQ(store().stations.stationRecord[2].trimmed(), reportAt("ST02", "3859.12N/07712.34W"));
  EXPECT_EQ(store().timers.deferredUpdateTime, 0.0f);
  EXPECT_EQ(store().track.trackCount, 1);
  // The fix's station is the current one: the next report is stored there.
  EXPECT_TRUE(storesAt(2));
  EXPECT_EQ(store().track.trackCount, 1);

  // The operator's entry skips the movement test and keeps a pending fix waiting.
  store().timers.deferredUpdateTime = 99;
  store().work.currentStation = 3;
  store().work.pendingRecord = reportAt("ST03", "0000.00N/00000.00W");
  storeEnteredRecord(store(), movedResult);
  EXPECT_EQ(store().track.trackCount, 2);
  EXPECT_EQ(store().timers.deferredUpdateTime, 99.0f);
  storeEnteredRecord(store(), 0);
  EXPECT_EQ(store().track.trackCount, 2);
}

TEST_F(StationTableTest, TheTrackMemoryNeverRunsPastItsLastRow) {
  store().program.screenName = "LSL";
  fillStations(1);
  // The memory starts out full and the store is forced with movedResult, so the filter cannot hide
  // a write past the end. The check sets only an upper bound, leaving open how room is made.
  store().track.trackCount = lastTrackIndex;
  store().work.currentStation = 1;
  store().work.pendingRecord = reportAt("ST01", "0000.00N/00000.00W");
  storeEnteredRecord(store(), movedResult);
  EXPECT_LE(store().track.trackCount, lastTrackIndex);
}

// --- the map follows a tracked station -----------------------------------------------------------

class FollowTest : public StationTableTest {
 protected:
  // One station is tracked on a view centred at 40 north, 100 west, with west counted as positive.
  // The map file is copied in first because a move of the centre redraws the map from this list.
  void SetUp() override {
    rig.copyFixture("maps/AREA.MAP", "MAPS/AREA.MAP");
    MapList& list = store().mapList;
    list.name[1] = "AREA.MAP";
    list.latitude[1] = 40;
    list.longitude[1] = 100;
    list.coverage[1] = 3000;
    list.count = 1;
    MapView& view = store().view;
    view.centreLatitude = 40;
    view.centreLongitude = 100;
    view.rangeMiles = 75;
    store().program.screenName = "MAP";
    fillStations(1);
    store().work.trackedStation = 1;
    store().work.currentStation = 1;
  }
  MapView& view() { return store().view; }
  // Stores a report of the tracked station at the given position.
  void report(const std::string& position) {
    store().work.currentStation = 1;
    // Goes through storePendingRecord, the path on which the map follows the station, so each test
    // needs only a position.
    store().work.pendingRecord = reportAt("ST01", position);
    storePendingRecord(store());
  }
};

TEST_F(FollowTest, InsideTheViewNothingMoves) {
  view().C = 1;
  // Both offsets stay below the limits that the next tests pass, 1 degree of longitude and 0.7 of
  // latitude.
  report("4030.00N/10030.00W");  // 0.5 degree off on both axes
  EXPECT_EQ(view().centreLatitude, 40.0f);
  EXPECT_EQ(view().centreLongitude, 100.0f);
}

TEST_F(FollowTest, PassingTheLongitudeLimitKeepsTheStationAt80PercentAndCentresLatitude) {
  view().C = 1;
  report("4030.00N/10130.00W");  // 1.5 degrees west: past the limit of 1 (75 / (75 x 1))
  EXPECT_NEAR(view().centreLatitude, 40.5f, 1e-4);
  // The centre lies 0.8 of the limit east of the station (the side it left from).
  EXPECT_NEAR(view().centreLongitude, 101.5f - 0.8f, 1e-3);
  // The map was redrawn around the new centre: the map screen's cursor readout.
  EXPECT_EQ(test::cursorReadout(rig).substr(0, 4), " Lat") << rig.screenText();
  EXPECT_NE(view().C, 1.0f);
}

TEST_F(FollowTest, PassingTheLatitudeLimitKeepsTheStationAt80PercentAndCentresLongitude) {
  view().C = 1;
  report("3915.00N/09945.00W");  // 0.75 degree south: past 0.7, and 0.25 degree east
  // 3915.00N is 39.25 degrees, and 0.8 of the 0.7 limit is 0.56, so the centre comes to 39.81,
  // north of the station. Longitude 09945.00W is 99.75 and becomes the centre as it is.
  EXPECT_NEAR(view().centreLatitude, 39.25f + 0.8f * 0.7f, 1e-3);
  EXPECT_NEAR(view().centreLongitude, 99.75f, 1e-4);
}

TEST_F(FollowTest, AStationThatIsNotTrackedNeverMovesTheMap) {
  view().C = 1;
  store().work.trackedStation = -1;
  // At 3.5 degrees west of the centre this is far past the limit, so only the missing tracked
  // station keeps the map still.
  report("4030.00N/10330.00W");
  EXPECT_EQ(view().centreLatitude, 40.0f);
  EXPECT_EQ(view().centreLongitude, 100.0f);
}

}  // namespace
}  // namespace velt
