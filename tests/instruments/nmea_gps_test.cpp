// The NMEA reader: what each sentence makes of the own record, the pending fix and its VTG, the
// report day, the GPS clock, and sentences that are no fix.
#include <gtest/gtest.h>

#include <string>

#include "instruments/gps_station.h"

namespace velt::test {
namespace {

// One sentence and what it must leave behind: either a new report in the own record or, for a
// refused sentence, the record untouched. The legend is printed when a check fails, since the
// cases run in one loop.
struct SentenceCase {
  // The call matters beyond its name: in the cases below a GGA gets the symbol ' for -7, > for -9
  // and / for a call without a suffix.
  const char* legend;
  const char* call;      // the own callsign
  // sentence() adds a matching checksum. Cases written out from the dollar sign have a wrong, cut
  // or absent checksum on purpose.
  std::string sentence;  // as the receiver sends it
  // Ten columns of call, six of day and time and a blank come before it, which is why the report
  // starts at column 18.
  const char* fix;       // the own record from column 18, or "" when the record must not change
  const char* rowOne;    // a text row 1 then holds, or ""
};

TEST(NmeaSentences, EachSentenceGivesItsRecordOrLeavesTheOwnRecordAlone) {
  const std::string longString = "GPRMC," + std::string(493, '7');
  const SentenceCase cases[] = {
      {"RMC: UTC time, position cut to hundredths, course/speed, east stays E", "N0CALL-9",
       sentence("GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W"),
       "z211235/4807.03N/01131.00E>084/022/RMC Fix", ""},
      {"GGA quality 1 from -7: the altitude comment and the symbol '", "N0CALL-7",
       sentence("GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"),
       "z211235/4807.03N/01131.00E'GGA/NUL'545.4 Altitude/GGA FIX", ""},
      {"GGA from -9: no altitude comment, symbol >", "N0CALL-9",
       sentence("GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"),
       "z211235/4807.03N/01131.00E>GGA/NUL/GGA FIX", ""},
      {"GGA with a DGPS fix (quality 2)", "N0CALL",
       sentence("GPGGA,123519,4807.038,S,01131.000,W,2,08,0.9,545.4,M,46.9,M,,"),
       "z211235/4807.03S/01131.00W/GGA/NUL/Last gps fix", ""},
      {"GGA cut short after the fix fields", "N0CALL-9", "$GPGGA,123519,4807.038,N,01131.000,E,1",
       "z211235/4807.03N/01131.00E>GGA/NUL/PACCOMM GGA report", ""},
      {"GLL of a LORAN-C receiver: talker LC, time of the PC", "N0CALL-9",
       sentence("LCGLL,4807.038,N,01131.000,E"),
       "z211530/4807.03N/01131.00E>GLL/NUL/Last LORAN fix", ""},
      {"GLL of a GPS, status A", "N0CALL-9", sentence("GPGLL,4916.45,N,12311.12,W,225444,A"),
       "z211530/4916.45N/12311.12W>GLL/NUL/Last NMEA fix", ""},
      {"RMC with an empty course", "N0CALL-9",
       sentence("GPRMC,123519,A,4807.038,N,01131.000,E,0.04,,230394,,"),
       "z211235/4807.03N/01131.00E>BAD/DAT/RMC Fix", ""},
      {"RMC with no time: ******* and the fix is kept", "N0CALL-9",
       sentence("GPRMC,,A,4807.038,N,01131.000,E,5.1,85.4,230394,,"),
       "*******/4807.03N/01131.00E>085/005/RMC Fix", ""},
      {"RMC course and speed shorter than three characters", "N0CALL-9",
       sentence("GPRMC,123519,A,4807.038,N,01131.000,E,7,12,230394,,"),
       "z211235/4807.03N/01131.00E>012/007/RMC Fix", ""},
      {"multi-constellation talker GN", "N0CALL-9",
       sentence("GNRMC,123519.00,A,4807.03810,N,01131.00020,E,0.5,359.9,230394,,,A"),
       "z211235/4807.03N/01131.00E>359/000/RMC Fix", ""},
      {"a receiver that does not pad its fields: whole degrees and knots, three digits", "N0CALL-9",
       sentence("GPRMC,123519,A,4807.038,N,01131.000,E,30.,45.,230394,,"),
       "z211235/4807.03N/01131.00E>045/030/RMC Fix", ""},
      {"RMC course 77.5 and speed 5.2", "N0CALL-9",
       sentence("GPRMC,123519,A,4807.038,N,01131.000,E,5.2,77.5,230394,,"),
       "z211235/4807.03N/01131.00E>077/005/RMC Fix", ""},
      {"RMC with status V: the receiver has no valid fix", "N0CALL-9",
       sentence("GPRMC,123519,V,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W"), "", ""},
      {"GGA with quality 0", "N0CALL-9",
       sentence("GPGGA,123519,4807.038,N,01131.000,E,0,00,99.9,545.4,M,46.9,M,,"), "", ""},
      {"GLL with status V", "N0CALL-9", sentence("GPGLL,4916.45,N,12311.12,W,225444,V"), "", ""},
      {"no fix yet: empty position fields", "N0CALL-9", sentence("GPRMC,000001.00,V,,,,,,,,,,N"),
       "", ""},
      {"GGA without a position", "N0CALL-9", sentence("GPGGA,123519,,,,,0,00,99.99,,,,,,"), "",
       "BAD NMEA L/L: //"},
      {"a wrong checksum", "N0CALL-9",
       "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6B", "",
       "BAD NMEA CHECKSUM"},
      {"a line cut within its checksum (a TNC's line length): read on its fields", "N0CALL-9",
       "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6",
       "z211235/4807.03N/01131.00E>084/022/RMC Fix", ""},
      {"a checksum that is no number", "N0CALL-9",
       "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6Z", "",
       "BAD NMEA CHECKSUM"},
      {"a latitude of 91 degrees", "N0CALL-9",
       sentence("GPRMC,123519,A,9107.038,N,01131.000,E,022.4,084.4,230394,003.1,W"), "",
       "BAD NMEA L/L: /9107.03N/01131.00E"},
      {"75 minutes of longitude", "N0CALL-9",
       sentence("GPRMC,123519,A,4807.038,N,01175.000,E,022.4,084.4,230394,003.1,W"), "",
       "BAD NMEA L/L:"},
      {"a hemisphere that is none", "N0CALL-9",
       sentence("GPRMC,123519,A,4807.038,X,01131.000,E,022.4,084.4,230394,003.1,W"), "",
       "BAD NMEA L/L:"},
      {"a sentence cut in the latitude", "N0CALL-9", "$GPRMC,123519,A,4807.0", "", "BAD NMEA L/L:"},
      {"500 characters of one field", "N0CALL-9", "$" + longString, "", "BAD NMEA L/L:"},
      {"binary noise after a dollar", "N0CALL-9", std::string("$\x01\xff\x80GGA,,,\x00,", 12), "",
       ""},
      {"a sentence the reader does not read", "N0CALL-9",
       sentence("GPGSV,3,1,10,03,41,050,46,07,60,317,49,08,34,315,45,11,35,148,45"), "", ""},
  };
  for (const SentenceCase& c : cases) {
    GpsStation station;
    station.setOwnCall(c.call);
    const std::string before = station.own();
    station.decodeOwn(c.sentence);
    if (std::string(c.fix).empty()) {
      EXPECT_EQ(station.own(), before) << c.legend;
    } else {
      EXPECT_EQ(station.ownFix(), c.fix) << c.legend;
      EXPECT_EQ(station.own().substr(0, 17),
                (std::string(c.call) + "          ").substr(0, 10) + "211530 ")
          << c.legend;
    }
    const std::string rowOne = station.rig.row(1);
    if (std::string(c.rowOne).empty()) {
      EXPECT_EQ(rowOne.find("BAD"), std::string::npos) << c.legend << "\n" << rowOne;
    } else {
      EXPECT_NE(rowOne.find(c.rowOne), std::string::npos) << c.legend << "\n" << rowOne;
    }
  }
}

// The call ends in -9, which gives the symbol > in the cases above. The {j} at the start of the
// heard text replaces it with j, and the rest of the report stays the same.
TEST(NmeaSentences, TheSymbolABeaconTextAnnouncesWins) {
  GpsStation station;
  DataStore& s = station.store();
  s.heard.heardCount = 1;
  // Laid out like a station record: call padded to ten columns, time, blank, then the text from
  // column 18.
  s.heard.heardRecord[1] = "N0CALL-9  211500 {j}Jeep on the road";
  station.decodeOwn(sentence("GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W"));
  EXPECT_EQ(station.ownFix(), "z211235/4807.03N/01131.00Ej084/022/RMC Fix");
}

TEST(NmeaSentences, AGgaWaitsASecondForItsVtgThenGoesAlone) {
  GpsStation station;
  DataStore& s = station.store();
  const std::string gga = sentence("GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,");
  auto feed = [&](const std::string& text) { station.dispatchOwn(text); };
  // The VTG of the same second goes into the GGA's record, which is then stored.
  feed(gga);
  EXPECT_EQ(station.own(), ownRecordText) << "stored before its VTG";
  feed(sentence("GPVTG,054.7,T,034.4,M,005.5,N,010.2,K"));
  EXPECT_EQ(station.ownFix(), "z211235/4807.03N/01131.00E>054/005/GGA FIX");
  EXPECT_EQ(s.timers.deferredUpdateTime, 0);

  // A GGA alone, more than 3 seconds after the last course, is stored by the main loop once it
  // is more than a second old.
  station.rig.advance(3.5);
  feed(sentence("GPGGA,123520,4808.000,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"));
  station.rig.advance(0.5);
  station.rig.pass();
  EXPECT_EQ(station.ownFix().substr(0, 8), "z211235/");
  station.rig.advance(0.6);
  station.rig.pass();
  EXPECT_EQ(station.ownFix(), "z211235/4808.00N/01131.00E>GGA/NUL/GGA FIX");
  // A VTG that comes later finds nothing to merge into.
  feed(sentence("GPVTG,054.7,T,034.4,M,005.5,N,010.2,K"));
  EXPECT_EQ(station.ownFix(), "z211235/4808.00N/01131.00E>GGA/NUL/GGA FIX");

  // Another station's position stored meanwhile does not lose the own fix that waits.
  station.rig.advance(3.5);
  feed(sentence("GPGGA,123530,4809.000,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"));
  station.rig.openTnc();
  station.tncSends("K1ABC-9>GPS:" +
                   sentence("GPRMC,123530,A,4700.000,N,01100.000,E,000.0,000.0,230394,,"));
  EXPECT_EQ(s.stations.stationRecord[1].columns(1, 9), "K1ABC-9  ");
  station.rig.advance(1.1);
  station.rig.pass();
  EXPECT_EQ(station.ownFix(), "z211235/4809.00N/01131.00E>GGA/NUL/GGA FIX");

  // A VTG with its course left out (a receiver standing still) says so.
  feed(gga);
  feed(sentence("GPVTG,,T,,M,0.059,N,0.109,K,A"));
  EXPECT_EQ(station.ownFix(), "z211235/4807.03N/01131.00E>BAD/DAT/GGA FIX");
}

TEST(NmeaSentences, ASentenceWithoutCourseKeepsTheReceiversLastForThreeSeconds) {
  GpsStation station;
  DataStore& s = station.store();
  auto feed = [&](const std::string& text) { station.dispatchOwn(text); };
  // A receiver that sends RMC, then GGA and GLL of the same second, and no VTG.
  feed(sentence("GPRMC,123519,A,4807.038,N,01131.000,E,030.0,045.0,230394,,"));
  EXPECT_EQ(station.ownFix(), "z211235/4807.03N/01131.00E>045/030/RMC Fix");
  station.rig.advance(0.2);
  feed(sentence("GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"));
  station.rig.advance(0.2);
  feed(sentence("GPGLL,4807.038,N,01131.000,E,123519,A"));
  EXPECT_EQ(station.ownFix(), "z211235/4807.03N/01131.00E>045/030/GGA FIX");
  station.rig.advance(1.1);
  station.rig.pass();
  EXPECT_EQ(station.ownFix(), "z211530/4807.03N/01131.00E>045/030/Last NMEA fix");
  // An RMC without its course takes the last one too.
  feed(sentence("GPRMC,123521,A,4807.038,N,01131.000,E,,,230394,,"));
  EXPECT_EQ(station.ownFix(), "z211235/4807.03N/01131.00E>045/030/RMC Fix");
  // Three seconds on the course is no longer the receiver's.
  station.rig.advance(3.1);
  feed(sentence("GPGGA,123525,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"));
  station.rig.advance(1.1);
  station.rig.pass();
  EXPECT_EQ(station.ownFix(), "z211235/4807.03N/01131.00E>GGA/NUL/GGA FIX");
  // Another station's course is not the own one.
  s.gps.lastCourseCall = "K1ABC-9  ";
  s.gps.lastCourseTime = s.platform.seconds();
  feed(sentence("GPGLL,4807.038,N,01131.000,E,123526,A"));
  station.rig.advance(1.1);
  station.rig.pass();
  EXPECT_EQ(station.ownFix(), "z211530/4807.03N/01131.00E>GLL/NUL/Last NMEA fix");
}

// A PC clock, its zone and a UTC time of day, with the day and time the report must then show.
struct DayCase {
  const char* legend;
  // Always "YYYY-MM-DD hh:mm:ss", because the test cuts day, hour and minute out by position.
  const char* clockStart;  // local time of the PC
  float utcOffset;         // hours added to UTC to give local time
  const char* utcTime;     // the sentence's time field
  const char* reportTime;  // what the record gets
};

// The day is worked out from the PC's date and the offset: 22:30 on the 20th at -5 is 03:30 UTC on
// the 21st, so z210330. Going back from 1 March 2024 gives the 29th, a leap year. The date field
// 230394 is the same in all cases and does not show in the result.
TEST(NmeaSentences, TheReportDayIsTheUtcDay) {
  const DayCase cases[] = {
      {"west, UTC already past midnight", "2024-03-20 22:30:00", -5, "033000", "z210330"},
      {"west, on the 31st: the 1st", "2024-03-31 22:30:00", -5, "033000", "z010330"},
      {"west, end of April", "2024-04-30 22:30:00", -5, "033000", "z010330"},
      {"west, UTC on the same day", "2024-03-20 12:30:00", -5, "173000", "z201730"},
      {"east, UTC still before midnight", "2024-03-21 00:30:00", 2, "223000", "z202230"},
      {"east, on the 1st: the last of the month before", "2024-03-01 00:30:00", 2, "223000",
       "z292230"},
      {"UTC clock", "2024-03-21 15:30:00", 0, "153000", "z211530"},
  };
  for (const DayCase& c : cases) {
    RigOptions options;
    // Set before the station is built, since the rig receives its options in the constructor.
    options.clockStart = c.clockStart;
    GpsStation station(options);
    DataStore& s = station.store();
    // Set ahead of setStamp(), which picks the mark "@" or "z" by this offset.
    s.settings.utcOffsetHours = c.utcOffset;
    const std::string day = std::string(c.clockStart).substr(8, 2);
    // The constructor left the stamp at 211530; it has to agree with the case's clock, for example
    // 202230 in the first case.
    station.setStamp(day + std::string(c.clockStart).substr(11, 2) +
                     std::string(c.clockStart).substr(14, 2));
    station.decodeOwn(sentence(std::string("GPRMC,") + c.utcTime +
                               ",A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W"));
    // Seven characters: the z, two digits of day and four of hour and minute.
    EXPECT_EQ(station.ownFix().substr(0, 7), c.reportTime) << c.legend;
  }
}

// The hour stays that of the PC: 15:30:00 and a GPS time of 12:35:19 give 15:35:19.
TEST(NmeaSentences, GpsTimeSetsMinutesAndSecondsOfTheClockOnce) {
  GpsStation station;  // the clock reads 15:30:00
  DataStore& s = station.store();
  s.settings.gpsTimeRequest = true;
  station.decodeOwn(sentence("GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W"));
  EXPECT_EQ(station.rig.platform().timeText(), "15:35:19");
  // The request is used up by the first time field, which is why the second sentence below changes
  // nothing.
  EXPECT_FALSE(s.settings.gpsTimeRequest);
  EXPECT_NE(station.rig.row(1).find(" * PC now locked to GPS time *"), std::string::npos);
  // Stops the test here when no tone was recorded, as back() on an empty list is undefined.
  ASSERT_FALSE(station.rig.tones().empty());
  // A tone of 0 hertz is how the rig records a bell.
  EXPECT_EQ(station.rig.tones().back().hertz, 0);
  // The next time field leaves the clock alone.
  station.decodeOwn(sentence("GPRMC,124500,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W"));
  // Hour and minute suffice: a second setting would have made it 15:45.
  EXPECT_EQ(station.rig.platform().timeText().substr(0, 5), "15:35");
}

}  // namespace
}  // namespace velt::test
