// Tests of the transmit schedule as the TNC and the operator see it: what goes out when, the
// command-mode exchange, the decaying periods, the X key, objects, midnight, the countdown and the
// sending indication.
#include "decode/transmit_schedule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "decode/station_table.h"
#include "map/projection.h"
#include "map/status_row.h"
#include "platform/ega_colours.h"
#include "support/rig.h"
#include "tnc/serial_ports.h"
#include "ui/grid_report.h"

namespace velt {
namespace {

using test::Rig;
using test::RigOptions;

constexpr const char* ownRecord = "K1ABC     211530 @211530/4903.50N/07201.75W-Home QTH";
constexpr const char* statusText = "K1ABC     211530 @211530/VELT 5.01a on line.";

// A TNC on the in-memory port: "cmd:" after byte 3, an answer line for every command, converse
// mode after "conv"; every converse line is noted with the run time it was sent at.
struct TestTnc {
  struct Sent {
    double at;
    std::string line;
  };
  explicit TestTnc(Rig& rig, bool answers = true) {
    rig.tnc().onWrite([this, &rig, answers](std::string_view bytes) {
      for (char c : bytes) {
        if (c == '\x03') {
          converse = false;
          typed.clear();
          if (answers) rig.tnc().send("cmd:\r");
          continue;
        }
        if (c != '\r') {
          typed += c;
          continue;
        }
        if (converse) {
          sent.push_back({rig.runSeconds(), typed});
        } else if (typed == "conv") {
          converse = true;
        } else if (answers && !typed.empty()) {
          rig.tnc().send("\r\n" + typed.substr(0, typed.find(' ')) + " was something\r\ncmd:");
        }
        typed.clear();
      }
    });
  }
  std::vector<double> timesOf(const std::string& prefix) const {
    std::vector<double> times;
    for (const Sent& s : sent) {
      if (s.line.rfind(prefix, 0) == 0) times.push_back(s.at);
    }
    return times;
  }
  // The run times of the converse lines that hold the text anywhere (a report restamped keeps
  // its position and comment).
  std::vector<double> timesWith(const std::string& text) const {
    std::vector<double> times;
    for (const Sent& s : sent) {
      if (s.line.find(text) != std::string::npos) times.push_back(s.at);
    }
    return times;
  }
  std::vector<std::string> lines() const {
    std::vector<std::string> all;
    for (const Sent& s : sent) all.push_back(s.line);
    return all;
  }
  bool converse = true;
  std::string typed;
  std::vector<Sent> sent;
};

// A station as start-up leaves it: the TNC channel open, the own record and status text, the
// status and position due two seconds from now.
void setUpStation(Rig& rig) {
  DataStore& store = rig.store();
  rig.openTnc();
  store.stations.stationRecord[0] = ownRecord;
  store.heard.heardRecord[0] = statusText;
  store.program.tncCallText = "K1ABC";
  store.program.screenName = "MAP";
  store.settings.beepsOff = false;
}

RigOptions transmitting() {
  RigOptions options;
  options.ownTransmissions = true;
  return options;
}

std::vector<double> intervals(const std::vector<double>& times) {
  std::vector<double> gaps;
  for (std::size_t i = 1; i < times.size(); ++i) gaps.push_back(times[i] - times[i - 1]);
  return gaps;
}

// Each transmission goes out at the first five-second task after it falls due.
void expectIntervals(const std::vector<double>& gaps, const std::vector<double>& periods) {
  ASSERT_GE(gaps.size(), periods.size());
  for (std::size_t i = 0; i < periods.size(); ++i) {
    EXPECT_GE(gaps[i], periods[i]) << "interval " << i;
    EXPECT_LE(gaps[i], periods[i] + 6) << "interval " << i;
  }
}

TEST(TransmitSchedule, StatusAndPositionDecayOverFortyMinutes) {
  Rig rig(transmitting());
  setUpStation(rig);
  TestTnc tnc(rig);
  // A moving own station keeps its report (no restamp), so every position after the first is
  // unchanged.
  rig.store().stations.stationRecord[0] =
      "K1ABC     211530 @211530/4903.50N/07201.75W>090/030/mobile";
  const double start = rig.runSeconds();
  rig.runFor(40 * 60);
  const std::vector<double> status = tnc.timesOf("@211530/VELT");
  ASSERT_GE(status.size(), 5u);
  EXPECT_GT(status[0] - start, 2);
  EXPECT_LE(status[0] - start, 6) << "the first five-second task after start-up + 2 s";
  expectIntervals(intervals(status), {242, 486, 750, 750});

  const std::vector<double> position = tnc.timesOf("@211530/4903.50N");
  ASSERT_GE(position.size(), 8u);
  EXPECT_LE(position[0] - start, 6);
  // A changed position (the first one after start-up) again after 8, 18, 38, 78 ... seconds.
  expectIntervals(intervals(position), {8, 18, 38, 78, 158, 318, 638});
}

TEST(TransmitSchedule, StatusIsSentThroughTheCommandModeExchange) {
  Rig rig(transmitting());
  setUpStation(rig);
  TestTnc tnc(rig);
  rig.store().schedule.nextPositionTime = 1e9f;
  rig.runFor(6);
  EXPECT_EQ(rig.sentToTnc(), "\x03MYCALL K1ABC\rD\rconv\r@211530/VELT 5.01a on line.\r");
  EXPECT_EQ(rig.screenText().find("TNC not respondng"), std::string::npos);
}

TEST(TransmitSchedule, AChangedPositionLeavesItsBeaconTextForTheNextStatusExchange) {
  for (bool newFormat : {false, true}) {
    Rig rig(transmitting());
    setUpStation(rig);
    TestTnc tnc(rig);
    rig.store().tnc.newFormat = newFormat;
    rig.runFor(6);
    const std::string expected = newFormat ? "BT /211530/4903.50N/07201.75W-Home QTH"
                                           : "BT @211530/4903.50N/07201.75W/VELT off. TNC only";
    // The status exchange of start-up came before the position: the beacon text waits.
    EXPECT_EQ(rig.sentToTnc().find("BT "), std::string::npos) << rig.sentToTnc();
    // The next status exchange sends it in command mode, and the one after that not again.
    for (bool first : {true, false}) {
      rig.takeSentToTnc();
      rig.store().schedule.nextStatusTime = rig.clock();
      rig.runFor(6);
      const std::string sent = rig.takeSentToTnc();
      EXPECT_NE(sent.find("\x03MYCALL K1ABC\rD\r"), std::string::npos) << "no status exchange: " << sent;
      EXPECT_EQ(sent.find("D\r" + expected + "\rconv\r") != std::string::npos, first) << sent;
      if (!first) {
        EXPECT_EQ(sent.find("BT "), std::string::npos) << sent;
      }
    }
  }
}

TEST(TransmitSchedule, ATncThatDoesNotAnswerIsReportedAndTheStatusStillGoesOut) {
  Rig rig(transmitting());
  setUpStation(rig);
  TestTnc tnc(rig, false);
  rig.store().schedule.nextPositionTime = 1e9f;
  rig.runFor(12);
  // No prompt at the first read: a lone carriage return, then the commands anyway.
  EXPECT_EQ(rig.sentToTnc().substr(0, 2), "\x03\r");
  EXPECT_NE(rig.screenText().find(" *TNC not respondng*"), std::string::npos);
  EXPECT_EQ(tnc.timesOf("@211530/VELT").size(), 1u);
}

TEST(TransmitSchedule, PacketsHeardDuringTheExchangeAreStillDecoded) {
  Rig rig(transmitting());
  setUpStation(rig);
  rig.tnc().onWrite([&rig](std::string_view bytes) {
    if (bytes == "\x03") rig.tnc().send("cmd:W3DCA>VELT,RELAY*:!3854.20N/07702.05W-DC club\r");
  });
  rig.store().schedule.nextPositionTime = 1e9f;
  rig.runFor(8);
  EXPECT_GT(findStation(rig.store(), "W3DCA    "), 0);
}

TEST(TransmitSchedule, AStandingStationIsRestampedAndATimeStampAloneIsNoChange) {
  RigOptions options = transmitting();
  options.clockStart = "2024-03-21 15:30:00";
  Rig rig(options);
  setUpStation(rig);
  TestTnc tnc(rig);
  rig.store().stations.stationRecord[0] = "K1ABC     200900 @200900/4903.50N/07201.75W-Home QTH";
  rig.runFor(6);
  EXPECT_EQ(rig.store().stations.stationRecord[0].columns(11, 24), "211530 @211530");
  // Minutes later the stamp differs, the position does not: the period grows from 8, each
  // period 2 + twice the one before.
  rig.runFor(360);
  const std::vector<std::string> lines = tnc.lines();
  expectIntervals(intervals(tnc.timesWith("/4903.50N/07201.75W-Home QTH")),
                  {8, 2 + 2 * 8, 2 + 2 * (2 + 2 * 8), 2 + 2 * (2 + 2 * (2 + 2 * 8)),
                   2 + 2 * (2 + 2 * (2 + 2 * (2 + 2 * 8)))});
  EXPECT_NE(std::find(lines.begin(), lines.end(), "@211532/4903.50N/07201.75W-Home QTH"),
            lines.end());
}

TEST(TransmitSchedule, AnUnsetPositionIsNeverSentButItsPeriodDecays) {
  Rig rig(transmitting());
  setUpStation(rig);
  TestTnc tnc(rig);
  rig.store().stations.stationRecord[0] = "K1ABC     211530 @211530/0000.00N/00000.00W-";
  const double start = rig.runSeconds();
  rig.runFor(40);
  EXPECT_TRUE(tnc.timesOf("@211530/0000").empty());
  // A position entered now waits for the due time of the decayed period (8, then 18, then 38
  // after the unsent ones from start-up + 2 s on), where an undecayed one would go within 8 s.
  rig.store().stations.stationRecord[0] = ownRecord;
  rig.runFor(45);
  EXPECT_TRUE(tnc.timesOf("@211530/0000").empty());
  const std::vector<double> position = tnc.timesWith("/4903.50N/07201.75W-Home QTH");
  ASSERT_FALSE(position.empty());
  EXPECT_GE(position[0] - start, 2 + 8 + 18 + 38);
}

TEST(TransmitSchedule, XSendsEverythingAtOnceAndKeepsTheSchedules) {
  Rig rig(transmitting());
  setUpStation(rig);
  TestTnc tnc(rig);
  DataStore& store = rig.store();
  store.switches.transmit = false;
  store.stations.stationCount = 1;
  store.stations.stationRecord[1] = "BALLOON   211530 +211530/4904.00N/07202.00WO";
  TransmitSchedule& schedule = store.schedule;
  schedule.nextStatusTime = rig.clock() + 500;
  schedule.statusPeriod = 242;
  schedule.nextPositionTime = rig.clock() + 500;
  schedule.positionPeriod = 38;
  schedule.lastPositionPayload = "@211530/4903.50N/07201.75W-Home QTH";
  schedule.nextTransmitTime[1] = rig.clock() + 500;
  schedule.transmitPeriod[1] = 16.25f;
  rig.runFor(30);
  EXPECT_TRUE(tnc.sent.empty()) << "with XMT off the scheduler sends nothing";

  rig.typeKeys("x");
  rig.runFor(3);
  EXPECT_EQ(tnc.lines(), (std::vector<std::string>{"@211530/VELT 5.01a on line.",
                                                   "@211530/4903.50N/07201.75W-Home QTH",
                                                   "BALLOON  *211530/4904.00N/07202.00WO"}));
  // With XMT on again the schedules go on as they were: status and object at their due times,
  // the position one period after the forced send; each keeps its period, so the send after
  // grows it once (status and position to 2 + twice, objects to 2 + 1.5 times).
  // The periods exactly, and the position's due time, which the port shows only to the
  // five-second task that sends them.
  EXPECT_FLOAT_EQ(schedule.statusPeriod, 242);
  EXPECT_FLOAT_EQ(schedule.transmitPeriod[1], 16.25f);
  EXPECT_FLOAT_EQ(schedule.positionPeriod, 38);
  EXPECT_LT(schedule.nextPositionTime, rig.clock() + 38);
  EXPECT_GT(schedule.nextPositionTime, rig.clock() + 30);
  const double forcedAt = rig.runSeconds();
  tnc.sent.clear();
  store.switches.transmit = true;
  rig.runFor(1000);
  const std::vector<double> status = tnc.timesWith("VELT 5.01a on line.");
  ASSERT_GE(status.size(), 2u);
  EXPECT_GT(status[0] - forcedAt, 400);
  expectIntervals(intervals(status), {2 + 2 * 242});
  const std::vector<double> balloon = tnc.timesOf("BALLOON");
  ASSERT_GE(balloon.size(), 2u);
  EXPECT_GT(balloon[0] - forcedAt, 400);
  expectIntervals(intervals(balloon), {1.5 * 16.25 + 2});
  const std::vector<double> position = tnc.timesWith("/4903.50N/07201.75W-Home QTH");
  ASSERT_GE(position.size(), 2u);
  EXPECT_GT(position[0] - forcedAt, 30);
  EXPECT_LE(position[0] - forcedAt, 38 + 6);
  expectIntervals(intervals(position), {2 + 2 * 38});
}

TEST(TransmitSchedule, OwnObjectsGoOutOnTheirOwnPeriods) {
  Rig rig(transmitting());
  setUpStation(rig);
  TestTnc tnc(rig);
  DataStore& store = rig.store();
  store.schedule.nextStatusTime = store.schedule.nextPositionTime = 1e9f;
  store.stations.stationCount = 3;
  store.stations.stationRecord[1] = "BALLOON   211530 +211530/4904.00N/07202.00WO";
  store.stations.stationRecord[2] = "GONE      211530 _211530/4905.00N/07203.00Wx";
  store.stations.stationRecord[3] = "HEARD     211530 *211530/4906.00N/07204.00Wx";
  for (int i = 1; i <= 3; ++i) {
    store.schedule.nextTransmitTime[i] = rig.clock();
    store.schedule.transmitPeriod[i] = 5;
  }
  rig.runFor(50);
  const std::vector<double> balloon = tnc.timesOf("BALLOON  *211530");
  ASSERT_GE(balloon.size(), 3u);
  expectIntervals(intervals(balloon), {9.5, 16.25});
  EXPECT_FALSE(tnc.timesOf("GONE     _211530").empty()) << "a killed object keeps its _";
  EXPECT_TRUE(tnc.timesOf("HEARD").empty()) << "another station's object is not ours to send";
  // The countdown display has an object field once an own object is sent.
  store.switches.countdownDisplay = true;
  rig.runFor(5);
  EXPECT_EQ(rig.text(1, 73, 2), " O") << rig.row(1);

  // Under network control every object held is sent; with the uplink off none, even with X.
  store.switches.netconEnabled = true;
  store.schedule.nextTransmitTime[3] = rig.clock();
  rig.runFor(6);
  EXPECT_FALSE(tnc.timesOf("HEARD    *211530").empty());
  store.switches.uplink = false;
  tnc.sent.clear();
  rig.typeKeys("x");
  rig.runFor(20);
  for (const std::string& line : tnc.lines()) {
    EXPECT_EQ(line[0], '@') << "only status and position: " << line;
  }
}

TEST(TransmitSchedule, AnObjectHeardWithControlBytesIsRelayedWithoutThem) {
  // Byte 3 from the air would put the TNC into command mode and make it run the rest as a command.
  Rig rig(transmitting());
  setUpStation(rig);
  TestTnc tnc(rig);
  DataStore& store = rig.store();
  store.schedule.nextStatusTime = store.schedule.nextPositionTime = 1e9f;
  store.switches.netconEnabled = true;
  rig.feedTnc("W3DCA>VELT:EVIL\x03    *211520/3853.30N/07703.00W.\x03MYCALL EVIL\r");
  rig.runFor(12);
  ASSERT_EQ(store.stations.stationCount, 1) << rig.screenText();
  rig.store().schedule.nextStatusTime = rig.clock();  // the own command-mode exchange goes on
  rig.runFor(6);
  const std::string sent = rig.sentToTnc();
  EXPECT_NE(sent.find("EVIL.    *211520/3853.30N/07703.00W..MYCALL EVIL"), std::string::npos)
      << sent;
  // The only byte 3 on the port is the station's own, before its status exchange.
  EXPECT_EQ(std::count(sent.begin(), sent.end(), '\x03'), 1) << sent;
  EXPECT_NE(sent.find("\x03MYCALL K1ABC\r"), std::string::npos) << sent;
}

TEST(TransmitSchedule, AfterMidnightEveryDueTimeIsOnePeriodAfterMidnight) {
  RigOptions options = transmitting();
  options.clockStart = "2024-03-21 23:59:50";
  Rig rig(options);
  setUpStation(rig);
  TestTnc tnc(rig);
  DataStore& store = rig.store();
  store.switches.transmit = false;  // nothing is sent, so every due time stays as it was
  TransmitSchedule& schedule = store.schedule;
  schedule.nextStatusTime = schedule.nextPositionTime = 86390;
  schedule.statusPeriod = 486;
  schedule.positionPeriod = 78;
  store.stations.stationCount = 1;
  store.stations.stationRecord[1] = "BALLOON   211530 +211530/4904.00N/07202.00WO";
  schedule.nextTransmitTime[1] = 86399;
  schedule.transmitPeriod[1] = 26.375f;
  // The third outgoing message is the one unanswered.
  MessageTables& messages = store.messages;
  messages.outCount = 3;
  messages.outgoingMessages[1] = "W1AA     *ACK* {1";
  messages.outgoingMessages[2] = "W2AA     *ACK* {2";
  messages.outgoingMessages[3] = "W3AA     :after midnight{3";
  messages.messageNextTime[3] = 86395;
  messages.messageInterval[3] = 20;
  const double midnight = rig.runSeconds() + 10;
  rig.runFor(20);
  EXPECT_TRUE(tnc.sent.empty());
  // The due times exactly (the port below shows them only to the five-second task).
  EXPECT_FLOAT_EQ(schedule.nextStatusTime, 486);
  EXPECT_FLOAT_EQ(schedule.nextPositionTime, 78);
  EXPECT_FLOAT_EQ(schedule.nextTransmitTime[1], 26.375f);
  EXPECT_FLOAT_EQ(messages.messageNextTime[3], 20);
  // With XMT on, each goes out at the first five-second task after its period from midnight.
  store.switches.transmit = true;
  rig.runFor(500);
  const struct {
    const char* text;
    double due;
  } cases[] = {{"VELT 5.01a on line.", 486},
               {"/4903.50N/07201.75W-Home QTH", 78},
               {"BALLOON", 26.375},
               {"W3AA     :after midnight", 20}};
  for (const auto& c : cases) {
    const std::vector<double> times = tnc.timesWith(c.text);
    ASSERT_FALSE(times.empty()) << c.text;
    EXPECT_GE(times[0] - midnight, c.due) << c.text;
    EXPECT_LE(times[0] - midnight, c.due + 6) << c.text;
  }
}

TEST(TransmitSchedule, TheCountdownShowsTheTimeToGoNeverNegative) {
  Rig rig;
  setUpStation(rig);
  DataStore& store = rig.store();
  store.switches.countdownDisplay = true;
  TransmitSchedule& schedule = store.schedule;
  schedule.nextStatusTime = rig.clock() + 45;
  schedule.nextPositionTime = rig.clock() + 150;
  schedule.objectsActive = true;
  schedule.nextObjectTime = rig.clock() + 700;
  drawStatusRow(store);
  EXPECT_EQ(rig.text(1, 60, 18), " ToGo:B45 P2m O>9 ");
  store.switches.transmit = false;
  schedule.nextStatusTime = rig.clock() - 100;
  drawStatusRow(store);
  EXPECT_EQ(rig.text(1, 60, 18), " OFF! B0  P2m O>9 ");
}

TEST(TransmitSchedule, SendingIndicationAndTheGateWarning) {
  Rig rig;
  setUpStation(rig);
  DataStore& store = rig.store();
  showSending(store);
  EXPECT_EQ(rig.text(1, 60, 21), " Sending to TNC      ");
  EXPECT_EQ(rig.pixel(404, 0), colour::yellow);
  EXPECT_EQ(rig.pixel(639, 14), colour::yellow);
  ASSERT_FALSE(rig.tones().empty());
  EXPECT_FLOAT_EQ(rig.tones().back().hertz, 3000);
  EXPECT_EQ(rig.text(10, 17, 10), std::string(10, ' '));

  const std::size_t tonesBefore = rig.tones().size();
  store.settings.beepsOff = true;
  store.settings.unprotoPath = "RELAY,GATE";
  showSending(store);
  EXPECT_EQ(rig.text(10, 17, 49), " You have GATE included in your VHF path!  Every ");
  EXPECT_EQ(rig.text(17, 17, 49), " onto VHF.  The net will choke if VHFers use it. ");
  EXPECT_EQ(rig.pixel(125, 9 * 14 + 1), colour::lightRed);
  ASSERT_EQ(rig.tones().size(), tonesBefore + 2) << "no beep, the bell twice";
  EXPECT_FLOAT_EQ(rig.tones().back().hertz, 0);

  // On HF a gateway in the path is what it is for.
  Rig hf;
  setUpStation(hf);
  hf.store().settings.unprotoPath = "GATE";
  hf.store().settings.hf = true;
  showSending(hf.store());
  EXPECT_EQ(hf.text(10, 17, 10), std::string(10, ' '));
}

TEST(TransmitSchedule, PingNamesThePathAndNeedsTheTransmitSwitch) {
  Rig rig;
  setUpStation(rig);
  rig.store().settings.unprotoPath = "RELAY,WIDE";
  sendPing(rig.store());
  EXPECT_EQ(rig.takeSentToTnc(), "Ping! (test pkt via RELAY,WIDE)\r");
  rig.store().switches.transmit = false;
  sendPing(rig.store());
  EXPECT_EQ(rig.takeSentToTnc(), "");
  EXPECT_EQ(rig.text(1, 60, 15), " Sending to TNC");
}

}  // namespace
}  // namespace velt

namespace velt {
namespace {

TEST(TransmitSchedule, InGridModeThePositionGoesOutAsTheLocatorGroupAndTheComment) {
  Rig rig(transmitting());
  setUpStation(rig);
  TestTnc tnc(rig);
  DataStore& store = rig.store();
  store.view.centreLatitude = 49;
  store.view.centreLongitude = 72;
  recomputeScale(store);
  toggleGridReport(store);
  rig.runFor(10);
  // 49 03.50 N, 72 01.75 W is in FN39xb; the comment follows the group, the position does not.
  const std::vector<std::string> lines = tnc.lines();
  std::string comment = store.stations.stationRecord[0].columns(45, 80);
  comment.erase(comment.find_last_not_of(' ') + 1);
  const std::string expected = "[FN39xb]" + comment;
  EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end())
      << expected << "\n"
      << (lines.empty() ? "" : lines.back());
  // The sending indication beeps once per packet handed to the TNC.
  EXPECT_NE(std::find_if(rig.tones().begin(), rig.tones().end(),
                         [](const ToneRecord& t) { return t.hertz == 3000 && t.ticks == 1; }),
            rig.tones().end());
}

}  // namespace
}  // namespace velt
