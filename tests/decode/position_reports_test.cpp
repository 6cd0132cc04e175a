// Tests of position and status report decoding: the station records built from received
// reports, and the heard-list text that goes with them.
#include "decode/position_reports.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "decode/parser_fixture.h"
#include "ui/ui_test_support.h"

namespace velt {
namespace {

using test::ReceivingStation;
using test::record80;

// A record holds the name in columns 1-9, the time heard in 11-16, the report type in 18, the
// position in 26-43, the symbol in 44 and the comment from 45. A plain report carries no time of
// its own, so six asterisks fill columns 19-24.
TEST(PlainReport, APositionAtThePayloadStartIsCopiedIntoItsColumns) {
  ReceivingStation station;
  station.receive("W3DCA>VELT,WB3DIG*:!3854.20N/07702.05W-DC Radio Club");
  EXPECT_EQ(station.station(1),
            record80("W3DCA     211530 !******/3854.20N/07702.05W-DC Radio Club"));
  // Heard for the first time: the comment becomes the heard-list text.
  EXPECT_EQ(station.heardText(1), "W3DCA     211530 DC Radio Club");
}

// The position is found although text stands before it. The station record takes just the comment
// after the symbol, while the heard list keeps the payload from its first character.
TEST(PlainReport, APositionAfterTextIsStoredWithTheWholePayloadAsComment) {
  ReceivingStation station;
  station.receive("K3LMB>VELT,RELAY*:Home of Bill K3LMB !3852.80N/07706.40W-Arlington, VA");
  EXPECT_EQ(station.station(1),
            record80("K3LMB     211530 !******/3852.80N/07706.40W-Arlington, VA"));
  EXPECT_EQ(station.heardText(1),
            "K3LMB     211530 Home of Bill K3LMB !3852.80N/07706.40W-Arlington, VA");
}

TEST(PlainReport, NothingAfterTheSymbolLeavesTheCommentColumnsBlank) {
  ReceivingStation station;
  station.receive("KB3NRQ>VELT:!3849.05N/07703.30W-");
  // Offset 44 is column 45, and the 36 columns from there to column 80 must be blanks even though
  // the payload ended at the symbol.
  EXPECT_EQ(station.station(1).substr(44), std::string(36, ' '));
  EXPECT_EQ(station.station(1).substr(43, 1), "-");
}

TEST(PlainReport, AMarkOutOfPlaceIsNoPosition) {
  ReceivingStation station;
  station.receive("KB3NRQ>VELT:!384905N/07703.30W-Old Town");
  EXPECT_EQ(station.store().stations.stationCount, 0);
  EXPECT_EQ(station.label(), "New:");
}

// The columns are those of the payload: the type, time and slash take 8, the position 18, the
// symbol 1, and "259/052/" another 8, so the comment starts at 36. The heard list keeps the first
// eight characters and the comment, without position, course or speed.
TEST(TimedReport, CourseAndSpeedPutTheCommentAtColumn36) {
  ReceivingStation station;
  station.receive("KC3MOB-9>VELT,WB3DIG*:@211525/3853.70N/07704.72W>259/052/I-66, Terry");
  EXPECT_EQ(station.station(1),
            record80("KC3MOB-9  211530 @211525/3853.70N/07704.72W>259/052/I-66, Terry"));
  EXPECT_EQ(station.heardText(1), "KC3MOB-9  211530 @211525/I-66, Terry");
}

// With no course and speed after the symbol in payload column 27, the comment follows at once in
// column 28.
TEST(TimedReport, WithoutCourseTheCommentStartsAtColumn28) {
  ReceivingStation station;
  station.receive("N3FDX>VELT:@211400/3859.60N/07701.90W-Silver Spring, 146.52");
  EXPECT_EQ(station.station(1),
            record80("N3FDX     211530 @211400/3859.60N/07701.90W-Silver Spring, 146.52"));
  EXPECT_EQ(station.heardText(1), "N3FDX     211530 @211400/Silver Spring, 146.52");
}

TEST(TimedReport, EveryTimeStampedTypeIsDecoded) {
  for (char type : std::string("@z/#")) {
    // A new station for each type makes the count of 1 prove that this very type was decoded, not
    // one before it.
    ReceivingStation station;
    station.receive(std::string("W3SAIL>VELT:") + type +
                    "211410/3851.02N/07701.51WY194/007/Osprey");
    EXPECT_EQ(station.store().stations.stationCount, 1) << type;
    EXPECT_EQ(station.station(1).substr(17, 1), std::string(1, type));
  }
}

TEST(TimedReport, ReportsMoveTheStationAndKeepItsHeardText) {
  ReceivingStation station;
  station.receive("W3SAIL>VELT:z211410/3851.02N/07701.51WY194/007/Osprey");
  station.setStamp("211416");
  station.receive("W3SAIL>VELT:z211416/3850.46N/07701.69WY194/007/Osprey");
  EXPECT_EQ(station.label(), "Pos:");
  EXPECT_EQ(station.store().stations.stationCount, 1);
  EXPECT_EQ(station.station(1).substr(25, 18), "3850.46N/07701.69W");
  // The comment is unchanged, so only the time of the heard entry is refreshed.
  EXPECT_EQ(station.heardText(1), "W3SAIL    211416 z211410/Osprey");
}

// The short form carries no position, and no earlier record can supply one. The payload is still
// kept as heard-list text.
TEST(TimedReport, AShortWeatherReportFromAStationNotInTheListStoresNothing) {
  ReceivingStation station;
  station.receive("N3WXB>VELT:@8059700000011");
  EXPECT_EQ(station.store().stations.stationCount, 0);
  EXPECT_EQ(station.heardText(1), "N3WXB     211530 @8059700000011");
}

TEST(TimedReport, AShortWeatherReportGivesAKnownStationItsWeatherAtItsLastPosition) {
  ReceivingStation station;
  station.receive("W3WX>VELT:@211401/3853.10N/07700.95W_220/008/T067/Capitol Hill");
  // Direction 8 (180), 5 mph, 0x97 - 56 = 95 F, the raw rain counter 0x11.
  station.receive("W3WX>VELT:*8059700000011");
  // The new record joins two reports: the type "*" and the weather come from the short one, the
  // time 211401 and the position from the stored one. 0x97 is 151, and 151 - 56 = 95; the rain
  // counter 0x11 is 17, written as P017.
  EXPECT_EQ(station.store().stations.stationCount, 1);
  EXPECT_EQ(station.station(1),
            record80("W3WX      211530 *211401/3853.10N/07700.95W_180/005/T095/P017/U-II(auto)"));
}

TEST(TimedReport, FullWeatherReportsAreStoredLikeAnyOther) {
  ReceivingStation station;
  station.receive(
      "W3WX>VELT:@211401/3853.10N/07700.95W_220/008/T067/D045/B135/R00/WX rept Capitol Hill");
  EXPECT_EQ(station.station(1),
            record80("W3WX      211530 @211401/3853.10N/07700.95W_220/008/T067/D045/B135/R00/"
                     "WX rept Capitol Hill"));
}

TEST(GridReport, AFourCharacterSquareIsPlacedAtItsReferencePoint) {
  ReceivingStation station;
  station.receive("N3X>BEACON:Portable QRP");
  station.receive("N3X>VELT:[FM18]Portable QRP, grid only");
  EXPECT_EQ(station.station(1),
            record80("N3X       211530 [FM18]Po3811   N/07645   WGrid SQ rept (not shown below "
                     "128 mi)"));
  // The payload is also the station's beacon text.
  EXPECT_EQ(station.heardText(1), "N3X       211530 [FM18]Portable QRP, grid only");
  EXPECT_EQ(station.label(), "New:");
}

// "[FM18lv]" is exactly eight characters and fills its columns with no comment text. The finer
// square gives tenths of a minute, so just the hundredths digit before N and W is blank.
TEST(GridReport, ASixCharacterSquareKeepsTenthsOfAMinute) {
  ReceivingStation station;
  station.receive("KC3HFG>VELT:[FM18lv]Field day site on the Mall");
  const std::string record = station.station(1);
  EXPECT_EQ(record.substr(17, 8), "[FM18lv]");
  EXPECT_EQ(record.substr(31, 2), " N");
  EXPECT_EQ(record.substr(41, 2), " W");
  // The symbol is "?" here, and the label is 36 characters long, which leaves one blank up to
  // column 80.
  EXPECT_EQ(record.substr(43), "?Grid SQ rept (not shown below 8 mi)" + std::string(1, ' '));
  // Heard for the first time: the comment after the square is the heard-list text.
  EXPECT_EQ(station.heardText(1), "KC3HFG    211530 Field day site on the Mall");
}

TEST(GridReport, AShortPayloadStillPutsThePositionInItsColumns) {
  // Fewer than two characters after a 4-character square: the report-time columns are filled
  // with blanks, so the position stands at columns 26-43 and the label's "G" at 44.
  for (const char* payload : {"[FM18]", "[FM18]P"}) {
    ReceivingStation station;
    station.receive("N3X>BEACON:Portable QRP");
    station.receive(std::string("N3X>VELT:") + payload);
    std::string group = payload;
    // Padding the expected group to eight characters gives two blanks after "[FM18]" and one after
    // "[FM18]P".
    group.resize(8, ' ');
    EXPECT_EQ(station.station(1),
              record80("N3X       211530 " + group +
                       "3811   N/07645   WGrid SQ rept (not shown below 128 mi)"))
        << payload;
  }
}

// The closing bracket has to follow the square directly; without it the payload places no station.
TEST(GridReport, WithoutTheClosingBracketItIsNoGridReport) {
  ReceivingStation station;
  station.receive("KC3HFG>VELT:[FM18lv Field day");
  EXPECT_EQ(station.store().stations.stationCount, 0);
}

TEST(StoreReport, AKillOfAnObjectInTheListIsStoredAndOfOneNotInTheListIgnored) {
  ReceivingStation station;
  station.receive("N3FDX>BEACON:Silver Spring");
  station.receive("N3FDX>VELT:ACCIDENT -211530/3859.10N/07701.55W!cleared");
  EXPECT_EQ(station.label(), "Kll:");
  EXPECT_EQ(station.store().stations.stationCount, 0);
  station.receive("N3FDX>VELT:ACCIDENT *211510/3859.10N/07701.55W!I-495 inner loop");
  station.receive("N3FDX>VELT:ACCIDENT -211530/3859.10N/07701.55W!cleared");
  EXPECT_EQ(station.label(), "Pos:");
  EXPECT_EQ(station.station(1).substr(0, 25), "ACCIDENT  211530 -211530/");
}

// Record 0 is the station's own, and reports are stored from record 1 on.
TEST(StoreReport, TheOwnRecordIsNeverTouchedByAReport) {
  ReceivingStation station;
  const std::string own = station.station(0);
  station.receive("W3DCA>VELT:!3854.20N/07702.05W-DC Radio Club");
  EXPECT_EQ(station.station(0), own);
}

// Positions that cannot be, in every form a position arrives in. Each comes from a sender of its
// own; the legend names what is wrong.
struct ImpossiblePosition {
  // The legend goes into the failure trace, so a failing case can be told from the others in the
  // loop.
  const char* legend;
  const char* line;
  const char* sender;  // the station the heard list credits
};

// Several cases sit just past a limit: minutes of 60, latitude 9000.50 and longitude 181. Grid
// fields run from A to R and subsquares from a to x, so Z and z are both outside.
const ImpossiblePosition impossiblePositions[] = {
    {"plain, latitude 99", "K1AAA>VELT:!9912.00N/07702.10W-Home", "K1AAA"},
    {"plain, longitude 999", "K1AAB>VELT:!3852.10N/99902.10W-Home", "K1AAB"},
    {"plain, minutes of 75", "K1AAC>VELT:!3875.10N/07702.10W-Home", "K1AAC"},
    {"plain, a letter among the digits", "K1AAD>VELT:!38A2.10N/07702.10W-Home", "K1AAD"},
    {"plain, hemisphere X", "K1AAE>VELT:!3852.10X/07702.10W-Home", "K1AAE"},
    {"plain, longitude letter Q", "K1AAF>VELT:!3852.10N/07702.10Q-Home", "K1AAF"},
    {"plain, cut short", "K1AAG>VELT:!3852.10N/0770", "K1AAG"},
    {"plain after text, beyond the pole", "K1AAH>VELT:Home !9000.50N/07702.10W-x", "K1AAH"},
    {"timed, latitude 91", "K1AAI>VELT:@211530/9112.00N/07702.10W>090/035/Mobile", "K1AAI"},
    {"timed, beyond the date line", "K1AAJ>VELT:z211530/3852.10N/18102.10W>Mobile", "K1AAJ"},
    {"timed, cut short", "K1AAK>VELT:/211530/3852.10N/077", "K1AAK"},
    {"digipeater report, letter O among the digits", "K1AAU>VELT:#211530/3852.10N/077O2.10W#Digi",
     "K1AAU"},
    {"weather, minutes of 60", "K1AAL>VELT:@211530/3852.10N/07760.00W_090/005/T045/WX", "K1AAL"},
    {"direction finding, letters", "K1AAM>DF:@211530/3852.10N/0770X.10W\\088/036/BRG", "K1AAM"},
    {"object, letters among the digits", "K1AAN>VELT:EVENT1   *211530/38S2.10N/07702.10W.Water",
     "K1AAN"},
    {"grid square, field letter Z", "K1AAO>VELT:[FZ18]Portable", "K1AAO"},
    {"grid square, subsquare letter z", "K1AAP>VELT:[FM18zz]Portable", "K1AAP"},
    {"relayed RMC, latitude 99",
     "K1AAQ>GPS:$GPRMC,141720,A,9907.038,N,07702.100,W,020.0,029.0,221226,011.0,W", "K1AAQ"},
    {"relayed GGA, hemisphere X", "K1AAR>GPS:$GPGGA,123519,3852.100,X,07702.100,W,1,08,0.9,545.4",
     "K1AAR"},
    {"relayed GLL, cut short", "K1AAS>GPS:$GPGLL,3852.100,N,077", "K1AAS"},
    {"bare GGA, minutes of 61", "K1AAT>GPS:123519,3861.100,N,07702.100,W,1,08,0.9,545.4", "K1AAT"},
};

TEST(ImpossiblePosition, IsRejectedWithItsLabelAndTakesNoEntry) {
  ReceivingStation station;
  station.store().heard.hourSlot = 1;
  for (const ImpossiblePosition& c : impossiblePositions) {
    SCOPED_TRACE(c.legend);
    station.receive(c.line);
    EXPECT_EQ(station.label(), "Pos?");
    // The label in columns 1-4 and the line from column 5, as every label and line there.
    EXPECT_EQ(station.rig.row(25),
              ("Pos?" + std::string(c.line) + std::string(80, ' ')).substr(0, 79) + " ");
    EXPECT_EQ(station.store().stations.stationCount, 0);
    // The sender is heard all the same: its entry and text, and its packet in the heard log.
    const int heard = station.heardIndex(c.sender);
    ASSERT_GT(heard, 0);
    EXPECT_EQ(station.heardText(heard).substr(17), "NEW");
  }
  // A valid position among them is stored.
  station.receive("W3DCA>VELT:!3854.20N/07702.05W-DC Radio Club");
  EXPECT_EQ(station.store().stations.stationCount, 1);
  EXPECT_EQ(station.stationIndex("W3DCA"), 1);
  // The heard log's two pages (H, then PgDn; entry rows 6-22): one packet this hour from every
  // sender.
  std::vector<std::string> log;
  for (const char* key : {"H", "{PgDn}"}) {
    test::press(station.rig, key);
    for (int row = 6; row <= 22; ++row) log.push_back(station.rig.row(row));
  }
  for (const ImpossiblePosition& c : impossiblePositions) {
    std::string expected = c.sender;
    expected.resize(10, ' ');
    expected += " 1 ";
    expected.resize(80, ' ');
    EXPECT_NE(std::find(log.begin(), log.end(), expected), log.end()) << c.legend;
  }
}

TEST(ImpossiblePosition, PushesNoRealStationOutOfAFullList) {
  ReceivingStation station;
  // The digit and two letters come from i, which makes 79 different callsigns: 1 gives K1BAB, 26
  // gives K6BBA and 79 gives K9BDB. The value of i also serves as the hundredths of the latitude
  // minutes.
  for (int i = 1; i <= 79; ++i) {
    char line[80];
    std::snprintf(line, sizeof line, "K%dB%c%c>VELT:!3854.%02dN/07702.05W-Fixed", i % 10,
                  'A' + i / 26, 'A' + i % 26, i);
    station.receive(line);
  }
  ASSERT_EQ(station.store().stations.stationCount, 79);
  const std::string first = station.station(1);
  // Five rounds send far more bad lines than one free place could absorb, so a report that wrongly
  // took an entry would show in the count or in record 1.
  for (int round = 0; round < 5; ++round) {
    for (const ImpossiblePosition& c : impossiblePositions) station.receive(c.line);
  }
  EXPECT_EQ(station.store().stations.stationCount, 79);
  EXPECT_EQ(station.station(1), first);
}

// Blanks in place of the last digits make a position vague but not impossible. Latitude 9000.00 is
// exactly on the limit and accepted, while 9000.50 in the table above is rejected.
TEST(ImpossiblePosition, AVaguePositionAndOneAtThePoleAreStored) {
  ReceivingStation station;
  station.receive("W3AMB>VELT:!3854.  N/07702.  W-Somewhere near DC");
  station.receive("KC4AAA>VELT:@211530/9000.00S/00000.00E-South Pole station");
  EXPECT_EQ(station.store().stations.stationCount, 2);
  EXPECT_EQ(station.station(2).substr(25, 18), "9000.00S/00000.00E");
}

}  // namespace
}  // namespace velt
