// Backups: the file layout, the save and its names, the reload (merge and replace) and what a
// damaged backup does.
#include "files/backups.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "base/text_helpers.h"
#include "files/backup_file.h"
#include "files/beacon_log.h"
#include "files/files_test_support.h"
#include "files/track_history.h"
#include "ui/file_commands.h"
#include "ui/menus.h"
#include "ui/ui_test_support.h"

namespace velt::test {
namespace {

class BackupsTest : public FilesTest {
 protected:
  // A small station: 2 heard entries with counts in 2 hour slots, 3 stations, 2 log lines.
  void smallStation() {
    fillHeard(2);
    fillStations(3);
    HeardList& heard = store().heard;
    heard.hourSlot = 2;
    heard.hourlyCount[1][0] = 14;
    heard.hourlyCount[1][1] = 3;
    heard.hourlyCount[1][2] = 0;
    heard.hourlyCount[2][0] = 15;
    heard.hourlyCount[2][1] = 12;
    heard.hourlyCount[2][2] = 99;
    logLine(store(), "first log line   ");
    logLine(store(), "second log line");
    store().view.centreLatitude = 40.5f;
    store().view.centreLongitude = 100.25f;
    store().view.rangeMiles = 64;
  }
  // Saves with the proposal, answering the name prompt with answer.
  bool save(const std::string& proposal, const std::string& answer = "") {
    rig.typeKeys(answer + "{Enter}");
    return saveBackupAs(store(), proposal);
  }
  void reload(const std::string& answer) {
    rig.typeKeys(answer + "{Enter}");
    reloadBackup(store());
  }
  // Whether the position list ("P") is shown while the station runs without a TNC: only for
  // ten minutes after a reload, otherwise the map is drawn (the map of the test data, here).
  static bool positionsShownWithoutTnc(Rig& station) {
    showAreaMap(station);
    station.store().settings.tncMode = "NONE";
    press(station, "P");
    station.store().settings.tncMode = "TNC";
    return station.text(2, 3, 11) == " POSITIONS ";
  }
};

TEST_F(BackupsTest, TheBackupHoldsCountsViewListsLogAndHourlyCounts) {
  smallStation();
  ASSERT_TRUE(save(quitBackupName));
  // The first line holds the heard count, station count, log line count and hour slot, in that
  // order: 2, 3, 2, 2. The records follow in the order heard, stations, log, and the hourly counts
  // close the file without a line end.
  const std::string expected =
      " 2             3             2             2 \r\n"
      " 40.5  100.25  64 \r\n" +
      heardLine(1) + "\r\n" + heardLine(2) + "\r\n" + stationLine(1) + "\r\n" + stationLine(2) +
      "\r\n" + stationLine(3) + "\r\n" +
      "first log line\r\nsecond log line\r\n"
      " 14  3  0  15  12  99 ";
  EXPECT_EQ(rig.readFile("BAKS/BACKUP.BK"), expected);
  EXPECT_EQ(rig.text(24, 1, 24), "SAVING BACKUP=BACKUP.BK ");
}

TEST_F(BackupsTest, TheQuitSaveWritesNoTrackHistoryOrLogAndAnyOtherNameIsAFullSave) {
  smallStation();
  addTrackRecord(store(), stationLine(7));
  store().switches.log = false;
  ASSERT_TRUE(save(quitBackupName));
  EXPECT_TRUE(folderNames("HSTS").empty());
  EXPECT_TRUE(folderNames("LOGS").empty());
  EXPECT_EQ(folderNames("BAKS"), std::vector<std::string>{"BACKUP.BK"});

  // The proposal BKddhhmm.BK; the full save writes all three even with the logging switch off.
  rig.typeKeys("{Enter}");
  saveBackup(store());
  EXPECT_EQ(folderNames("BAKS"), (std::vector<std::string>{"BACKUP.BK", "BK211230.BK"}));
  EXPECT_EQ(fileLines("HSTS/TK211230.HST"), std::vector<std::string>{stationLine(7)});
  EXPECT_EQ(fileLines("LOGS/BL211230.LOG"),
            (std::vector<std::string>{"first log line", "second log line"}));
  // The full save is over: with the logging switch still off the next writes add nothing.
  addTrackRecord(store(), stationLine(8));
  logLine(store(), "third log line");
  saveTrackHistory(store());
  writeBeaconLog(store());
  EXPECT_EQ(fileLines("HSTS/TK211230.HST"), std::vector<std::string>{stationLine(7)});
  EXPECT_EQ(fileLines("LOGS/BL211230.LOG"),
            (std::vector<std::string>{"first log line", "second log line"}));
}

TEST_F(BackupsTest, ATypedNameReplacesTheProposalAndGetsBkWhenItHasNoExtension) {
  const struct {
    const char* answer;
    const char* file;
  } cases[] = {
      {"FREQ1452", "FREQ1452.BK"},
      {"field.day", "field.day"},
      {"A.", "A..BK"},  // a dot in the first two characters is no extension
      {"AB.X", "AB.X"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(save("BK211230.BK", c.answer));
    EXPECT_TRUE(rig.fileExists(std::string("BAKS/") + c.file)) << c.answer;
  }
}

TEST_F(BackupsTest, ReloadAnswersNameTheirFiles) {
  // Four digits become FREQ or, with hf set, HF plus the digits. Six digits with hf set also get
  // HF, while five or seven digits are taken as a plain name. The answer b means the quit backup
  // in either mode. Names come back in upper case, and .BK is added only where no extension was
  // typed.
  const struct {
    const char* answer;
    bool hf;
    const char* name;
  } cases[] = {
      {"1452", false, "FREQ1452.BK"},
      {"145200", true, "HF145200.BK"},
      {"14520", false, "14520.BK"},
      {"b", false, "BACKUP.BK"},
      {"b", true, "BACKUP.BK"},
      {"1452", true, "HF1452.BK"},
      {"1452000", true, "1452000.BK"},
      {"field.day", false, "FIELD.DAY"},
      {"x", false, "X.BK"},
  };
  for (const auto& c : cases) EXPECT_EQ(reloadFileName(c.answer, c.hf), c.name) << c.answer;
}

TEST_F(BackupsTest, AReloadedFrequencyFileIsProposedByTheNextSave) {
  smallStation();
  ASSERT_TRUE(save("FREQ1452.BK"));
  reload("1452");
  rig.typeKeys("{Enter}");
  saveBackup(store());
  EXPECT_NE(rig.screenText().find("Enter file if other than (FREQ1452.BK)"), std::string::npos);
  EXPECT_EQ(rig.text(24, 1, 25), "SAVING BACKUP=FREQ1452.BK");
}

TEST_F(BackupsTest, ASaveThenAReloadIntoAFreshStationGivesTheSamePicture) {
  smallStation();
  store().heard.heardRecord[2] = heardLine(2) + " " + std::string(80, 'L');  // past column 80
  store().stations.stationRecord[2].setAt(18, '+');  // an object this station sends
  ASSERT_TRUE(save(quitBackupName));
  const std::string saved = rig.readFile("BAKS/BACKUP.BK");

  Rig fresh(options());
  std::filesystem::create_directories(std::filesystem::path(fresh.home()) / "BAKS");
  fresh.writeFile("BAKS/BACKUP.BK", saved);
  fresh.typeKeys("b{Enter}");
  reloadBackup(fresh.store());
  // The latest beacons follow, as "L" shows them: each record cut to its row.
  EXPECT_EQ(fresh.text(2, 5, 36), " LATEST BCNS time of latest receipt ");
  EXPECT_EQ(fresh.row(7), padded(heardLine(1), 80));
  EXPECT_EQ(fresh.row(8), (heardLine(2) + " " + std::string(80, 'L')).substr(0, 80));
  EXPECT_EQ(fresh.row(9), std::string(80, ' '));
  // Saved again, the fresh station writes the same file but for the object mark: the counts, the
  // view, both lists, the log and the hourly counts came back. The object comes back as one heard
  // from another station.
  std::string expected = saved;
  const std::size_t object = expected.find(stationLine(2).substr(0, 17) + "+");
  ASSERT_NE(object, std::string::npos);
  expected[object + 17] = '*';
  resaved(fresh);
  EXPECT_EQ(fresh.readFile("BAKS/BACKUP.BK"), expected);
  // The reload counts as one just made: the lists are shown without a TNC.
  EXPECT_TRUE(positionsShownWithoutTnc(fresh)) << fresh.screenText();
}

TEST_F(BackupsTest, ABackupSavedByAnEditorWithAByteOrderMarkLoads) {
  smallStation();
  ASSERT_TRUE(save(quitBackupName));
  const std::string saved = rig.readFile("BAKS/BACKUP.BK");
  Rig fresh(options());
  fresh.writeFile("BAKS/BACKUP.BK", "\xEF\xBB\xBF" + saved);
  fresh.typeKeys("b{Enter}");
  reloadBackup(fresh.store());
  EXPECT_EQ(fresh.screenText().find("was not loaded"), std::string::npos) << fresh.screenText();
  const BackupFile back = resaved(fresh);
  EXPECT_EQ(back.heardCount, 2);
  EXPECT_EQ(back.stationCount, 3);
  ASSERT_EQ(back.stationRecords.size(), 3u);
  EXPECT_EQ(back.stationRecords[2], stationLine(3));
  EXPECT_EQ(back.rangeMiles, 64.0f);
}

TEST_F(BackupsTest, AMergeOf30StationsInto60Keeps79) {
  fillStations(30, "FL");
  fillHeard(30, "FL");
  ASSERT_TRUE(save("FILE30.BK"));
  fillStations(60);
  fillHeard(40);
  logLine(store(), "the station's own log line");
  reload("FILE30");
  const BackupFile merged = resaved();
  EXPECT_EQ(merged.stationCount, 79);
  ASSERT_EQ(merged.stationRecords.size(), 79u);
  EXPECT_EQ(merged.stationRecords[59], stationLine(60));
  EXPECT_EQ(merged.stationRecords[60], stationLine(1, "211230", "FL"));
  EXPECT_EQ(merged.stationRecords[78], stationLine(19, "211230", "FL"));
  // Nothing is written past the list: the slot after its last entry, which no screen or file
  // shows, stays empty.
  EXPECT_TRUE(store().stations.stationRecord[80].blank());
  EXPECT_EQ(merged.heardCount, 59);
  ASSERT_EQ(merged.heardRecords.size(), 59u);
  EXPECT_EQ(merged.heardRecords[58], heardLine(19, "211230", "FL"));
  // A merge reads no log: the station's own stays.
  EXPECT_EQ(merged.logLines, std::vector<std::string>{"the station's own log line"});
}

TEST_F(BackupsTest, AnEmptyAnswerAbortsTheLoadAndAMissingFileChangesNothing) {
  smallStation();
  reload("");
  EXPECT_EQ(rig.text(1, 1, 30), "VELT HAS RESUMED PROCESSING...");
  EXPECT_EQ(rig.text(23, 1, 26), "Enter next VELT command...");
  EXPECT_EQ(rig.text(25, 1, 16), "load aborted... ");
  reload("NOSUCH");
  EXPECT_NE(rig.screenText().find("BAKS\\NOSUCH.BK is not there."), std::string::npos);
  EXPECT_NE(rig.screenText().find("Nothing was loaded."), std::string::npos);
  // With no backup in the folder the list says so, and the question keeps its row.
  EXPECT_NE(rig.screenText().find("No backup files."), std::string::npos) << rig.screenText();
  EXPECT_EQ(resaved().stationCount, 3);
  // Neither counts as a reload: without a TNC the map is drawn in place of the lists.
  EXPECT_FALSE(positionsShownWithoutTnc(rig)) << rig.screenText();
}

TEST_F(BackupsTest, DamagedBackupsChangeNothingOrStayWithinTheLists) {
  const std::string good = " 1  1  1  1 \r\n 40  100  64 \r\n" + heardLine(1, "211230", "DM") +
                           "\r\n" + stationLine(1, "211230", "DM") + "\r\nlog\r\n 5  6 ";
  std::string big = " 70  90  60  30 \r\n 40  100  64 \r\n";
  for (int n = 1; n <= 70; ++n) big += heardLine(n, "211230", "BG") + "\r\n";
  for (int n = 1; n <= 90; ++n) big += stationLine(n, "211230", "BG") + "\r\n";
  for (int n = 1; n <= 60; ++n) big += "log " + std::to_string(n) + "\r\n";
  for (int n = 0; n < 30 * 71; ++n) big += " 7 ";
  const struct {
    const char* what;
    std::string contents;
    bool loads;
  } cases[] = {
      {"whole", good, true},
      {"truncated in the stations", good.substr(0, good.find("DM01      211230 !")), false},
      {"without hourly counts", good.substr(0, good.rfind("log") + 5), false},
      {"empty", "", false},
      {"a negative hour slot", " 1  1  1 -1 \r\n 40  100  64 \r\nA\r\nB\r\nC\r\n", false},
      {"counts that are no numbers", " x  y  z  w \r\n 40  100  64 \r\n", false},
      {"counts larger than the lists", big, true},
      {"a 10 KB line and binary bytes",
       " 1  1  0  0 \r\n 40  100  64 \r\n" + std::string(10240, 'Z') + "\r\n" +
           std::string("\x01\xff\x7f\x80 binary", 12) + "\r\n",
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    store().stations.stationCount = 0;
    store().heard.heardCount = 0;
    fillStations(2, "OLD");
    store().heard.heardCount = 0;  // an empty heard list: the backup replaces the lists
    rig.writeFile("BAKS/CASE.BK", c.contents);
    reload("CASE");
    if (c.loads) {
      const BackupFile back = resaved();
      EXPECT_LE(back.stationCount, 79);
      EXPECT_LE(back.heardCount, 59);
      EXPECT_LE(back.logCount, lastBeaconLogRow);
      EXPECT_LE(back.hourSlot, 23);
      EXPECT_TRUE(back.stationRecords.empty() ||
                  back.stationRecords[0] != stationLine(1, "211230", "OLD"));
    } else {
      EXPECT_NE(rig.screenText().find("BAKS\\CASE.BK was not loaded: "), std::string::npos);
      EXPECT_NE(rig.screenText().find("Nothing was changed."), std::string::npos);
      const BackupFile back = resaved();
      EXPECT_EQ(back.stationCount, 2);
      ASSERT_FALSE(back.stationRecords.empty());
      EXPECT_EQ(back.stationRecords[0], stationLine(1, "211230", "OLD"));
    }
  }
  // The big file: every list full to its last entry, the rest dropped.
  rig.writeFile("BAKS/CASE.BK", big);
  store().stations.stationCount = 0;
  store().heard.heardCount = 0;
  reload("CASE");
  const BackupFile back = resaved();
  EXPECT_EQ(back.stationCount, 79);
  EXPECT_EQ(back.heardCount, 59);
  EXPECT_EQ(back.logCount, 49);
  EXPECT_EQ(back.hourSlot, 23);
  // The last count written is that of slot 23, entry 59.
  ASSERT_EQ(back.hourlyCounts.size(), 23u * 60u);
  EXPECT_EQ(back.hourlyCounts.back(), 7);
  ASSERT_EQ(back.stationRecords.size(), 79u);
  EXPECT_EQ(back.stationRecords[78], stationLine(79, "211230", "BG"));
}

TEST_F(BackupsTest, AMissingFolderOrAFullDiskKeepsTheOldFileAndSaysSo) {
  smallStation();
  ASSERT_TRUE(save("KEEP.BK"));
  const std::string old = rig.readFile("BAKS/KEEP.BK");
  fillStations(79);  // a much longer backup that will not fit

  // The disk is full once a file passes 600 bytes.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  struct sigaction previous {};
  sigaction(SIGXFSZ, &ignore, &previous);
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  rlimit small = limit;
  small.rlim_cur = 600;
  setrlimit(RLIMIT_FSIZE, &small);
  const bool saved = save("KEEP.BK");
  setrlimit(RLIMIT_FSIZE, &limit);
  sigaction(SIGXFSZ, &previous, nullptr);

  EXPECT_FALSE(saved);
  EXPECT_EQ(rig.readFile("BAKS/KEEP.BK"), old);
  EXPECT_EQ(folderNames("BAKS"), std::vector<std::string>{"KEEP.BK"});  // no temporary left
  EXPECT_EQ(rig.text(23, 1, 57), "*** BAKS\\KEEP.BK NOT SAVED: File too large; old file kept");
  EXPECT_TRUE(folderNames("HSTS").empty());  // the save stopped there
  EXPECT_EQ(resaved().stationCount, 79);

  removeFolder("BAKS");
  EXPECT_FALSE(save("KEEP.BK"));
  EXPECT_EQ(rig.text(1, 60, 21), "ERROR! Check your VEL");
  // The log keeps its lines.
  std::filesystem::create_directories(std::filesystem::path(rig.home()) / "BAKS");
  EXPECT_EQ(resaved().logLines,
            (std::vector<std::string>{"first log line", "second log line"}));
}

// A loop of saves killed at random moments: the backup, the track history and the beacon log are
// always a whole old or new file.
TEST_F(BackupsTest, FilesKilledWhileSavingAreAlwaysWhole) {
  // A whole file ends with its line end, and each of its lines is a whole line of one save (a
  // second save in the same minute adds its lines to the file).
  const auto wholeLines = [&](const std::string& name, const auto& lineOfSave) {
    if (!rig.fileExists(name)) return;
    const std::string text = rig.readFile(name);
    ASSERT_GE(text.size(), 2u) << name;
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n") << name;
    for (const std::string& line : textLines(text)) {
      EXPECT_TRUE(lineOfSave(line.substr(0, 2), line)) << name << ": " << line;
    }
  };
  const auto trackLine = [](const std::string& prefix, const std::string& line) {
    const std::size_t end = line.find(' ');
    if (end == std::string::npos || end < 3 || line.find_first_not_of("0123456789", 2) != end) {
      return false;
    }
    return line == stationLine(std::stoi(line.substr(2, end - 2)), "211230", prefix);
  };
  const auto logLine = [](const std::string& prefix, const std::string& line) {
    const std::size_t number = line.rfind(' ') + 1;
    return line == prefix + " log line " + line.substr(number) &&
           line.find_first_not_of("0123456789", number) == std::string::npos;
  };
  std::mt19937 random(1452);
  for (int round = 0; round < 12; ++round) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Every save writes a different picture, each one whole in itself; every other one is a
      // full save, with a track memory and a beacon log of its own.
      for (int n = 0;; ++n) {
        const std::string prefix = "K" + std::to_string(n % 10);
        fillStations(1 + n % 79, prefix);
        store().track.trackCount = 1 + n % 150;
        for (int i = 1; i <= store().track.trackCount; ++i) {
          store().track.trackRecords[i] = stationLine(i, "211230", prefix);
        }
        store().beaconLog.beaconLogCount = 1 + n % 40;
        for (int i = 1; i <= store().beaconLog.beaconLogCount; ++i) {
          store().beaconLog.beaconLogLines[i] = prefix + " log line " + std::to_string(i);
        }
        rig.typeKeys("{Enter}");
        saveBackupAs(store(), n % 2 == 0 ? quitBackupName : "FULL.BK");
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(2000 + random() % 40000));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    SCOPED_TRACE("round " + std::to_string(round));
    for (const char* name : {"BAKS/BACKUP.BK", "BAKS/FULL.BK"}) {
      if (!rig.fileExists(name)) continue;
      const BackupFile file = readBackup(fileLines(name));
      ASSERT_TRUE(file.allWhole) << name << ": " << file.fault;
      ASSERT_EQ(file.stationRecords.size(), static_cast<std::size_t>(file.stationCount));
      const std::string prefix = file.stationRecords.front().substr(0, 2);
      for (const std::string& record : file.stationRecords) EXPECT_EQ(record.substr(0, 2), prefix);
    }
    wholeLines("HSTS/TK211230.HST", trackLine);
    wholeLines("LOGS/BL211230.LOG", logLine);
  }
  // A temporary cut short by the kill is a hidden file: the list of backups passes over it.
  for (const std::string& name : rig.platform().files().match("BAKS\\*.BK")) {
    EXPECT_TRUE(name == "BACKUP.BK" || name == "FULL.BK") << name;
  }
}

TEST_F(BackupsTest, TheFileMenuSavesAndLoads) {
  smallStation();
  rig.typeKeys("S{Enter}");
  fileMenu(store());
  EXPECT_TRUE(rig.fileExists("BAKS/BK211230.BK"));
  store().stations.stationCount = 0;
  store().heard.heardCount = 0;
  rig.typeKeys("L" + shot(rig, "prompt") + "BK211230{Enter}");
  fileMenu(store());
  std::string listed;
  for (const std::string& row : photo(rig, "prompt").rows) listed += row;
  EXPECT_NE(listed.find("BK211230.BK"), std::string::npos);  // listed before the prompt
  EXPECT_EQ(rig.text(2, 5, 36), " LATEST BCNS time of latest receipt ")
      << "then the latest beacons";
  EXPECT_EQ(resaved().stationCount, 3);
}

}  // namespace
}  // namespace velt::test
