// The key dispatcher: one key per main-loop pass, the command bound to it, and the steps that
// follow every key.
#pragma once

#include <span>
#include <string_view>

#include "ui/help_screens.h"

namespace velt {

struct DataStore;

// Reads at most one key without waiting and runs its command: the one-character keys (letters
// upper-cased, digits, punctuation, Enter, Tab, control-N), then the extended keys (byte 0 and a
// scan code: arrows, PgUp/PgDn, Home, End, Ins, Alt letters, function keys). After a key the
// connection notice, the network-control warning, the screen switches and the packet-viewing
// banner follow. A cursor readout deferred while keys repeated is done here once they pause.
void dispatchKey(DataStore& store);

// The code of an extended key (character 0 and its scan code) in the key table: above every
// character.
constexpr int extendedKeyCode(int scan) {
  return 256 + scan;
}

// One key of the key table: the key and its help texts, and the command bound to it.
struct KeyBinding {
  constexpr KeyBinding(int code, void (*keyCommand)(DataStore&), std::string_view stripLine = {},
                       SummaryColumn column = SummaryColumn::none,
                       std::string_view summaryLabel = {})
      : help{code, stripLine, column, summaryLabel}, command(keyCommand) {}

  KeyHelp help;
  void (*command)(DataStore&);  // nullptr: the key does nothing
};

// The key table: every key the dispatcher binds, its command and its help texts (connectHooks
// hands it to the help page).
std::span<const KeyBinding> keyTable();

// The network-control warning on row 24, framed in light red.
void showNetconWarning(DataStore& store);

}  // namespace velt
