// The track memory and the track-history files.
#include "files/track_history.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "files/files_test_support.h"

namespace velt::test {
namespace {

class TrackHistoryTest : public FilesTest {
 protected:
  void addMoves(int count, int first = 1) {
    for (int n = first; n < first + count; ++n)
      addTrackRecord(store(), stationLine(n, "211230", "MV"));
  }
};

TEST_F(TrackHistoryTest, The199thMoveSavesTheMemoryOf198AndReseedsItWithTheStations) {
  fillStations(3);
  addMoves(197);
  EXPECT_EQ(store().track.trackCount, 197);
  addMoves(1, 198);
  EXPECT_EQ(store().track.trackCount, 198);
  EXPECT_FALSE(rig.fileExists("HSTS/TK211230.HST"));
  const std::size_t bells = rig.tones().size();

  addMoves(1, 199);
  const std::vector<std::string> lines = fileLines("HSTS/TK211230.HST");
  ASSERT_EQ(lines.size(), 198u);
  EXPECT_EQ(lines.front(), stationLine(1, "211230", "MV"));
  EXPECT_EQ(lines.back(), stationLine(198, "211230", "MV"));
  EXPECT_EQ(rig.readFile("HSTS/TK211230.HST").substr(0, lines.front().size() + 2),
            lines.front() + "\r\n");
  // Records 1-3 are the stations as they stand, the move that triggered the save is record 4.
  EXPECT_EQ(store().track.trackCount, 4);
  for (int n = 1; n <= 3; ++n) EXPECT_EQ(store().track.trackRecords[n].trimmed(), stationLine(n));
  EXPECT_EQ(store().track.trackRecords[4].trimmed(), stationLine(199, "211230", "MV"));
  EXPECT_NE(rig.screenText().find(" | TRACK-HISTORY=TK211230.HST"), std::string::npos);
  EXPECT_EQ(rig.tones().size(), bells + 1);
}

TEST_F(TrackHistoryTest, WithTheLoggingSwitchOffNothingIsWrittenButTheMemoryIsReseeded) {
  store().switches.log = false;
  fillStations(2);
  addMoves(5);
  saveTrackHistory(store());
  EXPECT_TRUE(folderNames("HSTS").empty());
  EXPECT_EQ(store().track.trackCount, 2);
  // A forced save writes all the same, and clears the flag.
  addMoves(3);
  store().track.forcedSave = true;
  saveTrackHistory(store());
  EXPECT_EQ(fileLines("HSTS/TK211230.HST").size(), 5u);
  EXPECT_FALSE(store().track.forcedSave);
}

TEST_F(TrackHistoryTest, AnEmptyMemoryWritesNothing) {
  saveTrackHistory(store());
  EXPECT_TRUE(folderNames("HSTS").empty());
  EXPECT_EQ(rig.row(25), std::string(80, ' '));
}

TEST_F(TrackHistoryTest, AMissingFolderKeepsTheMemoryAndDropsMovesPast199) {
  removeFolder("HSTS");
  fillStations(2);
  addMoves(198);
  addMoves(1, 199);
  EXPECT_EQ(rig.text(1, 60, 21), "ERROR! Check your VEL");
  EXPECT_EQ(store().track.trackCount, 199);
  EXPECT_EQ(store().track.trackRecords[1].trimmed(), stationLine(1, "211230", "MV"));
  addMoves(5, 200);
  EXPECT_EQ(store().track.trackCount, 199);
  EXPECT_EQ(store().track.trackRecords[199].trimmed(), stationLine(199, "211230", "MV"));
  // Once the folder is there again the next move saves all 199.
  std::filesystem::create_directories(std::filesystem::path(rig.home()) / "HSTS");
  addMoves(1, 300);
  EXPECT_EQ(fileLines("HSTS/TK211230.HST").size(), 199u);
  EXPECT_EQ(store().track.trackCount, 3);
}

// A save right after the memory filled (or a second fill on a busy channel) in the same minute adds
// the memory to that minute's file, as joining the two files would; last month's file of the same
// name is replaced.
TEST_F(TrackHistoryTest, SavesWithinOneMinuteAddToTheFileAndLastMonthsFileIsReplaced) {
  rig.writeFile("HSTS/TK211230.HST", "a record of last month\r\n");
  std::filesystem::last_write_time(
      std::filesystem::path(rig.home()) / "HSTS/TK211230.HST",
      std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 30));
  fillStations(2);
  addMoves(199);  // the 199th move saves moves 1-198; the memory is the two stations and move 199
  addMoves(2, 200);
  store().track.forcedSave = true;
  saveTrackHistory(store());
  std::string expected;
  for (int n = 1; n <= 198; ++n) expected += stationLine(n, "211230", "MV") + "\r\n";
  expected += stationLine(1) + "\r\n" + stationLine(2) + "\r\n";
  for (int n = 199; n <= 201; ++n) expected += stationLine(n, "211230", "MV") + "\r\n";
  EXPECT_EQ(rig.readFile("HSTS/TK211230.HST"), expected);
  EXPECT_EQ(store().platform.files().match("HSTS\\*.HST"),
            std::vector<std::string>{"TK211230.HST"});
}

}  // namespace
}  // namespace velt::test
