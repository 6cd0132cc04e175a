// The file commands of the keyboard: saving and reloading backups (FILE S, A, L; control-S; the
// quit save), with the questions they ask the operator.
#pragma once

#include <string_view>

namespace velt {

struct UiStore;

// "S" of the FILE menu and control-S: proposes the frequency file name, or "BK" + DDHHMM + ".BK"
// when there is none, and saves under it or under the name typed instead (a full save).
void saveBackup(UiStore& store);

// The same save with a given proposal; the quit command saves with "BACKUP.BK", which writes no
// track history and no beacon log. Returns true when the backup file was written.
bool saveBackupAs(UiStore& store, std::string_view proposal);

// "A" and "L" of the FILE menu: lists the backups in BAKS, asks for one and reloads it (merged
// into lists that hold stations, else replacing them). An empty answer loads nothing.
void reloadBackup(UiStore& store);

}  // namespace velt
