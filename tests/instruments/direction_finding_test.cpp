// Direction finding: the Doppler finder's readings of both kinds into the bearing report, the own
// record and row 1; the typed beam heading with its questions; the end of a temporary heading.
#include "instruments/direction_finding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/data_store.h"
#include "support/rig.h"
#include "support/schedule_watch.h"
#include "ui/ui_test_support.h"

namespace velt::test {
namespace {

// The own station on course 330, speed 12.
constexpr const char* ownRecord = "N0CALL    211530 @211530/3853.00N/07702.00W>330/012/Mobile DF";

class DopplerRead : public ::testing::Test {
 protected:
  void SetUp() override {
    rig.openInstrument();
    DataStore& store = rig.store();
    store.settings.directionFinder = -1;  // the PELMA design: letter codes
    store.settings.instrumentPollSeconds = 10;
    store.stations.stationRecord[0] = ownRecord;
  }
  std::string readsAfter(const std::string& waiting) {
    rig.feedInstrument(waiting);
    return readDopplerFinder(rig.store());
  }
  Rig rig;
};

// Legend: the characters waiting on the instrument port (letter codes), the report.
struct LetterCase {
  std::string waiting;
  const char* report;
};

class LetterCodes : public ::testing::TestWithParam<LetterCase> {};

TEST_P(LetterCodes, GiveTheBearingHitsAndQuality) {
  Rig rig;
  rig.openInstrument();
  rig.store().settings.directionFinder = -1;
  rig.store().settings.instrumentPollSeconds = 10;
  rig.feedInstrument(GetParam().waiting);
  EXPECT_EQ(readDopplerFinder(rig.store()), GetParam().report);
}

INSTANTIATE_TEST_SUITE_P(
    DirectionFinding, LetterCodes,
    ::testing::Values(
        LetterCase{"D", "090/008"},                   // code 68: the angle is exactly 0
        LetterCase{"@A", "011/007"},                  // 0 and 22.5 degrees: a resultant of 7.7 on 8
        LetterCase{"@H", "090/000"},                  // opposite bearings cancel
        LetterCase{"\r\nD?D!D\x01 D", "090/008"},     // characters without a code are skipped
        LetterCase{std::string(20, 'D'), "090/208"},  // 20 readings in 10 seconds: N = 2
        LetterCase{std::string(90, 'D'), "090/808"},  // 90 readings: N stays at 8
        // code 76 stands for 180 degrees; single precision puts it just short, rounded down
        LetterCase{"L", "269/008"},
        LetterCase{"l", "090/008"},  // code 108 stands for 90 degrees, like "D"
        LetterCase{"HHhh", "180/008"},
        // readings that agree are quality 8, although single precision sums them a hair short
        LetterCase{"CC", "067/008"},
        LetterCase{"MMMMM", "292/008"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(DopplerRead, WritesTheReportIntoTheOwnRecordAndOnRow1) {
  EXPECT_EQ(readsAfter("DDDD"), "090/008");
  const StationRecord& own = rig.store().stations.stationRecord[0];
  EXPECT_EQ(own.columns(1, 51), std::string(ownRecord).substr(0, 43) + "\\330/012");
  EXPECT_EQ(own.columns(52, 80), "/090/008/Doppler DF Brg/Qual ");
  EXPECT_EQ(rig.text(1, 17, 34), " DF Bearing/Hits-Quality = 090/008");
  EXPECT_EQ(rig.pixel(132, 0), 13);
  EXPECT_EQ(rig.pixel(402, 14), 13);
}

TEST_F(DopplerRead, NoUsableReadingIsNoneAndLeavesTheOwnRecord) {
  for (const char* waiting : {"", "12345678", "\xff\xfe\x80\x00ZZZZ"}) {
    SCOPED_TRACE(waiting);
    EXPECT_EQ(readsAfter(waiting), "none");
    EXPECT_EQ(rig.store().stations.stationRecord[0].trimmed(), ownRecord);
  }
}

TEST_F(DopplerRead, AFinderOnAVehicleGivesBearingsRelativeToTheOwnCourse) {
  rig.store().settings.gps = true;
  EXPECT_EQ(readsAfter("D"), "060/008") << "90 + 330 - 360";
}

TEST_F(DopplerRead, AFloodedPortIsEmptied80AtATimeSoStaleReadingsAreDropped) {
  // 80 stale readings to the south, then 220 to the east: 300 waiting, the first 80 go.
  EXPECT_EQ(readsAfter(std::string(80, 'H') + std::string(220, 'D')), "090/808");
  EXPECT_EQ(rig.waitingOn(2), 0);
}

TEST_F(DopplerRead, TheDopplerSystemsUnitSendsNumbersTakenAsRadians) {
  rig.store().settings.directionFinder = dopplerSystemsFinder;
  // 0.5 radians from east is 28.65 degrees: bearing 61; 361 and more are no readings.
  EXPECT_EQ(readsAfter("0.5,0.5,400,0.5\r\n0.5,\r\n"), "061/008");
  // Three equal readings agree: quality 8.
  EXPECT_EQ(readsAfter("0.4,0.4,0.4,\r\n"), "067/008");
  EXPECT_EQ(readsAfter("361,999,\r\n"), "none");
  // Noise that ends no number is left for a later read.
  EXPECT_EQ(readsAfter("xxxxxxxxxx"), "none");
}

// The typed heading: its questions on row 23 and the report in the own record.
class BeamHeading : public ::testing::Test {
 protected:
  void SetUp() override {
    showAreaMap(rig);
    rig.store().stations.stationRecord[0] = ownRecord;
    rig.store().stamp.ddhhmm = "211547";
    rig.store().stamp.withBlank = "211547 ";
  }
  const StationRecord& own() { return rig.store().stations.stationRecord[0]; }
  // Whether the heading typed last is cancelled when three hours and a second have passed.
  bool cancelledAfterThreeHours() {
    rig.advance(3 * 3600 + 1);
    cancelTemporaryHeading(rig.store());
    return own().columns(45, 80) == "Beam heading canceled after 3 hours ";
  }
  Rig rig;
};

// Legend: the heading typed, the quality key, the bearing report from column 52.
struct HeadingCase {
  const char* heading;
  const char* quality;
  const char* report;
};

class HeadingAnswers : public ::testing::TestWithParam<HeadingCase> {};

TEST_P(HeadingAnswers, GiveTheReport) {
  const HeadingCase& c = GetParam();
  Rig rig;
  showAreaMap(rig);
  rig.store().stations.stationRecord[0] = ownRecord;
  press(rig, std::string("OB") + c.heading + "{Enter}" + c.quality + "P");
  EXPECT_EQ(rig.store().stations.stationRecord[0].columns(52, 80), c.report);
}

INSTANTIATE_TEST_SUITE_P(
    DirectionFinding, HeadingAnswers,
    ::testing::Values(HeadingCase{"45R", "5", "/015/905/DF Bearing & Quality"},  // 45 + 330 - 360
                      HeadingCase{"45", "5", "/045/905/DF Bearing & Quality"},
                      HeadingCase{"45.7", "{Enter}", "/045/908/DF Bearing & Quality"},
                      HeadingCase{"360", "3", "/360/903/DF Bearing & Quality"},
                      HeadingCase{"90r", "9", "/060/000/DF Bearing & Quality"},
                      HeadingCase{"200", "x", "/200/000/DF Bearing & Quality"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(BeamHeading, AsksHeadingQualityAndPermanenceAndMakesThePositionDue) {
  press(rig, "OB" + shot(rig, "heading") + "45{Enter}" + shot(rig, "quality") + "5" +
                 shot(rig, "permanence") + "T");
  EXPECT_EQ(photo(rig, "heading").row(23).substr(1, 37), "Beam Heading (end with R if Relative)");
  EXPECT_EQ(photo(rig, "quality").row(23).substr(1, 27), "Enter 1 to 8 Quality (8)? _");
  EXPECT_EQ(photo(rig, "permanence").row(23).substr(1, 57),
            "(P)ermanent  or  (T)emporary (canceled after 3 hrs)(T)? _");
  EXPECT_EQ(own().columns(1, 24), "N0CALL    211547 +211547");
  EXPECT_EQ(own().columns(25, 51), "/3853.00N/07702.00W\\330/012");
  EXPECT_EQ(own().columns(52, 80), "/045/905/DF Bearing & Quality");
  // The position goes at the schedule's first look. Typed again, the unchanged position goes at
  // once again and then 12 seconds after it went: 2 + twice the period of 5.
  const std::string report = "+211547/3853.00N/07702.00W\\330/012/045/905/DF Bearing & Quality";
  ScheduleWatch tnc(rig);
  double typed = rig.runSeconds();
  tnc.lookFor(1);
  ASSERT_EQ(tnc.linesBeginning(report).size(), 1u);
  EXPECT_NEAR(tnc.linesBeginning(report)[0].look, typed + 0.1, 0.01);
  press(rig, "OB45{Enter}5T");
  typed = rig.runSeconds();
  tnc.lookFor(13);
  const std::vector<SentLine> sent = tnc.linesBeginning(report);
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_NEAR(sent[1].look, typed + 0.1, 0.01);
  // (the first look once it fell due: within the tenth of a second between looks)
  EXPECT_GE(sent[2].look - sent[1].at, 12);
  EXPECT_LT(sent[2].look - sent[1].at, 12.11);
  // The heading is temporary from the moment it was typed: cancelled once three hours are past.
  rig.advance(typed + 3 * 3600 - 1 - rig.runSeconds());
  cancelTemporaryHeading(rig.store());
  EXPECT_EQ(own().columns(52, 59), "/045/905");
  rig.advance(2);
  cancelTemporaryHeading(rig.store());
  EXPECT_EQ(own().columns(45, 57), "Beam heading ");
}

TEST_F(BeamHeading, EnterOrNoKeyMakeTheHeadingTemporaryAndPPermanent) {
  press(rig, "OB45{Enter}{Enter}{Enter}");
  EXPECT_TRUE(cancelledAfterThreeHours());
  press(rig, "OB45{Enter}8P");
  EXPECT_FALSE(cancelledAfterThreeHours());
  // No key at all for 15 seconds: the default quality, then temporary.
  const double start = rig.runSeconds();
  press(rig, "OB45{Enter}");
  EXPECT_GT(rig.runSeconds() - start, 30);
  EXPECT_EQ(own().columns(52, 59), "/045/908");
  EXPECT_TRUE(cancelledAfterThreeHours());
}

TEST_F(BeamHeading, AHeadingOf0EndsWithoutAReport) {
  std::string unchanged = std::string(ownRecord).substr(43);
  unchanged.resize(37, ' ');
  for (const char* heading : {"0", "", "abc", "0.4"}) {
    SCOPED_TRACE(heading);
    press(rig, std::string("OB") + heading + "{Enter}");
    EXPECT_EQ(own().columns(44, 80), unchanged);
  }
}

TEST_F(BeamHeading, AHeadingThatIsNoBearingIsAskedAgain) {
  press(rig, "OB400{Enter}" + shot(rig, "again") + "-45{Enter}45{Enter}5P");
  EXPECT_EQ(photo(rig, "again").row(23).substr(1, 46),
            "Beam Heading 0 to 360 (end with R if Relative)");
  EXPECT_EQ(own().columns(52, 59), "/045/905");
}

TEST_F(BeamHeading, ABearingReportSwitchesTheWeatherReportingOff) {
  rig.openInstrument();
  rig.store().settings.weatherStation = true;
  rig.store().settings.instrumentPollSeconds = 20;
  press(rig, "OB45{Enter}5P");
  const std::string notice =
      "Your WX reporting is NOW OFF.  You must ReSTART VELT to resume WX reporting...";
  EXPECT_EQ(rig.text(23, 2, static_cast<int>(notice.size())), notice);
  int bells = 0;
  for (const ToneRecord& tone : rig.tones()) bells += tone.hertz == 0;
  EXPECT_EQ(bells, 2);
  // The weather station's lines are no longer read into the own report.
  for (int i = 0; i < 3; ++i) rig.feedInstrument("\n#81E9612340064\r");
  rig.runFor(25);
  EXPECT_EQ(own().columns(44, 59), "\\330/012/045/905");
}

TEST_F(BeamHeading, ATemporaryHeadingEndsAtTheFirstHourlyTickAfterThreeHours) {
  press(rig, "OB45{Enter}5T");
  rig.advance(3 * 3600 - 60);
  cancelTemporaryHeading(rig.store());
  EXPECT_EQ(own().columns(52, 59), "/045/905") << "not yet three hours";
  rig.advance(120);
  cancelTemporaryHeading(rig.store());
  EXPECT_EQ(own().columns(45, 80), "Beam heading canceled after 3 hours ");
  // Cancelled once: a permanent heading typed afterwards stays.
  press(rig, "OB45{Enter}5P");
  EXPECT_FALSE(cancelledAfterThreeHours());
}

TEST_F(BeamHeading, AHeadingTypedBeforeMidnightIsNotCancelledEarlyAfterIt) {
  // Typed at 23:00; at 00:30 the clock reads less than then.
  rig.advance((23 - 15.5) * 3600);
  press(rig, "OB45{Enter}5T");
  rig.advance(1.5 * 3600);
  cancelTemporaryHeading(rig.store());
  EXPECT_EQ(own().columns(52, 59), "/045/905");
  rig.advance(2 * 3600);
  cancelTemporaryHeading(rig.store());
  EXPECT_EQ(own().columns(45, 57), "Beam heading ");
}

}  // namespace
}  // namespace velt::test
