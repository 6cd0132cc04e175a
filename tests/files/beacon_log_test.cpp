// The beacon log and the beacon-log files.
#include "files/beacon_log.h"

#include <gtest/gtest.h>

#include <string>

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
  std::string line(int row) { return store().beaconLog.beaconLogLines[row].trimmed(); }
};

TEST_F(BeaconLogTest, The49thLineWritesTheFileOf48AndKeepsTheTenNewest) {
  logLines(48);
  EXPECT_EQ(store().beaconLog.beaconLogCount, 48);
  EXPECT_TRUE(folderNames("LOGS").empty());
  logLines(1, 49);
  const std::vector<std::string> lines = fileLines("LOGS/BL211230.LOG");
  ASSERT_EQ(lines.size(), 48u);
  EXPECT_EQ(lines[0], logText(1));
  EXPECT_EQ(lines[47], logText(48));
  EXPECT_EQ(store().beaconLog.beaconLogCount, 11);
  for (int row = 1; row <= 10; ++row) EXPECT_EQ(line(row), logText(38 + row));
  EXPECT_EQ(line(11), logText(49));
}

TEST_F(BeaconLogTest, LinesAreCutTo120CharactersAndWrittenWithoutTrailingBlanks) {
  logLine(store(), std::string(130, 'x'));
  logLine(store(), "short   ");
  writeBeaconLog(store());
  EXPECT_EQ(rig.readFile("LOGS/BL211230.LOG"), std::string(120, 'x') + "\r\nshort\r\n");
  EXPECT_EQ(store().beaconLog.beaconLogCount, 2);  // ten lines or fewer stay as they are
}

TEST_F(BeaconLogTest, WithTheLoggingSwitchOffTheLogIsTrimmedWithoutAFile) {
  store().switches.log = false;
  logLines(30);
  writeBeaconLog(store());
  EXPECT_TRUE(folderNames("LOGS").empty());
  EXPECT_EQ(store().beaconLog.beaconLogCount, 10);
  EXPECT_EQ(line(1), logText(21));
}

TEST_F(BeaconLogTest, AMissingFolderKeepsEveryLineAndAFullLogDropsItsOldest) {
  removeFolder("LOGS");
  logLines(60);
  EXPECT_EQ(rig.text(1, 60, 21), "ERROR! Check your VEL");
  EXPECT_EQ(store().beaconLog.beaconLogCount, lastBeaconLogRow);
  EXPECT_EQ(line(1), logText(12));
  EXPECT_EQ(line(lastBeaconLogRow), logText(60));
}

}  // namespace
}  // namespace velt::test
