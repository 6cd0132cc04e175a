// Tests of the received-line parser: monitored lines from the in-memory TNC and what becomes of
// them (status labels on the bottom line, heard list, queries, objects, NMEA hand-over, connect).
#include "decode/received_line_parser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "decode/parser_fixture.h"
#include "map/status_row.h"
#include "tnc/serial_ports.h"
#include "ui/ui_test_support.h"

namespace velt {
namespace {

using test::ReceivingStation;

// The whole line is 52 characters long, the width PacketViewingShowsTheLineOnRow24Instead reads
// back from row 24, so a longer or shorter text here means changing that number too.
constexpr const char* clubPosition = "W3DCA>VELT,WB3DIG*:!3854.20N/07702.05W-DC Radio Club";
constexpr const char* clubBeacon = "W3DCA>BEACON,WB3DIG*:DC Radio Club net Tuesday 8pm";

// Legend: what the case shows; lines received before; the line; the label it leaves; whether the
// line itself is on the bottom line (from column 5); a change of settings made first.
struct StatusCase {
  const char* name;
  std::vector<std::string> before;
  std::string line;
  std::string label;
  // Cases whose line is refused before it reaches the bottom line set this to false; row 25 must
  // then hold the label and blanks.
  bool lineShown = true;
  // A null function means the fixture's own settings are kept, so the test checks it before the
  // call.
  std::function<void(DataStore&)> prepare = nullptr;
};

class StatusLabelTest : public ::testing::TestWithParam<StatusCase> {};

TEST_P(StatusLabelTest, TheBottomLineShowsTheLabelAndTheLine) {
  const StatusCase& c = GetParam();
  ReceivingStation station;
  if (c.prepare) c.prepare(station.store());
  for (const std::string& line : c.before) station.receive(line);
  station.receive(c.line);
  std::string expected = c.label;
  expected.resize(4, ' ');
  if (c.lineShown) expected += c.line.substr(0, 75);
  expected.resize(80, ' ');
  EXPECT_EQ(station.rig.row(25), expected);
}

// Each case is built to stop at one label. LineLongerThan128 has a header of 12 characters plus
// 120, which makes 132. The source cases have 2 and 10 characters before the ">". Add:, Pos: and
// BCN: for a repeat depend on the lines in before: without clubBeacon first, a position from a new
// sender ends as New: instead of Add:.
const StatusCase statusCases[] = {
    {"GpsSentenceOnASharedPort",
     {},
     "$GPRMC,153000,A,3853.000,N,07702.000,W,000.0,000.0,210324,,",
     "Hrd:",
     false,
     [](DataStore& s) { s.settings.singlePort = true; }},
    {"LineLongerThan128", {}, "K3LONG>VELT:" + std::string(120, 'x'), "Long", false},
    {"TwoCharacterSource", {}, "AB>VELT:two-letter source field", "No>:"},
    {"TenCharacterSource", {}, "W3ABCDEFGH>VELT:ten-character source", "No>:"},
    {"NoSourceMarkAtAll", {}, "*** DISCONNECTED from N3CON", "No>:"},
    {"OwnPacketDigipeated", {}, "N0CALL>VELT,RELAY*:!3853.00N/07702.00W-Own station", "My:"},
    {"TwoPayloadCharacters", {}, "K3QXA>VELT,RELAY*:ok", "Hdr?"},
    {"NoColonAfterTheHeader", {}, "K3QXA>VELT,WB3DIG* header without a colon", "Hdr?"},
    {"DestinationNotDecoded", {}, "KC3XYZ>TEST:not a packet for the map", "To?:"},
    {"SecondLineCourseAndSpeed", {}, "$GPVTG,090.0,T,,M,010.0,N,018.5,K*4F", "LN2:"},
    {"FirstPositionAfterABeacon", {clubBeacon}, clubPosition, "Add:"},
    {"QueryAnswered", {}, "KB3NRQ>VELT,WB3DIG*:?VELT?", "VLT:"},
    {"PingNeedsNoAnswer", {}, "W3DCA>VELT,WB3DIG*:Ping! (test pkt via RELAY)", "VLT:"},
    {"PositionOfAKnownStation",
     {clubBeacon, clubPosition},
     "W3DCA>VELT,WB3DIG*:!3854.30N/07702.05W-DC Radio Club",
     "Pos:"},
    {"KillOfAnUnknownObject", {}, "KC3OLD>VELT:OLDEVENT -211520/3850.00N/07705.00W.gone", "Kll:"},
    {"SameBeaconAgain", {clubBeacon}, clubBeacon, "BCN:"},
    {"BeaconWithOtherPacketsOn",
     {},
     "KC3XYZ>TEST:not a packet for the map",
     "BCN:",
     true,
     [](DataStore& s) { s.switches.otherPackets = false; }},
    {"NewBeaconText", {}, clubBeacon, "New:"},
    {"Message", {}, "N3FDX>VELT,WB3DIG*:K3LMB    :Hamfest Sunday?{1", "Msg:"},
    {"RelayedGga",
     {},
     "KB3GPS-9>GPS,WB3DIG*:$GPGGA,153000,3853.000,N,07702.000,W,1,08,0.9,95.0,M,-33.6,M,,*4B",
     "GGA:"},
    {"RelayedRmc",
     {},
     "N3TRK-7>GPS,WB3DIG*:$GPRMC,153000,A,3853.000,N,07702.000,W,015.6,008.0,210324,011.0,W*78",
     "RMC:"},
    {"BareGgaBody",
     {},
     "N3TRK-7>VELT,WB3DIG*:153000,3853.000,N,07702.000,W,1,07,1.1,15.0,M,-33.6,M,,*75",
     "GGA:"},
};

// The case name becomes part of the test name, so it must be unique in the table and made of
// letters, digits and underscores, or GoogleTest refuses it.
INSTANTIATE_TEST_SUITE_P(EveryLabel, StatusLabelTest, ::testing::ValuesIn(statusCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Legend: destination, accepted while only beacons and positions are decoded.
struct DestinationCase {
  const char* destination;
  bool accepted;
};

class DestinationTest : public ::testing::TestWithParam<DestinationCase> {};

TEST_P(DestinationTest, OnlyTheListedDestinationsAreDecoded) {
  ReceivingStation station;
  station.receive(std::string("K3ABC>") + GetParam().destination + ",WB3DIG*:hello there");
  EXPECT_EQ(station.label() != "To?:", GetParam().accepted) << station.label();
  EXPECT_EQ(station.heardIndex("K3ABC") > 0, GetParam().accepted);
}

TEST_P(DestinationTest, EveryDestinationIsDecodedWithOtherPacketsOn) {
  ReceivingStation station;
  station.store().switches.otherPackets = false;
  station.receive(std::string("K3ABC>") + GetParam().destination + ":hello there");
  // Beacon texts go to the log (and count as new) only while just beacons are decoded.
  EXPECT_EQ(station.label(), "BCN:");
}

// Both tests above run for each destination; the accepted flag matters to the first of them and is
// ignored by the second.
INSTANTIATE_TEST_SUITE_P(
    Destinations, DestinationTest,
    ::testing::Values(DestinationCase{"BEACON", true}, DestinationCase{"MAIL", true},
                      DestinationCase{"ID", true}, DestinationCase{"CQ", true},
                      DestinationCase{"DF", true}, DestinationCase{"SKED", true},
                      DestinationCase{"QST", true}, DestinationCase{"GPS", true},
                      DestinationCase{"VELT", true}, DestinationCase{"VE3", true},
                      DestinationCase{"TEST", false}, DestinationCase{"NEWS", false},
                      DestinationCase{"WX", false}, DestinationCase{"be", false}));

TEST(HeaderCheck, AFourteenCharacterWeatherPayloadIsAcceptedWhateverTheDestination) {
  ReceivingStation station;
  station.receive("K3WXA>WX:#90A7C0000000F");
  EXPECT_NE(station.label(), "To?:");
  station.receive("K3WXA>WX:*A077B0000002E");
  EXPECT_NE(station.label(), "To?:");
  // Fifteen characters, or another first character, are not the short report.
  station.receive("K3WXA>WX:*A077B0000002EE");
  EXPECT_EQ(station.label(), "To?:");
  station.receive("K3WXA>WX:@A077B0000002E");
  EXPECT_EQ(station.label(), "To?:");
}

TEST(HeaderCheck, ASourceEndingInAStarLosesTheStar) {
  ReceivingStation station;
  station.store().settings.aeaTnc = true;
  station.receive("W2JUP-4*>BEACON:Net control tonight");
  EXPECT_EQ(station.heardText(1), "W2JUP-4   211530 Net control tonight");
  // The header keeps the star, as the digipeater list shows it.
  EXPECT_EQ(test::listRows(station.rig, "D"), std::vector<std::string>{"W2JUP-4*>BEACON:"});
}

TEST(HeaderCheck, AnAeaHeaderIsJudgedByItsLastDestination) {
  ReceivingStation aea;
  aea.store().settings.aeaTnc = true;
  aea.receive("K1ABC>WF7A*>VELT:!3854.20N/07702.05W-via a digipeater");
  EXPECT_EQ(aea.label(), "New:");
  // Decoded as for the destination VELT: the bottom line shows the line it judged.
  EXPECT_EQ(aea.rig.row(25),
            test::record80("New:K1ABC>WF7A*>VELT:!3854.20N/07702.05W-via a digipeater"));
  EXPECT_EQ(aea.stationIndex("K1ABC"), 1);
  // Read as a TNC-2 header the destination is the digipeater.
  ReceivingStation tapr;
  tapr.receive("K1ABC>WF7A*>VELT:!3854.20N/07702.05W-via a digipeater");
  EXPECT_EQ(tapr.label(), "To?:");
}

TEST(HeaderCheck, TheOwnPacketsAreIgnoredHoweverTheyCameBack) {
  ReceivingStation station;
  station.receive("N0CALL>VELT,WB3DIG,WIDE*:!3853.00N/07702.00W-Own station");
  EXPECT_EQ(station.label(), "My:");
  EXPECT_EQ(station.store().heard.heardCount, 0);
  EXPECT_EQ(station.store().stations.stationCount, 0);
}

TEST(HeaderCheck, ADgpsPacketRaisesTheBannerAndReachesTheGpsWhenRelayed) {
  ReceivingStation station;
  const std::string corrections = "$GPRTCM,1,2,3,00000.5,correction data";
  station.receive("K3DGP>DGPS:" + corrections);
  EXPECT_EQ(station.rig.text(1, 60, 20), " DGPS ACTIVE ON FREQ");
  EXPECT_EQ(station.rig.pixel(404, 5), 11);
  // The 20th payload character is "." here, so the line is decoded.
  EXPECT_NE(station.label(), "To?:");

  ReceivingStation relaying;
  relaying.store().settings.gps = true;
  relaying.store().settings.dgps = true;
  relaying.rig.openInstrument();
  relaying.receive("K3DGP>DGPS:" + corrections);
  EXPECT_EQ(relaying.rig.instrument().written(), corrections);
}

TEST(HeaderCheck, ADgpsPacketWithoutThePointIsNotDecoded) {
  ReceivingStation station;
  station.receive("K3DGP>DGPS:raw correction bytes without a point");
  EXPECT_EQ(station.rig.text(1, 60, 20), " DGPS ACTIVE ON FREQ");
  EXPECT_EQ(station.label(), "To?:");
}

TEST(SenderBookkeeping, TheHeaderAndThePacketCountAreKept) {
  ReceivingStation station;
  station.receive(clubPosition);
  station.receive(clubBeacon);
  const int index = station.heardIndex("W3DCA");
  ASSERT_EQ(index, 1);
  station.store().heard.hourSlot = 1;
  station.receive(clubBeacon);
  station.receive(clubBeacon);
  // The digipeater list shows the last header, the heard log the packets of the hour.
  EXPECT_EQ(test::listRows(station.rig, "D"), std::vector<std::string>{"W3DCA>BEACON,WB3DIG*:"});
  EXPECT_EQ(test::listRows(station.rig, "H"), std::vector<std::string>{"W3DCA      2"});
}

TEST(SenderBookkeeping, TheSatelliteFacilityIsNotedWhenHeard) {
  ReceivingStation station;
  pause(station.store(), 30);
  station.receive("SATFAC>BEACON:Satellite gateway on the air");
  // The satellite notice counts from the moment it was heard: heard all through its silence
  // time of 800 s, no longer a second after it.
  const auto notice = [&] {
    showSatelliteNotice(station.store());
    return station.rig.text(1, 18, 25);
  };
  EXPECT_EQ(notice(), "SATFAC HEARD. CONDX GOOD ");
  pause(station.store(), 799);
  EXPECT_EQ(notice(), "SATFAC HEARD. CONDX GOOD ");
  pause(station.store(), 2);
  EXPECT_EQ(notice(), "SATFAC not heard recently");
}

// If the prompt stayed, the source would read "cmd:W3DCA" and the station would be filed under the
// wrong name.
TEST(SenderBookkeeping, ACommandPromptInFrontOfALineIsRemoved) {
  ReceivingStation station;
  station.receive(std::string("cmd:") + clubPosition);
  EXPECT_EQ(station.stationIndex("W3DCA"), 1);
  station.receive(std::string("pms:") + clubBeacon);
  EXPECT_EQ(station.heardText(1), "W3DCA     211530 DC Radio Club net Tuesday 8pm");
}

TEST(Objects, AnObjectIsStoredUnderItsNameWithTheSendersMark) {
  ReceivingStation station;
  station.receive("W3DCA>BEACON:DC Radio Club");
  station.receive("W3DCA>VELT,WB3DIG*:MARATHON *211520/3853.30N/07703.00W.Water stop 12");
  const int index = station.stationIndex("MARATHON");
  ASSERT_GT(index, 0);
  std::string expected = "MARATHON  211530 *211520/3853.30N/07703.00W.Water stop 12";
  expected.resize(75, ' ');
  EXPECT_EQ(station.station(index), expected + "<DCA>");
  // The line is handled as the object's own packet (the bottom line shows it as received).
  EXPECT_EQ(station.store().link.rxLine.substr(0, 21), "MARATHON  >VELT,WB3DI");
  EXPECT_EQ(station.label(), "Add:");
  // The sender keeps its own heard entry and text.
  EXPECT_EQ(station.heardText(1), "W3DCA     211530 DC Radio Club");
}

TEST(Objects, TheSendersHeardEntryKeepsItsNameWhenAnObjectLineGivesItsText) {
  // A live object from a station never heard before (its comment becomes the sender's first
  // heard text), and a killed object without a position from a known station (the line is
  // taken as beacon text): the entry stays the sender's, so its next packet finds it.
  struct Case {
    const char* before;
    const char* object;
  };
  for (const Case& c : {Case{nullptr, "MARATHON *211520/3853.30N/07703.00W.Water stop 12"},
                        Case{"W3DCA>BEACON:DC Radio Club", "OLDEVENT -gone for the day"}}) {
    ReceivingStation station;
    if (c.before) station.receive(c.before);
    station.receive(std::string("W3DCA>VELT:") + c.object);
    EXPECT_EQ(station.heardIndex("W3DCA"), 1) << c.object;
    // Both object names are exactly eight characters long, so substr(0, 8) gives the full name.
    EXPECT_EQ(station.heardIndex(std::string(c.object).substr(0, 8)), -1) << c.object;
    station.receive(clubBeacon);
    // Had the entry been renamed after the object, this beacon would not have found W3DCA and the
    // count would be 2.
    EXPECT_EQ(station.store().heard.heardCount, 1) << c.object;
    EXPECT_EQ(station.heardText(1), "W3DCA     211530 DC Radio Club net Tuesday 8pm") << c.object;
  }
}

TEST(Objects, AKillMarkedWithAnUnderlineReadsAsAKill) {
  ReceivingStation station;
  station.receive("W3DCA>BEACON:DC Radio Club");
  station.receive("W3DCA>VELT:MARATHON *211520/3853.30N/07703.00W.Water stop 12");
  station.receive("W3DCA>VELT:MARATHON _211540/3853.30N/07703.00W.Water stop 12");
  EXPECT_EQ(station.label(), "Pos:");
  const int index = station.stationIndex("MARATHON");
  EXPECT_EQ(station.station(index).substr(17, 8), "-211540/");
  EXPECT_EQ(station.station(index).substr(75, 5), "<DCA>");
}

TEST(Objects, NoObjectHeardOnTheChannelCanReplaceTheOwnRecord) {
  // Another station names an object, or its kill, after the own callsign.
  for (const char* line : {"N1SPF>BEACON:N0CALL   *211530/3845.00N/07710.00W-spoofed",
                           "N1SPF>BEACON:N0CALL   _211530/3845.00N/07710.00W-spoofed"}) {
    ReceivingStation station;
    const std::string own = station.station(0);
    const std::string ownHeard = station.store().heard.heardRecord[0].str();
    station.receive(line);
    EXPECT_EQ(station.label(), "My:") << line;
    EXPECT_EQ(station.station(0), own) << line;
    EXPECT_EQ(station.store().heard.heardRecord[0].str(), ownHeard) << line;
    EXPECT_EQ(station.store().stations.stationCount, 0) << line;
  }
}

TEST(Objects, AKillFromAStationNeverHeardMakesNoHeardEntry) {
  ReceivingStation station;
  station.receive("KC3OLD>VELT:OLDEVENT -211520/3850.00N/07705.00W.gone");
  EXPECT_EQ(station.label(), "Kll:");
  EXPECT_EQ(station.store().heard.heardCount, 0);
  EXPECT_EQ(station.store().stations.stationCount, 0);
}

TEST(Objects, AKillWithoutAPositionFromAStationNeverHeardIsIgnoredSafely) {
  // There is no heard entry to hold the text as a beacon; the line changes nothing.
  ReceivingStation station;
  station.receive("KC3OLD>VELT:OLDEVENT -gone for the day");
  EXPECT_EQ(station.label(), "VLT:");
  EXPECT_EQ(station.store().heard.heardCount, 0);
  EXPECT_EQ(station.store().heard.heardRecord[0].str(), HeardRecord().str());
}

TEST(Nmea, ABareGgaBodyGetsItsSentenceNameBack) {
  ReceivingStation station;
  station.receive("N3TRK-7>VELT,WB3DIG*:153000,3853.000,N,07702.000,W,1,07,1.1,15.0,M,,M,,*75");
  // The line the sentence decoder reads (the bottom line shows it as received).
  EXPECT_EQ(station.store().link.rxLine,
            "N3TRK-7>VELT,WB3DIG*:$GPGGA,153000,3853.000,N,07702.000,W,1,07,1.1,15.0,M,,M,,*75");
  // Decimal seconds shift the fields: the time field may end up to three places later.
  station.receive("N3TRK-7>VELT:153000.00,3853.000,N,07702.000,W,1,07,1.1,15.0,M,,M,,*75");
  EXPECT_EQ(station.label(), "GGA:");
}

TEST(Nmea, ABodyWithoutItsHemispheresIsNotASentence) {
  ReceivingStation station;
  station.receive("N3TRK-7>VELT:153000,3853.000,X,07702.000,W,1,07,1.1,15.0,M,,M,,");
  EXPECT_EQ(station.label(), "New:");
  station.receive("N3TRK-7>VELT:153000,3853.000,N,07702.000,Q,1,07,1.1,15.0,M,,M,,");
  EXPECT_EQ(station.label(), "New:");
}

TEST(Queries, TheQueryInAnyCaseBringsTheOwnReportsForward) {
  // The countdown display: status and position due together, 5 to 64 seconds on.
  for (const char* query : {"?VELT?", "?velt?", "?Velt?"}) {
    ReceivingStation station;
    DataStore& s = station.store();
    s.schedule.nextStatusTime = s.schedule.nextPositionTime = 80000;
    station.receive(std::string("KB3NRQ>VELT:") + query);
    const std::string status = station.toGo('B');
    EXPECT_GE(std::stoi(status), 5) << query;
    EXPECT_LE(std::stoi(status), 64) << query;
    EXPECT_EQ(station.toGo('P'), status) << query;
    EXPECT_EQ(station.heardText(1), "KB3NRQ    211530 NEW") << "a query is not a beacon text";
  }
}

TEST(Queries, AnswerQueryMovesLaterObjectsBehindTheOwnReports) {
  ReceivingStation station;
  DataStore& s = station.store();
  s.stations.stationCount = 3;
  s.schedule.nextTransmitTime = {};
  s.schedule.nextTransmitTime[1] = 80000;
  s.schedule.nextTransmitTime[2] = 1;
  s.schedule.nextTransmitTime[3] = 80000;
  const float now = station.rig.clock();
  answerQuery(s, 0);
  EXPECT_EQ(station.toGo('B'), "5 ");
  // The objects' own times (the countdown shows only the earliest).
  EXPECT_FLOAT_EQ(s.schedule.nextTransmitTime[1], now + 5 + 5 + 1);
  EXPECT_FLOAT_EQ(s.schedule.nextTransmitTime[2], 1);
  EXPECT_FLOAT_EQ(s.schedule.nextTransmitTime[3], now + 5 + 5 + 3);
  s.timers.pathFactor = 2;
  answerQuery(s, 0);
  EXPECT_EQ(station.toGo('P'), "10");
}

TEST(Queries, OnlyAnUpperCaseWeatherQueryIsAnswered) {
  ReceivingStation station;
  // The position, due 90 s on, as the countdown display shows it.
  station.store().schedule.nextPositionTime = station.rig.clock() + 90;
  station.receive("N3FDX>VELT:?wx?");
  EXPECT_EQ(station.toGo('P'), "90");
  EXPECT_EQ(station.label(), "New:");
  station.receive("N3FDX>VELT:?WX?");
  EXPECT_LE(std::stoi(station.toGo('P')), 10);
  EXPECT_EQ(station.label(), "VLT:");
}

TEST(BeaconText, ANewTextIsStoredWithATone) {
  ReceivingStation station;
  station.receive(clubBeacon);
  EXPECT_EQ(station.heardText(1), "W3DCA     211530 DC Radio Club net Tuesday 8pm");
  ASSERT_EQ(station.rig.tones().size(), 1u);
  EXPECT_EQ(station.rig.tones()[0].hertz, 1200);
  EXPECT_EQ(station.rig.tones()[0].ticks, 3);
}

TEST(BeaconText, NoToneWithBeepsOff) {
  ReceivingStation station;
  station.store().settings.beepsOff = true;
  station.receive(clubBeacon);
  EXPECT_EQ(station.label(), "New:");
  EXPECT_TRUE(station.rig.tones().empty());
}

TEST(BeaconText, TheSameTextAgainOnlyRefreshesItsTime) {
  ReceivingStation station;
  station.receive(clubBeacon);
  station.setStamp("211545");
  station.receive(clubBeacon);
  EXPECT_EQ(station.store().beaconLog.beaconLogCount, 1) << "the same text makes no log line";
  EXPECT_EQ(station.label(), "BCN:");
  EXPECT_EQ(station.rig.tones().size(), 1u);
  EXPECT_EQ(station.heardText(1), "W3DCA     211545 DC Radio Club net Tuesday 8pm");
}

TEST(BeaconText, ATextEndingInBlanksOrCutByTheRecordIsKnownAgain) {
  // The heard record keeps the text without its trailing blanks and cut at column 120; the
  // same text again is still the same beacon (no log row, no tone).
  const std::string longText = "Club net " + std::string(95, '=') + " tonight";
  for (const std::string& text : {std::string("DC Radio Club net  "), longText}) {
    ReceivingStation station;
    station.receive("W3DCA>BEACON:" + text);
    EXPECT_EQ(station.label(), "New:");
    station.setStamp("211545");
    station.receive("W3DCA>BEACON:" + text);
    EXPECT_EQ(station.store().beaconLog.beaconLogCount, 1) << text;
    EXPECT_EQ(station.label(), "BCN:") << text;
    EXPECT_EQ(station.rig.tones().size(), 1u) << text;
    std::string expected = "W3DCA     211545 " + text;
    expected.resize(std::min<std::size_t>(expected.size(), 120));
    while (expected.back() == ' ') expected.pop_back();
    EXPECT_EQ(station.heardText(1), expected);
  }
}

TEST(BeaconText, AFirstBeaconOfBlanksIsNewAndOnlyItsRepeatIsTheSame) {
  ReceivingStation station;
  station.receive("W3DCA>BEACON:     ");
  EXPECT_EQ(station.label(), "New:");
  EXPECT_EQ(station.rig.tones().size(), 1u);
  station.receive("W3DCA>BEACON:     ");
  EXPECT_EQ(station.label(), "BCN:");
  EXPECT_EQ(station.rig.tones().size(), 1u);
}

TEST(BeaconText, AnIdentificationReplacesTheTextOnlyWhenNewOrUnchanged) {
  ReceivingStation station;
  station.receive("WB3DIG>ID:WB3DIG/R RELAY/D WIDE/N");
  EXPECT_EQ(station.label(), "New:");
  EXPECT_EQ(station.heardText(1), "WB3DIG    211530 WB3DIG/R RELAY/D WIDE/N");
  station.receive("WB3DIG>BEACON:Fort Reno digipeater");
  station.setStamp("211600");
  station.receive("WB3DIG>ID:WB3DIG/R RELAY/D WIDE/N");
  EXPECT_EQ(station.heardText(1), "WB3DIG    211530 Fort Reno digipeater");
  EXPECT_EQ(station.label(), "VLT:");
  station.receive("WB3DIG>ID:Fort Reno digipeater");
  EXPECT_EQ(station.heardText(1), "WB3DIG    211600 Fort Reno digipeater");
  EXPECT_EQ(station.label(), "BCN:");
}

// The log counts from 1. The repeat adds no row, so row 1 keeps the Arlington text after the heard
// record has moved on to Fairfax, and row 2 equals the current record.
TEST(BeaconText, ANewOrChangedTextGoesToTheBeaconLogOnce) {
  ReceivingStation station;
  station.receive("K3LMB>BEACON:Bill in Arlington");
  station.receive("K3LMB>BEACON:Bill in Arlington");
  station.receive("K3LMB>BEACON:Bill in Fairfax");
  const BeaconLog& log = station.store().beaconLog;
  ASSERT_EQ(log.beaconLogCount, 2);
  EXPECT_EQ(log.beaconLogLines[1].trimmed(),
            station.heardText(1).substr(0, 17) + "Bill in Arlington");
  EXPECT_EQ(log.beaconLogLines[2], station.store().heard.heardRecord[1]);
}

TEST(BeaconText, TwoLinesArrivingTogetherAreBothHandled) {
  ReceivingStation station;
  station.rig.feedTnc(std::string(clubBeacon) + "\r" + "K3LMB>BEACON:Bill in Arlington\r");
  // One call must take both lines, in order of arrival, and leave nothing waiting on the port.
  processReceivedLines(station.store());
  EXPECT_EQ(station.heardIndex("W3DCA"), 1);
  EXPECT_EQ(station.heardIndex("K3LMB"), 2);
  EXPECT_EQ(station.rig.waitingOn(1), 0);
}

// This line has 12 characters and leaves row 25 empty, while the 20-character Hdr? case in the
// table is shown. The status is set either way.
TEST(BottomLine, ShortLinesLeaveItAlone) {
  ReceivingStation station;
  station.receive("K3QX>VELT:ok");
  EXPECT_EQ(station.status(), "Hdr?");
  EXPECT_EQ(station.rig.row(25), std::string(80, ' '));
}

TEST(BottomLine, PacketViewingShowsTheLineOnRow24Instead) {
  ReceivingStation station;
  station.store().program.screenName = "VIEW";
  station.receive(clubPosition);
  EXPECT_EQ(station.rig.text(24, 1, 52), clubPosition);
  EXPECT_EQ(station.rig.row(25), std::string(80, ' '));
}

TEST(BottomLine, PacketViewingKeepsNothingOfALongerLineBefore) {
  ReceivingStation station;
  station.store().program.screenName = "VIEW";
  station.receive(clubBeacon);
  station.receive("K3LMB>BEACON:Bill");
  // The longer beacon was on row 24 before, so the new line has to blank the rest of the row up to
  // column 80.
  std::string expected = "K3LMB>BEACON:Bill";
  expected.resize(80, ' ');
  EXPECT_EQ(station.rig.row(24), expected);
}

TEST(BottomLine, APositionInPacketViewingIsFramedYellow) {
  ReceivingStation station;
  station.receive(clubBeacon);
  // The screen is switched after the beacon, so the sender is already known when the position
  // arrives.
  station.store().program.screenName = "VIEW";
  station.receive(clubPosition);
  const LayoutRows& rows = station.store().program.rows;
  EXPECT_EQ(station.rig.pixel(0, static_cast<int>(rows.h23)), 14);
}

TEST(BottomLine, NothingIsWrittenWhileAStationIsHookedOrTheBordersAreShown) {
  ReceivingStation hooked;
  hooked.store().keys.hooked = true;
  hooked.receive(clubPosition);
  EXPECT_EQ(hooked.rig.row(25), std::string(80, ' '));
  ReceivingStation borders;
  borders.store().toggles.borderDisplay = true;
  borders.receive(clubPosition);
  EXPECT_EQ(borders.rig.row(25), std::string(80, ' '));
}

TEST(BottomLine, TheTextIsCutAtColumn79) {
  ReceivingStation station;
  showBottomLine(station.store(), 5, std::string(100, 'x'));
  EXPECT_EQ(station.rig.row(25), std::string(4, ' ') + std::string(75, 'x') + " ");
  // A later write touches just its own columns: the label covers 1 to 4 and the x's from column 5
  // remain.
  showBottomLine(station.store(), 1, "Pos:");
  EXPECT_EQ(station.rig.text(25, 1, 6), "Pos:xx");
}

TEST(ConnectNotice, SoundsTheAlertAndOpensTheTerminal) {
  ReceivingStation station;
  // The terminal shows the notice on its first row until Esc.
  station.rig.typeKeys(test::shot(station.rig, "terminal") + "{Esc}");
  station.receive("*** CONNECTED to N3CON");
  EXPECT_EQ(test::photo(station.rig, "terminal").row(1).substr(0, 23), "*** CONNECTED to N3CON ");
  const auto& tones = station.rig.tones();
  ASSERT_EQ(tones.size(), 9u);
  const float round[] = {200, 700, 1500};
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(tones[i].hertz, round[i % 3]);
    EXPECT_EQ(tones[i].ticks, 3);
  }
  const std::string sent = station.rig.sentToTnc();
  EXPECT_EQ(sent.substr(0, 3), "\x03\r\n");
  EXPECT_NE(sent.find("Echo ON\rK\r"), std::string::npos);
  EXPECT_EQ(station.rig.text(1, 1, 30), "VELT HAS RESUMED PROCESSING...");
}

// The notice is followed by another line in the same run, so it raises no alert and no terminal
// opens, which the empty output to the TNC confirms.
TEST(ConnectNotice, OnlyTheLastLineOfARunCounts) {
  ReceivingStation station;
  station.rig.feedTnc("*** CONNECTED to N3CON\r");
  station.rig.feedTnc(std::string(clubBeacon) + "\r");
  processReceivedLines(station.store());
  EXPECT_TRUE(station.rig.tones().size() == 1u);  // the beacon's tone only
  EXPECT_EQ(station.rig.sentToTnc(), "");
}

}  // namespace
}  // namespace velt
