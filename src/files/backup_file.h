// The backup file: the heard list, the position list, the beacon log, the hourly counts and the
// map view as one text file, and how it is read back.
//
// Layout: line 1 the heard count, station count, log count and hour slot as number texts in
// 14-column print zones; line 2 the map centre latitude, longitude and range; then the heard
// records, the station records and the beacon-log lines (trailing blanks removed); last, on one
// line without a line end, the hourly counts of slots 1..hourSlot, entries 0..heardCount each.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velt {

struct FileStore;

// The backup text of the station as it stands.
std::string backupText(const FileStore& store);

// The lines of a station text file: CR LF, LF or CR ended; a Ctrl-Z ends the file.
std::vector<std::string> textLines(std::string_view text);

// A backup as read from its lines. The counts are those of line 1; the sections hold what the
// file holds, at most the counts.
struct BackupFile {
  int heardCount = 0, stationCount = 0, logCount = 0, hourSlot = 0;
  float centreLatitude = 0, centreLongitude = 0, rangeMiles = 0;
  std::vector<std::string> heardRecords, stationRecords, logLines;
  std::vector<float> hourlyCounts;  // slot-major, hourSlot x (heardCount + 1) when complete
  // How far the file is whole: the counts and view, the two lists, everything.
  bool headerWhole = false, listsWhole = false, allWhole = false;
  std::string fault;  // why the file is not whole; empty when it is
};

// Reads a backup. Counts that are not whole numbers from 0 up, or larger than any list could
// hold, make the header (and so the file) unusable; a file that ends early is whole only up to
// its last complete section.
BackupFile readBackup(const std::vector<std::string>& lines);

}  // namespace velt
