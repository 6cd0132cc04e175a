// The beacon log and the beacon-log files.
#include "files/beacon_log.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/data_store.h"
#include "files/backup_file.h"
#include "files/file_output.h"

namespace velt {

namespace {

constexpr const char* logFolder = "LOGS";

// A full log that could not be written drops its oldest line, as every table filled from the air
// does.
void dropOldestLine(DataStore& store) {
  BeaconLog& log = store.beaconLog;
  for (int i = 1; i < log.beaconLogCount; ++i) log.beaconLogLines[i] = log.beaconLogLines[i + 1];
  --log.beaconLogCount;
  log.contextLines = std::max(0, log.contextLines - 1);
  store.platform.bell();
}

// How many of the log's first lines the earlier file of this minute already ends with: the
// context kept from writing it, when the file's last lines are still those lines.
int repeatedContext(const BeaconLog& log, int count, const std::string& earlier) {
  const int context = std::min(log.contextLines, count);
  const std::vector<std::string> lines = textLines(earlier);
  if (context < 1 || static_cast<int>(lines.size()) < context) return 0;
  const std::size_t tail = lines.size() - static_cast<std::size_t>(context);
  for (int i = 1; i <= context; ++i) {
    if (lines[tail + static_cast<std::size_t>(i - 1)] != log.beaconLogLines[i].trimmed()) return 0;
  }
  return context;
}

}  // namespace

void logLine(DataStore& store, std::string_view text) {
  BeaconLog& log = store.beaconLog;
  if (log.beaconLogCount >= beaconLogWriteCount) writeBeaconLog(store);
  while (log.beaconLogCount >= lastBeaconLogRow) dropOldestLine(store);
  if (log.beaconLogCount < 0) log.beaconLogCount = 0;
  // A log cleared since the last write holds none of its context.
  log.contextLines = std::min(log.contextLines, log.beaconLogCount);
  ++log.beaconLogCount;
  log.beaconLogLines[log.beaconLogCount] = text;
}

void writeBeaconLog(DataStore& store) {
  BeaconLog& log = store.beaconLog;
  const std::string name = "BL" + store.stamp.ddhhmm + ".LOG";
  if (log.beaconLogCount < 1) return;
  const int count = std::min(log.beaconLogCount, lastBeaconLogRow);
  bool written = false;
  if (store.switches.log || store.track.forcedSave) {
    store.platform.screen().print(" | BEACON-LOG=" + name, false);
    const std::string path = inStationFolder(name, logFolder);
    store.track.forcedSave = false;
    std::optional<std::string> earlier;
    if (!earlierTextOfMinute(store, path, earlier)) return;
    std::string contents = earlier.value_or("");
    if (!contents.empty() && contents.back() != '\n') contents += "\r\n";
    const int first = earlier ? 1 + repeatedContext(log, count, *earlier) : 1;
    for (int i = first; i <= count; ++i) contents += log.beaconLogLines[i].trimmed() + "\r\n";
    if (!writeStationFile(store, path, contents, FileSync::system)) return;
    written = true;
  }
  if (written) {
    log.contextLines = std::min(count, beaconLogKeptLines);
  } else if (count > beaconLogKeptLines) {
    log.contextLines = std::max(0, log.contextLines - (count - beaconLogKeptLines));
  }
  if (count > beaconLogKeptLines) {
    for (int i = 1; i <= beaconLogKeptLines; ++i) {
      log.beaconLogLines[i] = log.beaconLogLines[i + count - beaconLogKeptLines];
    }
    log.beaconLogCount = beaconLogKeptLines;
    store.platform.bell();
  }
}

}  // namespace velt
