// Help screens: the menu letters, the screens' headings and rules, and the on-screen help strip.
#include "ui/help_screens.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

#include "decode/received_line_parser.h"
#include "map/projection.h"
#include "platform/framebuffer.h"
#include "ui/ui_test_support.h"

namespace velt::test {
namespace {

std::string stripRow(Rig& rig, int row) {
  return rig.text(row, 1, 16);
}

// The strip as it shows its page: the three entries on rows 1-3.
std::vector<std::string> stripPage(Rig& rig) {
  return {stripRow(rig, 1), stripRow(rig, 2), stripRow(rig, 3)};
}

// The on-screen help strip opened from the help menu ("o"), on the map.
void openStrip(Rig& rig) {
  fillHelpLines(rig.store());
  rig.typeKeys("o");
  helpMenu(rig.store());
}

TEST(OnScreenHelp, OpensOnTheFirstThreeEntriesAndPagesByThree) {
  Rig rig;
  openStrip(rig);
  EXPECT_EQ(stripPage(rig),
            (std::vector<std::string>{" ON SCREEN HELP ", "  use up/down   ", " arrows to see  "}));
  EXPECT_EQ(rig.pixel(126, 20), 12) << "the strip is framed in light red";

  press(rig, "{Down}");
  EXPECT_EQ(stripPage(rig),
            (std::vector<std::string>{" A All Beacons  ", " B BEACON txt   ", " C CONTROLS     "}));
}

TEST(OnScreenHelp, WrapsBothWays) {
  Rig rig;
  openStrip(rig);
  press(rig, "{Up}");  // paging back from the first page: entries 31-33
  EXPECT_EQ(stripPage(rig),
            (std::vector<std::string>{"HOME map to cur ", "END map to cfig ", "+- selects next "}));

  press(rig, "{Down}");  // paging forward from the last page
  EXPECT_EQ(stripRow(rig, 1), " ON SCREEN HELP ");
}

TEST(OnScreenHelp, TableHoldsThirtyThreeEntriesOfSixteenCharacters) {
  Rig rig;
  openStrip(rig);
  // Every page of the strip, from the first on, until it wraps to the first again.
  std::vector<std::string> entries = {""};  // entries from 1
  for (int page = 0; page < 11; ++page) {
    for (const std::string& entry : stripPage(rig)) entries.push_back(entry);
    press(rig, "{Down}");
  }
  ASSERT_EQ(entries.size(), 34u);
  EXPECT_EQ(entries[16], " M MAP Menu     ");
  EXPECT_EQ(entries[30], std::string(16, ' '));
  EXPECT_EQ(entries[33], "+- selects next ");
  EXPECT_EQ(stripRow(rig, 1), " ON SCREEN HELP ") << "no entry 34: the twelfth page is the first";
}

TEST(HelpMenu, CommandSummaryHasItsHeadingsRulesAndMemoryFigures) {
  Rig rig;
  rig.typeKeys("h");
  helpMenu(rig.store());
  EXPECT_EQ(rig.store().program.screenName, "HELP");
  EXPECT_EQ(rig.text(1, 3, 15), " HELP vr 5.01a ");
  EXPECT_EQ(rig.text(1, 52, 8), " Memory:");
  EXPECT_NE(rig.row(3).find(" DISPLAY SCREENS:"), std::string::npos);
  EXPECT_NE(rig.row(3).find("OTHER COMMANDS:"), std::string::npos);
  EXPECT_NE(rig.row(3).find("TAB - Shows CONTROLS and SETUP"), std::string::npos);
  EXPECT_NE(rig.row(11).find(" MAJOR MENUS:"), std::string::npos);
  EXPECT_NE(rig.row(11).find("MSG TRAFFIC CMDS:"), std::string::npos);
  EXPECT_NE(rig.row(11).find("ALTERNATE KEYS:"), std::string::npos);
  EXPECT_NE(rig.screenText().find("GridSQ reporting in BCN/POS"), std::string::npos);
  EXPECT_NE(rig.screenText().find("(shortest POSIT for via MIR) "), std::string::npos);
  // White rules at y 140 and 238 and at x 330; the yellow band above row 2.
  EXPECT_EQ(rig.pixel(600, 140), 15);
  EXPECT_EQ(rig.pixel(600, 238), 15);
  EXPECT_EQ(rig.pixel(330, 200), 15);
  EXPECT_EQ(rig.pixel(330, 300), 0) << "the vertical rule ends at y 238";
  EXPECT_EQ(rig.pixel(600, 10), 14);
  EXPECT_EQ(rig.store().keys.lastCommandKey, "");
}

TEST(HelpMenu, CommandSummaryFillsTheRowsBetweenItsRules) {
  Rig rig;
  rig.typeKeys("h");
  helpMenu(rig.store());
  // Legend: row, column and text of a key line; rows 4-10 above the rule at y 140, rows 12-17
  // between the rules, the movement keys from row 18 below the rule at y 238.
  const std::tuple<int, int, const char*> cases[] = {
      {4, 2, "A   ALL beacons"},
      {10, 22, "X   XMT all pkts"},
      {12, 2, "C   CONTROLS"},
      {15, 22, "T   Traffic display"},
      {16, 2, "O   OPERATIONS (also Xmts tfc)"},
      {17, 2, "W   WEATHER CMDS (if already on)"},
      {18, 1, " SpaceBar # or *  Display MAP"},
      {23, 1, " Return or (+/-)  Hook/Unhook (select) station."},
  };
  for (const auto& [row, column, text] : cases) {
    EXPECT_EQ(rig.text(row, column, static_cast<int>(std::string(text).size())), text) << row;
  }
  EXPECT_EQ(rig.row(24), std::string(80, ' ')) << "the status row is left free";
}

TEST(HelpMenu, NoScreenRunsIntoColumn80) {
  // A line longer than the screen would run on into the next row and be overwritten there.
  // Legend: menu keys, HF band.
  const std::pair<const char*, bool> cases[] = {{"h", false}, {"n{Enter}", false}, {"m", false},
                                                {"a", false}, {"d", false},        {"d", true},
                                                {"i", false}};
  for (const auto& [keys, hf] : cases) {
    SCOPED_TRACE(keys);
    Rig rig;
    rig.store().settings.hf = hf;
    rig.typeKeys(keys);
    helpMenu(rig.store());
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(rig.text(row, 80, 1), " ") << row;
  }
}

TEST(HelpMenu, ScreensSetTheirScreenNames) {
  struct Case {
    const char* key;
    const char* screenName;
    int row;
    const char* heading;
  };
  // Legend: menu letter, screen name afterwards, row and text of its heading.
  const Case cases[] = {
      {"m", "MORE", 1, "   MORE HELP... "},
      {"i", "INFO", 1, "   INFORMATION "},
      {"d", "VIA", 1, " UNPROTO DIGIPEATER CONSIDERATIONS:"},
      {"n{Enter}", "HELPNEW", 3, "   SIMPLIFIED HELP FOR NEW USERS "},
  };
  for (const Case& c : cases) {
    Rig rig;
    rig.store().program.screenName = "MAP";
    rig.typeKeys(c.key);
    helpMenu(rig.store());
    EXPECT_EQ(rig.store().program.screenName, c.screenName) << c.key;
    EXPECT_EQ(rig.row(c.row).substr(0, std::string(c.heading).size()), c.heading) << c.key;
  }
}

TEST(HelpMenu, TncEquivalentsAreNotDrawnOnByStationsHeard) {
  Rig rig;
  rig.openTnc();
  showAreaMap(rig);
  const Framebuffer map = rig.screen().pixels();
  rig.store().program.screenName = "MAP";
  rig.typeKeys("a");
  helpMenu(rig.store());
  const Framebuffer before = rig.screen().pixels();
  // A station right in the middle of the view (40 N, 100 W) is heard while the screen is shown.
  rig.feedTnc("W3DCA>VELT:!4000.00N/10000.00W-Club\r");
  processReceivedLines(rig.store());
  // Everything above the bottom rows is as it was (row 24 is the message row, where the
  // station's first beacon text is shown).
  const int statusRowTop = static_cast<int>(rig.store().program.rows.h23);
  for (int y = 0; y < statusRowTop; ++y) {
    for (int x = 0; x < 640; ++x) {
      ASSERT_EQ(rig.screen().pixels().get(x, y), before.get(x, y)) << x << "," << y;
    }
  }
  const std::string screen = rig.screenText();
  EXPECT_NE(screen.find("AUTOLF off"), std::string::npos);
  EXPECT_NE(screen.find("ALFD off"), std::string::npos);
  EXPECT_NE(screen.find("Turns off incomming LineFeeds"), std::string::npos);
  EXPECT_EQ(rig.pixel(0, 100), 14) << "framed in yellow";
  // The station was taken in all the same: the map shown again (Space) draws it at its centre.
  press(rig, " ");
  const int x = static_cast<int>(std::lround(lonToScreenX(rig.store(), 100)));
  const int y = static_cast<int>(std::lround(latToScreenY(rig.store(), 40)));
  int changed = 0;
  for (int dy = -4; dy <= 4; ++dy) {
    for (int dx = -4; dx <= 4; ++dx)
      changed += rig.pixel(x + dx, y + dy) != map.get(x + dx, y + dy);
  }
  EXPECT_GT(changed, 0) << "no station drawn at the centre";
}

TEST(HelpMenu, TheNewUserFrameEndsAboveItsPrompt) {
  Rig rig;
  rig.typeKeys("n{Enter}");
  helpMenu(rig.store());
  const int row20Top = static_cast<int>(rig.store().program.rows.h19);
  EXPECT_EQ(rig.pixel(600, row20Top - 1), 15) << "the frame's lower edge, on row 19";
  EXPECT_EQ(rig.pixel(600, row20Top), 0) << "row 20 holds only the prompt";
}

TEST(HelpMenu, DigipeaterAdviceFollowsTheBand) {
  Rig vhf;
  vhf.typeKeys("d");
  helpMenu(vhf.store());
  Rig hf;
  hf.store().settings.hf = true;
  hf.typeKeys("d");
  helpMenu(hf.store());
  EXPECT_NE(vhf.screenText().find("CALL,RELAY"), std::string::npos);
  EXPECT_EQ(hf.screenText().find("CALL,RELAY"), std::string::npos);
  EXPECT_NE(hf.screenText().find("ECHO"), std::string::npos);
  EXPECT_NE(hf.row(24).find("| HF  "), std::string::npos) << "the status line follows";
}

TEST(HelpMenu, MenuLeftAloneReturnsAfterFifteenSeconds) {
  Rig rig;
  const double start = rig.runSeconds();
  helpMenu(rig.store());
  EXPECT_GE(rig.runSeconds() - start, 15.0);
  EXPECT_LT(rig.runSeconds() - start, 16.0);
  EXPECT_EQ(rig.row(25), std::string(80, ' '));
}

}  // namespace
}  // namespace velt::test
