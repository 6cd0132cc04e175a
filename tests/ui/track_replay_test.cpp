// The replay of station tracks: from memory and from a file, the callsign filter, the speeds,
// pause and quit, and the erase of the previous course vector.
#include "ui/track_replay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "map/projection.h"
#include "ui/menus.h"
#include "ui/ui_test_support.h"

namespace velt::test {
namespace {

// A record of a station at 40 N, 100 W moved east by step hundredths of a minute... by whole
// minutes: step minutes of longitude. course/speed "000/000" draws no course vector.
std::string trackRecord(const std::string& call, int step,
                        const std::string& courseSpeed = "000/000") {
  // Fills the callsign to 9 characters so that the later fields fall in the fixed record columns,
  // with the symbol at 44.
  std::string name = call;
  name.resize(9, ' ');
  char position[32];
  // West longitude falls as the station moves east, so the step is subtracted from 99 degrees 59
  // minutes. Step 10 gives 09949.00W; step 60 carries into the degrees and gives 09859.00W.
  std::snprintf(position, sizeof position, "4000.00N/%03d%02d.00W", 99 - step / 60, 59 - step % 60);
  return name + " 211230 !******/" + position + ">" + courseSpeed + " replayed";
}

class TrackReplayTest : public ::testing::Test {
 protected:
  TrackReplayTest() : rig(options()) { showAreaMap(rig); }
  static RigOptions options() {
    RigOptions o;
    o.runForSeconds = 3600;
    return o;
  }
  DataStore& store() { return rig.store(); }
  void remember(const std::vector<std::string>& records) {
    for (const std::string& record : records) {
      ++store().track.trackCount;
      store().track.trackRecords[store().track.trackCount] = record;
    }
  }
  // A record's position on the screen, unrounded.
  std::pair<float, float> screenOf(int step) {
    const float longitude = 99.0f + (59.0f - static_cast<float>(step)) / 60;
    return {lonToScreenX(store(), longitude), latToScreenY(store(), 40)};
  }
  // The pixel of a record's position on the map.
  std::pair<int, int> pixelOf(int step) {
    const auto [x, y] = screenOf(step);
    return {static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))};
  }
  // The 4 characters where the map writes a record's callsign label: the text cell nearest
  // to 3 columns right of the station (halves to even).
  std::string label(int step) {
    const auto [x, y] = screenOf(step);
    return rig.text(static_cast<int>(std::nearbyint(y / 14)),
                    static_cast<int>(std::nearbyint(x / 8 + 3)), 4);
  }
  bool ringed(int step) {
    const auto [x, y] = pixelOf(step);
    return rig.pixel(x - 3, y) == colour::red;  // the ring, 3 pixels wide
  }
  Rig rig;
};

TEST_F(TrackReplayTest, AReplayFromMemoryShowsEveryRecordAtTheSlowSpeed) {
  std::vector<std::string> records;
  for (int n = 1; n <= 5; ++n) records.push_back(trackRecord("W1AW", 10 * n));
  remember(records);
  const std::string centre = cursorReadout(rig);
  const double start = rig.runSeconds();
  rig.typeKeys("{Enter}");
  replayTracks(store(), ReplaySource::memory);
  EXPECT_NEAR(rig.runSeconds() - start, 5 * 0.4, 0.05);
  EXPECT_EQ(rig.row(25), records[4] + std::string(79 - records[4].size(), ' ') + " ");
  for (int n = 1; n <= 5; ++n) EXPECT_TRUE(ringed(10 * n)) << n;
  EXPECT_EQ(rig.text(1, 51, 27), " **** REPLAYING TRACKS *** ");
  EXPECT_EQ(rig.text(24, 1, 79),
            " *** REPLAY COMMANDS: PgUp/Dn, HOME, Calls, Slow, Fast, Pause(SPACE), Quit *** ");
  // Dead reckoning is on again (the switches Tab shows), the cursor back at the centre.
  EXPECT_EQ(cursorReadout(rig), centre);
  press(rig, "{Tab}");
  EXPECT_NE(rig.row(24).find("| DR |"), std::string::npos) << rig.row(24);
}

// KW1 contains W1 but does not begin with it, so it must stay unringed.
TEST_F(TrackReplayTest, TheFilterInEitherCaseShowsTheCallsignsThatBeginWithIt) {
  remember({trackRecord("W1AW", 10), trackRecord("K1ABC", 20), trackRecord("W1XYZ-9", 30),
            trackRecord("KW1", 40)});
  for (const char* filter : {"w1", "W1"}) {
    SCOPED_TRACE(filter);
    // Wipes the rings of the pass before, which would otherwise satisfy the checks for the second
    // filter.
    fullRedraw(store());
    rig.typeKeys(std::string(filter) + "{Enter}");
    replayTracks(store(), ReplaySource::memory);
    EXPECT_TRUE(ringed(10));
    EXPECT_FALSE(ringed(20));
    EXPECT_TRUE(ringed(30));
    EXPECT_FALSE(ringed(40));
  }
}

TEST_F(TrackReplayTest, PTwicePausesAndResumesAndQEndsAfterTheCurrentRecord) {
  remember({trackRecord("W1AW", 10), trackRecord("W1AW", 20), trackRecord("W1AW", 30)});
  // The first P stops the replay at record 1. The wait of 0.5 seconds is longer than the 0.4
  // between records, so an unpaused replay would have moved on before the shot. The second P
  // resumes, and Q ends the replay once record 2 is shown, so record 3 never appears.
  rig.typeKeys("{Enter}P{wait 0.5}" + shot(rig, "paused") + "PQ");
  replayTracks(store(), ReplaySource::memory);
  const Photo paused = photo(rig, "paused");
  EXPECT_EQ(paused.row(1).substr(50, 29), " PAUSE!  Hit (P) to continue ");
  EXPECT_EQ(paused.row(25).substr(0, 60), trackRecord("W1AW", 10).substr(0, 60));
  EXPECT_EQ(rig.row(25).substr(0, 60), trackRecord("W1AW", 20).substr(0, 60));
  EXPECT_TRUE(ringed(20));
  EXPECT_FALSE(ringed(30));
}

TEST_F(TrackReplayTest, FastAndSlowSetTheWaitBetweenRecords) {
  std::vector<std::string> records;
  for (int n = 1; n <= 5; ++n) records.push_back(trackRecord("W1AW", 10 * n));
  remember(records);
  const double start = rig.runSeconds();
  rig.typeKeys("{Enter}F");
  replayTracks(store(), ReplaySource::memory);
  // F counts from the first record on: all five waits are 0.1 seconds, with none left at 0.4.
  EXPECT_NEAR(rig.runSeconds() - start, 5 * 0.1, 0.05);
}

TEST_F(TrackReplayTest, ZoomKeysAndCallsActOnTheStationShown) {
  // Legend: the key, the range readout afterwards, whether the labels are on.
  const struct {
    const char* key;
    const char* range;
    bool calls;
  } cases[] = {
      {"{PgDn}", " Rng  32 Miles", true},      {"{PgUp}", " Rng 128 Miles", true},
      {"{Ctrl-PgDn}", " Rng   8 Miles", true}, {"{Ctrl-PgUp}", " Rng 512 Miles", true},
      {"{Home}", " Rng  64 Miles", true},      {"C", " Rng  64 Miles", false},
  };
  remember({trackRecord("W1AW", 30), trackRecord("W1AW", 40)});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    store().view.rangeMiles = 64;
    store().view.centreLongitude = 100;
    store().toggles.calls = true;
    fullRedraw(store());
    rig.typeKeys(std::string("{Enter}") + c.key);
    replayTracks(store(), ReplaySource::memory);
    // The path starts again on the redrawn map: the record after the key is ringed, and
    // labelled while the calls are on.
    EXPECT_TRUE(ringed(40));
    EXPECT_EQ(label(40) == "W1AW", c.calls) << rig.screenText();
    if (c.range != std::string(" Rng  64 Miles") || std::string(c.key) == "{Home}") {
      // Zoomed or recentred about the first record's station, 29 minutes east of 100 W.
      EXPECT_NEAR(store().view.centreLongitude, 99.0f + 29.0f / 60, 1e-4);
    }
    rig.runFor(0.5);  // the main loop draws the readout of rows 1-3
    EXPECT_EQ(rig.text(1, 1, 14), c.range);
  }
}

TEST_F(TrackReplayTest, EachRecordErasesTheCourseVectorOfThePreviousOne) {
  // Heading east at 10 knots: the vector runs about 22 pixels to the right of the symbol.
  remember({trackRecord("W1AW", 10, "090/010")});
  rig.typeKeys("{Enter}");
  replayTracks(store(), ReplaySource::memory);
  const auto [x, y] = pixelOf(10);
  // Confirms that the vector was drawn, or the black pixel below would prove nothing. The sample
  // point is 18 pixels out, within the 22 of the vector.
  ASSERT_EQ(rig.pixel(x + 18, y), colour::white);
  // The track now holds both records, so the second replay draws the vector at step 10 again and
  // has to remove it when step 40 comes.
  remember({trackRecord("W1AW", 40, "090/010")});
  rig.typeKeys("{Enter}");
  replayTracks(store(), ReplaySource::memory);
  EXPECT_EQ(rig.pixel(x + 18, y), colour::black);
}

TEST_F(TrackReplayTest, ANameWithoutADotOpensItsHstFileInHsts) {
  std::filesystem::create_directories(std::filesystem::path(rig.home()) / "HSTS");
  rig.writeFile("HSTS/TK211230.HST",
                trackRecord("W1AW", 10) + "\r\nshort\r\n" + trackRecord("W1AW", 20) + "\r\n");
  // R picks the replay in the file menu, the name gets .HST and the HSTS directory added, and the
  // last {Enter} is the empty filter. The line "short" in the file is passed over without ending
  // the replay.
  rig.typeKeys("RTK211230{Enter}{Enter}");
  fileMenu(store());
  EXPECT_TRUE(ringed(10));
  EXPECT_TRUE(ringed(20));
  EXPECT_EQ(rig.row(25).substr(0, 60), trackRecord("W1AW", 20).substr(0, 60));
  // The channel must be free again once the end of the file is reached.
  EXPECT_FALSE(rig.platform().files().isOpen(trackReplayChannel));

  // No {Enter} for a filter follows, because a file that cannot be opened ends in the error and
  // the list of files before that question.
  rig.typeKeys("NOSUCH{Enter}");
  chooseTrackFile(store());
  EXPECT_NE(rig.screenText().find("FILE ERROR!"), std::string::npos);
  EXPECT_NE(rig.screenText().find("TK211230.HST"), std::string::npos);  // the files listed
}

TEST_F(TrackReplayTest, OperationsRReplaysTheMemory) {
  remember({trackRecord("W1AW", 10)});
  // R selects the replay; the {Enter} after it answers the callsign filter.
  rig.typeKeys("R{Enter}");
  operationsMenu(store());
  EXPECT_TRUE(ringed(10));
}

}  // namespace
}  // namespace velt::test
