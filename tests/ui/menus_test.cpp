// The one-line menus: each prompt on row 25 in its frame, what every letter does, and the menu
// that returns by itself after 15 seconds.
#include "ui/menus.h"

#include <gtest/gtest.h>

#include <string>

#include "app/data_store.h"
#include "map/projection.h"
#include "platform/ega_colours.h"
#include "platform/headless/headless_platform.h"
#include "tnc/serial_ports.h"
#include "ui/ui_test_support.h"

namespace velt::test {
namespace {

// The whole of row 25 while a menu waits: " " + prompt + " ? _" and blanks to column 80.
std::string promptRow(const std::string& prompt) {
  // The resize alone fixes the width. A prompt may have up to 75 characters, since 1 + 75 + 4 =
  // 80; with a longer one the expected row would lose part of its " ? _" ending.
  std::string row = " " + prompt + " ? _" + std::string(40, ' ');
  row.resize(80, ' ');
  return row;
}

// Legend: the keys that open the menu (the last one opens it), its prompt, and whether the menu
// clears the key text (the menus of the keyboard and the help menu do; SETUP leaves it).
struct PromptCase {
  const char* keys;
  const char* prompt;
  bool clearsKeyText = true;
};

class MenuPrompt : public ::testing::TestWithParam<PromptCase> {};

TEST_P(MenuPrompt, ShowsItsPromptOnRow25FramedInLightCyanThenBlanksTheRow) {
  const PromptCase& c = GetParam();
  Rig rig;
  showAreaMap(rig);
  press(rig, std::string(c.keys) + shot(rig, "menu") + "{Enter}");
  const Photo p = photo(rig, "menu");
  EXPECT_EQ(p.row(25), promptRow(c.prompt));
  EXPECT_NE(p.row(25).find(" ? _"), std::string::npos) << "the prompt fits the row with its cursor";
  EXPECT_TRUE(framedIn(p.pixels, 0, 24 * 14, 639, 25 * 14 - 1, 11));
  EXPECT_EQ(rig.row(25).substr(0, 40), std::string(40, ' ')) << "the prompt is gone";
  EXPECT_EQ(rig.store().keys.lastCommandKey, "");
  if (c.clearsKeyText) {
    EXPECT_EQ(rig.store().keys.keyText, "");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Keyboard, MenuPrompt,
    ::testing::Values(
        PromptCase{"F", fileMenuPrompt}, PromptCase{"o", operationsMenuPrompt},
        PromptCase{"C", controlsMenuPrompt}, PromptCase{"w", weatherMenuPrompt},
        PromptCase{"OC", communicateMenuPrompt},
        PromptCase{"?", "HELP CMDS:  AEA, Digi's, Help, Info, More, NEWuser, On-screen"},
        PromptCase{"{F1}", "HELP CMDS:  AEA, Digi's, Help, Info, More, NEWuser, On-screen"},
        PromptCase{"{Alt-S}",
                   "SETUP: Air, Beeps, GPSoptns, InitTNC, POSrate, SAVEconf, scrnsaVr, setWIDE",
                   false}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(Menus, AMenuLeftAloneReturnsAfter15SecondsAndDoesNothing) {
  for (const char* key : {"F", "O", "C", "W"}) {
    SCOPED_TRACE(key);
    Rig rig;
    showAreaMap(rig);
    // The switches as the status line shows them while CONTROLS asks (Enter answers nothing).
    press(rig, "C" + shot(rig, "before") + "{Enter}");
    const double start = rig.runSeconds();
    press(rig, key);
    EXPECT_GT(rig.runSeconds() - start, 15);
    EXPECT_LT(rig.runSeconds() - start, 16);
    EXPECT_EQ(rig.row(25).substr(0, 40), std::string(40, ' '));
    EXPECT_EQ(rig.store().keys.lastCommandKey, "");
    press(rig, "C" + shot(rig, "after") + "{Enter}");
    EXPECT_EQ(photo(rig, "after").row(24), photo(rig, "before").row(24)) << "no switch changed";
  }
}

// Legend: the CONTROLS letter, the status-line field before and after it.
struct ControlCase {
  const char* letter;
  // Counted from 1, as rig.text expects it.
  int column;
  const char* before;
  const char* after;
};

class ControlsMenu : public ::testing::TestWithParam<ControlCase> {};

TEST_P(ControlsMenu, TogglesItsSwitchAndRedrawsTheStatusLine) {
  const ControlCase& c = GetParam();
  Rig rig;
  showAreaMap(rig);
  rig.openTnc();
  rig.store().settings.tncChannelEnabled = true;
  // One width serves both texts, so the before and after of a case need the same length, as in "|
  // FLTR " and "|filter".
  const std::size_t width = std::string(c.before).size();
  press(rig, std::string("C") + shot(rig, "controls") + c.letter);
  // The picture's row is a plain string counted from 0, hence column - 1 here and the unchanged
  // column for rig.text below.
  EXPECT_EQ(photo(rig, "controls").row(24).substr(c.column - 1, width), c.before)
      << "the status line is drawn before the question";
  EXPECT_EQ(rig.text(24, c.column, static_cast<int>(width)), c.after) << rig.row(24);
  // The second press uses a small c and must undo the first, which shows a true toggle and not a
  // switch that is only ever set one way.
  press(rig, std::string("c") + c.letter);
  EXPECT_EQ(rig.text(24, c.column, static_cast<int>(width)), c.before) << "and back";
  EXPECT_TRUE(framedIn(rig.screen().pixels(), 0, 23 * 14, 639, 24 * 14 - 1, 14));
}

INSTANTIATE_TEST_SUITE_P(Keyboard, ControlsMenu,
                         ::testing::Values(ControlCase{"C", 43, "| cw ", "| CW "},
                                           ControlCase{"D", 18, "| DR ", "| dr "},
                                           ControlCase{"F", 29, "| FLTR ", "|filter"},
                                           ControlCase{"G", 23, "| LOG ", "| log "},
                                           ControlCase{"O", 36, "| BCNS ", "| othr "},
                                           ControlCase{"U", 13, "| UP ", "| up "},
                                           ControlCase{"X", 7, "| XMT ", "| xmt "}),
                         [](const auto& info) { return std::string(info.param.letter); });

TEST(Controls, UplinksToggleOnlyWithATncOrItsModemOff) {
  // TNC mode, whether U toggles
  const std::pair<const char*, bool> cases[] = {
      {"TNC", true}, {"ModemOff", true}, {"NONE", false}, {"KISS", false}};
  for (const auto& [mode, toggles] : cases) {
    SCOPED_TRACE(mode);
    Rig rig;
    rig.store().settings.tncMode = mode;
    press(rig, "CU");
    EXPECT_EQ(rig.text(24, 13, 5), toggles ? "| up " : "| UP ") << rig.row(24);
  }
}

TEST(Controls, BandLettersSwapTheDefaultPathOfTheBand) {
  // path before, letter, HF after, path after
  const std::tuple<const char*, const char*, bool, const char*> cases[] = {
      {"RELAY", "H", true, "NONE"},   {"RELAY,WIDE", "H", true, "NONE"},
      {"W3XYZ", "H", true, "W3XYZ"},  {"NONE", "V", false, "RELAY"},
      {"W3XYZ", "V", false, "W3XYZ"}, {"RELAY", "V", false, "RELAY"},
  };
  for (const auto& [path, letter, hf, pathAfter] : cases) {
    SCOPED_TRACE(std::string(path) + " " + letter);
    Rig rig;
    rig.store().settings.unprotoPath = path;
    rig.store().settings.hf = !hf;
    press(rig, std::string("C") + letter);
    EXPECT_EQ(rig.text(24, 48, 6), hf ? "| HF  " : "| VHF ");
    EXPECT_EQ(unprotoPathShown(rig), pathAfter);
  }
}

TEST(Operations, QueryQueuesTwoStartupQueries) {
  Rig rig;
  showAreaMap(rig);
  rig.openTnc();
  press(rig, "OQ");
  EXPECT_EQ(rig.row(25), std::string(80, ' ')) << "row 25 is blanked afterwards";
  rig.takeSentToTnc();
  rig.runFor(16);
  EXPECT_EQ(rig.sentToTnc(), "?VELT?\r?VELT?\r") << "one query a five-second task, no third";
}

TEST(Operations, BeamHeadingEndsWithTheCursorReadout) {
  Rig rig;
  showAreaMap(rig);
  rig.screen().locate(2, 1);
  // A marker where the readout belongs: if the command did not write the readout at its end, the
  // x's would still be there.
  rig.screen().print("xxxxxx", false);
  rig.advance(1);
  press(rig, "OB0{Enter}");
  EXPECT_EQ(rig.text(2, 1, 6), " Lat  ");
}

TEST(Operations, CommunicateOpensTheTncTerminalForAnyLetterButGAndW) {
  for (const char* letter : {"T", "D", "X"}) {
    SCOPED_TRACE(letter);
    Rig rig;
    showAreaMap(rig);
    rig.openTnc();
    // Esc ends the terminal, which otherwise keeps taking keys, and brings up the resume message
    // checked on row 1.
    press(rig, std::string("OC") + letter + "{Esc}");
    const std::string sent = rig.sentToTnc();
    EXPECT_EQ(sent.substr(0, 3), "\x03\r\n") << "the terminal opens the TNC's command mode";
    EXPECT_NE(sent.find("Echo ON\r"), std::string::npos);
    EXPECT_EQ(rig.row(1).substr(0, 30), "VELT HAS RESUMED PROCESSING...");
  }
}

TEST(Operations, CommunicateLeftUnansweredOpensNoTerminal) {
  Rig rig;
  showAreaMap(rig);
  rig.openTnc();
  // Enter alone is no letter, so the rule that other letters open the TNC terminal does not apply
  // and nothing may be sent.
  press(rig, "OC{Enter}");
  EXPECT_EQ(rig.sentToTnc(), "");
}

TEST(Operations, CommunicateWithTheInstrumentPort) {
  Rig rig;
  showAreaMap(rig);
  rig.openTnc();
  // Without an instrument the choice returns at once.
  press(rig, "OCG");
  EXPECT_EQ(rig.sentToTnc(), "");
  EXPECT_EQ(cursorReadout(rig), " Lat  40 00.00N| Lon 100 00.00W") << "the map stays";
  // With a weather station the typed line goes to the instrument port.
  rig.store().settings.weatherStation = true;
  rig.openInstrument();
  press(rig, "OCW" + shot(rig, "terminal") + "ab{Enter}{Esc}");
  EXPECT_EQ(photo(rig, "terminal").row(25).substr(40, 38),
            "[ ***  Hit ESC to return to VELT *** ]");
  EXPECT_EQ(rig.instrument().written(), "ab\r\n");
  EXPECT_EQ(rig.sentToTnc(), "");
}

TEST(Weather, QuerySendsTheWeatherQueryToTheTnc) {
  Rig rig;
  rig.openTnc();
  press(rig, "WQ");
  EXPECT_EQ(rig.sentToTnc(), "?WX?\r");
}

TEST(Weather, ShowSitesIsNotBuiltAndSaysSo) {
  Rig rig;
  press(rig, "WS");
  EXPECT_EQ(rig.text(23, 1, 22), " Not yet implemented..");
  // This frame lies one pixel outside row 23 on each side, y 307 to 322, unlike the frames of rows
  // 24 and 25, which lie within their rows.
  EXPECT_TRUE(framedIn(rig.screen().pixels(), 0, 22 * 14 - 1, 639, 23 * 14, 11));
}

TEST(Weather, EnterWeatherRedrawsTheOwnStation) {
  Rig rig;
  showAreaMap(rig);
  rig.store().stations.stationRecord[0] = "N0CALL    211530 !******/4000.00N/10000.00W_";
  // Seven answers, each ended by Enter; the fourth and the sixth are left empty, so the entry must
  // also run through with values missing.
  press(rig, "WE90{Enter}5{Enter}-5{Enter}{Enter}3{Enter}{Enter}Sunny{Enter}");
  // The screen is 640 by 350 pixels (25 rows of 14), so 320, 175 is its centre. Only the presence
  // of something drawn is checked, not its colour.
  EXPECT_NE(rig.pixel(320, 175), 0) << "the own weather symbol at the centre";
}

// Heard entries K1001..K1007 and stations K1001..K1005, each with a line on its list.
void fillLists(DataStore& store) {
  for (int i = 1; i <= 7; ++i) {
    store.heard.heardRecord[i] = "K100" + std::to_string(i) + "     211530 beacon";
  }
  store.heard.heardCount = 7;
  for (int i = 1; i <= 5; ++i) {
    store.stations.stationRecord[i] =
        "K100" + std::to_string(i) + "     211530 !******/4000.00N/10000.00W>";
  }
  store.stations.stationCount = 5;
}

TEST(File, ZeroMemEmptiesBothListsAndTheTrackMemory) {
  Rig rig;
  showAreaMap(rig);
  DataStore& store = rig.store();
  fillLists(store);
  store.track.trackRecords[1] = "N4DDD     211530 @211530/4010.00N/10010.00W>000/000/moving";
  store.track.trackCount = 1;
  press(rig, "FZ");
  // The latest beacons shown after it, then the positions: nothing below the own entry.
  EXPECT_EQ(rig.row(7), std::string(80, ' ')) << rig.screenText();
  press(rig, "P");
  EXPECT_EQ(rig.row(7), std::string(80, ' ')) << rig.screenText();
  // A replay from the track memory shows nothing heard before: no red ring where N4DDD was.
  press(rig, "OR{Enter}");
  const int x = static_cast<int>(std::lround(lonToScreenX(store, 100 + 10.0f / 60)));
  const int y = static_cast<int>(std::lround(latToScreenY(store, 40 + 10.0f / 60)));
  EXPECT_NE(rig.pixel(x - 3, y), colour::red);
  EXPECT_EQ(store.track.trackRecords[1].trimmed(), "");
}

TEST(File, DosRunsTheCommandInterpreterAndComesBackToGraphics) {
  Rig rig;
  // The cast to a reference throws if the rig runs on another platform, so the test fails there
  // instead of using a null pointer.
  auto& platform = dynamic_cast<HeadlessPlatform&>(rig.platform());
  const ScreenMode mode = rig.screen().mode();
  press(rig, "FD");
  EXPECT_EQ(platform.commandInterpreterRuns(), 1);
  // The mode was noted before the command, so it must be the same one again and not just some
  // graphics mode.
  EXPECT_EQ(rig.screen().mode(), mode);
}

TEST(File, OtherAnswersDoNothing) {
  Rig rig;
  auto& platform = dynamic_cast<HeadlessPlatform&>(rig.platform());
  fillLists(rig.store());
  press(rig, "FQP");
  EXPECT_EQ(rig.text(11, 1, 5), "K1005") << "the positions keep their five entries";
  EXPECT_EQ(rig.row(12), std::string(80, ' '));
  EXPECT_EQ(platform.commandInterpreterRuns(), 0);
}

}  // namespace
}  // namespace velt::test
