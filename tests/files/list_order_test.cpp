// Ordering the lists by time, with what belongs to each entry.
#include "files/list_order.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/files_test_support.h"
#include "ui/ui_test_support.h"

namespace velt::test {
namespace {

class ListOrderTest : public FilesTest {
 protected:
  // The run seconds at which each line the station wrote to the TNC went out, for the objects
  // whose names begin with prefix, over seconds of the main loop.
  std::vector<std::pair<double, std::string>> objectsSent(double seconds,
                                                          const std::string& prefix) {
    std::vector<std::pair<double, std::string>> sent;
    const double start = rig.runSeconds();
    while (rig.runSeconds() - start < seconds) {
      rig.runFor(1);
      for (const std::string& line : textLines(rig.takeSentToTnc())) {
        if (line.rfind(prefix, 0) == 0) sent.emplace_back(rig.runSeconds() - start, line);
      }
    }
    return sent;
  }
};

TEST_F(ListOrderTest, EntriesAreSortedOldestFirstAndTakeTheirSideValuesAlong) {
  // Stamps out of order, including one of the 31st before one of the 1st of the next month. The
  // entries are objects this station sends, each due and repeated at times of its own.
  const char* stamps[] = {"211230", "010900", "311800", "211229", "150000"};
  rig.openTnc();
  StationTable& stations = store().stations;
  HeardList& heard = store().heard;
  heard.hourSlot = 1;
  const float now = rig.clock();
  for (int n = 1; n <= 5; ++n) {
    stations.stationRecord[n] = stationLine(n, stamps[n - 1], "ST", '+');
    stations.markFlag[n] = n == 1 ? -1 : 0;
    store().schedule.nextTransmitTime[n] = now + static_cast<float>(100 * n);
    store().schedule.transmitPeriod[n] = static_cast<float>(20 * n);
    heard.heardRecord[n] = heardLine(n, stamps[n - 1]);
    heard.heardHeader[n] = entryName(n) + ">VELT:";
    heard.hourlyCount[1][n] = static_cast<std::int16_t>(10 * n);
  }
  stations.stationCount = 5;
  heard.heardCount = 5;
  store().work.trackedStation = 3;
  store().work.alarmStation = 4;

  orderLists(store());
  EXPECT_EQ(rig.text(1, 1, 38), "Ordering LATEST list with latest last.");
  EXPECT_EQ(rig.text(2, 1, 42), "Now ordering POSITS list with latest last.");

  // The lists as the operator sees them: positions with their flags (T tracked, A alarm, # marked),
  // the latest beacons, the digipeater headers and the heard log's counts of the hour.
  const int order[] = {2, 5, 4, 1, 3};  // 01 0900, 15 0000, 21 1229, 21 1230, 31 1800
  const std::vector<std::string> positions = listRows(rig, "P");
  const std::vector<std::string> latest = listRows(rig, "L");
  const std::vector<std::string> digipeaters = listRows(rig, "D");
  const std::vector<std::string> heardLog = listRows(rig, "H");
  ASSERT_EQ(positions.size(), 5u) << rig.screenText();
  ASSERT_EQ(latest.size(), 5u);
  ASSERT_EQ(digipeaters.size(), 5u);
  ASSERT_EQ(heardLog.size(), 5u);
  for (int i = 1; i <= 5; ++i) {
    const int n = order[i - 1];
    SCOPED_TRACE(i);
    const std::string record = stationLine(n, stamps[n - 1], "ST", '+');
    const char flag = n == 3 ? 'T' : n == 4 ? 'A' : n == 1 ? '#' : ' ';
    const std::size_t row = static_cast<std::size_t>(i - 1);
    EXPECT_EQ(positions[row], record.substr(0, 9) + flag + record.substr(10));
    EXPECT_EQ(latest[row], heardLine(n, stamps[n - 1]));
    EXPECT_EQ(digipeaters[row], entryName(n) + ">VELT:");
    EXPECT_EQ(heardLog[row], entryName(n) + " " + std::to_string(10 * n));
  }

  // Each object goes out when its own due time comes, and again its own period later (times 1.5
  // plus 2, at the first five-second task after).
  const std::vector<std::pair<double, std::string>> sent = objectsSent(700, "ST0");
  for (int n = 1; n <= 5; ++n) {
    SCOPED_TRACE(n);
    std::vector<double> times;
    for (const auto& [at, line] : sent) {
      if (line.rfind(entryName(n) + "*", 0) == 0) times.push_back(at);
    }
    ASSERT_GE(times.size(), 2u) << ::testing::PrintToString(sent);
    EXPECT_GE(times[0], 100 * n);
    EXPECT_LE(times[0], 100 * n + 6);
    EXPECT_GE(times[1] - times[0], 30 * n + 2);
    EXPECT_LE(times[1] - times[0], 30 * n + 2 + 6);
  }
}

}  // namespace
}  // namespace velt::test
