// The beacon log and the beacon-log files.
#include "files/beacon_log.h"

#include <string>

#include "core/data_store.h"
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
  store.platform.bell();
}

}  // namespace

void logLine(DataStore& store, std::string_view text) {
  BeaconLog& log = store.beaconLog;
  if (log.beaconLogCount >= beaconLogWriteCount) writeBeaconLog(store);
  while (log.beaconLogCount >= lastBeaconLogRow) dropOldestLine(store);
  if (log.beaconLogCount < 0) log.beaconLogCount = 0;
  ++log.beaconLogCount;
  log.beaconLogLines[log.beaconLogCount] = text;
}

void writeBeaconLog(DataStore& store) {
  BeaconLog& log = store.beaconLog;
  const std::string name = "BL" + store.stamp.ddhhmm + ".LOG";
  if (log.beaconLogCount < 1) return;
  const int count = std::min(log.beaconLogCount, lastBeaconLogRow);
  if (store.switches.log || store.track.forcedSave) {
    store.platform.screen().print(" | BEACON-LOG=" + name, false);
    const std::string path = inStationFolder(name, logFolder);
    store.track.forcedSave = false;
    std::string contents;
    for (int i = 1; i <= count; ++i) contents += log.beaconLogLines[i].trimmed() + "\r\n";
    if (!writeStationFile(store, path, contents, FileSync::system)) return;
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
