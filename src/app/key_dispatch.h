// The key dispatcher: one key per main-loop pass, the command bound to it, and the steps that
// follow every key.
#pragma once

namespace velt {

struct DataStore;

// Reads at most one key without waiting and runs its command: the one-character keys (letters
// upper-cased, digits, punctuation, Enter, Tab, control-N), then the extended keys (byte 0 and a
// scan code: arrows, PgUp/PgDn, Home, End, Ins, Alt letters, function keys). After a key the
// connection notice, the network-control warning, the screen switches and the packet-viewing
// banner follow. A cursor readout deferred while keys repeated is done here once they pause.
void dispatchKey(DataStore& store);

// The network-control warning on row 24, framed in light red.
void showNetconWarning(DataStore& store);

}  // namespace velt
