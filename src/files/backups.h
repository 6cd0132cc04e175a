// Backups: the whole picture of the station saved to a named file in BAKS and reloaded from it,
// replacing the lists or merged into them. Operators keep one backup per frequency they monitor.
#pragma once

#include <string>
#include <string_view>

namespace velt {

struct DataStore;

// The backup the quit command saves: it writes no track history and no beacon log.
constexpr const char* quitBackupName = "BACKUP.BK";

struct BackupState {
  // The last reloaded backup whose name begins with "FREQ" or "HF": the name proposed by later
  // saves. Empty until such a backup is reloaded.
  std::string frequencyFileName;
  // The clock reading (seconds since midnight) of the last reload; negative before the first.
  float lastReloadTime = -1;
};

// "S" of the FILE menu and control-S: saves under the frequency file name, or "BK" + DDHHMM +
// ".BK" when there is none, or under the name the operator types instead.
void saveBackup(DataStore& store);

// The same save with a given proposal. Unless the file is BACKUP.BK, the save is a full save: the
// track history and the beacon log are written too, even while the logging switch is off.
// Returns true when the backup file was written.
bool saveBackupAs(DataStore& store, std::string_view proposal);

// "A" and "L" of the FILE menu: lists the backups, asks for one and reloads it. Into lists that
// hold stations it is merged (what does not fit is dropped); otherwise it replaces the lists, the
// beacon log and the hourly counts. A backup that is short or damaged changes nothing and says
// why.
void reloadBackup(DataStore& store);

// The name a reload answer stands for: "B" is BACKUP.BK; digits alone become "FREQ" + digits on
// VHF (fewer than 5) or "HF" + digits on HF (fewer than 7); ".BK" is added to a name without an
// extension. The answer is upper-cased.
std::string reloadFileName(std::string_view answer, bool hf);

}  // namespace velt
