// The main loop and its five-second task, seen on the TNC port, the modem-control lines, the
// screen and the tone log; also across midnight on the virtual clock.
#include "app/main_loop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/rig.h"
#include "tnc/serial_ports.h"
#include "ui/ui_test_support.h"

namespace velt {
namespace {

using test::Rig;
using test::RigOptions;

constexpr const char* monitoredLine = "N0CALL>VELT,RELAY*:!3859.12N/07712.34W-Silver Spring\r";

RigOptions startingAt(const char* clockStart) {
  RigOptions options;
  options.clockStart = clockStart;
  return options;
}

int count(const std::string& text, const std::string& part) {
  int found = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++found;
  }
  return found;
}

// Legend: whether the TNC channel is enabled, the attachment text, what the TNC sent, and
// whether the parser took it off the channel.
struct ParserCallCase {
  const char* name;
  bool channelEnabled;
  const char* tncMode;
  const char* received;
  bool taken;
};

class ParserCalls : public ::testing::TestWithParam<ParserCallCase> {};

TEST_P(ParserCalls, RunOnlyWithTheChannelEnabledInTncModeAndMoreThanNineCharacters) {
  const ParserCallCase& c = GetParam();
  Rig rig;
  rig.openTnc();
  rig.store().settings.tncChannelEnabled = c.channelEnabled;
  rig.store().settings.tncMode = c.tncMode;
  rig.feedTnc(c.received);
  rig.runFor(3);
  const int received = static_cast<int>(std::string(c.received).size());
  EXPECT_EQ(rig.waitingOn(tncChannel), c.taken ? 0 : received);
}

INSTANTIATE_TEST_SUITE_P(
    MainLoop, ParserCalls,
    ::testing::Values(ParserCallCase{"tncModeLine", true, "TNC", monitoredLine, true},
                      ParserCallCase{"channelDisabled", false, "TNC", monitoredLine, false},
                      ParserCallCase{"otherAttachment", true, "KISS", monitoredLine, false},
                      ParserCallCase{"nineCharacters", true, "TNC", "AB>CD:xy\r", false},
                      ParserCallCase{"tenCharacters", true, "TNC", "AB>CD:xyz\r", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MainLoop, SatnavLineIsReadOnlyWhenMoreThan32CharactersWait) {
  Rig rig;
  rig.store().settings.satnav = true;
  rig.openInstrument();
  const std::string line = "\nPOS LAT 38 54.12 N       \r";  // 27 characters
  rig.feedInstrument(line);
  rig.runFor(1);
  EXPECT_EQ(rig.waitingOn(instrumentChannel), static_cast<int>(line.size()));
  const std::string second = "\nPOS LON 077 12.34 W\r";
  rig.feedInstrument(second);
  rig.runFor(1);
  // The first line went; the second, then alone and too short, waits.
  EXPECT_EQ(rig.waitingOn(instrumentChannel), static_cast<int>(second.size()));
  EXPECT_EQ(rig.store().timers.instrumentLine, "\nPOS LAT 38 54.12 N       ");
}

TEST(MainLoop, ASatnavLineStillInTransitIsNoDeviceFault) {
  Rig rig;
  rig.store().settings.satnav = true;
  rig.openInstrument();
  rig.feedInstrument("\nPOS LAT 38 54.12 N  POS LON 077 12.3");  // 36 characters, no end yet
  rig.runFor(3);
  EXPECT_EQ(rig.screenText().find("I/O-glitch"), std::string::npos) << rig.screenText();
  EXPECT_EQ(rig.store().trap.errorCount, 0);
  rig.feedInstrument("4 W\r");
  rig.runFor(1);
  EXPECT_EQ(rig.store().timers.instrumentLine, "\nPOS LAT 38 54.12 N  POS LON 077 12.34 W");
}

TEST(MainLoop, ALineWhoseEndCameInAReadOfItsOwnIsDecodedAtOnce) {
  // The end of a line arrives apart from its start and is shorter than the parser's threshold:
  // it is still work for this pass, not for the next packet's.
  Rig rig;
  rig.openTnc();
  rig.tnc().sendAt(0.2, "W3DCA>BEACON:DC Radio Club\rK3LMB>BEACON:Bill in Arl");
  rig.tnc().sendAt(0.5, "ington\r");
  rig.runFor(3);
  ASSERT_EQ(rig.store().heard.heardCount, 2);
  EXPECT_EQ(rig.store().heard.heardRecord[2].columns(18, 34), "Bill in Arlington");
}

TEST(MainLoop, AFragmentLeftBehindALineIsHandledAfterASecondNotGluedToTheNextPacket) {
  Rig rig;
  rig.openTnc();
  rig.tnc().sendAt(0.2, "W3DCA>BEACON:DC Radio Club\rN4CCC>BEACON:status only");
  rig.tnc().sendAt(10, "N4DDD>VELT:!3854.20N/07702.05W-Dave in the District\r");
  rig.runFor(12);
  const DataStore& s = rig.store();
  ASSERT_EQ(s.heard.heardCount, 3);
  EXPECT_EQ(s.heard.heardRecord[2].columns(1, 9), "N4CCC    ");
  EXPECT_EQ(s.heard.heardRecord[2].columns(18, 28), "status only");
  ASSERT_EQ(s.stations.stationCount, 1);
  EXPECT_EQ(s.stations.stationRecord[1].columns(1, 9), "N4DDD    ");
  EXPECT_EQ(s.stations.stationRecord[1].columns(26, 43), "3854.20N/07702.05W");
}

// Legend: the instrument switches that are on, the characters waiting on the instrument channel,
// and what the pass did: the shared TNC port switched to the GPS, a weather or direction-finder
// poll taken (its mark moved to the clock).
struct InstrumentCase {
  const char* name;
  bool satnav, gps, sharedPort, weatherStation;
  float directionFinder;
  const char* waiting;
  bool toggled, polled;
};

class InstrumentStep : public ::testing::TestWithParam<InstrumentCase> {};

TEST_P(InstrumentStep, TakesTheFirstMatchingCaseOnly) {
  const InstrumentCase& c = GetParam();
  Rig rig;
  rig.openTnc();
  rig.openInstrument();
  Settings& s = rig.store().settings;
  s.satnav = c.satnav;
  s.gps = c.gps;
  s.sharedPort = c.sharedPort;
  s.weatherStation = c.weatherStation;
  s.directionFinder = c.directionFinder;
  rig.feedInstrument(c.waiting);
  // A direction finder with few characters waiting gives them a second to come: the mark is the
  // clock when the poll began.
  const float start = rig.clock();
  rig.pass();
  EXPECT_EQ(!rig.tnc().modemControlWrites().empty(), c.toggled);
  EXPECT_EQ(rig.store().timers.instrumentMark == start, c.polled);
}

INSTANTIATE_TEST_SUITE_P(
    MainLoop, InstrumentStep,
    ::testing::Values(
        InstrumentCase{"satnavBeforeSharedPort", true, false, true, false, 0, "", false, false},
        InstrumentCase{"gpsBeforeSharedPort", false, true, true, false, 0, "", false, false},
        InstrumentCase{"sharedPortBeforeWeather", false, false, true, true, 0, "12", true, false},
        InstrumentCase{"weatherWithTwoCharacters", false, false, false, true, 0, "12", false, true},
        InstrumentCase{"weatherWithOneCharacter", false, false, false, true, 0, "1", false, false},
        InstrumentCase{"directionFinder", false, false, false, false, -1, "12", false, true},
        InstrumentCase{"dopplerFinder", false, false, false, false, 99, "12", false, true},
        // a whole finder reading is one letter: it is read
        InstrumentCase{"directionFinderWithOneLetter", false, false, false, false, -1, "D", false,
                       true},
        InstrumentCase{"noInstrument", false, false, false, false, 0, "12", false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MainLoop, WeatherStationIsPolledOncePerPollingPeriod) {
  Rig rig;
  rig.openInstrument();
  rig.store().settings.weatherStation = true;
  rig.store().settings.instrumentPollSeconds = 30;
  rig.feedInstrument("12");
  rig.pass();
  const float firstPoll = rig.store().timers.instrumentMark;
  EXPECT_EQ(firstPoll, rig.clock());
  rig.runFor(29);
  EXPECT_EQ(rig.store().timers.instrumentMark, firstPoll);
  rig.runFor(2);
  EXPECT_GT(rig.store().timers.instrumentMark, firstPoll + 30);
}

TEST(MainLoop, SharedPortDropsDtrForTheGpsAndRaisesDtrAndRtsTwoSecondsLater) {
  Rig rig;
  rig.openTnc();
  rig.store().settings.sharedPort = true;
  rig.store().settings.singlePort = true;
  rig.store().settings.instrumentPollSeconds = 30;
  const int opened = rig.tnc().modemControl();
  ASSERT_EQ(opened & 3, 3);
  rig.pass();
  EXPECT_EQ(rig.tnc().modemControlWrites(), std::vector<int>{opened & 0xFE});
  EXPECT_EQ(rig.text(1, 60, 21), " Toggling for NMEA...");
  EXPECT_EQ(rig.pixel(404, 0), 10);
  EXPECT_EQ(rig.pixel(639, 14), 10);
  rig.runFor(1.9);
  EXPECT_EQ(rig.tnc().modemControlWrites().size(), 1u);
  rig.runFor(0.3);
  EXPECT_EQ(rig.tnc().modemControlWrites(), (std::vector<int>{opened & 0xFE, opened | 3}));
  // The next GPS phase follows one polling period after the hand-back.
  rig.runFor(29);
  EXPECT_EQ(rig.tnc().modemControlWrites().size(), 2u);
  rig.runFor(2);
  EXPECT_EQ(rig.tnc().modemControlWrites().size(), 3u);
  EXPECT_EQ(rig.tnc().modemControlWrites().back(), opened & 0xFE);
}

TEST(MainLoop, SharedPortWithDtrAlreadyLowOnlyRaisesItAgain) {
  Rig rig;
  rig.openTnc();
  rig.store().settings.sharedPort = true;
  rig.platform().channel(tncChannel).setModemControl(0);
  rig.store().timers.toggleMark = rig.clock();
  rig.runFor(1);
  EXPECT_EQ(rig.tnc().modemControlWrites(), std::vector<int>{0});
  rig.runFor(1.5);
  EXPECT_EQ(rig.tnc().modemControlWrites(), (std::vector<int>{0, 3}));
  EXPECT_NE(rig.text(1, 60, 21), " Toggling for NMEA...");
}

TEST(MainLoop, ScreenSaverClearsTheScreenAfterFiveMinutesWithoutAKeyAndRepeats) {
  Rig rig;
  rig.store().settings.screenSaver = true;
  rig.store().keys.lastKeyTime = rig.clock();
  rig.screen().box(100, 200, 300, 250, 14);
  rig.runFor(295);
  EXPECT_EQ(rig.pixel(100, 200), 14);
  EXPECT_EQ(rig.row(1).find("ScrnSaved..."), std::string::npos);
  rig.runFor(11);
  EXPECT_EQ(rig.row(1).rfind("ScrnSaved...", 0), 0u) << rig.screenText();
  EXPECT_EQ(rig.pixel(100, 200), 0);
  for (int row = 2; row <= 25; ++row) EXPECT_EQ(rig.row(row), std::string(80, ' ')) << row;
  rig.screen().locate(10, 1);
  rig.screen().print("typed over", false);
  rig.runFor(5.5);
  EXPECT_EQ(rig.row(10), std::string(80, ' '));
  EXPECT_EQ(rig.row(1).rfind("ScrnSaved...", 0), 0u);
}

TEST(MainLoop, ScreenSaverOffLeavesTheScreen) {
  Rig rig;
  rig.store().keys.lastKeyTime = rig.clock();
  rig.screen().box(100, 200, 300, 250, 14);
  rig.runFor(320);
  EXPECT_EQ(rig.pixel(100, 200), 14);
}

TEST(MainLoop, TwoStartupQueriesGoOutFiveSecondsApartWhenTransmitting) {
  Rig rig;
  rig.openTnc();
  rig.store().switches.transmit = true;
  rig.store().schedule.startupQueryCount = 2;
  rig.pass();
  EXPECT_EQ(rig.sentToTnc(), "?VELT?\r");
  rig.runFor(4.5);
  EXPECT_EQ(rig.sentToTnc(), "?VELT?\r");
  rig.runFor(1.5);
  EXPECT_EQ(rig.sentToTnc(), "?VELT?\r?VELT?\r");
  rig.runFor(20);
  EXPECT_EQ(count(rig.sentToTnc(), "?VELT?\r"), 2);
  EXPECT_EQ(rig.store().schedule.startupQueryCount, 0);
}

TEST(MainLoop, NoStartupQueryWhileTransmitIsOffUntilItIsSwitchedOn) {
  Rig rig;
  rig.openTnc();
  rig.store().switches.transmit = false;
  rig.store().schedule.startupQueryCount = 2;
  rig.runFor(30);
  EXPECT_EQ(rig.sentToTnc(), "");
  EXPECT_EQ(rig.store().schedule.startupQueryCount, 2);
  rig.store().switches.transmit = true;
  rig.runFor(12);
  EXPECT_EQ(count(rig.sentToTnc(), "?VELT?\r"), 2);
}

TEST(MainLoop, AlarmSoundsTenShortTonesAndTurnsToTheAlarmStation) {
  Rig rig;
  showAreaMap(rig);
  rig.store().work.alarmPending = true;
  rig.store().work.alarmStation = 3;
  rig.store().work.currentStation = 0;
  rig.pass();
  const auto& tones = rig.tones();
  ASSERT_EQ(tones.size(), 10u);
  for (std::size_t i = 0; i < tones.size(); ++i) {
    EXPECT_EQ(tones[i].hertz, 2000);
    EXPECT_EQ(tones[i].ticks, 1);
    if (i > 0) {
      EXPECT_NEAR(tones[i].atSeconds - tones[i - 1].atSeconds, 0.1, 0.01);
    }
  }
  EXPECT_EQ(rig.store().work.currentStation, 3);
}

TEST(MainLoop, OneEnterEndsTheAlarm) {
  Rig rig;
  showAreaMap(rig);
  DataStore& store = rig.store();
  store.stations.stationRecord[1] = "N4DDD     211530 @211530/4010.00N/10010.00W>000/000/moving";
  store.stations.stationCount = 1;
  store.work.alarmStation = 1;
  store.work.alarmPending = true;
  rig.pass();
  ASSERT_EQ(rig.tones().size(), 10u);
  EXPECT_TRUE(store.keys.hooked) << "the alarm station is hooked";
  EXPECT_EQ(rig.text(22, 1, 13), "Hooked N4DDD ");
  rig.typeKeys("{Enter}");
  rig.runFor(12);
  EXPECT_EQ(rig.tones().size(), 10u) << "the alarm sounds no more";
  EXPECT_FALSE(store.work.alarmPending);
  EXPECT_EQ(store.work.alarmStation, 1) << "the alarm stays set for the next move";
}

TEST(MainLoop, PathFactorFollowsTheBand) {
  Rig rig;
  rig.store().settings.hf = true;
  rig.pass();
  EXPECT_EQ(rig.store().timers.pathFactor, 2);
  rig.store().settings.hf = false;
  rig.runFor(6);
  EXPECT_EQ(rig.store().timers.pathFactor, 1);
}

TEST(MainLoop, PassWithNothingToDoReportsSo) {
  Rig rig;
  EXPECT_TRUE(rig.pass());  // the first five-second task
  EXPECT_FALSE(rig.pass());
}

TEST(MainLoop, NewHourOpensANewHourSlot) {
  Rig rig(startingAt("2024-03-21 15:59:50"));
  rig.pass();
  EXPECT_EQ(rig.store().heard.hourSlot, 1);
  EXPECT_EQ(rig.store().heard.hourlyCount[1][0], 15);
  rig.runFor(15);
  EXPECT_EQ(rig.store().heard.hourSlot, 2);
  EXPECT_EQ(rig.store().heard.hourlyCount[2][0], 16);
}

TEST(MainLoop, EveryAbsoluteDifferenceTimerKeepsFiringAcrossMidnight) {
  Rig rig(startingAt("2024-03-21 23:59:40"));
  rig.openTnc();
  DataStore& store = rig.store();
  store.work.alarmPending = true;  // every five-second task leaves a burst of ten tones
  store.work.alarmStation = 0;
  store.settings.sharedPort = true;
  store.settings.instrumentPollSeconds = 30;
  store.settings.screenSaver = true;
  store.keys.lastKeyTime = rig.clock();
  const double midnightRunSeconds = 20;
  rig.runFor(40);

  // Five-second tasks: the first tone of each burst.
  std::vector<double> tasks;
  const auto& tones = rig.tones();
  for (std::size_t i = 0; i < tones.size(); i += 10) tasks.push_back(tones[i].atSeconds);
  ASSERT_GE(tasks.size(), 6u);
  for (std::size_t i = 1; i < tasks.size(); ++i) {
    EXPECT_LE(tasks[i] - tasks[i - 1], 6.2) << "gap after task " << i - 1;
  }
  bool soonAfterMidnight = false;
  for (double at : tasks) {
    if (at >= midnightRunSeconds && at < midnightRunSeconds + 1) soonAfterMidnight = true;
  }
  EXPECT_TRUE(soonAfterMidnight);
  // The shared port: switched before midnight, back after two seconds, and switched again at
  // once after midnight although a polling period has not passed since.
  const std::vector<int> writes = rig.tnc().modemControlWrites();
  ASSERT_GE(writes.size(), 3u);
  EXPECT_EQ(writes[0] & 1, 0);
  EXPECT_EQ(writes[1] & 3, 3);
  EXPECT_EQ(writes[2] & 1, 0);
  // The screen saver: less than five minutes of keyless time, but the difference across
  // midnight is large, so it fires early rather than never.
  EXPECT_EQ(rig.row(1).rfind("ScrnSaved...", 0), 0u) << rig.screenText();
}

}  // namespace
}  // namespace velt
