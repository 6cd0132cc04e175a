// Writing a station file (configuration, track history, beacon log, backup) whole or not at all,
// and the notice when it cannot be written.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <string_view>

#include "platform/dos_files.h"

namespace velt {

struct FileStore;
class PlatformError;

// A save that failed: its notice on row 23 stays until the operator presses a key on the map.
struct SaveNotice {
  std::string text;  // the row-23 text; empty when no notice is up
  // The folders and reasons written on the terminal while this notice is up ("LOGS: the disk is
  // full"): a save that fails again the same way (the beacon log and the track history in turn at
  // every new line on a full disk) is not written again until a save into that folder succeeds.
  std::set<std::string> reported;
};

// Writes contents as the file dosPath: a new file in the same folder, then renamed over the old
// one, so the old file stays whole until the new one is complete. Returns true when the file was
// written; otherwise the failure is reported (reportSaveFailure) and nothing in memory is changed.
// A backup waits until the file is on the disk; the track history and the beacon log, rewritten
// whenever their tables fill (many times a minute on a busy channel), are handed to the system
// (FileSync::system), so that decoding never stalls on the disk.
bool writeStationFile(FileStore& store, std::string_view dosPath, std::string_view contents,
                      FileSync sync = FileSync::disk);

// The files named by the minute ("BLddhhmm.LOG", "TKddhhmm.HST") are written more than once in a
// minute on a busy channel, or by a save right after the memory filled; the second write adds to
// the first instead of replacing it. When dosPath was written within the last day (so in this
// same minute: a file of the same day, hour and minute from an earlier month is older, and
// replaced as before), what addition gives for the file's end (at least its last tailBytes) is
// added at its end, after a line ending when its last line has none.
enum class MinuteFile {
  added,   // the addition is in the file
  absent,  // no file of this minute: nothing was written
  failed,  // reported (reportSaveFailure); the file is as it was, never replaced with less
};
MinuteFile addToFileOfMinute(FileStore& store, std::string_view dosPath, std::size_t tailBytes,
                             const std::function<std::string(const FileTail&)>& addition);

// Says that dosPath could not be written and why: on row 23 in a warning frame, "*** " + the name
// + " NOT SAVED: " + the reason (the disk is full, the disk / folder / file is read-only, the
// folder is missing, or the system's text) and "; old file kept" when there is one, staying until
// a key; one line on the terminal; the failure tone. A missing folder also goes to the error trap
// ("ERROR! Check your VELT SUBDIRECTORIES").
void reportSaveFailure(FileStore& store, std::string_view dosPath, const PlatformError& error);

// The save notice is up.
bool saveNoticeUp(const FileStore& store);
// Draws the notice (when it is up) on row 23 in its frame.
void showSaveNotice(FileStore& store);
// Draws the notice again when the map is shown and something has written over row 23.
void keepSaveNoticeShown(FileStore& store);
// Takes the notice down (the operator pressed a key); the caller restores row 23.
void dismissSaveNotice(FileStore& store);

// The notice of a file being written (" | BEACON-LOG=BL211530.LOG", " | TRACK-HISTORY=..."),
// written at the current text position as far as its row reaches: a notice that would pass
// column 80 ends at column 80 of that row instead, so that the screen never scrolls for it (on a
// busy channel the log is written every few minutes, and each scroll would push the map up a row).
void showFileNotice(FileStore& store, std::string_view notice);

// A record as the track history, the beacon log and the backups hold it: its trailing blanks
// removed, its control bytes (heard on the air) replaced by withoutControlBytes, and CR LF.
std::string recordLine(std::string_view record);

// The DOS path of a station file in its folder ("HSTS", "LOGS", "BAKS"): a name that begins with a
// drive letter and a colon, or with "\" or ".", is used as given.
std::string inStationFolder(std::string_view name, std::string_view folder);

}  // namespace velt
