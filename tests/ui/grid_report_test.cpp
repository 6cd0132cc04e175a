// Tests of the grid-square report mode (Alt-G), as the own records and the screen show it.
#include "ui/grid_report.h"

#include <gtest/gtest.h>

#include <string>

#include "app/data_store.h"
#include "ui/ui_test_support.h"

namespace velt::test {
namespace {

// The own station at 38 59.12 N, 77 12.34 W with its status text in the heard list.
void ownStation(DataStore& store) {
  store.stations.stationRecord[0] = "N0CALL    211530 z211530/3859.12N/07712.34W-Home station";
  store.heard.heardRecord[0] = "N0CALL    211530 Status: on the air from Bethesda";
  store.stamp.marked = "z211542";
}

// The own records as the lists show them on row 6: the position list (columns 1-9 and 11-80 of
// the record; 10 holds the list's flag) and the latest beacons (columns 1-80 of the status text).
struct OwnLines {
  std::string position;
  std::string status;
};

OwnLines ownLines(Rig& rig) {
  OwnLines lines;
  press(rig, "P");
  lines.position = rig.row(6);
  press(rig, "L");
  lines.status = rig.row(6);
  return lines;
}

TEST(GridReport, AltGPutsTheOwnLocatorIntoTheRecordsAndDecodesOtherTraffic) {
  Rig rig;
  DataStore& store = rig.store();
  showAreaMap(rig);
  ownStation(store);
  store.settings.tncChannelEnabled = true;
  press(rig, "{Alt-G}");
  // The cursor went to the own station and the readout shows its locator.
  EXPECT_EQ(rig.text(4, 1, 15), " Grid-SQ FM18jx");
  EXPECT_NEAR(store.view.cursorLatitude, 38.98533f, 1e-4);
  EXPECT_NE(rig.row(24).find("| othr |"), std::string::npos) << rig.row(24);
  // The position list tells of the mode in its band and heading.
  press(rig, "P");
  EXPECT_EQ(rig.pixel(630, 5), 12);
  EXPECT_EQ(rig.text(2, 2, 25), "  POSIT VIA GRIDSQUARE  (");
  OwnLines own = ownLines(rig);
  EXPECT_EQ(own.position.substr(17, 8), "[FM18jx]");
  EXPECT_EQ(own.status.substr(17, 8), "[FM18jx]");
  // The position stays; the comment is the heard record's text from its column 26.
  EXPECT_EQ(own.position.substr(25, 19), "3859.12N/07712.34W-");
  EXPECT_EQ(own.position.substr(44, 36), own.status.substr(25, 36));

  press(rig, "{Alt-G}");
  EXPECT_NE(rig.row(24).find("| BCNS |"), std::string::npos) << rig.row(24);
  press(rig, "P");
  EXPECT_EQ(rig.pixel(630, 5), 3) << "the position list's band back in cyan";
  EXPECT_EQ(rig.text(2, 3, 40), " POSITIONS  (80 yard Pos filter is on)  ");
  own = ownLines(rig);
  EXPECT_EQ(own.position.substr(17, 8), "z211542/");
  EXPECT_EQ(own.status.substr(17, 8), "z211542/");
}

TEST(GridReport, TheNewReportFormatOpensTheGroupWithAnAt) {
  Rig rig;
  DataStore& store = rig.store();
  showAreaMap(rig);
  ownStation(store);
  store.tnc.newFormat = true;
  toggleGridReport(store);
  EXPECT_EQ(ownLines(rig).position.substr(17, 8), "@FM18jx]");
}

}  // namespace
}  // namespace velt::test
