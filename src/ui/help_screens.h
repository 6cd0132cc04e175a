// Help screens: the help menu, the full-screen help texts and the on-screen help strip.
#pragma once

#include <array>
#include <span>

#include "core/fixed_text.h"
#include "ui/key_commands.h"

namespace velt {

struct DataStore;

struct HelpState {
  std::array<FixedText<16>, 42> helpLines{};  // 0..41; the strip fills 1..lastHelpLine
  int lastHelpLine = 0;
  // The key table of the key dispatcher (app/key_dispatch.cpp), which connectHooks hands to the
  // help page: the strip and the command summary are read from it.
  std::span<const KeyBinding> keyTable;
};

// Fills the on-screen help strip from the key table (start-up).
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
