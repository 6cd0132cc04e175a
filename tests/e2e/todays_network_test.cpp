// Today's network through the real program: the forms of today's stations replayed on the TNC
// channel (virtual clock), saved with FILE Save, and found as station records in the backup; a
// message of today's form is answered on the port in today's form.
#include <gtest/gtest.h>

#include <string>

#include "e2e/e2e_support.h"

namespace velt::e2e {
namespace {

TEST(TodaysNetworkRun, TodaysFormsAreSavedAsStationRecords) {
  StationDirectory station;
  copyDemoStation(station);
  station.write(
      "today.replay",
      "2\tK1ABC>W9XYZ,WIDE2-1:=3855.00N/07703.00W-Home\\r\n"
      "3\tK2DEF>W9XYZ:@211525z/5L!!<*e7>7P[Car\\r\n"
      "4\tK3GHI>TQ4W2V,WIDE1-1:`c51!f?>/\\r\n"
      "5\tK1ABC>W9XYZ:;LEADER   *211025/3856.00N/07704.00W>Parade\\r\n"
      "6\tK1ABC>W9XYZ:)AID #2!3857.00N/07705.00WA\\r\n"
      "7\tW3GTW>W9XYZ:}K4JKL>W9XYZ,RELAY,W3GTW*:=3858.00N/07706.00W-Relayed\\r\n"
      "8\tW3WX>W9XYZ:@211520z3859.00N/07707.00W_220/004g005t077r010h50b10132\\r\n"
      "9\tK5MNO>W9XYZ:!/5L!|<*e7>7P[Out of range\\r\n"
      "10\tN3MSG>W9XYZ::N0VLT    :Hello from today{AB1\\r\n");
  const std::string sent = station.file("sent.bin");
  RunResult run = runVelt({"--headless", "--home", station.path(), "--com1",
                           "replay:" + station.file("today.replay"), "--com1-log", sent, "--com2",
                           "none", "--virtual-clock", "2024-03-21 15:30:00", "--keys",
                           "{wait 20}FSTODAY{Enter}{wait 2}", "--run-for", "30", "/DEM"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  ASSERT_TRUE(station.exists("BAKS/TODAY.BK"));
  const std::string saved = station.read("BAKS/TODAY.BK");
  for (const char* record : {
           "K1ABC     211530 !******/3855.00N/07703.00W-Home",
           "K2DEF     211530 z211525/4930.00N/07245.00W>088/036/Car",
           "K3GHI     211530 !******/4147.26N/07125.21W>035/057/En Route",
           "LEADER    211530 *211025/3856.00N/07704.00W>Parade",
           "AID #2    211530 *******/3857.00N/07705.00WA",
           "K4JKL     211530 !******/3858.00N/07706.00W-Relayed",
           "W3WX      211530 z211520/3859.00N/07707.00W_220/004/T077/R01/B132/H50/G005",
       }) {
    EXPECT_NE(saved.find(record), std::string::npos) << record << "\n" << saved;
  }
  // The objects name the station that sent them.
  EXPECT_NE(saved.find("<ABC>"), std::string::npos) << saved;
  // A compressed position with a character out of range is no position.
  EXPECT_EQ(saved.find("K5MNO     211530 !"), std::string::npos) << saved;
  // The message of today's form is acknowledged in today's form, with its id.
  EXPECT_NE(readWholeFile(sent).find(":N3MSG    :ackAB1\r"), std::string::npos)
      << readWholeFile(sent);
}

}  // namespace
}  // namespace velt::e2e
