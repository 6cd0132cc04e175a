// How the GPS reaches the station besides its own port: mixed into the TNC's lines, on a port
// switched by DTR, relayed in other stations' packets; the DGPS relay to the receiver and the
// satellite-navigation receiver.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "instruments/gps_station.h"
#include "instruments/port_sharing.h"
#include "map/map_test_support.h"
#include "platform/serial_device.h"

namespace velt::test {
namespace {

const std::string rmc =
    sentence("GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W");

// A station with one port: the GPS sentences arrive through the TNC port.
GpsStation& singlePort(GpsStation& station) {
  DataStore& s = station.store();
  s.settings.gps = false;
  s.settings.singlePort = true;
  return station;
}

TEST(SinglePort, ASentenceOnTheTncPortIsTheOwnFixAndOtherLinesArePackets) {
  GpsStation station;
  singlePort(station);
  DataStore& s = station.store();
  station.tncSends(rmc);
  EXPECT_EQ(station.ownFix(), "z211235/4807.03N/01131.00E>084/022/RMC Fix");
  EXPECT_EQ(s.stations.stationCount, 0);
  // The TNC's packets that follow are decoded, not drained.
  station.rig.feedTnc(rmc + "\rK1ABC>BEACON:On the air\r");
  processReceivedLines(s);
  EXPECT_EQ(s.heard.heardRecord[1].columns(1, 9), "K1ABC    ");
  // "$" first but no comma in column 7: a packet line for the parser.
  station.tncSends("$GPXX>BEACON:Not a sentence");
  EXPECT_EQ(s.heard.heardRecord[2].columns(1, 9), "$GPXX    ");
  EXPECT_EQ(station.ownFix(), "z211235/4807.03N/01131.00E>084/022/RMC Fix");
  // Without single-port mode the same sentence is no fix of the own station.
  s.settings.singlePort = false;
  station.tncSends(sentence("GPRMC,123600,A,4900.000,N,01131.000,E,022.4,084.4,230394,003.1,W"));
  EXPECT_EQ(station.ownFix().substr(7, 9), "/4807.03N");
  // Three polling periods without a sentence of the own GPS: its fix is stale.
  s.settings.singlePort = true;
  station.rig.runFor(16);
  EXPECT_NE(station.rig.row(1).find(" STALE FIX: z211235 "), std::string::npos)
      << station.rig.row(1);
}

TEST(SharedPort, DtrSwitchesThePortToTheGpsAndAFixHandsItBack) {
  GpsStation station;
  singlePort(station);
  DataStore& s = station.store();
  s.settings.sharedPort = true;
  MemoryPeer& port = station.rig.tnc();
  const int opened = port.modemControl();
  ASSERT_EQ(opened & 1, 1);
  station.rig.pass();
  // Legend: after the polling period DTR goes low (the GPS connected) and row 1 says so.
  ASSERT_FALSE(port.modemControlWrites().empty());
  EXPECT_EQ(port.modemControl() & 1, 0);
  EXPECT_EQ(port.modemControl() & ~1, opened & ~1);
  EXPECT_NE(station.rig.row(1).find(" Toggling for NMEA..."), std::string::npos);
  // The GPS's fix arrives on the TNC port; the hand-back raises DTR and RTS at once.
  station.rig.feedTnc(rmc + "\r");
  station.rig.pass();
  EXPECT_EQ(station.ownFix(), "z211235/4807.03N/01131.00E>084/022/RMC Fix");
  EXPECT_EQ(port.modemControl() & 3, 3);
  // No second switch within the polling period; then a GPS that sends nothing costs two seconds
  // of TNC time.
  station.rig.runFor(3);
  EXPECT_EQ(port.modemControl() & 3, 3);
  station.rig.runFor(2.5);
  EXPECT_EQ(port.modemControl() & 1, 0);
  station.rig.runFor(2);
  EXPECT_EQ(port.modemControl() & 3, 3);
}

TEST(SharedPort, TheHandBackDrainsTheSwitchOverNoise) {
  GpsStation station;
  singlePort(station);
  DataStore& s = station.store();
  s.settings.sharedPort = true;
  s.platform.channel(tncChannel).setModemControl(0);  // the port is switched to the GPS
  // The fix and, behind it, what the port picked up while the switch went back.
  station.rig.feedTnc(rmc + "\r\x7f\x03K9XYZ>BEACON:noise\r");
  processReceivedLines(s);
  EXPECT_EQ(station.ownFix(), "z211235/4807.03N/01131.00E>084/022/RMC Fix");
  EXPECT_EQ(s.heard.heardCount, 0);
  EXPECT_EQ(station.rig.tnc().modemControl() & 3, 3);
}

struct DgpsCase {
  const char* legend;
  bool gps, dgps;
  bool relayed;  // the payload reaches the receiver
};

TEST(Dgps, CorrectionsHeardOnTheAirReachTheReceiverByteForByte) {
  // Correction bytes as a DGPS service sends them: binary, with no carriage return among them.
  const std::string corrections("\x66\x59\x40\x00\x7f\xc1\x0a\x80\xff\x01 Hdr.ok", 17);
  const DgpsCase cases[] = {
      {"GPS and relay on", true, true, true},
      {"relay off: only announced", true, false, false},
      {"no GPS configured: only announced", false, true, false},
  };
  for (const DgpsCase& c : cases) {
    GpsStation station;
    DataStore& s = station.store();
    s.settings.gps = c.gps;
    s.settings.dgps = c.dgps;
    station.rig.instrument().takeWritten();
    // The TNC has ended a line with CR before: a line feed within a line is then one of its
    // bytes, not a line end.
    station.tncSends("W7DGP>BEACON:DGPS service");
    station.tncSends("W7DGP>DGPS,WIDE:" + corrections);
    EXPECT_NE(station.rig.row(1).find(" DGPS ACTIVE ON FREQ"), std::string::npos) << c.legend;
    EXPECT_EQ(station.rig.instrument().takeWritten(), c.relayed ? corrections : "") << c.legend;
  }
}

TEST(RelayedSentences, APacketHoldingASentencePutsItsSenderOnTheMap) {
  GpsStation station;
  DataStore& s = station.store();
  s.program.screenName = "MAP";
  station.tncSends("K1ABC-9>GPS,RELAY*:" + rmc);
  ASSERT_EQ(s.stations.stationCount, 1);
  EXPECT_EQ(s.stations.stationRecord[1].trimmed(),
            "K1ABC-9   211530 z211235/4807.03N/01131.00E>084/022/RMC Fix");
  EXPECT_EQ(s.parser.lineStatus, "RMC:");
  // The own record is left alone.
  EXPECT_EQ(station.own(), ownRecordText);

  // A GGA waits for the VTG that the station sends as a second line.
  station.tncSends("W3DCA-7>GPS:" +
                   sentence("GPGGA,123520,3853.100,N,07702.050,W,1,05,1.2,87.0,M,-33.0,M,,"));
  station.tncSends(sentence("GPVTG,270.0,T,281.0,M,012.0,N,022.2,K"));
  EXPECT_EQ(s.parser.lineStatus, "LN2:");
  ASSERT_EQ(s.stations.stationCount, 2);
  EXPECT_EQ(s.stations.stationRecord[2].trimmed(),
            "W3DCA-7   211530 z211235/3853.10N/07702.05W'270/012'87.0 Altitude/GGA FIX");

  // A body of a GGA without its "$GPGGA," is one too.
  station.tncSends("N3FDX>GPS:123521,3854.000,N,07703.000,W,1,05,1.2,87.0,M,-33.0,M,,");
  station.rig.advance(1.5);
  station.rig.pass();
  ASSERT_EQ(s.stations.stationCount, 3);
  EXPECT_EQ(s.stations.stationRecord[3].columns(18, 43), "z211235/3854.00N/07703.00W");
}

TEST(RelayedSentences, AStationOnTheMapIsDrawnWhereItsSentenceSays) {
  GpsStation station;
  DataStore& s = station.store();
  s.program.screenName = "MAP";
  setView(s, 48.1f, -11.5f, 32);
  station.rig.screen().clear();
  station.tncSends("K1ABC-9>GPS:" + rmc);
  // The label of the station stands on the map, and its symbol is drawn about the pixel where
  // 48 07.03 N, 11 31.00 E falls.
  EXPECT_NE(station.rig.screenText().find("K1ABC-9"), std::string::npos)
      << station.rig.screenText();
  const int x = static_cast<int>(lonToScreenX(s, -(11 + 31.0f / 60)));
  const int y = static_cast<int>(latToScreenY(s, 48 + 7.03f / 60));
  int drawn = 0;
  for (int dy = -4; dy <= 4; ++dy) {
    for (int dx = -4; dx <= 4; ++dx) drawn += station.rig.pixel(x + dx, y + dy) != 0 ? 1 : 0;
  }
  EXPECT_GT(drawn, 3) << x << "," << y;
}

TEST(Satnav, LatitudeLongitudeAndSpeedLinesMakeTheOwnRecord) {
  struct SpeedCase {
    const char* legend;
    const char* speedLine;
    const char* tail;  // the own record from column 44
  };
  const SpeedCase cases[] = {
      {"a blank and 12.5: its first three characters", "  SPEED 12.5   HDG 123",
       "/123/ 12/SATNAV Fix"},
      {"two blanks and 5.2: the last three", "  SPEED  5.2   HDG 045", "/045/5.2/SATNAV Fix"},
      {"no heading", "  SPEED  0.0          ", "/000/0.0/SATNAV Fix"},
  };
  for (const SpeedCase& c : cases) {
    GpsStation station;
    DataStore& s = station.store();
    s.settings.gps = false;
    s.settings.satnav = true;
    station.rig.feedInstrument(std::string("\n    LAT    38 53.12\r\n    LON   077 02.19\r\n") +
                               c.speedLine + "\r\n    LAT    38 53.12\r\n");
    station.rig.runFor(1);
    EXPECT_EQ(station.own().substr(0, 43), "N0CALL-9  211530 z211530/3853.12N/07702.19W")
        << c.legend;
    EXPECT_EQ(station.own().substr(43), c.tail) << c.legend;
    EXPECT_EQ(station.rig.row(25).substr(0, 14), "SATNAV POSIT: ") << c.legend;
  }
}

TEST(Satnav, AGarbledLineKeepsTheLastGoodPosition) {
  GpsStation station;
  DataStore& s = station.store();
  readSatnav(s, "  SPEED 12.5   HDG 123");
  EXPECT_EQ(station.own(), ownRecordText) << "no position yet";
  readSatnav(s, "    LAT    38 53.12");
  readSatnav(s, "    LON   077 02.19");
  readSatnav(s, "    LAT    9x 5#.12");
  EXPECT_NE(station.rig.row(25).find("SATNAV BAD LINE:"), std::string::npos);
  readSatnav(s, "  SPEED 12.5   HDG 123");
  EXPECT_EQ(station.own().substr(17, 26), "z211530/3853.12N/07702.19W");
}

}  // namespace
}  // namespace velt::test
