// Saving the station's picture to a backup file and reloading it.
#include "files/backups.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "base/text_helpers.h"
#include "files/backup_file.h"
#include "files/beacon_log.h"
#include "files/file_output.h"
#include "files/file_store.h"
#include "files/track_history.h"
#include "platform/ega_colours.h"

namespace velt {

namespace {

constexpr const char* backupFolder = "BAKS";
constexpr const char* backupExtension = ".BK";
constexpr int readChannel = 3;
// The most entries a reload leaves in each list (entry 0 is the station's own).
constexpr int lastHeardEntry = heardCapacity - 1;
constexpr int lastStationEntry = stationCapacity - 1;
constexpr std::size_t quitNameLength = 9;
constexpr float lastHourLabel = 23;

void blankRow(Screen& screen, int row) {
  screen.locate(row, 1);
  screen.print(std::string(textColumns, ' '), false);
}

// The lines of a backup; false when it could not be opened, which is said at the cursor (the
// reload screen stays, nothing is changed).
bool readBackupLines(FileStore& store, const std::string& path, std::vector<std::string>& lines) {
  DosFiles& files = store.platform.files();
  store.trap.currentFileText = path;
  try {
    files.open(readChannel, path, FileMode::input);
    while (!files.endOfFile(readChannel)) lines.push_back(files.readLine(readChannel));
    files.close(readChannel);
    return true;
  } catch (const PlatformError& error) {
    files.close(readChannel);
    store.trap.lastErrorNumber = error.number();
    const bool missing = error.number() == dosError::fileNotFound && error.systemError() == 0;
    Screen& screen = store.platform.screen();
    screen.print("", true);
    screen.print(
        path + (missing ? " is not there." : std::string(" cannot be read: ") + error.what()),
        true);
    screen.print("Nothing was loaded.", false);
    return false;
  }
}

std::int16_t hourlyValue(float value, bool label) {
  const float highest = label ? lastHourLabel : static_cast<float>(maxHourlyCount);
  if (!(value > 0)) return 0;
  return static_cast<std::int16_t>(std::min(std::trunc(value), highest));
}

// A map view from a backup: a range the map cannot show is held to the nearest one it can.
void takeMapView(FileStore& store, const BackupFile& file) {
  MapView& view = store.view;
  if (std::isfinite(file.centreLatitude)) view.centreLatitude = file.centreLatitude;
  if (std::isfinite(file.centreLongitude)) view.centreLongitude = file.centreLongitude;
  float range = file.rangeMiles;
  if (!(range >= smallestRangeMiles)) range = smallestRangeMiles;
  view.rangeMiles = std::min(range, largestRangeMiles);
}

void putHeardRecord(FileStore& store, int index, const std::string& line) {
  HeardList& heard = store.heard;
  heard.heardRecord[index] = line;
  // Headers and counts are not in the file: a reloaded entry starts without them.
  heard.heardHeader[index] = "";
  for (int slot = 1; slot <= lastHourRow; ++slot) heard.hourlyCount[slot][index] = 0;
}

void putStationRecord(FileStore& store, int index, const std::string& line) {
  StationTable& stations = store.stations;
  StationRecord& record = stations.stationRecord[index];
  record = line;
  // Objects this station sent come back as objects heard from others: they are not sent again.
  if (record.at(reportTypeColumn) == '+') record.setAt(reportTypeColumn, '*');
  stations.markFlag[index] = 0;
}

void mergeBackup(FileStore& store, const BackupFile& file) {
  HeardList& heard = store.heard;
  StationTable& stations = store.stations;
  int index = heard.heardCount;
  for (const std::string& line : file.heardRecords) {
    if (++index <= lastHeardEntry) putHeardRecord(store, index, line);
  }
  index = stations.stationCount;
  for (const std::string& line : file.stationRecords) {
    if (++index <= lastStationEntry) putStationRecord(store, index, line);
  }
  heard.heardCount = std::min(heard.heardCount + file.heardCount, lastHeardEntry);
  stations.stationCount = std::min(stations.stationCount + file.stationCount, lastStationEntry);
}

void replaceWithBackup(FileStore& store, const BackupFile& file) {
  HeardList& heard = store.heard;
  StationTable& stations = store.stations;
  BeaconLog& log = store.beaconLog;
  heard.heardCount = std::min(file.heardCount, lastHeardEntry);
  stations.stationCount = std::min(file.stationCount, lastStationEntry);
  log.beaconLogCount = std::min(file.logCount, lastBeaconLogRow);
  log.contextLines = 0;  // the reloaded lines are not the end of the last log file
  heard.hourSlot = std::min(file.hourSlot, lastKeptHourSlot);
  for (int i = 1; i <= heard.heardCount; ++i) putHeardRecord(store, i, file.heardRecords[i - 1]);
  for (int i = 1; i <= stations.stationCount; ++i) {
    putStationRecord(store, i, file.stationRecords[i - 1]);
  }
  for (int i = 1; i <= log.beaconLogCount; ++i) log.beaconLogLines[i] = file.logLines[i - 1];
  const int entries = file.heardCount + 1;
  for (int slot = 1; slot <= heard.hourSlot; ++slot) {
    for (int entry = 0; entry <= heard.heardCount; ++entry) {
      const float value = file.hourlyCounts[static_cast<std::size_t>((slot - 1) * entries + entry)];
      heard.hourlyCount[slot][entry] = hourlyValue(value, entry == 0);
    }
  }
  // The entries the markers pointed at are gone.
  store.work.trackedStation = -1;
  store.work.alarmStation = -1;
  store.work.alarmPending = false;
  store.keys.hooked = false;
}

void reportDamagedBackup(FileStore& store, const std::string& path, const BackupFile& file) {
  Screen& screen = store.platform.screen();
  screen.print("", true);
  screen.print(path + " was not loaded: " + file.fault + ".", true);
  screen.print("Nothing was changed.", false);
}

}  // namespace

std::string proposedBackupName(const FileStore& store) {
  const std::string& frequencyName = store.backups.frequencyFileName;
  return frequencyName.empty() ? "BK" + store.stamp.ddhhmm + backupExtension : frequencyName;
}

std::string savedBackupName(std::string_view answer, std::string_view proposal) {
  std::string name(answer.empty() ? proposal : answer);
  if (name.find('.', 2) == std::string::npos) name += backupExtension;
  return name;
}

bool writeBackup(FileStore& store, const std::string& name) {
  Platform& platform = store.platform;
  Screen& screen = platform.screen();
  const LayoutRows& rows = store.program.rows;
  blankRow(screen, 24);
  screen.locate(24, 1);
  screen.print("SAVING BACKUP=" + name, false);
  const std::string path = inStationFolder(name, backupFolder);
  if (!writeStationFile(store, path, backupText(store))) return false;
  platform.bell();
  screen.box(0, rows.h22, screenWidthPx - 1, rows.h24, colour::statusFrame);
  // Any other name is a full save of all three files.
  if (lastCharacters(path, quitNameLength) != quitBackupName) {
    store.track.forcedSave = true;
    saveTrackHistory(store);
    store.track.forcedSave = true;
    writeBeaconLog(store);
  }
  return true;
}

std::string reloadFileName(std::string_view answer, bool hf) {
  std::string name = upperCase(answer);
  if (name == "B") {
    name = quitBackupName;
  } else if (allDigits(name)) {
    if (name.size() < 5 && !hf) {
      name = "FREQ" + name;
    } else if (name.size() < 7 && hf) {
      name = "HF" + name;
    }
  }
  if (name.find('.', 1) == std::string::npos) name += backupExtension;
  return name;
}

bool loadBackup(FileStore& store, const std::string& name) {
  // A frequency file becomes the name later saves propose.
  if (beginsWith(name, "FREQ") || beginsWith(name, "HF")) store.backups.frequencyFileName = name;
  // The file from the backup folder, read and checked.
  const std::string path = inStationFolder(name, backupFolder);
  store.trap.lastErrorNumber = 0;
  std::vector<std::string> lines;
  if (!readBackupLines(store, path, lines)) return false;
  const BackupFile file = readBackup(lines);
  // Merge into lists that hold stations, else replace them. A file that is not whole as far as
  // it is needed changes nothing.
  const bool merge = store.stations.stationCount >= 1 && store.heard.heardCount >= 1;
  if (!file.headerWhole || !(merge ? file.listsWhole : file.allWhole)) {
    reportDamagedBackup(store, path, file);
    return false;
  }
  if (merge) {
    mergeBackup(store, file);
  } else {
    replaceWithBackup(store, file);
  }
  // The map view the file was saved with.
  takeMapView(store, file);
  // The last command reads as "L": the caller then shows the heard list from heardCount - 16.
  store.keys.lastCommandKey = "L";
  // The time of this reload.
  store.backups.lastReloadTime = store.platform.seconds();
  store.trap.lastErrorNumber = 0;
  return true;
}

}  // namespace velt
