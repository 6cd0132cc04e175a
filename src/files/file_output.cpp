// Writing a station file whole or not at all, and the message when it cannot be written.
#include "files/file_output.h"

#include <string>

#include "core/data_store.h"
#include "core/error_trap.h"
#include "platform/alert_tones.h"
#include "platform/ega_colours.h"

namespace velt {

namespace {

constexpr int failureRow = 23;
constexpr int failureWidth = 79;

void showWriteFailure(DataStore& store, std::string_view dosPath, const PlatformError& error) {
  Screen& screen = store.platform.screen();
  std::string text = "*** " + std::string(dosPath) + " NOT SAVED, old file kept: " + error.what();
  text.resize(failureWidth, ' ');
  screen.locate(failureRow, 1);
  screen.print(text, false);
  const LayoutRows& rows = store.program.rows;
  screen.box(0, rows.h22 - 1, screenWidthPx - 1, rows.h23, colour::warningFrame);
  alertTone(store.platform, AlertEvent::failure, store.settings.beepsOff);
  store.trap.lastErrorNumber = error.number();
}

}  // namespace

bool writeStationFile(DataStore& store, std::string_view dosPath, std::string_view contents) {
  store.trap.currentFileText = std::string(dosPath);
  try {
    store.platform.files().writeFileAtomically(dosPath, contents);
    return true;
  } catch (const PlatformError& error) {
    if (error.number() == dosError::pathNotFound) {
      handleTrappedError(store, error.number());
    } else {
      showWriteFailure(store, dosPath, error);
    }
    return false;
  }
}

std::string inStationFolder(std::string_view name, std::string_view folder) {
  const bool asGiven = (name.size() >= 2 && name[1] == ':') ||
                       (!name.empty() && (name[0] == '\\' || name[0] == '.'));
  if (asGiven) return std::string(name);
  return std::string(folder) + "\\" + std::string(name);
}

}  // namespace velt
