// The rows that frame the map: the time, the countdown box, the mode notices, the scale bar and
// the track-memory line.
#include "map/status_row.h"

#include <gtest/gtest.h>

#include "map_test_support.h"
#include "ui/ui_test_support.h"

namespace velt::test {
namespace {

// The text holds two characters at most. Seconds lose their fraction (45.9 gives "45"), one digit
// is padded with a blank, and a negative number is cut, so -15 shows as "-1". From 99 seconds on
// it counts whole minutes: 150 / 60 = 2.5 gives "2m", 599 gives "9m", and 600 and 700 both show
// ">9".
TEST(StatusRowTest, CountdownsAreTwoCharacters) {
  // seconds to go, text
  const std::pair<float, const char*> cases[] = {
      {45, "45"}, {45.9f, "45"}, {5, "5 "},   {0, "0 "},   {-3, "-3"},  {-15, "-1"},
      {98, "98"}, {99, "1m"},    {150, "2m"}, {599, "9m"}, {600, ">9"}, {700, ">9"},
  };
  for (const auto& [seconds, text] : cases) {
    SCOPED_TRACE(seconds);
    EXPECT_EQ(countdownText(seconds), text);
  }
}

TEST(StatusRowTest, TheStampComesFromTheClockWithItsTimeMark) {
  // offset, marked stamp, "At" text
  const std::tuple<float, const char*, const char*> cases[] = {
      {0, "z211530", "At 1530z"},
      {-5, "@211530", "At 1530 "},
  };
  for (const auto& [offset, marked, at] : cases) {
    SCOPED_TRACE(offset);
    Rig rig;  // 2024-03-21 15:30:00
    DataStore& store = rig.store();
    rig.openTnc();
    rig.writeFile("BAKS/README", "");
    store.settings.utcOffsetHours = offset;
    store.heard.heardRecord[0] = "N0CALL    000000 z000000/old text";
    showTimeDisplay(store);
    EXPECT_EQ(rig.text(1, 52, 8), at);
    // A new status text takes the stamp: the time heard, and the marked time of its report.
    press(rig, "Bnew text{Enter}L");
    EXPECT_EQ(rig.text(6, 11, 23), "211530 " + std::string(marked) + "/new text");
    // A save proposes a backup named after the stamp.
    press(rig, "{Ctrl-S}{Enter}");
    EXPECT_EQ(rig.text(24, 1, 25), "SAVING BACKUP=BK211530.BK");
    EXPECT_TRUE(rig.fileExists("BAKS/BK211530.BK"));
    EXPECT_EQ(store.stamp.day, 21);
    EXPECT_EQ(store.stamp.minute, 30);
    // The hour starts the heard log's hour column when the five-second task takes the time.
    rig.runFor(6);
    press(rig, "H");
    EXPECT_EQ(rig.text(4, 1, 13), "Time(Hrs) 15 ");
  }
}

TEST(StatusRowTest, TheCountdownBoxShowsTheDueTimes) {
  Rig rig;
  DataStore& store = rig.store();
  const float now = rig.clock();
  // 45.5 seconds to go shows as B45, 150 as P2m and 700 as O>9, by the rules of countdownText.
  store.schedule.nextStatusTime = now + 45.5f;
  store.schedule.nextPositionTime = now + 150;
  store.schedule.nextObjectTime = now + 700;

  store.switches.transmit = true;
  // The object time is already set, yet its entry stays out of the row until objectsActive is
  // true.
  store.schedule.objectsActive = false;
  drawStatusRow(store);
  EXPECT_EQ(rig.text(1, 60, 21), " ToGo:B45 P2m        ");
  EXPECT_EQ(rig.pixel(404, 7), 12);
  EXPECT_EQ(rig.pixel(500, 14), 12);  // the bottom edge; the text cells cover the rest

  // " OFF! " is as wide as " ToGo:", six characters, so the entries keep their columns when
  // transmit changes. The box colour goes from 12 to 13 at the same time.
  store.switches.transmit = false;
  store.schedule.objectsActive = true;
  drawStatusRow(store);
  EXPECT_EQ(rig.text(1, 60, 21), " OFF! B45 P2m O>9    ");
  EXPECT_EQ(rig.pixel(404, 7), 13);

  // An unanswered message shows the time to its next retry.
  store.messages.messagesPending = true;
  // The M entry fills the last three of the 21 cells, so with all four entries shown the box has
  // no blank left at its end.
  store.messages.nextMessageCheck = now + 14;
  drawStatusRow(store);
  EXPECT_EQ(rig.text(1, 60, 21), " OFF! B45 P2m O>9 M14");
}

TEST(StatusRowTest, TheCountdownSwitchHidesTheBox) {
  Rig rig;
  // With the switch off the row holds 21 blanks, and the pixel that is 12 or 13 when the box is
  // drawn stays 0.
  rig.store().switches.countdownDisplay = false;
  drawStatusRow(rig.store());
  EXPECT_EQ(rig.text(1, 60, 21), std::string(21, ' '));
  EXPECT_EQ(rig.pixel(404, 7), 0);
}

TEST(StatusRowTest, TheGpsTimeWaitIsShown) {
  Rig rig;
  rig.store().settings.gpsTimeRequest = true;
  drawStatusRow(rig.store());
  EXPECT_EQ(rig.text(1, 17, 30), " WAITING FOR NEXT GPS TIME... ");
}

// The limit lies between 800 and 801 seconds of silence: 800 still counts as heard, and one second
// more changes both the words and the colour.
TEST(StatusRowTest, TheSatelliteNoticeTellsWhetherTheGatewayWasHeard) {
  // seconds since the gateway was heard, text, box colour
  const std::tuple<float, const char*, int> cases[] = {
      {10, "SATFAC HEARD. CONDX GOOD", 10},
      {800, "SATFAC HEARD. CONDX GOOD", 10},
      {801, "SATFAC not heard recently", 12},
  };
  for (const auto& [silent, text, colour] : cases) {
    SCOPED_TRACE(silent);
    // Each case draws on a new Rig, so no text or box of the case before can satisfy the checks.
    Rig rig;
    rig.store().parser.satfacHeardTime = rig.clock() - silent;
    showSatelliteNotice(rig.store());
    EXPECT_EQ(rig.text(1, 18, static_cast<int>(std::string(text).size())), text);
    // Both texts are checked at the same two x positions although one is a character longer, so
    // the box does not follow the length of its text.
    EXPECT_EQ(rig.pixel(128, 7), colour);
    EXPECT_EQ(rig.pixel(338, 7), colour);
  }
}

// The text is 25 characters whatever the range, and 25 cells of 8 pixels make the 200 pixels of
// the bar. A longer number takes its room from the blanks before the closing "|", and 0.125 is
// written ".125" without its zero.
TEST(StatusRowTest, TheScaleBarStatesTheRangeOverTwoHundredPixels) {
  // video, range, row 25 from column 16, y of the bar's box
  struct Case {
    const char* video;
    float range;
    const char* text;
    int boxY;
  };
  const Case cases[] = {
      {"ega", 64, "|<-- 64Statute Mi -->   |", 348},
      {"ega", 0.125f, "|<-- .125Statute Mi --> |", 348},
      {"cga", 8192, "|<-- 8192Statute Mi --> |", 199},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    RigOptions options;
    // The video mode has to be in the options before the Rig is built from them. It decides where
    // the box lies: y is 348 for ega and 199 for cga.
    options.video = c.video;
    Rig rig(options);
    rig.store().view.rangeMiles = c.range;
    drawScaleBar(rig.store());
    EXPECT_EQ(rig.text(25, 16, static_cast<int>(std::string(c.text).size())), c.text);
    EXPECT_EQ(rig.pixel(120, c.boxY), 14);
    EXPECT_EQ(rig.pixel(320, c.boxY), 14);
    // The box runs from x 120 to x 320, exactly 200 pixels apart, so the pixel right after it must
    // still be empty.
    EXPECT_EQ(rig.pixel(321, c.boxY), 0);
  }
}

TEST(StatusRowTest, TrackMemoryIsShownAsHalfTheRecordCount) {
  Rig rig;
  // An odd count shows that the half is rounded down: 51 / 2 = 25.5 is written as 25%.
  rig.store().track.trackCount = 51;
  showTrackMemory(rig.store());
  EXPECT_EQ(rig.text(25, 54, 25), "Track Memory is 25% full.");
}

}  // namespace
}  // namespace velt::test
