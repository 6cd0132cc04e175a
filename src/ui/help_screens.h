// Help screens: the help menu, the full-screen help texts and the on-screen help strip.
#pragma once

#include <array>

#include "core/fixed_text.h"

namespace velt {

struct UiStore;

constexpr int lastHelpLine = 33;  // entries 1..33 of helpLines are filled at start-up

struct HelpState {
  std::array<FixedText<16>, 42> helpLines{};  // 0..41
};

// Fills the on-screen help table (start-up).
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
