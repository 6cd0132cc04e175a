// Tests of today's station reports through the real parser: each form heard on the TNC channel
// becomes the same 80-column station record that the era's reports make, or, with a character out
// of range, no position at all (its payload is beacon text).
#include "decode/station_reports.h"

#include <gtest/gtest.h>

#include <string>

#include "decode/parser_fixture.h"
#include "map/plotting.h"
#include "ui/ui_test_support.h"

namespace velt {
namespace {

using test::ReceivingStation;
using test::record80;

// An object's record: the sender's mark "<" + last 3 characters + ">" in columns 76-80.
std::string objectRecord(const std::string& text, const std::string& mark) {
  std::string record = record80(text);
  record.replace(75, 5, mark);
  return record;
}

// Legend: what the case shows; the monitored line (only just beacons and positions decoded, the
// station's clock at 21 15:30 local, 5 hours behind UTC); the record stored at entry 1 ("" when
// nothing is stored); the status label.
struct RecordCase {
  const char* name;
  std::string line;
  std::string record;
  std::string status;
};

class TodaysReport : public ::testing::TestWithParam<RecordCase> {};

TEST_P(TodaysReport, IsStoredAsTheErasRecord) {
  const RecordCase& c = GetParam();
  ReceivingStation station;
  station.receive(c.line);
  EXPECT_EQ(station.label(), c.status);
  if (c.record.empty()) {
    EXPECT_EQ(station.store().stations.stationCount, 0);
  } else {
    ASSERT_EQ(station.store().stations.stationCount, 1);
    EXPECT_EQ(station.station(1), c.record.size() == 80 ? c.record : record80(c.record));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Positions, TodaysReport,
    ::testing::Values(
        RecordCase{"NoTimeTakesMessages", "K1ABC>W9XYZ,WIDE2-1:=4903.50N/07201.75W-Home",
                   "K1ABC     211530 !******/4903.50N/07201.75W-Home", "New:"},
        // Today's course and speed run straight into the comment; the record puts the era's "/"
        // between them, so the comment starts at column 53 and the course vector is drawn.
        RecordCase{"CourseAndSpeed", "K1ABC>W9XYZ:!4903.50N/07201.75W>088/036Heading home",
                   "K1ABC     211530 !******/4903.50N/07201.75W>088/036/Heading home", "New:"},
        RecordCase{"UtcTime", "K1ABC>W9XYZ:@092345z4903.50N/07201.75W>088/036",
                   "K1ABC     211530 z092345/4903.50N/07201.75W>088/036/", "New:"},
        RecordCase{"LocalTime", "K1ABC>W9XYZ:/092345/4903.50N\\07201.75W>Moving",
                   "K1ABC     211530 /092345/4903.50N\\07201.75W>Moving", "New:"},
        // 15:30 local is 20:30 UTC on the 21st.
        RecordCase{"SecondsTime", "K1ABC>W9XYZ:@234517h4903.50N/07201.75W>",
                   "K1ABC     211530 z212345/4903.50N/07201.75W>", "New:"},
        RecordCase{"Ambiguity", "K1ABC>W9XYZ:!49  .  N/07201.75W-Somewhere",
                   "K1ABC     211530 !******/4930.00N/07230.00W-Somewhere", "New:"},
        RecordCase{"Overlay", "K1ABC>W9XYZ:=4903.50N907201.75W#Digi",
                   "K1ABC     211530 !******/4903.50N907201.75W#Digi", "New:"},
        RecordCase{"Compressed", "K1ABC>W9XYZ:!/5L!!<*e7>7P[Car",
                   "K1ABC     211530 !******/4930.00N/07245.00W>088/036/Car", "New:"},
        RecordCase{"CompressedTimed", "K1ABC>W9XYZ:@092345z/5L!!<*e7>7P[",
                   "K1ABC     211530 z092345/4930.00N/07245.00W>088/036/", "New:"},
        // A local time, then the compressed position's own table "/".
        RecordCase{"CompressedLocalTime", "K1ABC>W9XYZ:@211525//:lWX;\"nA>7SHLocal",
                   "K1ABC     211530 @211525/3854.00N/07703.00W>088/046/Local", "New:"},
        RecordCase{"CompressedAltitude", "K1ABC>W9XYZ:!/5L!!<*e7OS]SBalloon",
                   "K1ABC     211530 !******/4930.00N/07245.00WO/A=010005Balloon", "New:"},
        RecordCase{"CompressedRange", "K1ABC>W9XYZ:=I0-X;T_Wv&{-A",
                   "K1ABC     211530 !******/6003.12NI02430.27E&RNG0005", "New:"},
        RecordCase{"CompressedOverlayDigit", "K1ABC>W9XYZ:=a5L!!<*e7#  !",
                   "K1ABC     211530 !******/4930.00N007245.00W#", "New:"},
        RecordCase{"InTheDestination", "K1ABC>TQ4W2V,WIDE1-1:`c51!f?>/]\"3x}Mobile",
                   "K1ABC     211530 !******/4147.26N/07125.21W>035/057/En Route/A=000020 Mobile",
                   "New:"},
        // South and west; "{" = 95 + 100 = 195 - 190 = 5 degrees; "m" = 81 tens of knots, 810 + 2
        // less 800 = 12 knots; course 6 x 100 + 10 less 400 = 210; all message bits 0.
        RecordCase{"InTheDestinationSouthWest", "K1ABC>1555PP:`{FNm6&[/Help",
                   "K1ABC     211530 !******/1555.00S/00542.50W[210/012/Emergency Help", "New:"},
        RecordCase{"InTheDestinationSouthEast", "K1ABC>TQ4726:'c51!f?>/",
                   "K1ABC     211530 !******/4147.26S/07125.21E>035/057/En Route", "New:"},
        // Today's weather fields become the weather text the display reads: rain 10 hundredths
        // of an inch is 1 tenth, pressure 9900 tenths of a hectopascal keeps its last 3 digits.
        RecordCase{"Weather",
                   "W3WX>W9XYZ:@092345z4903.50N/07201.75W_220/004g005t077r010p020P030h50b09900Hilltop",
                   "W3WX      211530 z092345/4903.50N/07201.75W_220/004/T077/R01/P003/B900/H50/"
                   "G005/Hilltop",
                   "New:"},
        RecordCase{"WeatherBelowZero", "W3WX>W9XYZ:!4903.50N/07201.75W_.../...t-05h00",
                   "W3WX      211530 !******/4903.50N/07201.75W_.../.../T-05/H100", "New:"},
        // The era's weather report, "/" after the speed, stays as it was sent.
        RecordCase{"ErasWeather", "W3WX>VELT:@211401/3853.10N/07700.95W_220/008/T067/Capitol Hill",
                   "W3WX      211530 @211401/3853.10N/07700.95W_220/008/T067/Capitol Hill",
                   "New:"},
        RecordCase{"Relayed", "W3GTW>W9XYZ,WIDE2-1:}K1ABC>W9XYZ,RELAY,W3GTW*:=4903.50N/07201.75W-Home",
                   "K1ABC     211530 !******/4903.50N/07201.75W-Home", "New:"},
        RecordCase{"RelayedTwice",
                   "W3GTW>W9XYZ:}K2DEF>W9XYZ,TCPIP,W3GTW*:}K1ABC>W9XYZ:=4903.50N/07201.75W-Home",
                   "K1ABC     211530 !******/4903.50N/07201.75W-Home", "New:"}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    ObjectsAndItems, TodaysReport,
    ::testing::Values(
        // 23:45 UTC on the 9th is 18:45 local: the station keeps objects in its own time.
        RecordCase{"Object", "K1ABC>W9XYZ:;LEADER   *092345z4903.50N/07201.75W>088/036Parade",
                   objectRecord("LEADER    211530 *091845/4903.50N/07201.75W>088/036/Parade",
                                "<ABC>"),
                   "New:"},
        RecordCase{"ObjectLocalTime", "K1ABC>W9XYZ:;HAMFEST  *211000/4903.50N/07201.75W/Hall B",
                   objectRecord("HAMFEST   211530 *211000/4903.50N/07201.75W/Hall B", "<ABC>"),
                   "New:"},
        RecordCase{"ObjectCompressed", "K1ABC>W9XYZ:;LEADER   *092345z/5L!!<*e7>7P[",
                   objectRecord("LEADER    211530 *091845/4930.00N/07245.00W>088/036/", "<ABC>"),
                   "New:"},
        // 20:30:15 UTC today is 15:30 local.
        RecordCase{"ObjectSecondsTime", "K1ABC>W9XYZ:;LEADER   *203015h4903.50N/07201.75W>Parade",
                   objectRecord("LEADER    211530 *211530/4903.50N/07201.75W>Parade", "<ABC>"),
                   "New:"},
        RecordCase{"ObjectLocalTimeCompressed", "K1ABC>W9XYZ:;LEADER   *211525//:lWX;\"nA>7SH",
                   objectRecord("LEADER    211530 *211525/3854.00N/07703.00W>088/046/", "<ABC>"),
                   "New:"},
        RecordCase{"ItemOfNineCharacters", "K1ABC>W9XYZ:)ABCDEFGHI!4903.50N/07201.75WA",
                   objectRecord("ABCDEFGHI 211530 *******/4903.50N/07201.75WA", "<ABC>"), "New:"},
        RecordCase{"ItemCompressed", "K1ABC>W9XYZ:)AID!/:lWX;\"nA>7SHFirst aid",
                   objectRecord("AID       211530 *******/3854.00N/07703.00W>088/046/First aid",
                                "<ABC>"),
                   "New:"},
        RecordCase{"Item", "K1ABC>W9XYZ:)AID #2!4903.50N/07201.75WAFirst aid",
                   objectRecord("AID #2    211530 *******/4903.50N/07201.75WAFirst aid", "<ABC>"),
                   "New:"},
        // A kill of an object not in the list changes nothing.
        RecordCase{"KillOfAnUnknownObject", "K1ABC>W9XYZ:;LEADER   _092345z4903.50N/07201.75W>",
                   "", "Kll:"},
        RecordCase{"ObjectUnderTheOwnCall", "K1ABC>W9XYZ:;N0CALL   *092345z4903.50N/07201.75W>",
                   "", "My:"}),
    [](const auto& info) { return std::string(info.param.name); });

// A form whose characters are out of range is no position: nothing is stored, and its payload is
// the sender's beacon text.
INSTANTIATE_TEST_SUITE_P(
    OutOfRange, TodaysReport,
    ::testing::Values(
        RecordCase{"MinutesOfSixty", "K1ABC>VELT:=4960.50N/07201.75W-Home", "", "New:"},
        RecordCase{"DigitAfterABlank", "K1ABC>VELT:=490 .5 N/07201.75W-Home", "", "New:"},
        RecordCase{"CompressedCharacter", "K1ABC>VELT:!/5L!|<*e7>7P[Car", "", "New:"},
        RecordCase{"DestinationCharacter", "K1ABC>TQMW2V,VELT:`c51!f?>/", "", "To?:"},
        RecordCase{"DestinationByte", "K1ABC>VELT:`c51!f?>/", "", "New:"},
        RecordCase{"Time", "K1ABC>VELT:@092365z4903.50N/07201.75W>", "", "New:"},
        RecordCase{"DayZero", "K1ABC>VELT:@001530z4903.50N/07201.75W>", "", "New:"},
        RecordCase{"ItemNameOfTen", "K1ABC>VELT:)ABCDEFGHIJ_4903.50N/07201.75WA", "", "New:"},
        RecordCase{"ObjectTime", "K1ABC>VELT:;LEADER   *322345z4903.50N/07201.75W>", "", "New:"},
        // (A live item's "!" and position would still be read as the sender's by the era's rule
        // of a "!" position anywhere in the payload.)
        RecordCase{"ItemName", "K1ABC>VELT:)AB_4903.50N/07201.75WA", "", "New:"},
        RecordCase{"ItemPosition", "K1ABC>VELT:)AID #2_4903.50N/07201.75", "", "New:"},
        RecordCase{"WeatherMonth", "K1ABC>VELT:_13090556c220s004g005t077", "", "New:"},
        RecordCase{"RelayedWithoutHeader", "K1ABC>VELT:}K2DEF W9XYZ =4903.50N/07201.75W-", "",
                   "New:"},
        // Telemetry is beacon text.
        RecordCase{"Telemetry", "K1ABC>VELT:T#005,199,000,255,073,123,01101001", "", "New:"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TodaysReport, IsDecodedWhateverItsDestination) {
  ReceivingStation station;
  station.receive("K1ABC>W9XYZ:>Net tonight at 8");
  EXPECT_EQ(station.label(), "New:");
  EXPECT_EQ(station.heardText(1), "K1ABC     211530 >Net tonight at 8");
  // A position written just as the era writes it, to a destination of today's.
  station.receive("K2DEF>W9XYZ-3,WIDE2-1:!3854.20N/07702.05W-Fixed");
  EXPECT_EQ(station.stationIndex("K2DEF"), 1);
  EXPECT_EQ(station.station(1), record80("K2DEF     211530 !******/3854.20N/07702.05W-Fixed"));
  // A header read the wrong way gives no destination: only the era's rules judge it.
  station.receive("K3GHI>WF7A*>W9XYZ:=3854.20N/07702.05W-via a digipeater");
  EXPECT_EQ(station.label(), "To?:");
  // Telemetry is none of today's station reports.
  station.receive("K4JKL>W9XYZ:T#005,199,000,255,073,123,01101001");
  EXPECT_EQ(station.label(), "To?:");
}

TEST(TodaysReport, AnObjectKilledIsMarkedKilledLikeTheErasKill) {
  ReceivingStation station;
  station.receive("K1ABC>W9XYZ:;LEADER   *092345z4903.50N/07201.75W>Parade");
  station.receive("K1ABC>W9XYZ:;LEADER   _092350z4903.50N/07201.75W>Parade");
  EXPECT_EQ(station.label(), "Pos:");
  ASSERT_EQ(station.store().stations.stationCount, 1);
  EXPECT_EQ(station.station(1),
            objectRecord("LEADER    211530 -091850/4903.50N/07201.75W>Parade", "<ABC>"));
  station.receive("K1ABC>W9XYZ:)AID #2!4903.50N/07201.75WA");
  station.receive("K1ABC>W9XYZ:)AID #2_4903.50N/07201.75WA");
  ASSERT_EQ(station.store().stations.stationCount, 2);
  EXPECT_EQ(station.station(2).substr(17, 1), "-");
  // The sender keeps one heard entry, under its own name.
  EXPECT_EQ(station.store().heard.heardCount, 1);
  EXPECT_EQ(station.heardIndex("K1ABC"), 1);
}

TEST(TodaysReport, ARelayedPacketIsHeardFromItsOwnSource) {
  ReceivingStation station;
  station.receive("W3GTW>W9XYZ,WIDE2-1:}K1ABC>W9XYZ,RELAY,W3GTW*:=4903.50N/07201.75W-Home");
  EXPECT_EQ(station.heardIndex("W3GTW"), 1);
  EXPECT_EQ(station.heardIndex("K1ABC"), 2);
  EXPECT_EQ(station.stationIndex("K1ABC"), 1);
  // The own packets relayed back are ignored like the own packets repeated.
  station.receive("W3GTW>W9XYZ:}N0CALL>W9XYZ,RELAY*:=3853.00N/07702.00W-Own station");
  EXPECT_EQ(station.label(), "My:");
  EXPECT_EQ(station.store().stations.stationCount, 1);
  // The digipeater list shows the source's own header, the path it came by.
  EXPECT_EQ(test::listRows(station.rig, "D"),
            (std::vector<std::string>{"W3GTW>W9XYZ:", "K1ABC>W9XYZ,RELAY,W3GTW*:"}));
}

TEST(TodaysReport, AnEmergencyRaisesTheAlarmForItsSender) {
  ReceivingStation station;
  // The alarm sounds at the next five-second task, and the positions list flags its station.
  station.receive("K1ABC>TQ4W2V:`c51!f?>/");
  EXPECT_EQ(test::alarmTonesWithin(station.rig, 6), 0);
  station.receive("K2DEF>414W2V:`c51!f?>/");
  EXPECT_EQ(station.station(2).substr(44, 17), "035/057/Emergency");
  EXPECT_GT(test::alarmTonesWithin(station.rig, 6), 0);
  const std::vector<std::string> rows = test::listRows(station.rig, "P");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].substr(0, 10), "K1ABC     ");
  EXPECT_EQ(rows[1].substr(0, 10), "K2DEF    A");
}

TEST(TodaysReport, AUtcTimeAfterMidnightUtcFallsOnTheNextUtcDay) {
  ReceivingStation station;
  station.setStamp("212130");  // 02:30 UTC on the 22nd
  station.receive("K1ABC>W9XYZ:@010203h4903.50N/07201.75W>");
  EXPECT_EQ(station.station(1).substr(17, 8), "z220102/");
  // The end of the month: 31 March 23:00 local is 1 April 04:00 UTC.
  station.setStamp("312300");
  station.receive("K2DEF>W9XYZ:;LEADER   *010300z4903.50N/07201.75W>");
  EXPECT_EQ(station.station(2).substr(17, 8), "*312200/");
}

TEST(TodaysReport, WeatherWithoutPositionGoesToAStationAlreadyListed) {
  ReceivingStation station;
  station.receive("W3WX>W9XYZ:_10090556c220s004g005t077r000p000P000h50b09900Hilltop");
  EXPECT_EQ(station.store().stations.stationCount, 0);
  EXPECT_EQ(station.heardText(1),
            "W3WX      211530 _10090556c220s004g005t077r000p000P000h50b09900Hilltop");
  station.receive("W3WX>W9XYZ:=4903.50N/07201.75W_Hilltop");
  station.receive("W3WX>W9XYZ:_10090556c220s004g005t077r000p000P000h50b09900Hilltop");
  EXPECT_EQ(station.label(), "Pos:");
  EXPECT_EQ(station.station(1),
            record80("W3WX      211530 z090556/4903.50N/07201.75W_220/004/T077/R00/P000/B900/H50/"
                     "G005/Hilltop"));
}

TEST(TodaysReport, TodaysCourseAndSpeedAreReadByThePlotAsTheErasAre) {
  ReceivingStation station;
  station.receive("K1ABC>W9XYZ:!3854.20N/07702.05W>088/036Heading home");
  loadStationScratch(station.store(), station.store().stations.stationRecord[1], false);
  const StationScratch& s = station.store().plotting.scratch;
  EXPECT_EQ(s.course, 88);
  EXPECT_EQ(s.speed, 36);
  EXPECT_EQ(s.comment.substr(0, 12), "Heading home");
}

}  // namespace
}  // namespace velt
