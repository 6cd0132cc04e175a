// The status line on row 24 and the settings line on row 23, as the operator reads them.
#include "ui/status_line.h"

#include <gtest/gtest.h>

#include <string>

#include "app/data_store.h"
#include "ui/ui_test_support.h"

namespace velt::test {
namespace {

// A station with its TNC channel enabled, so that the transmit switch shows as it is.
void enableTnc(Rig& rig) {
  // Without the channel showStatusLine clears the transmit switch, so a test that expects XMT has
  // to call this first.
  rig.store().settings.tncChannelEnabled = true;
}

TEST(StatusLine, DefaultsWithAPathOfRelayPaddedTo20Characters) {
  Rig rig;
  enableTnc(rig);
  showStatusLine(rig.store());
  // The fields before the path take 55 columns. RELAY and 15 blanks fill the 20 of the path, and 5
  // more blanks complete the 80 of the row.
  EXPECT_EQ(rig.row(24), "| TNC | XMT | UP | DR | LOG | FLTR | BCNS | cw | VHF | RELAY" +
                             std::string(15, ' ') + std::string(5, ' '));
  EXPECT_TRUE(framedIn(rig.screen().pixels(), 0, 23 * 14, 639, 24 * 14 - 1, 14));
}

TEST(StatusLine, EverySwitchOffAndTheOtherTexts) {
  Rig rig;
  enableTnc(rig);
  StatusSwitches& sw = rig.store().switches;
  // Capitals mean on for most fields, but the filter reads the other way: true gives the
  // lower-case "filter".
  sw.transmit = sw.uplink = sw.deadReckoning = sw.log = sw.otherPackets = false;
  sw.filter = sw.cw = true;
  rig.store().settings.hf = true;
  rig.store().settings.unprotoPath = "W3ABC-1,W3DEF-2,WIDE2-2";
  showStatusLine(rig.store());
  EXPECT_EQ(rig.row(24).substr(0, 75),
            "| TNC | xmt | up | dr | log |filter| othr | CW | HF  | W3ABC-1,W3DEF-2,WIDE");
  EXPECT_EQ(rig.row(24).substr(75), "     ") << "the path is cut at 20 characters";
}

TEST(StatusLine, WithoutATncChannelNothingIsTransmitted) {
  Rig rig;
  rig.store().switches.transmit = true;
  showStatusLine(rig.store());
  EXPECT_EQ(rig.text(24, 7, 6), "| xmt ");
  // The switch itself is cleared: with the channel enabled later it still reads off.
  enableTnc(rig);
  showStatusLine(rig.store());
  EXPECT_EQ(rig.text(24, 7, 6), "| xmt ") << "the switch itself is cleared";
}

// The flags are tested in the order of the legend and a later one overrides an earlier one, so GPS
// wins over WX. The direction finder is a number and counts as set when it is not zero, as -1 and
// 99 show.
TEST(StatusLine, TheLastInstrumentFlagSetNamesThePort) {
  // Legend: weather station, direction finder, single port, shared port, GPS; the label.
  struct Case {
    bool wx;
    float df;
    bool spm, hsp, gps;
    const char* label;
  };
  const Case cases[] = {
      {false, 0, false, false, false, "| TNC "},  {true, 0, false, false, false, "| WX  "},
      {false, -1, false, false, false, "| DF  "}, {true, 99, false, false, false, "| DF  "},
      {false, 0, true, false, false, "| SPM "},   {false, 0, true, true, false, "| HSP "},
      {false, 0, false, false, true, "| GPS "},   {true, 0, false, false, true, "| GPS "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // A new rig for each case, so that no flag carries over from the one before.
    Rig rig;
    Settings& s = rig.store().settings;
    s.weatherStation = c.wx;
    s.directionFinder = c.df;
    s.singlePort = c.spm;
    s.sharedPort = c.hsp;
    s.gps = c.gps;
    showStatusLine(rig.store());
    EXPECT_EQ(rig.text(24, 1, 6), c.label);
  }
}

TEST(SettingsLine, ShowsTheSettingsThenTheStatusLineFramedInYellow) {
  Rig rig;
  enableTnc(rig);
  Settings& s = rig.store().settings;
  s.instrumentPollSeconds = 30;
  s.fixedPositionPeriod = 600;
  rig.store().tnc.tncAlias = "RELAY";
  showSettingsLine(rig.store());
  EXPECT_EQ(rig.row(23).substr(0, 80),
            " BEEPS-ON  | dgps-off | ScreenSaver-off | POSrate = 30 / 600   | MYAlias=RELAY " +
                std::string(1, ' '));
  EXPECT_EQ(rig.text(24, 1, 12), "| TNC | XMT ");
  // Row 23 covers y = 308 to 321; the frame runs one pixel outside it, from 307 to 322.
  EXPECT_TRUE(framedIn(rig.screen().pixels(), 0, 22 * 14 - 1, 639, 23 * 14, 14));

  // beepsOff is the inverse of the others: true gives the lower-case text, while dgps and
  // screenSaver turn to capitals. The period 1.5 keeps its decimal, whereas 600 above shows none.
  s.beepsOff = s.dgps = s.screenSaver = true;
  s.instrumentPollSeconds = 5;
  s.fixedPositionPeriod = 1.5f;
  rig.store().tnc.tncAlias = "WIDE";
  showSettingsLine(rig.store());
  EXPECT_EQ(rig.row(23).substr(0, 77),
            " beeps-off | DGPS-ON  | SCREENSAVER-ON  | POSrate = 5 / 1.5   | MYAlias=WIDE ");
}

}  // namespace
}  // namespace velt::test
