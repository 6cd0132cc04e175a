// Weather: the station line decoder, the weather station on the instrument port with its hourly
// rain across an hour boundary, the typed weather with every prompt, and the weather readout.
#include "instruments/weather.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/data_store.h"
#include "support/rig.h"
#include "support/schedule_watch.h"
#include "tnc/serial_ports.h"
#include "ui/ui_test_support.h"

namespace velt::test {
namespace {

constexpr const char* ownRecord = "N0CALL    211530 @211530/3853.00N/07702.00W-Own station";

// A station line as the instrument port delivers it: the line feed of the line before, then 14
// characters, then the carriage return.
std::string stationLine(const std::string& body) {
  return "\n" + body + "\r";
}

// Columns 44-80 of a record holding the weather text.
std::string weatherColumns(std::string text) {
  text.resize(37, ' ');
  return text;
}

// Legend: the 14 characters after the line feed, the rain gauge's resolution, the weather text.
struct LineCase {
  const char* body;
  float resolution;
  const char* text;
};

class StationLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(StationLine, DecodesToTheWeatherTextOnTheFirstReading) {
  const LineCase& c = GetParam();
  Rig rig;
  EXPECT_EQ(decodeStationLine(rig.store(), "\n" + std::string(c.body), c.resolution), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Weather, StationLine,
    ::testing::Values(
        // km/h wind 30 is 18 mph (18.75 cut), 0x96 - 56 = 94 F, counter 100 hundredths = 10 tenths
        LineCase{"#81E9612340064", 100, "_180/018/T094/R00/P010/U-II(auto)        "},
        // direction digit 0 is north, written 360; mph wind as it is
        LineCase{"!00A4400000000", 100, "_360/010/T012/R00/P000/U-II(auto)        "},
        // below zero: 0x33 - 56 = -5 is "-05"; 0x00 is -56
        LineCase{"!F0533FFFF0000", 10, "_337/005/T-05/R00/P000/U-II(auto)        "},
        LineCase{"!4010000000000", 0, "_090/001/T-56/None/U-II(auto)        "},
        // without a gauge and for short reports heard in packets (the raw counter)
        LineCase{"#81E9612340064", 0, "_180/018/T094/None/U-II(auto)        "},
        LineCase{"#81E9612340064", 99, "_180/018/T094/P100/U-II(auto)        "},
        // characters that are no upper-case hexadecimal digit count 0
        LineCase{"#8zz96xxxx00g4", 99, "_180/000/T094/P004/U-II(auto)        "}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

class WeatherStation : public ::testing::Test {
 protected:
  void SetUp() override {
    rig.openInstrument();
    DataStore& store = rig.store();
    store.settings.weatherStation = true;
    store.settings.rainGauge = 100;
    store.settings.instrumentPollSeconds = 20;
    store.stations.stationRecord[0] = ownRecord;
  }
  // The station repeats its line every few seconds; the poll reads all but the last one waiting.
  void stationSends(const std::string& body) {
    for (int i = 0; i < 3; ++i) rig.feedInstrument(stationLine(body));
  }
  // The station's reading after time has passed: the main loop's next poll takes it.
  std::string weatherAfter(double seconds, const std::string& body) {
    rig.advance(seconds);
    rig.instrument().takeWritten();
    readAllWaiting(rig.store(), instrumentChannel);
    stationSends(body);
    rig.runFor(1);
    return rig.store().stations.stationRecord[0].columns(44, 80);
  }
  Rig rig;
};

TEST_F(WeatherStation, GivesTheOwnWeatherWithTheRainOfTheLastHourAcrossTheHourBoundary) {
  // 15:30 (slot 3): 100 hundredths; 15:45 (slot 4): 150; 16:05 (slot 0): 200; 16:35 (slot 3): 230.
  EXPECT_EQ(weatherAfter(0, "#81E9612340064"), weatherColumns("_180/018/T094/R00/P010/U-II(auto)"));
  EXPECT_EQ(weatherAfter(15 * 60, "#81E9612340096"),
            weatherColumns("_180/018/T094/R05/P015/U-II(auto)"));
  EXPECT_EQ(weatherAfter(20 * 60, "#81E96123400C8"),
            weatherColumns("_180/018/T094/R10/P020/U-II(auto)"));
  // The rise since the end of slot 3 an hour ago (15 tenths at 15:45).
  EXPECT_EQ(weatherAfter(30 * 60, "#81E96123400E6"),
            weatherColumns("_180/018/T094/R08/P023/U-II(auto)"));
  const StationRecord& own = rig.store().stations.stationRecord[0];
  EXPECT_EQ(own.columns(1, 18), "N0CALL    211530 @");
  EXPECT_EQ(own.columns(19, 24), "211635") << "the report time follows the reading (16:35)";
  EXPECT_EQ(rig.text(1, 17, 33),
            " N0CALL   180:18 MPH 094\xF8"
            "F 0.8 in");
}

TEST_F(WeatherStation, AGaugeThatWasResetReportsNoRainInsteadOfANegativeHour) {
  weatherAfter(0, "#81E9612340064");
  EXPECT_EQ(weatherAfter(60, "#81E9612340000").substr(13, 9), "/R00/P000");
}

TEST_F(WeatherStation, ALineThatIsNoStationLineIsShownAndTheOwnWeatherKept) {
  weatherAfter(0, "#81E9612340064");
  const std::string before = rig.store().stations.stationRecord[0].str();
  // Legend: what the port delivered (each three times), and what row 1 shows from column 17.
  const std::pair<const char*, const char*> cases[] = {
      {"#81E961234006", "#81E961234006"},                   // one character short
      {"#81E96123400640", "#81E96123400640"},               // one too many
      {"\x01\x02\x03garbage!!\x05\x04", "   garbage!!  "},  // binary: 15 characters, not hex
  };
  for (const auto& [body, shown] : cases) {
    SCOPED_TRACE(body);
    weatherAfter(60, body);
    EXPECT_EQ(rig.store().stations.stationRecord[0].str(), before);
    EXPECT_EQ(rig.text(1, 17, static_cast<int>(std::string(shown).size())), shown);
    EXPECT_EQ(rig.pixel(132, 0), 13) << "framed in light magenta";
  }
}

TEST_F(WeatherStation, NoiseWithoutLineEndsIsDroppedSoThePortCannotFill) {
  rig.feedInstrument(std::string(300, '\xA5'));
  rig.runFor(1);
  EXPECT_EQ(rig.waitingOn(2), 0);
  EXPECT_EQ(rig.store().stations.stationRecord[0].trimmed(), ownRecord);
  // The next good reading is taken as usual.
  EXPECT_EQ(weatherAfter(60, "#81E9612340064").substr(0, 13), "_180/018/T094");
}

// The typed weather: each question on row 23, the answers as the record holds them.
class TypedWeather : public ::testing::Test {
 protected:
  void SetUp() override {
    showAreaMap(rig);
    rig.store().stations.stationRecord[0] = ownRecord;
    rig.store().heard.heardRecord[0] = "N0CALL    211500 >Old status";
  }
  Rig rig;
};

TEST_F(TypedWeather, AsksEveryQuestionAndStoresANegativeOneDigitTemperatureAsBlankMinusDigit) {
  const char* answers[] = {"90", "5", "-5", "", "3", "", "Light rain, clearing"};
  const char* questions[] = {"Enter Wind direction",
                             "Enter Wind speed",
                             "Enter Temperature",
                             "Enter DewPoint",
                             "Enter Rainfall (10ths) in the last hour",
                             "Barometric Pressure in tenths of Millibars (last 3 digits)",
                             "Enter any other WX conditions"};
  std::string keys = "WE";
  for (int i = 0; i < 7; ++i) {
    keys += shot(rig, "q" + std::to_string(i)) + answers[i] + "{Enter}";
  }
  rig.store().stamp.ddhhmm = "211547";
  rig.store().stamp.withBlank = "211547 ";
  rig.store().stamp.marked = "z211547";
  press(rig, keys);
  for (int i = 0; i < 7; ++i) {
    const Photo p = photo(rig, "q" + std::to_string(i));
    EXPECT_EQ(p.row(23).substr(1, std::string(questions[i]).size()), questions[i]);
    EXPECT_TRUE(framedIn(p.pixels, 0, 22 * 14 - 1, 639, 23 * 14, 11));
  }
  DataStore& store = rig.store();
  const StationRecord& own = store.stations.stationRecord[0];
  EXPECT_EQ(own.columns(44, 80), weatherColumns("_090/005/T -5/R03/WX rept"));
  EXPECT_EQ(own.columns(1, 43), "N0CALL    211547 z211547/3853.00N/07702.00W");
  EXPECT_EQ(store.heard.heardRecord[0].trimmed(), "N0CALL    211547 @211547/Light rain, clearing");
  EXPECT_EQ(rig.text(1, 17, 33),
            " N0CALL   090:05 MPH  -5\xF8"
            "F 0.3 in");
  // The position's period of 15 is what the port cannot show: the first send makes it the 8
  // seconds of a changed position, and an unchanged one comes along with the status, whose period
  // is the same.
  EXPECT_EQ(store.schedule.positionPeriod, 15);
  // Both reports are due at once: the schedule's first look sends the status and the position.
  // The status comes again 32 seconds after it went: 2 + twice its period of 15.
  ScheduleWatch tnc(rig);
  const double typed = rig.runSeconds();
  tnc.lookFor(40);
  const std::vector<SentLine> status = tnc.linesBeginning("@211547/Light rain, clearing");
  const std::vector<SentLine> position =
      tnc.linesBeginning("z211547/3853.00N/07702.00W_090/005/T -5/R03/WX rept");
  ASSERT_EQ(status.size(), 2u);
  ASSERT_FALSE(position.empty());
  EXPECT_NEAR(status[0].look, typed + 0.1, 0.01);
  EXPECT_EQ(position[0].look, status[0].look);
  // (the first look once it fell due: within the tenth of a second between looks)
  EXPECT_GE(status[1].look - status[0].at, 32);
  EXPECT_LT(status[1].look - status[0].at, 32.11);
}

TEST_F(TypedWeather, EveryGroupInItsPlace) {
  press(rig, "WE270{Enter}12{Enter}45{Enter}-12{Enter}15{Enter}10132{Enter}{Enter}");
  EXPECT_EQ(rig.store().stations.stationRecord[0].columns(44, 80),
            weatherColumns("_270/012/T045/D-12/B132/R15/WX rept"));
  EXPECT_EQ(rig.text(1, 17, 34),
            " N0CALL   270:12 MPH 045\xF8"
            "F Dp -12\xF8");
}

TEST_F(TypedWeather, AValueThatWouldBeCutIntoAnotherIsAskedAgainWithItsRange) {
  const std::string keys = "WE400{Enter}" + shot(rig, "again") +
                           "40{Enter}5{Enter}-200{Enter}abc{Enter}-20{Enter}{Enter}{Enter}{Enter}"
                           "{Enter}";
  press(rig, keys);
  const Photo p = photo(rig, "again");
  EXPECT_EQ(p.row(23).substr(1, 31), "Enter Wind direction (0 to 360)");
  EXPECT_EQ(rig.store().stations.stationRecord[0].columns(44, 56), "_040/005/T-20");
  EXPECT_GE(rig.tones().size(), 3u) << "a bell for each refused answer";
}

// Legend: the record from column 44 and what the readout shows after the callsign.
struct ReadoutCase {
  const char* weather;
  const char* shown;
};

class Readout : public ::testing::TestWithParam<ReadoutCase> {};

TEST_P(Readout, ShowsTheStationsWeatherOnRow1FramedInLightBlue) {
  Rig rig;
  rig.store().stations.stationRecord[3] =
      std::string("DCA       211500 *211450/3851.  N/07702.  W") + GetParam().weather;
  showWeather(rig.store(), 3);
  const std::string shown = GetParam().shown;
  EXPECT_EQ(rig.text(1, 17, 10 + static_cast<int>(shown.size())), " DCA      " + shown);
  EXPECT_EQ(rig.pixel(132, 0), 9);
  EXPECT_EQ(rig.pixel(402, 14), 9);
}

INSTANTIATE_TEST_SUITE_P(Weather, Readout,
                         ::testing::Values(ReadoutCase{"_230/010/T075/D062/B012/NWS data",
                                                       "230:10 MPH 075\xF8"
                                                       "F Dp 062\xF8"},
                                           ReadoutCase{"_180/018/T094/R12/P010/U-II(auto)",
                                                       "180:18 MPH 094\xF8"
                                                       "F 1.2 in"},
                                           ReadoutCase{"_360/005/T-05/None/U-II(auto)",
                                                       "360:05 MPH -05\xF8"
                                                       "F        "},
                                           ReadoutCase{"_NWS in Washington National Airport, VA",
                                                       "Washington National Airport,"}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(WeatherReadout, NShowsTheNextWeatherStationAndItsNewReportsRefreshIt) {
  Rig rig;
  showAreaMap(rig);
  DataStore& store = rig.store();
  store.stations.stationRecord[1] = "K3CAR     211500 @211500/4000.00N/10000.00W>090/030/Car";
  store.stations.stationRecord[2] =
      "W3WX      211500 @211500/4001.00N/10001.00W_220/008/T067/D045/WX rept";
  store.stations.stationCount = 2;
  press(rig, "N");
  EXPECT_EQ(rig.text(1, 17, 34),
            " W3WX     220:08 MPH 067\xF8"
            "F Dp 045\xF8");
  rig.openTnc();
  store.settings.tncChannelEnabled = true;
  rig.feedTnc("W3WX>VELT:@211530/4001.00N/10001.00W_250/012/T070/D046/WX rept\r");
  rig.pass();
  EXPECT_EQ(rig.text(1, 17, 34),
            " W3WX     250:12 MPH 070\xF8"
            "F Dp 046\xF8");
}

}  // namespace
}  // namespace velt::test
