// The beacon log and the beacon-log files.
#include "files/beacon_log.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "files/file_store.h"
#include "files/backup_file.h"
#include "files/file_output.h"

namespace velt {

namespace {

constexpr const char* logFolder = "LOGS";

// A full log that could not be written drops its oldest line, as every table filled from the air
// does.
void dropOldestLine(FileStore& store) {
  BeaconLog& log = store.beaconLog;
  for (int i = 1; i < log.beaconLogCount; ++i) log.beaconLogLines[i] = log.beaconLogLines[i + 1];
  --log.beaconLogCount;
  log.contextLines = std::max(0, log.contextLines - 1);
  store.platform.bell();
}

// Enough of the end of the minute's earlier file to hold the context lines it may end with, each
// with its line ending, and the end of the line before them.
constexpr std::size_t contextTailBytes =
    (beaconLogKeptLines + 1) * (decltype(BeaconLog::beaconLogLines)::value_type::width + 2);

// The end of text that holds its last count lines whole (all of text when it has no more).
std::string_view lastLines(std::string_view text, int count) {
  std::size_t end = text.size();
  for (int found = 0; end > 0;) {
    const std::size_t lineEnd = text.find_last_of('\n', end - 1);
    if (lineEnd == std::string_view::npos) break;
    if (++found > count) return text.substr(lineEnd + 1);
    end = lineEnd;
  }
  return text;
}

// How many of the log's first lines the earlier file of this minute already ends with: the
// context kept from writing it, when the file's last lines are still those lines.
int repeatedContext(const BeaconLog& log, int count, const FileTail& earlier) {
  const int context = std::min(log.contextLines, count);
  if (context < 1) return 0;
  const std::string_view end = lastLines(earlier.text, context);
  std::vector<std::string> lines = textLines(end);
  // A tail that does not reach the start of the file may begin with a cut line.
  if (end.size() == earlier.text.size() && earlier.text.size() < earlier.size && !lines.empty()) {
    lines.erase(lines.begin());
  }
  if (static_cast<int>(lines.size()) < context) return 0;
  const std::size_t tail = lines.size() - static_cast<std::size_t>(context);
  for (int i = 1; i <= context; ++i) {
    const std::string& line = lines[tail + static_cast<std::size_t>(i - 1)];
    if (line + "\r\n" != recordLine(log.beaconLogLines[i].view())) return 0;
  }
  return context;
}

}  // namespace

void logLine(FileStore& store, std::string_view text) {
  BeaconLog& log = store.beaconLog;
  if (log.beaconLogCount >= beaconLogWriteCount) writeBeaconLog(store);
  while (log.beaconLogCount >= lastBeaconLogRow) dropOldestLine(store);
  if (log.beaconLogCount < 0) log.beaconLogCount = 0;
  // A log cleared since the last write holds none of its context.
  log.contextLines = std::min(log.contextLines, log.beaconLogCount);
  ++log.beaconLogCount;
  log.beaconLogLines[log.beaconLogCount] = text;
}

void writeBeaconLog(FileStore& store) {
  BeaconLog& log = store.beaconLog;
  const std::string name = "BL" + store.stamp.ddhhmm + ".LOG";
  if (log.beaconLogCount < 1) return;
  const int count = std::min(log.beaconLogCount, lastBeaconLogRow);
  bool written = false;
  if (store.switches.log || store.track.forcedSave) {
    showFileNotice(store, " | BEACON-LOG=" + name);
    const std::string path = inStationFolder(name, logFolder);
    store.track.forcedSave = false;
    const auto linesFrom = [&](int first) {
      std::string contents;
      for (int i = first; i <= count; ++i) contents += recordLine(log.beaconLogLines[i].view());
      return contents;
    };
    const MinuteFile added =
        addToFileOfMinute(store, path, contextTailBytes, [&](const FileTail& earlier) {
          return linesFrom(1 + repeatedContext(log, count, earlier));
        });
    if (added == MinuteFile::failed) return;
    if (added == MinuteFile::absent &&
        !writeStationFile(store, path, linesFrom(1), FileSync::system)) {
      return;
    }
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
