// Help screens: the help menu, the full-screen help texts and the on-screen help strip.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "core/fixed_text.h"

namespace velt {

struct UiStore;

// Where the command summary of the help page (H of the help menu) lists a key.
enum class SummaryColumn { none, displayScreens, otherCommands, majorMenus, messageTraffic };

// What the help page says of a key of the key table (app/key_dispatch.cpp). The on-screen help
// strip lists the strip lines of the letter keys, a blank line and the strip lines of the other
// keys, each in the table's order; the command summary lists each column's keys in the table's
// order.
struct KeyHelp {
  int code = 0;                // the key's upper-cased character (above 255: an extended key)
  std::string_view stripLine;  // its line of the on-screen help strip ("": none)
  SummaryColumn column = SummaryColumn::none;  // where the command summary lists it
  std::string_view summaryLabel;               // its label in that column
};

struct HelpState {
  std::array<FixedText<16>, 42> helpLines{};  // 0..41; the strip fills 1..lastHelpLine
  int lastHelpLine = 0;
  // The help texts of the key dispatcher's key table, which connectHooks hands to the help page.
  std::vector<KeyHelp> keys;
};

// Fills the on-screen help strip from the key table (start-up).
void fillHelpLines(UiStore& store);

// The HELP CMDS menu (F1 or "?").
void helpMenu(UiStore& store);

// Shows the on-screen help strip at store.keys.onScreenHelpLine (0: the cursor readout instead).
void stepOnScreenHelp(UiStore& store);

// The full screens, one per menu letter.
void showCommandSummary(UiStore& store);
void showNewUserHelp(UiStore& store);
void showMoreHelp(UiStore& store);
void showTncEquivalents(UiStore& store);
void showDigipeaterHelp(UiStore& store);
void showInformation(UiStore& store);

}  // namespace velt
