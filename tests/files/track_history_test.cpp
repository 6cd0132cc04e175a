// The track memory and the track-history files.
#include "files/track_history.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "files/files_test_support.h"

namespace velt::test {
namespace {

class TrackHistoryTest : public FilesTest {
 protected:
  void addMoves(int count, int first = 1) {
    for (int n = first; n < first + count; ++n)
      addTrackRecord(store(), stationLine(n, "211230", "MV"));
  }
  // The records of moves first..last, as a file holds them.
  static std::vector<std::string> moves(int first, int last) {
    std::vector<std::string> records;
    for (int n = first; n <= last; ++n) records.push_back(stationLine(n, "211230", "MV"));
    return records;
  }
  // The stations 1..count as the table holds them, then the records of moves first..last.
  static std::vector<std::string> stationsThenMoves(int count, int first, int last) {
    std::vector<std::string> records;
    for (int n = 1; n <= count; ++n) records.push_back(stationLine(n));
    for (const std::string& move : moves(first, last)) records.push_back(move);
    return records;
  }
  // The track memory as a full save writes it, in a minute of its own (stamp DDHHMM).
  std::vector<std::string> memoryAsSaved(const std::string& stamp) {
    setStamp(stamp);
    store().track.forcedSave = true;
    saveTrackHistory(store());
    return fileLines("HSTS/TK" + stamp + ".HST");
  }
};

TEST_F(TrackHistoryTest, The199thMoveSavesTheMemoryOf198AndReseedsItWithTheStations) {
  fillStations(3);
  addMoves(197);
  EXPECT_FALSE(rig.fileExists("HSTS/TK211230.HST"));
  addMoves(1, 198);
  EXPECT_FALSE(rig.fileExists("HSTS/TK211230.HST"));
  const std::size_t bells = rig.tones().size();

  // The 199th move saves exactly the 198 kept before it: the 197th and 198th moves were records
  // 197 and 198 of the memory.
  addMoves(1, 199);
  EXPECT_EQ(fileLines("HSTS/TK211230.HST"), moves(1, 198));
  EXPECT_EQ(rig.readFile("HSTS/TK211230.HST").substr(0, moves(1, 1)[0].size() + 2),
            moves(1, 1)[0] + "\r\n");
  EXPECT_NE(rig.screenText().find(" | TRACK-HISTORY=TK211230.HST"), std::string::npos);
  EXPECT_EQ(rig.tones().size(), bells + 1);
  // Records 1-3 are the stations as they stand, the move that triggered the save is record 4.
  EXPECT_EQ(memoryAsSaved("211231"), stationsThenMoves(3, 199, 199));
}

TEST_F(TrackHistoryTest, WithTheLoggingSwitchOffNothingIsWrittenButTheMemoryIsReseeded) {
  store().switches.log = false;
  fillStations(2);
  addMoves(5);
  saveTrackHistory(store());
  EXPECT_TRUE(folderNames("HSTS").empty());
  // A forced save writes all the same: the two stations of the reseed and the three new moves.
  addMoves(3);
  store().track.forcedSave = true;
  saveTrackHistory(store());
  EXPECT_EQ(fileLines("HSTS/TK211230.HST"), stationsThenMoves(2, 1, 3));
  // It clears the flag: the next save writes nothing again.
  addMoves(2, 4);
  saveTrackHistory(store());
  EXPECT_EQ(fileLines("HSTS/TK211230.HST"), stationsThenMoves(2, 1, 3));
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
  addMoves(5, 200);
  // Once the folder is there again the next move saves all 199: the memory kept moves 1-199
  // and dropped 200-204.
  std::filesystem::create_directories(std::filesystem::path(rig.home()) / "HSTS");
  addMoves(1, 300);
  EXPECT_EQ(fileLines("HSTS/TK211230.HST"), moves(1, 199));
  EXPECT_EQ(memoryAsSaved("211231"), stationsThenMoves(2, 300, 300));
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
  // The folder as the program lists it (its hidden spare for the next save is left out).
  EXPECT_EQ(rig.platform().files().match("HSTS\\*.HST"),
            std::vector<std::string>{"TK211230.HST"});
}

}  // namespace
}  // namespace velt::test
