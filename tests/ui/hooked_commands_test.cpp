// The hooked commands: the position list's one-letter commands and the heard lists' show, all
// beacons, create position and delete.
#include "ui/hooked_commands.h"

#include <gtest/gtest.h>

#include <string>

#include "app/data_store.h"
#include "ui/ui_test_support.h"

namespace velt::test {
namespace {

std::string padded(std::string text, std::size_t width = 80) {
  text.resize(width, ' ');
  return text;
}

// The map of the test area with stations 1..3 on it (K1001 a managed object "+") and heard
// entries for K1001, K1002 and a station heard without a position (N3NOP).
struct ListStation {
  ListStation() {
    showAreaMap(rig);
    DataStore& s = rig.store();
    s.stations.stationRecord[0] = "N0CALL    211530 @211530/4000.00N/10000.00W-Own station";
    s.stations.stationRecord[1] = "K1001     211530 +211530/4005.00N/10010.00W/object";
    s.stations.stationRecord[2] = "K1002     211530 !******/3950.00N/09950.00W>a car";
    s.stations.stationRecord[3] = "K1003     211530 *211530/4001.00N/09959.00W.heard object";
    s.stations.stationCount = 3;
    s.heard.heardRecord[0] = "N0CALL    211530 @211530/Own status";
    s.heard.heardRecord[1] = "K1001     211530 object";
    s.heard.heardRecord[2] = "K1002     211530 a car";
    s.heard.heardRecord[3] = "N3NOP     211530 just a beacon";
    s.heard.heardCount = 3;
  }
  DataStore& store() { return rig.store(); }
  // Enter on entry index of the list just shown (page from 0), then the command key.
  void command(const std::string& list, int index, const std::string& key) {
    std::string keys = list;
    for (int i = 0; i <= index; ++i) keys += "{Down}";
    press(rig, keys + "{Enter}" + key);
  }
  // The report type (column 18) on the entry's row of the first page of "POSITS".
  std::string typeShown(int index) { return rig.text(6 + index, 18, 1); }
  // The flag column of the first four entries' rows on a freshly drawn position list ("T", "A",
  // "#" or blank).
  std::string flagsShown() {
    press(rig, "P");
    std::string flags;
    for (int row = 6; row <= 9; ++row) flags += rig.text(row, 10, 1);
    return flags;
  }
  // The names on a freshly drawn position list, down to its first empty row.
  std::string positionNames() {
    press(rig, "P");
    std::string names;
    for (int row = 6; row <= 22 && rig.row(row) != padded(""); ++row) {
      std::string name = rig.text(row, 1, 9);
      name.erase(name.find_last_not_of(' ') + 1);
      names += (names.empty() ? "" : " ") + name;
    }
    return names;
  }
  // The yellow list cursor mark (radius 4 at x 131) stands on the text row: its top and bottom.
  bool listMarkOnRow(int row) {
    const int y = 62 + (row - 5) * 14;
    return rig.pixel(131, y - 3) == 14 && rig.pixel(131, y + 3) == 14;
  }
  // The map is on the screen: its range readout on row 1, which no list screen writes.
  bool mapShown() {
    rig.runFor(0.5);
    return rig.text(1, 1, 14) == " Rng  64 Miles";
  }
  // Row 1, columns 23-45, after the next five-second task: " AUTO-TRACK MODE IS ON " while a
  // station is tracked.
  std::string trackingNotice() {
    rig.runFor(6);
    return rig.text(1, 23, 23);
  }
  std::string readout() { return cursorReadout(rig); }
  Rig rig;
};

// How often a line went to the TNC in what it was sent.
int timesSent(const std::string& sent, const std::string& line) {
  int times = 0;
  for (std::size_t at = sent.find(line); at != std::string::npos; at = sent.find(line, at + 1)) {
    ++times;
  }
  return times;
}

TEST(PositionCommands, TheMenuAndTheObjectCommands) {
  ListStation station;
  DataStore& store = station.store();
  Rig& rig = station.rig;
  station.command("P", 1, "Q");
  // Q on a managed object: no longer transmitted.
  EXPECT_EQ(station.typeShown(1), "*");
  EXPECT_EQ(rig.row(25), padded("")) << "the menu row is cleared after the answer";
  // U makes it managed again and restarts its schedule while uplinks are on: the TNC gets it at
  // the next five-second task and once more some fifteen seconds on (the first period of 8
  // seconds grown once), not five minutes on.
  rig.openTnc();
  store.schedule.transmitPeriod[1] = 300;
  store.schedule.nextTransmitTime[1] = 99999;
  rig.advance(10);
  station.command("P", 1, "U");
  EXPECT_EQ(rig.text(7, 10, 9), " 211530 +") << "the line is rewritten with the new type";
  const std::string object = "K1001    *211530/4005.00N/10010.00W/object\r";
  rig.takeSentToTnc();
  rig.runFor(10);
  EXPECT_EQ(rig.takeSentToTnc(), object) << "at once";
  rig.runFor(20);
  EXPECT_EQ(rig.takeSentToTnc(), object) << "once more after its short period";
  // K kills it: "_", sent at once and on the decaying schedule again.
  store.schedule.transmitPeriod[1] = 300;
  store.schedule.nextTransmitTime[1] = rig.clock() + 300;
  station.command("P", 1, "K");
  EXPECT_EQ(station.typeShown(1), "_");
  rig.takeSentToTnc();
  rig.runFor(10);
  const std::string killed = "K1001    _211530/4005.00N/10010.00W/object\r";
  EXPECT_EQ(rig.takeSentToTnc(), killed) << "at once";
  rig.runFor(20);
  EXPECT_EQ(rig.takeSentToTnc(), killed) << "once more after its short period";
  // K and Q act only on a managed object.
  station.command("P", 2, "K");
  station.command("P", 2, "Q");
  EXPECT_EQ(station.typeShown(2), "!");
  // With uplinks off (CONTROLS, U) U changes the type but not the schedule: once uplinks are on
  // again the object goes out on the schedule it had, at once (it was due) and next after its
  // 300 seconds grown once (452 s), not after the short first period.
  press(rig, "CU");
  store.schedule.transmitPeriod[3] = 300;
  station.command("P", 3, "U");
  EXPECT_EQ(station.typeShown(3), "+");
  press(rig, "CU");
  const std::string uplinked = "K1003    *211530/4001.00N/09959.00W.heard object\r";
  rig.takeSentToTnc();
  rig.runFor(10);
  EXPECT_EQ(timesSent(rig.takeSentToTnc(), uplinked), 1) << "due since before";
  rig.runFor(440);
  EXPECT_EQ(timesSent(rig.takeSentToTnc(), uplinked), 0) << "not on a restarted schedule";
  rig.runFor(20);
  EXPECT_EQ(timesSent(rig.takeSentToTnc(), uplinked), 1) << "after its period grown once";
}

TEST(PositionCommands, TheMenuTextAndFrame) {
  ListStation station;
  Rig& rig = station.rig;
  press(rig, "P{Down}{Down}{Enter}" + shot(rig, "menu") + "{Esc}");
  const Photo menu = photo(rig, "menu");
  EXPECT_EQ(menu.row(25),
            " CMDS:  Alarm, Change, Delete, Kill, Move, QuitXmit, Show, Track, Uplink, #Mark ");
  EXPECT_TRUE(framedIn(menu.pixels, 0, 24 * 14, 639, 25 * 14 - 1, 11));
}

TEST(PositionCommands, MarkTrackAndAlarmTheSameEntryShowOnlyT) {
  ListStation station;
  DataStore& store = station.store();
  Rig& rig = station.rig;
  station.command("P", 2, "#");
  EXPECT_EQ(rig.text(8, 10, 1), "#");
  press(rig, "{Enter}T");
  EXPECT_EQ(rig.text(8, 10, 1), "T");
  press(rig, "{Enter}A");
  EXPECT_EQ(rig.text(8, 10, 1), "T");
  press(rig, "P");
  EXPECT_EQ(rig.text(8, 1, 10), "K1002    T");
  EXPECT_TRUE(station.listMarkOnRow(5)) << "a fresh list: the mark above the first entry";
  // A second T and A switch them off again; the alarm's pending sound with it.
  store.work.alarmPending = true;
  station.command("P", 2, "T");
  EXPECT_EQ(rig.text(8, 10, 1), "A") << "not tracked: the alarm set before shows";
  press(rig, "{Enter}A");
  EXPECT_EQ(station.flagsShown(), "  # ") << "no entry tracked or alarmed";
  // The next five-second task shows no tracking and sounds no alarm.
  EXPECT_EQ(station.trackingNotice(), std::string(23, ' '));
  EXPECT_EQ(alarmTonesSince(rig), 0);
}

TEST(PositionCommands, DeleteRemovesTheEntryButNeverTheOwnRecord) {
  ListStation station;
  Rig& rig = station.rig;
  station.command("P", 0, "D");
  EXPECT_EQ(station.positionNames(), "N0CALL K1001 K1002 K1003");
  station.command("P", 2, "D");
  // Rewritten down to the page's new last entry: the copy K1003 leaves at index 3 is not shown.
  EXPECT_EQ(rig.text(8, 1, 5), "K1003") << "the list below is rewritten";
  EXPECT_EQ(rig.row(9), padded("")) << "and the old last row cleared";
  EXPECT_TRUE(station.listMarkOnRow(7)) << "the cursor moved up a row";
  EXPECT_FALSE(station.listMarkOnRow(8));
  // Keys on the emptied row below the list, and on a deleted entry, do nothing: the two entries
  // after the own one that the delete left (the copy at index 3 would show as a third), and
  // nothing tracked.
  press(rig, "{Down}{Down}{Enter}D{Enter}T");
  EXPECT_EQ(station.positionNames(), "N0CALL K1001 K1003");
  EXPECT_EQ(station.trackingNotice(), std::string(23, ' '));
}

TEST(PositionCommands, ChangeAndMoveHookTheEntryOnTheMapShowCentresOnIt) {
  ListStation station;
  DataStore& store = station.store();
  Rig& rig = station.rig;
  station.command("P", 2, "M");
  EXPECT_EQ(rig.text(22, 1, 16), "Hooked K1002    ");
  EXPECT_EQ(
      rig.row(25),
      padded("***|  Move cursor then INS to re-position  |  D to delete  |  U to UNHOOK  |***"));
  EXPECT_EQ(station.readout(), " Lat  39 50   N| Lon 099 50   W") << "the cursor on K1002";
  EXPECT_TRUE(station.mapShown());
  press(rig, "{Enter}");
  EXPECT_EQ(rig.text(22, 1, 7), "Cursr@ ") << "released";

  station.command("P", 1, "C");
  EXPECT_EQ(rig.text(22, 1, 12), "Hooked K1001");

  press(rig, "{Enter}");
  store.stations.stationRecord[2].setAt(34, '\\');
  station.command("P", 2, "S");
  EXPECT_NE(rig.text(22, 1, 6), "Hooked") << "nothing hooked";
  EXPECT_EQ(station.readout(), " Lat  39 50   N| Lon 099 50   W") << "the map centred on K1002";
  EXPECT_TRUE(station.mapShown());
  press(rig, "P");
  EXPECT_EQ(rig.text(8, 34, 1), "/") << "the separator after the latitude";
}

TEST(HeardCommands, ShowAndCreateWithAndWithoutAPosition) {
  ListStation station;
  Rig& rig = station.rig;
  // S on a heard station without a position does nothing.
  station.command("L", 3, "S");
  EXPECT_EQ(rig.text(2, 5, 36), " LATEST BCNS time of latest receipt ") << "still the list";
  EXPECT_EQ(station.positionNames(), "N0CALL K1001 K1002 K1003");
  // S on one with a position shows it on the map.
  station.command("L", 2, "S");
  EXPECT_EQ(station.readout(), " Lat  39 50   N| Lon 099 50   W") << "the map centred on K1002";
  EXPECT_TRUE(station.mapShown());
  EXPECT_NE(rig.text(22, 1, 6), "Hooked") << "nothing hooked";
  // C on one with a position shows it like S, and adds nothing.
  station.command("L", 1, "C");
  EXPECT_EQ(station.readout(), " Lat  40 05   N| Lon 100 10   W") << "the map centred on K1001";
  EXPECT_TRUE(station.mapShown());
  EXPECT_EQ(station.positionNames(), "N0CALL K1001 K1002 K1003");
  // C on one without: a new entry without a position, hooked on the map, the cursor at the
  // centre for Ins.
  station.command("L", 3, "C");
  EXPECT_EQ(rig.text(22, 1, 12), "Hooked N3NOP");
  EXPECT_EQ(rig.text(23, 1, 38), "Pos:@******/0000.00N/00000.00W/000/000");
  EXPECT_EQ(station.readout(), " Lat  40 05   N| Lon 100 10   W") << "the cursor at the centre";
  EXPECT_EQ(station.positionNames(), "N0CALL K1001 K1002 K1003 N3NOP");
  EXPECT_EQ(rig.text(10, 1, 51), "N3NOP     211530 @******/0000.00N/00000.00W/000/000");
}

TEST(HeardCommands, CreateIsRefusedWhenThePositionListIsFull) {
  ListStation station;
  DataStore& store = station.store();
  for (int i = 4; i <= 79; ++i) {
    store.stations.stationRecord[i] =
        "Z" + std::to_string(i) + "       211530 !******/4000.00N/10000.00W>";
  }
  store.stations.stationCount = 79;
  Rig& rig = station.rig;
  station.command("L", 3, "C");
  EXPECT_EQ(rig.text(23, 1, 30), "***  ARRAYS ARE FULL.  DELETE ");
  press(rig, "P");
  EXPECT_EQ(rig.text(7, 1, 5), "K1001") << "nothing shifted out";
  press(rig, "{PgDn}{PgDn}{PgDn}{PgDn}");
  EXPECT_EQ(rig.text(5, 69, 8), "Pg 5of 5");
  EXPECT_EQ(rig.text(21, 1, 4), "Z79 ") << "the last entry, nothing added after it";
  EXPECT_EQ(rig.row(22), padded(""));
}

TEST(HeardCommands, DeleteMovesTheLaterEntriesWithTheirCounts) {
  ListStation station;
  DataStore& store = station.store();
  Rig& rig = station.rig;
  store.heard.hourSlot = 2;
  store.heard.hourlyCount[1][2] = 5;
  store.heard.hourlyCount[2][3] = 7;
  store.heard.heardHeader[3] = "N3NOP>BEACON:";
  // The heard log: entries 1 on from row 7, the counts of hour slots 2 and 1 after the name.
  auto heardLog = [&rig] {
    press(rig, "H");
    return rig.text(7, 1, 16) + "|" + rig.text(8, 1, 16) + "|" + rig.text(9, 1, 16) + "|" +
           rig.text(10, 1, 16);
  };
  // Only on the latest beacons, and never the own entry.
  station.command("H", 1, "D");
  station.command("L", 0, "D");
  EXPECT_EQ(heardLog(),
            "K1001      .  . |K1002      .  5 |N3NOP      7  . |                ");
  station.command("L", 1, "D");
  // Rewritten down to the page's new last entry: the copy N3NOP leaves at index 3 is not shown.
  EXPECT_EQ(rig.text(7, 1, 5), "K1002");
  EXPECT_EQ(rig.text(8, 1, 5), "N3NOP");
  EXPECT_EQ(rig.row(9), padded(""));
  EXPECT_EQ(heardLog(),
            "K1002      .  5 |N3NOP      7  . |                |                ");
  press(rig, "D");
  EXPECT_EQ(rig.row(8), padded("N3NOP>BEACON:")) << "the header moved with its entry";
}

TEST(HeardCommands, AllBeaconsListsTheStationsLogLines) {
  ListStation station;
  DataStore& store = station.store();
  store.beaconLog.beaconLogLines[1] = "K1002     211520 an older text";
  store.beaconLog.beaconLogLines[2] = "K1001     211521 someone else";
  store.beaconLog.beaconLogCount = 2;
  station.command("L", 2, "A");
  EXPECT_EQ(station.rig.text(1, 4, 45), " ALL BEACONS, SHOWN AT TIME OF FIRST RECEIPT ");
  EXPECT_EQ(station.rig.text(3, 30, 17), " ONLY FROM  K1002");
  EXPECT_EQ(station.rig.row(5), padded("K1002     211520 an older text"));
  EXPECT_EQ(station.rig.row(6), padded(""));
}

}  // namespace
}  // namespace velt::test

namespace velt::test {
namespace {

// Keys of the lists and the hooked commands in a long scramble over full lists with the longest
// fields: every step stays inside its tables and rows (the sanitizers watch the indexes).
TEST(ListKeys, AScrambleOfKeysOverFullListsStaysInsideTheTables) {
  ListStation station;
  DataStore& store = station.store();
  for (int i = 0; i <= 79; ++i) {
    std::string record = "S" + std::to_string(i);
    record.resize(10, ' ');
    record += "211530 +211530/40" + std::to_string(10 + i % 50) + ".00N/100" +
              std::to_string(10 + i % 50) + ".00W" + (i % 3 ? ">" : "_");
    record.resize(80, 'c');
    store.stations.stationRecord[i] = record;
  }
  store.stations.stationCount = 79;
  for (int i = 0; i <= 59; ++i) {
    store.heard.heardRecord[i] = "S" + std::to_string(i) + std::string(118, 'h');
    store.heard.heardHeader[i] = std::string(50, 'd');
  }
  store.heard.heardCount = 59;
  const char* keys[] = {"L",      "H",       "P",       "{Up}", "{Down}", "{Down}", "{PgUp}",
                        "{PgDn}", "{Enter}", "{Enter}", "+",    "-",      "N",      "A",
                        "T",      "#",       "K",       "D",    "J",      " "};
  std::uint32_t seed = 12345;
  std::string script;
  for (int i = 0; i < 800; ++i) {
    seed = seed * 1103515245u + 12345u;
    script += keys[(seed >> 16) % (sizeof keys / sizeof keys[0])];
  }
  press(station.rig, script);
  // Read in the tables: the screens clamp the counts and normalise the page before they show
  // them, so no screen could show a bound broken here.
  EXPECT_LE(store.stations.stationCount, 79);
  EXPECT_GE(store.stations.stationCount, 0);
  EXPECT_LE(store.heard.heardCount, 59);
  EXPECT_GE(store.lists.heardTop, 0);
  EXPECT_LE(store.lists.heardLast, store.heard.heardCount);
  EXPECT_LE(store.lists.positionLast, store.stations.stationCount);
}

}  // namespace
}  // namespace velt::test
