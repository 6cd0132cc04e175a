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

// What the operator sees of today's traffic: the own messages answered by an id carried along
// ("{MM}1") and by a "rej" with the id, the received message without its id, bulletins and
// traffic of others in the mail (their acks not), and an "Emergency" in the destination that
// sounds the alarm and marks its sender "A" in the position list.
TEST(TodaysNetworkRun, TodaysTrafficReachesTheOperatorsScreens) {
  StationDirectory station;
  copyDemoStation(station);
  station.write("today.replay",
                "10\tK8AC>VELT::N0VLT    :Reply{MM}1\\r\n"
                "12\tK8AD>VELT::N0VLT    :rej2\\r\n"
                "14\tK8AG>VELT::BLN1     :Net tonight at 8\\r\n"
                "16\tK8AI>VELT::W1XYZ    :Hi there{12\\r\n"
                "18\tK8AJ>VELT::W1XYZ    :ack12\\r\n"
                "24\tK3AD>1555PP:`{FNm6&[/Help\\r\n");
  const std::string sent = station.file("sent.bin");
  const std::string keys = "SK8AC{Enter}Test one{Enter}{wait 1}SK8AD{Enter}Test two{Enter}"
                           "{wait 20}{shot " + station.file("messages") + "}R{wait 1}{shot " +
                           station.file("mail") + "} {wait 9}P{wait 1}{shot " +
                           station.file("positions") + "}";
  RunResult run = runVelt({"--headless", "--home", station.path(), "--com1",
                           "replay:" + station.file("today.replay"), "--com1-log", sent, "--com2",
                           "none", "--virtual-clock", "2024-03-21 15:30:00", "--keys", keys,
                           "--sound-log", station.file("sound.log"), "--run-for", "40", "/DEM"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const std::string messages = joinedRows(readTextDump(station.file("messages.txt")));
  for (const char* line : {"To K8AC     *ACK* one", "To K8AD     *REJ* two",
                           "Fm K8AC     :Reply     "}) {
    EXPECT_NE(messages.find(line), std::string::npos) << line << "\n" << messages;
  }
  const std::string mail = joinedRows(readTextDump(station.file("mail.txt")));
  EXPECT_NE(mail.find("K8AG>BLN1:Net tonight at 8"), std::string::npos) << mail;
  EXPECT_NE(mail.find("K8AI>1XYZ:Hi there{12"), std::string::npos) << mail;
  EXPECT_EQ(mail.find("ack12"), std::string::npos) << mail;
  const std::string positions = joinedRows(readTextDump(station.file("positions.txt")));
  EXPECT_NE(positions.find("K3AD     A211530 !******/1555.00S/00542.50W[210/012/Emergency Help"),
            std::string::npos)
      << positions;
  // The alarm's tones of 2000 Hz, and only the message with an id is answered.
  EXPECT_NE(readWholeFile(station.file("sound.log")).find(" 2000 1"), std::string::npos);
  const std::string written = readWholeFile(sent);
  EXPECT_NE(written.find(":K8AC     :ackMM\r"), std::string::npos) << written;
  EXPECT_EQ(written.find(":BLN1"), std::string::npos) << written;
  EXPECT_EQ(written.find(":K8AD     :ack"), std::string::npos) << written;
}

}  // namespace
}  // namespace velt::e2e
