// Help screens: the help menu, the full-screen help texts and the on-screen help strip.
#pragma once

#include <array>

#include "core/fixed_text.h"

namespace velt {

struct DataStore;

constexpr int lastHelpLine = 33;  // entries 1..33 of helpLines are filled at start-up

struct HelpState {
  std::array<FixedText<16>, 42> helpLines{};  // 0..41
};

// Fills the on-screen help table (start-up).
void fillHelpLines(DataStore& store);

// The HELP CMDS menu (F1 or "?").
void helpMenu(DataStore& store);

// Shows the on-screen help strip at store.keys.onScreenHelpLine (0: the cursor readout instead).
void stepOnScreenHelp(DataStore& store);

// The full screens, one per menu letter.
void showCommandSummary(DataStore& store);
void showNewUserHelp(DataStore& store);
void showMoreHelp(DataStore& store);
void showTncEquivalents(DataStore& store);
void showDigipeaterHelp(DataStore& store);
void showInformation(DataStore& store);

}  // namespace velt
