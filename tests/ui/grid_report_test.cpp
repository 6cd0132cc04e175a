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

TEST(GridReport, AltGPutsTheOwnLocatorIntoTheRecordsAndDecodesOtherTraffic) {
  Rig rig;
  DataStore& store = rig.store();
  showAreaMap(rig);
  ownStation(store);
  store.settings.tncChannelEnabled = true;
  press(rig, "{Alt-G}");
  EXPECT_TRUE(store.parser.gridMode);
  EXPECT_EQ(store.stations.stationRecord[0].columns(18, 25), "[FM18jx]");
  EXPECT_EQ(store.heard.heardRecord[0].columns(18, 25), "[FM18jx]");
  // The position stays; the comment is the heard record's text from its column 26.
  EXPECT_EQ(store.stations.stationRecord[0].columns(26, 44), "3859.12N/07712.34W-");
  EXPECT_EQ(store.stations.stationRecord[0].columns(45, 80),
            store.heard.heardRecord[0].columns(26, 61));
  // The cursor went to the own station and the readout shows its locator.
  EXPECT_EQ(rig.text(4, 1, 15), " Grid-SQ FM18jx");
  EXPECT_NEAR(store.view.cursorLatitude, 38.98533f, 1e-4);
  EXPECT_FALSE(store.switches.otherPackets);
  EXPECT_NE(rig.row(24).find("| othr |"), std::string::npos) << rig.row(24);

  press(rig, "{Alt-G}");
  EXPECT_FALSE(store.parser.gridMode);
  EXPECT_EQ(store.stations.stationRecord[0].columns(18, 25), "z211542/");
  EXPECT_EQ(store.heard.heardRecord[0].columns(18, 25), "z211542/");
  EXPECT_TRUE(store.switches.otherPackets);
  EXPECT_NE(rig.row(24).find("| BCNS |"), std::string::npos) << rig.row(24);
}

TEST(GridReport, TheNewReportFormatOpensTheGroupWithAnAt) {
  Rig rig;
  DataStore& store = rig.store();
  showAreaMap(rig);
  ownStation(store);
  store.tnc.newFormat = true;
  toggleGridReport(store);
  EXPECT_EQ(store.stations.stationRecord[0].columns(18, 25), "@FM18jx]");
}

}  // namespace
}  // namespace velt::test
