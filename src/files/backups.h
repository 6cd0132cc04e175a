// Backups: the whole picture of the station saved to a named file in BAKS and reloaded from it,
// replacing the lists or merged into them. Operators keep one backup per frequency they monitor.
// The dialogs that ask for the names are the FILE commands of the keyboard (ui/file_commands.h).
#pragma once

#include <string>
#include <string_view>

namespace velt {

struct FileStore;

// The backup the quit command saves: it writes no track history and no beacon log.
constexpr const char* quitBackupName = "BACKUP.BK";

struct BackupState {
  // The last reloaded backup whose name begins with "FREQ" or "HF": the name proposed by later
  // saves. Empty until such a backup is reloaded.
  std::string frequencyFileName;
  // The clock reading (seconds since midnight) of the last reload; negative before the first.
  float lastReloadTime = -1;
};

// The name a save proposes: the frequency file name, or "BK" + DDHHMM + ".BK".
std::string proposedBackupName(const FileStore& store);

// The name a save answer stands for: the answer, or the proposal when it is empty; ".BK" is added
// when there is no "." from the third character on.
std::string savedBackupName(std::string_view answer, std::string_view proposal);

// Writes the backup as name in BAKS ("SAVING BACKUP=" on row 24, a bell and a yellow frame when it
// is written). Unless the file is BACKUP.BK the save is a full save: the track history and the
// beacon log are written too, even while the logging switch is off. Returns true when the backup
// file was written; a backup that could not be written stops the save and keeps the old file.
bool writeBackup(FileStore& store, const std::string& name);

// The name a reload answer stands for: "B" is BACKUP.BK; digits alone become "FREQ" + digits on
// VHF (fewer than 5) or "HF" + digits on HF (fewer than 7); ".BK" is added to a name without a
// "." from the second character on. The answer is upper-cased.
std::string reloadFileName(std::string_view answer, bool hf);

// Reloads the backup name (a reload answer already turned into a name) from BAKS. Into lists
// that hold stations it is merged (what does not fit is dropped); otherwise it replaces the lists,
// the beacon log and the hourly counts. The map view is the backup's. A backup that cannot be
// opened ends the reload through the error trap; one that is short or damaged changes nothing and
// says why at the cursor. Returns true when it was loaded.
bool loadBackup(FileStore& store, const std::string& name);

}  // namespace velt
