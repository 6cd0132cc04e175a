// The beacon-log pages of key A: 18 lines to a page, the page prompt, Q, and the hooked station's
// lines alone.
#include "ui/beacon_log_pages.h"

#include <gtest/gtest.h>

#include <string>

#include "app/data_store.h"
#include "ui/ui_test_support.h"

namespace velt::test {
namespace {

// Fills the beacon log with lines "NAME      LINE n" (names given per line) and trailing blanks.
void fillLog(Rig& rig, int count, const std::string& name = "W3ABC") {
  // Lines are stored from index 1, so the count is also the index of the last line.
  BeaconLog& log = rig.store().beaconLog;
  for (int i = 1; i <= count; ++i) {
    std::string padded = name;
    padded.resize(10, ' ');
    log.beaconLogLines[i] = padded + "LINE " + std::to_string(i);
  }
  log.beaconLogCount = count;
}

// The row as the screen shows it: the name padded to 10 columns, the text, then blanks up to
// column 80.
std::string logRow(const std::string& name, int n) {
  std::string row = name;
  row.resize(10, ' ');
  row += "LINE " + std::to_string(n);
  row.resize(80, ' ');
  return row;
}

TEST(BeaconLogPages, EighteenLinesAPageThenThePrompt) {
  Rig rig;
  fillLog(rig, 20);
  // Each shot is taken between two keys, so page1 still shows the prompt that the following Enter
  // answers.
  press(rig, "A" + shot(rig, "page1") + "{Enter}" + shot(rig, "page2") + "{Enter}");
  const Photo first = photo(rig, "page1");
  // Line n stands on row 5 + n, so a page fills rows 6 to 23.
  for (int n = 1; n <= 18; ++n) EXPECT_EQ(first.row(5 + n), logRow("W3ABC", n)) << n;
  EXPECT_EQ(first.row(25).substr(0, 43), "***  any key to continue, (Q) to QUIT  *** ");
  // Text rows are 14 pixels high, so row 25 covers y 336 to 349.
  EXPECT_TRUE(framedIn(first.pixels, 0, 24 * 14, 350, 25 * 14 - 1, 11));
  EXPECT_EQ(first.pixels.get(400, 24 * 14), 0) << "the frame ends at x 350";

  const Photo second = photo(rig, "page2");
  EXPECT_EQ(second.row(6), logRow("W3ABC", 19));
  EXPECT_EQ(second.row(7), logRow("W3ABC", 20));
  EXPECT_EQ(second.row(8), std::string(80, ' ')) << "the rest of the page is cleared";
  EXPECT_EQ(second.row(25).substr(0, 45), std::string(45, ' '));
  // After the last line: the status line, and no further prompt.
  EXPECT_EQ(rig.text(24, 1, 6), "| TNC ");
}

TEST(BeaconLogPages, QEndsTheListing) {
  Rig rig;
  fillLog(rig, 40);
  press(rig, "AQ{Tab}");
  EXPECT_EQ(rig.row(6), logRow("W3ABC", 1)) << "the first page stays";
  EXPECT_EQ(rig.row(25).substr(0, 45), std::string(45, ' '));
  EXPECT_EQ(rig.text(23, 2, 20), "BEEPS-ON  | dgps-off")
      << "Tab was a command again (the settings line), not a page key";
}

TEST(BeaconLogPages, AHookedStationShowsOnlyItsOwnLinesButEveryLineCounts) {
  Rig rig;
  fillLog(rig, 20, "K1XYZ");
  rig.store().beaconLog.beaconLogLines[3] = "W3ABC     LINE 3";
  rig.store().beaconLog.beaconLogLines[19] = "W3ABC     LINE 19";
  rig.store().stations.stationRecord[2] = "W3ABC     211530 !******/4000.00N/10000.00W>";
  rig.store().stations.stationCount = 2;
  rig.store().work.currentStation = 2;
  rig.store().keys.hooked = true;
  rig.store().program.screenName = "MAP";
  press(rig, "A" + shot(rig, "hooked") + "{Enter}");
  const Photo p = photo(rig, "hooked");
  EXPECT_EQ(p.row(6), logRow("W3ABC", 3));
  EXPECT_EQ(p.row(7).substr(0, 20), std::string(20, ' '));
  EXPECT_EQ(p.row(25).substr(0, 10), "***  any k") << "the prompt after 18 lines, shown or not";
  EXPECT_EQ(rig.row(6), logRow("W3ABC", 19));
}

TEST(BeaconLogPages, LinesLongerThanARowAreCutAtColumn80) {
  Rig rig;
  fillLog(rig, 2);
  // The line is 110 characters long; 10 for the name field and 70 of the x fit, and the other 30
  // are dropped.
  rig.store().beaconLog.beaconLogLines[1] = "W3ABC     " + std::string(100, 'x');
  press(rig, "A");
  EXPECT_EQ(rig.row(6), "W3ABC     " + std::string(70, 'x'));
  // The next line follows directly, so the long one did not wrap.
  EXPECT_EQ(rig.row(7), logRow("W3ABC", 2));
}

TEST(BeaconLogPages, OnlyWhileTheTncIsAttached) {
  Rig rig;
  fillLog(rig, 3);
  // The log does hold three lines, so an empty row 6 can only come from the mode.
  rig.store().settings.tncMode = "NONE";
  press(rig, "A");
  EXPECT_EQ(rig.row(6), std::string(80, ' '));
}

}  // namespace
}  // namespace velt::test
