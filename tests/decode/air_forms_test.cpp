// The station's own packets as the TNC receives them, in the classic forms and in today's:
// position (with a time, without one, moving, weather), objects and their kills, status, the TNC's
// own beacon text, messages and acknowledgments; valid position text of today; UTC times.
#include "decode/air_forms.h"

#include <gtest/gtest.h>

#include <string>

#include "decode/parser_fixture.h"
#include "support/rig.h"
#include "decode/message_retry.h"
#include "decode/transmit_schedule.h"

namespace velt {
namespace {

using test::Rig;
using test::RigOptions;

// A station with its TNC channel open whose clock reads 21 March 2024, 15:30 local time, five
// hours behind UTC.
struct AirStation {
  explicit AirStation(AirForms forms, std::string clockStart = "2024-03-21 15:30:00")
      : rig(options(std::move(clockStart))) {
    rig.openTnc();
    DataStore& store = rig.store();
    store.settings.airForms = forms;
    store.settings.utcOffsetHours = -5;
    store.heard.heardRecord[0] = "K1ABC     211530 @211530/VELT 5.01a on line.";
    store.program.screenName = "MAP";
  }
  static RigOptions options(std::string clockStart) {
    RigOptions o;
    o.clockStart = std::move(clockStart);
    return o;
  }
  // What one forced transmission of the position writes to the TNC.
  std::string position(const std::string& ownRecord) {
    rig.store().stations.stationRecord[0] = ownRecord;
    rig.takeSentToTnc();
    rig.store().keys.lastCommandKey = "X";
    sendPosition(rig.store());
    return rig.takeSentToTnc();
  }
  std::string object(const std::string& record) {
    DataStore& store = rig.store();
    store.stations.stationCount = 1;
    store.stations.stationRecord[1] = record;
    rig.takeSentToTnc();
    store.keys.lastCommandKey = "X";
    sendObjects(store);
    return rig.takeSentToTnc();
  }
  Rig rig;
};

struct FormCase {
  const char* legend;
  const char* record;
  const char* classic;
  const char* today;
};

TEST(AirForms, ThePositionGoesOutInTheChosenForms) {
  const FormCase cases[] = {
      {"a standing station: restamped, its local time in UTC with z",
       "K1ABC     200900 @200900/4903.50N/07201.75W-Home QTH",
       "@211530/4903.50N/07201.75W-Home QTH\r", "@212030z4903.50N/07201.75W-Home QTH\r"},
      {"a moving station keeps its time; course and speed as ccc/sss before the comment",
       "K1ABC     211400 @211400/4903.50N/07201.75W>090/030/mobile",
       "@211400/4903.50N/07201.75W>090/030/mobile\r", "@211900z4903.50N/07201.75W>090/030mobile\r"},
      {"course 000 while moving is north, 360",
       "K1ABC     211400 @211400/4903.50N/07201.75W>000/012/",
       "@211400/4903.50N/07201.75W>000/012/\r", "@211900z4903.50N/07201.75W>360/012\r"},
      {"a weather report: today's fields, the groups without one in the comment",
       "K1ABC     211400 @211400/4903.50N/07201.75W_090/005/T -5/D-12/B132/R03/WX rept",
       "@211400/4903.50N/07201.75W_090/005/T -5/D-12/B132/R03/WX rept\r",
       "@211900z4903.50N/07201.75W_090/005g...t-05r030b10132D-12/WX rept\r"},
      {"a bearing report keeps its course, speed, bearing and quality",
       "K1ABC     211400 @211400/4903.50N/07201.75W\\000/000/045/838/Doppler DF Brg/Qual",
       "@211530/4903.50N/07201.75W\\000/000/045/838/Doppler DF Brg/Qual\r",
       "@212030z4903.50N/07201.75W\\000/000/045/838/Doppler DF Brg/Qual\r"},
      {"numbers too long for today's fields are unknown",
       "K1ABC     211400 @211400/4903.50N/07201.75W_090/005/T-1234/R123456789012345/WX",
       "@211400/4903.50N/07201.75W_090/005/T-1234/R123456789012345/WX\r",
       "@211900z4903.50N/07201.75W_090/005g...t...r...WX\r"},
      {"an automatic weather report",
       "K1ABC     211400 @211400/4903.50N/07201.75W_180/018/T094/R00/P010/U-II(auto)",
       "@211530/4903.50N/07201.75W_180/018/T094/R00/P010/U-II(auto)\r",
       "@212030z4903.50N/07201.75W_180/018g...t094r000P010/U-II(auto)\r"},
  };
  for (const FormCase& c : cases) {
    SCOPED_TRACE(c.legend);
    AirStation classic(AirForms::classic);
    EXPECT_EQ(classic.position(c.record), c.classic);
    AirStation today(AirForms::today);
    EXPECT_EQ(today.position(c.record), c.today);
  }
}

TEST(AirForms, AGpsReportOfUtcKeepsItsTimeAndOneWithoutATimeGoesOutAsEquals) {
  AirStation station(AirForms::today);
  station.rig.store().settings.gps = true;  // a GPS position is not restamped
  EXPECT_EQ(station.position("K1ABC     211530 z211928/4903.50N/07201.75W>GLL/NUL/Last NMEA fix"),
            "@211928z4903.50N/07201.75W>Last NMEA fix\r");
  EXPECT_EQ(station.position("K1ABC     211530 *******/4903.50N/07201.75W>"),
            "=4903.50N/07201.75W>\r");
  EXPECT_EQ(station.position("K1ABC     211530 z322460/4903.50N/07201.75W>"),
            "=4903.50N/07201.75W>\r")
      << "no real day, hour and minute";
}

TEST(AirForms, AChangedPositionLeavesTodaysBeaconTextForTheTnc) {
  AirStation station(AirForms::today);
  station.position("K1ABC     211530 @211530/4903.50N/07201.75W-Home QTH");
  // The next status exchange gives it to the TNC in command mode, and the one after does not.
  Rig& rig = station.rig;
  for (bool first : {true, false}) {
    rig.store().keys.lastCommandKey = "X";
    sendStatus(rig.store());
    const std::string sent = rig.takeSentToTnc();
    EXPECT_EQ(sent.find("D\rBT =4903.50N/07201.75W-VELT off. TNC only\r") != std::string::npos,
              first)
        << sent;
    EXPECT_NE(sent.find("conv\r"), std::string::npos) << sent;
  }
}

TEST(AirForms, ObjectsAndTheirKillsGoOutInTheChosenForms) {
  const FormCase cases[] = {
      {"a live object", "BALLOON   211530 +211530/4904.00N/07202.00WO",
       "BALLOON  *211530/4904.00N/07202.00WO\r", ";BALLOON  *212030z4904.00N/07202.00WO\r"},
      {"a killed object keeps its _", "GONE      211530 _211530/4905.00N/07203.00Wx",
       "GONE     _211530/4905.00N/07203.00Wx\r", ";GONE     _212030z4905.00N/07203.00Wx\r"},
      {"a moving object with a comment",
       "BOAT      211530 +211445/4904.00N/07202.00Ws045/012/ferry",
       "BOAT     *211445/4904.00N/07202.00Ws045/012/ferry\r",
       ";BOAT     *211945z4904.00N/07202.00Ws045/012ferry\r"},
      {"a standing object with a comment",
       "TENT      211530 +211530/4904.00N/07202.00W;000/000/camp",
       "TENT     *211530/4904.00N/07202.00W;000/000/camp\r",
       ";TENT     *212030z4904.00N/07202.00W;camp\r"},
      {"a time typed as anything is the time of sending",
       "EVENT     211530 +2115x0/4904.00N/07202.00W/", "EVENT    *2115x0/4904.00N/07202.00W/\r",
       ";EVENT    *212030z4904.00N/07202.00W/\r"},
  };
  for (const FormCase& c : cases) {
    SCOPED_TRACE(c.legend);
    AirStation classic(AirForms::classic);
    EXPECT_EQ(classic.object(c.record), c.classic);
    AirStation today(AirForms::today);
    EXPECT_EQ(today.object(c.record), c.today);
  }
}

TEST(AirForms, TheStatusTextGoesOutAfterItsMarkInTodaysForms) {
  for (AirForms forms : {AirForms::classic, AirForms::today}) {
    AirStation station(forms);
    station.rig.store().program.tncCallText = "K1ABC";
    station.rig.store().keys.lastCommandKey = "X";
    sendStatus(station.rig.store());
    const std::string sent = station.rig.takeSentToTnc();
    const std::string expected = forms == AirForms::today ? "conv\r>VELT 5.01a on line.\r"
                                                          : "conv\r@211530/VELT 5.01a on line.\r";
    EXPECT_EQ(sent.substr(sent.size() - expected.size()), expected) << sent;
  }
}

TEST(AirForms, MessagesAndAcknowledgmentsGoOutWithTheLeadingColonInTodaysForms) {
  for (AirForms forms : {AirForms::classic, AirForms::today}) {
    SCOPED_TRACE(airFormsName(forms));
    const std::string colon = forms == AirForms::today ? ":" : "";
    test::ReceivingStation station;
    DataStore& store = station.store();
    store.settings.airForms = forms;
    store.switches.transmit = true;
    store.messages.outCount = 1;
    store.messages.outgoingMessages[1] = "W2XYZ    :See you at the club{3";
    store.messages.messageNextTime[1] = store.platform.seconds() - 1;
    station.rig.takeSentToTnc();
    sendMessagePass(store);
    EXPECT_EQ(station.rig.takeSentToTnc(), colon + "W2XYZ    :See you at the club{3\r");
    station.receive("K1ABC>VELT,RELAY*:N0CALL   :Meet at the club{7");
    EXPECT_EQ(station.rig.takeSentToTnc(), colon + "K1ABC    :ack7\r");
  }
}

TEST(AirForms, APositionTextWithBlanksInItsDigitsGoesOutAsValidText) {
  struct Case {
    const char* legend;
    const char* era;
    const char* today;
  };
  const Case cases[] = {
      {"a whole position stays", "4903.50N/07201.75W", "4903.50N/07201.75W"},
      {"minutes of fewer decimals get zeros", "4903.5 N/07201.75W", "4903.50N/07201.75W"},
      {"whole minutes without a point", "4930   N/07201.75W", "4930.00N/07201.75W"},
      {"blanks among the degrees and minutes", " 903.50N/0720 .75W", "0903.50N/07200.75W"},
      {"one decimal blank in both is ambiguity", "4903.5 N/07201.7 W", "4903.5 N/07201.7 W"},
      {"two decimals blank in both is ambiguity", "4903.  N/07201.  W", "4903.  N/07201.  W"},
      {"a blank inside the decimals", "4903. 5N/07201. 5W", "4903.05N/07201.05W"},
      {"an overlay table stays; another separator is /", "4903.50N*07201.75W",
       "4903.50N/07201.75W"},
      {"the alternate table and hemisphere letters in capitals", "4903.50s\\07201.75e",
       "4903.50S\\07201.75E"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.legend);
    EXPECT_EQ(todayPositionText(c.era), c.today);
  }
  EXPECT_EQ(todayPositionText("4903.50N807201.75W"), "4903.50N807201.75W");
}

TEST(AirForms, LocalTimesBecomeUtcAcrossTheDayAndTheMonth) {
  struct Case {
    const char* clock;
    float offset;
    const char* ddhhmm;
    const char* utc;
  };
  const Case cases[] = {
      {"2024-03-21 15:30:00", -5, "211530", "212030z"},
      {"2024-03-21 23:30:00", -5, "212330", "220430z"},
      {"2024-03-31 23:30:00", -5, "312330", "010430z"},
      {"2024-03-01 00:30:00", 2, "010030", "292230z"},  // 2024 is a leap year
      {"2023-03-01 00:30:00", 2, "010030", "282230z"},
      {"2024-04-01 00:10:00", -5, "312350", "010450z"},  // a day of the month before
      {"2024-03-21 15:30:00", 5.5f, "211530", "211000z"},
      {"2024-03-21 15:30:00", 0, "211530", "211530z"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.clock) + " " + c.ddhhmm);
    AirStation station(AirForms::today, c.clock);
    station.rig.store().settings.utcOffsetHours = c.offset;
    EXPECT_EQ(utcTimeText(station.rig.store(), c.ddhhmm, true), c.utc);
  }
  AirStation station(AirForms::today);
  EXPECT_EQ(utcTimeText(station.rig.store(), "211530", false), "211530z") << "already UTC";
  EXPECT_EQ(utcTimeText(station.rig.store(), "******", true), "212030z") << "the time now";
  EXPECT_EQ(utcTimeText(station.rig.store(), "991599", false), "212030z") << "no real time";
}

}  // namespace
}  // namespace velt
