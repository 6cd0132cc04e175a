// The main loop and its five-second task, seen on the TNC port, the modem-control lines, the
// screen and the tone log; also across midnight on the virtual clock.
#include "app/main_loop.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "map/map_test_support.h"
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

// Row 25 as the SATNAV reader leaves it for a line that is no position of its own form: the line
// read, as it was taken off the port (without the line feed before it).
std::string badSatnavRow(const std::string& line) {
  std::string row = "SATNAV BAD LINE: " + line;
  row.resize(79, ' ');
  return row + " ";
}

// The gap, in seconds of program time, between the own status and the own object that "X" sends
// after it: the object waits 0.4 second times the path factor.
double objectGapAfterX(Rig& rig) {
  std::vector<std::pair<double, std::string>> writes;
  rig.tnc().onWrite([&](std::string_view bytes) { writes.emplace_back(rig.runSeconds(), bytes); });
  rig.typeKeys("X");
  rig.pass();
  rig.tnc().onWrite(nullptr);
  double status = -1, object = -1;
  for (const auto& [at, bytes] : writes) {
    if (bytes.starts_with("@")) status = at;
    if (bytes.starts_with("OBJ1")) object = at;
  }
  EXPECT_GE(status, 0) << "no status";
  EXPECT_GE(object, 0) << "no object";
  return object - status;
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
  // The first line went, whole (row 25 shows what the reader took); the second, then alone and
  // too short, waits.
  EXPECT_EQ(rig.waitingOn(instrumentChannel), static_cast<int>(second.size()));
  EXPECT_EQ(rig.row(25), badSatnavRow("POS LAT 38 54.12 N       "));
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
  EXPECT_EQ(rig.row(25), badSatnavRow("POS LAT 38 54.12 N  POS LON 077 12.34 W"));
}

TEST(MainLoop, ALineWhoseEndCameInAReadOfItsOwnIsDecodedAtOnce) {
  // The end of a line arrives apart from its start and is shorter than the parser's threshold:
  // it is still work for this pass, not for the next packet's.
  Rig rig;
  rig.openTnc();
  rig.tnc().sendAt(0.2, "W3DCA>BEACON:DC Radio Club\rK3LMB>BEACON:Bill in Arl");
  rig.tnc().sendAt(0.5, "ington\r");
  rig.runFor(3);
  // The LATEST list: a row per heard station, its beacon text from column 18.
  const std::vector<std::string> latest = test::listRows(rig, "L");
  ASSERT_EQ(latest.size(), 2u);
  EXPECT_EQ(latest[1].substr(17, 17), "Bill in Arlington");
}

TEST(MainLoop, AFragmentLeftBehindALineIsHandledAfterASecondNotGluedToTheNextPacket) {
  Rig rig;
  rig.openTnc();
  rig.tnc().sendAt(0.2, "W3DCA>BEACON:DC Radio Club\rN4CCC>BEACON:status only");
  rig.tnc().sendAt(10, "N4DDD>VELT:!3854.20N/07702.05W-Dave in the District\r");
  rig.runFor(12);
  const std::vector<std::string> latest = test::listRows(rig, "L");
  ASSERT_EQ(latest.size(), 3u);
  EXPECT_EQ(latest[1].substr(0, 9), "N4CCC    ");
  EXPECT_EQ(latest[1].substr(17, 11), "status only");
  const std::vector<std::string> positions = test::listRows(rig, "P");
  ASSERT_EQ(positions.size(), 1u);
  EXPECT_EQ(positions[0].substr(0, 9), "N4DDD    ");
  EXPECT_EQ(positions[0].substr(25, 18), "3854.20N/07702.05W");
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
  rig.feedInstrument("12");  // no whole line: the characters stay for every poll
  // Every poll writes its readout on row 1; the test wipes it after each look.
  const auto polled = [&rig] {
    const bool shown = rig.text(1, 22, 23) == "Getting WX station data";
    rig.screen().locate(1, 17);
    rig.screen().print(std::string(34, ' '), false);
    return shown;
  };
  rig.pass();
  EXPECT_TRUE(polled()) << "the first pass polls";
  rig.runFor(29);
  EXPECT_FALSE(polled());
  rig.runFor(2);
  EXPECT_TRUE(polled()) << "more than 30 seconds after the first";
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
  // Both are gone: the five-second tasks after them send none.
  rig.runFor(20);
  EXPECT_EQ(count(rig.sentToTnc(), "?VELT?\r"), 2);
}

TEST(MainLoop, NoStartupQueryWhileTransmitIsOffUntilItIsSwitchedOn) {
  Rig rig;
  rig.openTnc();
  rig.store().switches.transmit = false;
  rig.store().schedule.startupQueryCount = 2;
  rig.runFor(30);
  EXPECT_EQ(rig.sentToTnc(), "");
  // Both are still due: they go out once the switch is on.
  rig.store().switches.transmit = true;
  rig.runFor(12);
  EXPECT_EQ(count(rig.sentToTnc(), "?VELT?\r"), 2);
}

TEST(MainLoop, AlarmSoundsTenShortTonesAndTurnsToTheAlarmStation) {
  Rig rig;
  showAreaMap(rig);
  test::putStation(rig.store(), 3, "N4EEE     211530 @211530/4010.00N/10010.00W>000/000/moving");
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
  EXPECT_EQ(rig.text(22, 1, 13), "Hooked N4EEE ") << "the alarm station shown";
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
  EXPECT_EQ(rig.text(22, 1, 13), "Hooked N4DDD ") << "the alarm station is hooked";
  rig.typeKeys("{Enter}");
  rig.runFor(12);
  EXPECT_EQ(rig.tones().size(), 10u) << "the alarm sounds no more";
  // The alarm stays set for the next move: the POSITIONS list flags the station "A".
  EXPECT_EQ(test::listRows(rig, "P").at(0).substr(0, 10), "N4DDD    A");
}

TEST(MainLoop, PathFactorFollowsTheBand) {
  // Seen in the pause before an own object that "X" sends: 0.4 second times the path factor,
  // after the status's own 0.2 second.
  Rig rig;
  rig.openTnc();
  test::putStation(rig.store(), 1, "OBJ1      211530 +211530/3854.00N/07700.00W>");
  rig.store().switches.transmit = false;
  rig.store().settings.hf = true;
  rig.pass();
  EXPECT_NEAR(objectGapAfterX(rig), 0.2 + 0.4 * 2, 0.05) << "HF doubles it";
  rig.store().settings.hf = false;
  rig.runFor(6);
  EXPECT_NEAR(objectGapAfterX(rig), 0.2 + 0.4 * 1, 0.05);
}

TEST(MainLoop, PassWithNothingToDoReportsSo) {
  Rig rig;
  EXPECT_TRUE(rig.pass());  // the first five-second task
  EXPECT_FALSE(rig.pass());
}

TEST(MainLoop, NewHourOpensANewHourSlot) {
  // The heard log ("H") heads a column per hour slot, the newest first.
  Rig rig(startingAt("2024-03-21 15:59:50"));
  rig.pass();
  test::press(rig, "H");
  EXPECT_EQ(rig.row(4), "Time(Hrs) 15" + std::string(68, ' '));
  rig.runFor(15);
  test::press(rig, "H");
  EXPECT_EQ(rig.row(4), "Time(Hrs) 16 15" + std::string(65, ' '));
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
