// Writing a station file whole or not at all, and the notice when it cannot be written.
#include "files/file_output.h"

#include <algorithm>
#include <string>

#include "base/text_helpers.h"
#include "core/error_trap.h"
#include "core/screen_names.h"
#include "files/file_store.h"
#include "platform/alert_tones.h"
#include "platform/ega_colours.h"

namespace velt {

namespace {

constexpr int saveNoticeRow = 23;
constexpr int saveNoticeWidth = 79;
// A file named by the day, hour and minute that was written within this time is of this minute.
constexpr double sameMinuteAge = 24 * 60 * 60;

// The notice on row 23 in its frame; the cursor stays where the program left it, so that what it
// writes next (" | BEACON-LOG=...") lands where it would have.
void drawSaveNotice(FileStore& store) {
  Screen& screen = store.platform.screen();
  const int row = screen.cursorRow(), column = screen.cursorColumn();
  screen.locate(saveNoticeRow, 1);
  screen.print(store.saveNotice.text, false);
  const LayoutRows& rows = store.program.rows;
  screen.box(0, rows.h22 - 1, screenWidthPx - 1, rows.h23, colour::warningFrame);
  screen.locate(row, column);
}

// The file's place on the host, for the terminal line; the DOS name when it has none.

std::string folderOf(std::string_view dosPath) {
  const std::size_t slash = dosPath.find_last_of("\\/");
  return slash == std::string_view::npos ? std::string() : std::string(dosPath.substr(0, slash));
}

// What the terminal is told of a failure, and so the key of its repetitions.
std::string failureKey(std::string_view dosPath, const PlatformError& error) {
  return folderOf(dosPath) + ": " + error.what();
}

// A save into the folder succeeded: its next failure is news again.
void forgetFailures(FileStore& store, std::string_view dosPath) {
  std::set<std::string>& reported = store.saveNotice.reported;
  const std::string prefix = folderOf(dosPath) + ": ";
  std::erase_if(reported, [&](const std::string& key) { return key.starts_with(prefix); });
}

}  // namespace

bool writeStationFile(FileStore& store, std::string_view dosPath, std::string_view contents,
                      FileSync sync) {
  store.trap.currentFileText = std::string(dosPath);
  try {
    store.platform.files().writeFileAtomically(dosPath, contents, sync);
    forgetFailures(store, dosPath);
    return true;
  } catch (const PlatformError& error) {
    reportSaveFailure(store, dosPath, error);
    return false;
  }
}

MinuteFile addToFileOfMinute(FileStore& store, std::string_view dosPath, std::size_t tailBytes,
                             const std::function<std::string(const FileTail&)>& addition) {
  store.trap.currentFileText = std::string(dosPath);
  try {
    const bool added = store.platform.files().appendToRecentFile(
        dosPath, sameMinuteAge, std::max<std::size_t>(tailBytes, 1), [&](const FileTail& tail) {
          const bool endsLine = tail.size == 0 || tail.text.back() == '\n';
          return endsLine ? addition(tail) : "\r\n" + addition(tail);
        });
    if (!added) return MinuteFile::absent;
    forgetFailures(store, dosPath);
    return MinuteFile::added;
  } catch (const PlatformError& error) {
    reportSaveFailure(store, dosPath, error);
    return MinuteFile::failed;
  }
}

void reportSaveFailure(FileStore& store, std::string_view dosPath, const PlatformError& error) {
  if (error.number() == dosError::pathNotFound) {
    handleTrappedError(store, error.number());
  } else {
    alertTone(store.platform, AlertEvent::failure, store.settings.beepsOff);
    store.trap.lastErrorNumber = error.number();
  }
  const bool oldFileKept = store.platform.files().exists(dosPath);
  SaveNotice& notice = store.saveNotice;
  notice.text = "*** " + std::string(dosPath) + " NOT SAVED: " + error.what() +
                (oldFileKept ? "; old file kept" : "");
  notice.text.resize(saveNoticeWidth, ' ');
  drawSaveNotice(store);
  // Said once on the terminal while the notice is up: dismissing the notice clears the set.
  if (!notice.reported.insert(failureKey(dosPath, error)).second) return;
  store.platform.reportOnTerminal(store.platform.files().terminalPath(dosPath) + " not saved: " +
                                  error.what() + (oldFileKept ? " (the old file is kept)" : ""));
}

bool saveNoticeUp(const FileStore& store) {
  return !store.saveNotice.text.empty();
}

void showSaveNotice(FileStore& store) {
  if (saveNoticeUp(store)) drawSaveNotice(store);
}

void keepSaveNoticeShown(FileStore& store) {
  if (!saveNoticeUp(store) || !isMapScreen(store.program.screenName)) return;
  if (store.platform.screen().textRow(saveNoticeRow).substr(0, saveNoticeWidth) ==
      store.saveNotice.text) {
    return;
  }
  drawSaveNotice(store);
}

void dismissSaveNotice(FileStore& store) {
  store.saveNotice = {};
}

void showFileNotice(FileStore& store, std::string_view notice) {
  Screen& screen = store.platform.screen();
  notice = notice.substr(0, textColumns);
  const int row = screen.cursorRow();
  const int room = textColumns + 1 - screen.cursorColumn();
  if (static_cast<int>(notice.size()) > room) {
    screen.locate(row, textColumns + 1 - static_cast<int>(notice.size()));
  }
  screen.print(notice, false);
}

std::string recordLine(std::string_view record) {
  return withoutControlBytes(trimRight(record)) + "\r\n";
}

std::string inStationFolder(std::string_view name, std::string_view folder) {
  const bool asGiven = (name.size() >= 2 && name[1] == ':') ||
                       (!name.empty() && (name[0] == '\\' || name[0] == '.'));
  if (asGiven) return std::string(name);
  return std::string(folder) + "\\" + std::string(name);
}

}  // namespace velt
