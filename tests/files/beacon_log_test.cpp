// The beacon log and the beacon-log files.
#include "files/beacon_log.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "files/files_test_support.h"

namespace velt::test {
namespace {

std::string logText(int n) {
  return "W1AW-" + std::to_string(n) + ">VELT:beacon number " + std::to_string(n);
}

class BeaconLogTest : public FilesTest {
 protected:
  void logLines(int count, int first = 1) {
    for (int n = first; n < first + count; ++n) logLine(store(), logText(n));
  }
  // The log's lines as the quit backup holds them (a save that leaves the log as it is).
  std::vector<std::string> logAsSaved() { return resaved().logLines; }
  // The log texts first..last, as lines of a file.
  static std::vector<std::string> textsOf(int first, int last) {
    std::vector<std::string> lines;
    for (int n = first; n <= last; ++n) lines.push_back(logText(n));
    return lines;
  }
  // The bytes of a log file holding the lines first..last once each.
  static std::string fileOf(int first, int last) {
    std::string text;
    for (int n = first; n <= last; ++n) text += logText(n) + "\r\n";
    return text;
  }
};

TEST_F(BeaconLogTest, The49thLineWritesTheFileOf48AndKeepsTheTenNewest) {
  logLines(48);
  EXPECT_TRUE(folderNames("LOGS").empty());
  // The 49th line writes the 48 held before it.
  logLines(1, 49);
  EXPECT_EQ(fileLines("LOGS/BL211230.LOG"), textsOf(1, 48));
  // The log then holds the ten newest of them and the new line as line 11.
  EXPECT_EQ(logAsSaved(), textsOf(39, 49));
}

TEST_F(BeaconLogTest, LinesAreCutTo120CharactersAndWrittenWithoutTrailingBlanks) {
  logLine(store(), std::string(130, 'x'));
  logLine(store(), "short   ");
  writeBeaconLog(store());
  EXPECT_EQ(rig.readFile("LOGS/BL211230.LOG"), std::string(120, 'x') + "\r\nshort\r\n");
  // Ten lines or fewer stay as they are.
  EXPECT_EQ(logAsSaved(), (std::vector<std::string>{std::string(120, 'x'), "short"}));
}

TEST_F(BeaconLogTest, WithTheLoggingSwitchOffTheLogIsTrimmedWithoutAFile) {
  store().switches.log = false;
  logLines(30);
  writeBeaconLog(store());
  EXPECT_TRUE(folderNames("LOGS").empty());
  EXPECT_EQ(logAsSaved(), textsOf(21, 30));
}

TEST_F(BeaconLogTest, AMissingFolderKeepsEveryLineAndAFullLogDropsItsOldest) {
  removeFolder("LOGS");
  logLines(60);
  EXPECT_EQ(rig.text(1, 60, 21), "ERROR! Check your VEL");
  EXPECT_EQ(logAsSaved(), textsOf(60 - lastBeaconLogRow + 1, 60));
}

// A busy channel fills the log twice in a minute, or a full save follows a filled log: the second
// write adds its new lines to that minute's file instead of replacing it.
TEST_F(BeaconLogTest, WritesWithinOneMinuteKeepEveryLineOnceInOrderInOneFile) {
  logLines(49);  // the 49th line writes lines 1-48, the log keeps 39-49
  logLines(11, 50);
  writeBeaconLog(store());  // the full save: lines 49-60 after the context 39-48
  EXPECT_EQ(rig.readFile("LOGS/BL211230.LOG"), fileOf(1, 60));
  EXPECT_EQ(logAsSaved(), textsOf(51, 60));

  // A write that fails leaves the file and the log as they were; the next one adds what it missed.
  logLines(5, 61);
  rig.platform().files().failNextWrite(ENOSPC);
  writeBeaconLog(store());
  EXPECT_EQ(rig.readFile("LOGS/BL211230.LOG"), fileOf(1, 60));
  EXPECT_EQ(logAsSaved(), textsOf(51, 65));
  writeBeaconLog(store());
  EXPECT_EQ(rig.readFile("LOGS/BL211230.LOG"), fileOf(1, 65));

  // Lines logged after the lists were cleared are all new.
  store().beaconLog.beaconLogCount = 0;
  logLines(2, 66);
  writeBeaconLog(store());
  EXPECT_EQ(rig.readFile("LOGS/BL211230.LOG"), fileOf(1, 67));
  EXPECT_EQ(rig.platform().files().match("LOGS\\*.LOG"),
            std::vector<std::string>{"BL211230.LOG"});

  // The next minute has a file of its own, starting with the context.
  setStamp("211231");
  logLines(1, 68);
  writeBeaconLog(store());
  EXPECT_EQ(rig.readFile("LOGS/BL211231.LOG"), fileOf(66, 68));
}

TEST_F(BeaconLogTest, ALongMinutesFileIsAddedToAtItsEndWithoutItsContextTwice) {
  // The minute's file already holds far more than its end that is read back.
  const std::string earlierLines = std::string(100000, 'x') + "\r\n";
  logLines(49);
  rig.writeFile("LOGS/BL211230.LOG", earlierLines + fileOf(1, 48));
  logLines(11, 50);
  writeBeaconLog(store());
  EXPECT_EQ(rig.readFile("LOGS/BL211230.LOG"), earlierLines + fileOf(1, 60));

  // A file that does not end its last line gets a line ending before what is added.
  rig.writeFile("LOGS/BL211230.LOG", "cut sho");
  logLines(1, 61);
  writeBeaconLog(store());
  EXPECT_EQ(rig.readFile("LOGS/BL211230.LOG"), "cut sho\r\n" + fileOf(51, 61));
}

TEST_F(BeaconLogTest, LastMonthsFileOfTheSameMinuteIsReplaced) {
  rig.writeFile("LOGS/BL211230.LOG", "a line of last month\r\n");
  const std::filesystem::path path = std::filesystem::path(rig.home()) / "LOGS/BL211230.LOG";
  std::filesystem::last_write_time(
      path, std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 30));
  logLines(3);
  writeBeaconLog(store());
  EXPECT_EQ(rig.readFile("LOGS/BL211230.LOG"), fileOf(1, 3));
}

}  // namespace
}  // namespace velt::test
