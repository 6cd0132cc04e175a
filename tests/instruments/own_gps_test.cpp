// The own GPS on the instrument port, read by the main loop: a fix once per polling period, the
// newest sentences after a flood, a receiver with no fix, unplugged or at the wrong baud rate.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/text_helpers.h"
#include "instruments/gps_station.h"
#include "ui/ui_test_support.h"

namespace velt::test {
namespace {

// One second of a receiver at 4807.xx N: GGA, a satellite line the reader passes over, RMC.
std::string secondOfSentences(int second, int hundredths) {
  char time[16], latitude[24];
  std::snprintf(time, sizeof time, "1235%02d", second % 60);
  std::snprintf(latitude, sizeof latitude, "48%02d.%02d0", 7 + hundredths / 100, hundredths % 100);
  return sentence(std::string("GPGGA,") + time + "," + latitude +
                  ",N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,") +
         "\r\n" + sentence("GPGSV,3,1,10,03,41,050,46,07,60,317,49,08,34,315,45,11,35,148,45") +
         "\r\n" +
         sentence(std::string("GPRMC,") + time + ",A," + latitude +
                  ",N,01131.000,E,022.4,084.4,230394,003.1,W") +
         "\r\n";
}

TEST(OwnGps, AFixIsReadOncePerPollingPeriod) {
  GpsStation station;
  station.store().switches.countdownDisplay = false;  // it would write over the read's notice
  station.store().settings.ownPositionUnset = true;     // a new station: the fix places it
  station.rig.feedInstrument(secondOfSentences(19, 0));
  EXPECT_TRUE(station.rig.pass());
  EXPECT_EQ(station.ownFix(), "z211235/4807.00N/01131.00E>084/022/RMC Fix");
  EXPECT_NE(station.rig.row(1).find(" Getting NMEA fix... "), std::string::npos);
  // The map drawn now asks no more for the own position.
  showAreaMap(station.rig);
  EXPECT_EQ(station.rig.text(3, 51, 29), std::string(29, ' ')) << station.rig.row(3);
  // Within the period the next sentences wait.
  station.rig.feedInstrument(secondOfSentences(20, 50));
  station.rig.runFor(3);
  EXPECT_EQ(station.ownFix().substr(7, 9), "/4807.00N");
  EXPECT_GT(station.rig.waitingOn(instrumentChannel), 40);
  station.rig.runFor(3);
  EXPECT_EQ(station.ownFix().substr(7, 9), "/4807.50N");
}

TEST(OwnGps, AReceiverThatEndsItsLinesWithALineFeedOrACarriageReturnAloneGivesItsFix) {
  for (const char* end : {"\n", "\r"}) {
    SCOPED_TRACE(end == std::string("\n") ? "LF" : "CR");
    GpsStation station;
    std::string sentences = secondOfSentences(19, 0);
    for (std::size_t at = sentences.find("\r\n"); at != std::string::npos;
         at = sentences.find("\r\n", at)) {
      sentences.replace(at, 2, end);
    }
    station.rig.feedInstrument(sentences);
    EXPECT_TRUE(station.rig.pass());
    EXPECT_EQ(station.ownFix(), "z211235/4807.00N/01131.00E>084/022/RMC Fix");
  }
}

TEST(OwnGps, AfterAFloodTheNewestSentencesGiveTheFix) {
  GpsStation station;
  station.store().settings.instrumentPollSeconds = 30;
  station.store().timers.nmeaMark = station.rig.clock();
  // 25 seconds of sentences, several times what the receive block holds; the position moves a
  // hundredth of a minute each second.
  const double start = station.rig.runSeconds();
  for (int second = 0; second < 25; ++second) {
    station.rig.instrument().sendAt(start + second + 0.5, secondOfSentences(second, second));
  }
  station.rig.runFor(32);
  const std::string fix = station.ownFix();
  // The read took one of the last seconds, not the first.
  EXPECT_EQ(fix.substr(7, 7), "/4807.2") << fix;
  EXPECT_GE(std::stoi(fix.substr(13, 2)), 22) << fix;
}

TEST(OwnGps, AReceiverWithoutAFixLeavesTheOwnRecordAndSaysTheFixIsStale) {
  GpsStation station;
  station.rig.feedInstrument(
      sentence("GPRMC,123519,V,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W") + "\r\n" +
      sentence("GPGGA,123519,,,,,0,00,99.99,,,,,,") + "\r\n");
  station.rig.pass();
  EXPECT_EQ(station.own(), ownRecordText);
  EXPECT_NE(station.rig.row(1).find(" STALE FIX: @211530 "), std::string::npos)
      << station.rig.row(1);
}

TEST(OwnGps, EachNoticeOnRow1ReplacesTheWholeOfTheLastAndNoneIsStaleBeforeTheReceiverSpeaks) {
  GpsStation station;
  station.store().switches.countdownDisplay = false;
  station.rig.runFor(60);
  EXPECT_EQ(station.rig.row(1).find("STALE"), std::string::npos)
      << "nothing sent yet: " << station.rig.row(1);
  // A sentence garbled on the line: its notice stands a polling period, then the stale one
  // replaces it whole.
  std::string garbled = sentence("GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,,");
  garbled[20] = '9';
  station.receiverSends(garbled);
  station.rig.pass();
  EXPECT_EQ(station.rig.text(1, 17, 34), padded(" BAD NMEA CHECKSUM: RMC ", 34));
  station.rig.runFor(station.store().settings.instrumentPollSeconds + 1);
  EXPECT_EQ(station.rig.text(1, 17, 34), padded(" STALE FIX: @211530 ", 34));
}

TEST(OwnGps, AReceiverUnpluggedAndPluggedBackGivesTheNextGoodFix) {
  GpsStation station;
  station.rig.feedInstrument(secondOfSentences(1, 0));
  station.rig.pass();
  EXPECT_EQ(station.ownFix().substr(7, 9), "/4807.00N");
  // The cable comes out in the middle of a sentence; nothing more arrives for a minute.
  station.rig.feedInstrument("$GPGGA,123502,4807.010,N,01131.0");
  station.rig.runFor(60);
  EXPECT_EQ(station.ownFix().substr(7, 9), "/4807.00N");
  EXPECT_NE(station.rig.row(1).find(" STALE FIX: z211235 "), std::string::npos)
      << station.rig.row(1);
  // Plugged back: the cut sentence and the first new one run together and are refused; the next
  // good fix is taken.
  station.rig.feedInstrument(secondOfSentences(3, 30));
  station.rig.runFor(1);
  EXPECT_EQ(station.ownFix(), "z211235/4807.30N/01131.00E>084/022/RMC Fix");
  EXPECT_EQ(station.rig.row(1).find("STALE"), std::string::npos) << station.rig.row(1);
}

TEST(OwnGps, GarbageAtTheWrongBaudRateIsNoFixAndTheRightSpeedIsRead) {
  GpsStation station;
  std::string noise;
  for (int i = 0; i < 900; ++i) noise += static_cast<char>((i * 37 + 11) % 251 + 3);
  noise += "\r\n\xfe\xf0$\x80\r\n";
  station.rig.feedInstrument(noise);
  station.rig.runFor(10);
  EXPECT_EQ(station.own(), ownRecordText);
  station.rig.feedInstrument(secondOfSentences(5, 5));
  station.rig.runFor(10);
  EXPECT_EQ(station.ownFix().substr(7, 9), "/4807.05N");
}

TEST(OwnGps, ALineWithoutItsEndDoesNotKeepTheLoopBusy) {
  GpsStation station;
  station.rig.pass();  // the five-second task of the first pass
  station.rig.feedInstrument("$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003");
  // Passes that find nothing to do let the loop idle.
  EXPECT_FALSE(station.rig.pass());
  EXPECT_FALSE(station.rig.pass());
  station.rig.feedInstrument(".1,W*6A\r\n");
  EXPECT_TRUE(station.rig.pass());
  EXPECT_EQ(station.ownFix(), "z211235/4807.03N/01131.00E>084/022/RMC Fix");
}

TEST(OwnGps, TheOwnBeaconCarriesTheGpsPositionOnTheFixedPeriod) {
  RigOptions options;
  options.ownTransmissions = true;  // status and position fall due two seconds from now
  GpsStation station(options);
  DataStore& s = station.store();
  s.switches.transmit = true;
  // A TNC that answers "cmd:" after byte 3 and notes each line sent in converse mode.
  std::vector<std::pair<double, std::string>> sent;
  std::string typed;
  bool converse = false;
  Rig& rig = station.rig;
  rig.tnc().onWrite([&](std::string_view bytes) {
    for (char c : bytes) {
      if (c == '\x03') {
        converse = false;
        typed.clear();
        rig.tnc().send("cmd:\r");
      } else if (c != '\r') {
        typed += c;
      } else {
        if (converse) sent.push_back({rig.runSeconds(), typed});
        if (typed == "conv") converse = true;
        if (!converse && !typed.empty()) rig.tnc().send("\r\nOK\r\ncmd:");
        typed.clear();
      }
    }
  });
  rig.feedInstrument(secondOfSentences(19, 0));
  rig.runFor(10);
  const std::string report = "z211235/4807.00N/01131.00E>084/022/RMC Fix";
  std::vector<double> times;
  for (const auto& [at, line] : sent) {
    if (line == report) times.push_back(at);
  }
  ASSERT_EQ(times.size(), 1u) << "the fix goes out once it is taken";
  EXPECT_EQ(s.schedule.positionPeriod, s.schedule.fixedPositionPeriod);
  // Then on the fixed period (600 seconds), within the five seconds of the scheduler's task.
  rig.runFor(s.schedule.fixedPositionPeriod);
  times.clear();
  for (const auto& [at, line] : sent) {
    if (line == report) times.push_back(at);
  }
  ASSERT_EQ(times.size(), 2u);
  EXPECT_NEAR(times[1] - times[0], s.schedule.fixedPositionPeriod, 5.5);
}

}  // namespace
}  // namespace velt::test
