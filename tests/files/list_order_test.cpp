// Ordering the lists by time, with what belongs to each entry.
#include "files/list_order.h"

#include <gtest/gtest.h>

#include <string>

#include "files/files_test_support.h"

namespace velt::test {
namespace {

// Checks that one call to orderLists puts the station list and the heard list in time order. Side
// values sit in parallel arrays under the entry's index, so they must move with it, and stored
// entry numbers must follow their entry to its new place. The values are derived from the old
// entry number, so one left behind shows up as a mismatch.
class ListOrderTest : public FilesTest {};

TEST_F(ListOrderTest, EntriesAreSortedOldestFirstAndTakeTheirSideValuesAlong) {
  // Stamps out of order, including one of the 31st before one of the 1st of the next month.
  const char* stamps[] = {"211230", "010900", "311800", "211229", "150000"};
  StationTable& stations = store().stations;
  HeardList& heard = store().heard;
  heard.hourSlot = 1;
  for (int n = 1; n <= 5; ++n) {
    stations.stationRecord[n] = stationLine(n, stamps[n - 1]);
    stations.markFlag[n] = n == 3 ? -1 : 0;
    store().schedule.nextTransmitTime[n] = static_cast<float>(100 * n);
    store().schedule.transmitPeriod[n] = static_cast<float>(n);
    heard.heardRecord[n] = heardLine(n, stamps[n - 1]);
    heard.heardHeader[n] = entryName(n) + ">VELT:";
    heard.hourlyCount[1][n] = static_cast<std::int16_t>(10 * n);
  }
  stations.stationCount = 5;
  heard.heardCount = 5;
  store().work.trackedStation = 3;
  store().work.alarmStation = 4;

  orderLists(store());

  // order[i - 1] is the old number of the entry expected at place i. The stamps hold day, hour and
  // minute but no month, so 010900 comes first and 311800 last.
  const int order[] = {2, 5, 4, 1, 3};  // 01 0900, 15 0000, 21 1229, 21 1230, 31 1800
  for (int i = 1; i <= 5; ++i) {
    const int n = order[i - 1];
    SCOPED_TRACE(i);
    EXPECT_EQ(stations.stationRecord[i].trimmed(), stationLine(n, stamps[n - 1]));
    EXPECT_EQ(stations.markFlag[i], n == 3 ? -1.0f : 0.0f);
    EXPECT_EQ(store().schedule.nextTransmitTime[i], static_cast<float>(100 * n));
    EXPECT_EQ(store().schedule.transmitPeriod[i], static_cast<float>(n));
    EXPECT_EQ(heard.heardRecord[i].trimmed(), heardLine(n, stamps[n - 1]));
    EXPECT_EQ(heard.heardHeader[i].trimmed(), entryName(n) + ">VELT:");
    EXPECT_EQ(heard.hourlyCount[1][i], 10 * n);
  }
  // Old entry 3 (311800) now stands fifth and old entry 4 (211229) third.
  EXPECT_EQ(store().work.trackedStation, 5);
  EXPECT_EQ(store().work.alarmStation, 3);
  EXPECT_EQ(rig.text(1, 1, 38), "Ordering LATEST list with latest last.");
  EXPECT_EQ(rig.text(2, 1, 42), "Now ordering POSITS list with latest last.");
}

}  // namespace
}  // namespace velt::test
