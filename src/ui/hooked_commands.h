// The one-letter commands on the entry under the list cursor: on "POSITS" alarm, change, delete,
// kill, move, quit transmitting, show, track, uplink and mark; on the heard lists show, all
// beacons, create a position and delete.
#pragma once

namespace velt {

struct UiStore;

// Enter on "POSITS": the command menu for the entry at the list cursor.
void positionCommands(UiStore& store);

// Enter on an "LS" screen: the command menu for the heard entry at the list cursor.
void heardCommands(UiStore& store);

// Removes heard entry currentHeard (1 or more); the later entries move down with their headers
// and hourly counts.
void deleteHeard(UiStore& store);

}  // namespace velt
