// The file commands of the keyboard: the questions of the backup save and reload.
#include "ui/file_commands.h"

#include <string>

#include "ui/ui_store.h"
#include "core/screen_names.h"
#include "files/backups.h"
#include "platform/ega_colours.h"
#include "ui/list_screens.h"
#include "ui/prompts.h"

namespace velt {

namespace {

constexpr const char* backupPattern = "BAKS\\*.BK";
constexpr const char* namingAdvice =
    "Consider using the format FREQxxxx or HFxxxxx for saving stations on this freq";
constexpr const char* reloadPrompt = "Enter file for reload (B for BACKUP or CR for none):";
constexpr const char* reloadIntroduction[] = {
    "The following backup files are available.  Typically you save files for special",
    "events and for each frequency you monitor.  To facilitate reloading frequency ",
    "files, you only need to type the numeric digits (for the band you are on).",
};

void loadAborted(UiStore& store) {
  Screen& screen = store.platform.screen();
  screen.clear();
  screen.print("VELT HAS RESUMED PROCESSING...", true);
  screen.locate(23, 1);
  screen.print("Enter next VELT command...", true);
  screen.print("", true);
  screen.print("load aborted... ", false);
}

}  // namespace

void saveBackup(UiStore& store) {
  saveBackupAs(store, proposedBackupName(store));
}

bool saveBackupAs(UiStore& store, std::string_view proposal) {
  Platform& platform = store.platform;
  Screen& screen = platform.screen();
  const LayoutRows& rows = store.program.rows;
  // The advice on row 24.
  screen.locate(25, 1);
  screen.print(std::string(textColumns, ' '), false);
  screen.box(0, rows.h23, screenWidthPx - 1, rows.h24, colour::promptFrame);
  screen.locate(24, 2);
  screen.print(namingAdvice, false);
  // The name, then the file.
  clearPromptRow(store);
  const std::string answer =
      platform.lineEntry("Enter file if other than (" + std::string(proposal) + ")");
  return writeBackup(store, savedBackupName(answer, proposal));
}

void reloadBackup(UiStore& store) {
  Platform& platform = store.platform;
  Screen& screen = platform.screen();
  // The backups there are.
  screen.clear();
  store.program.screenName = screen_name::other;
  screen.print("", true);
  for (const char* line : reloadIntroduction) screen.print(line, true);
  screen.print("", true);
  store.trap.currentFileText = backupPattern;
  const int listRow = screen.cursorRow();
  if (!trapStep(store, [&] { platform.listFiles(backupPattern); })) {
    // The trap has written its notice on row 1; the list goes on where it was.
    screen.locate(listRow, 1);
    screen.print("No backup files.", true);
  }
  // The name of the backup to reload.
  screen.print("", true);
  const std::string answer = platform.lineEntry(reloadPrompt);
  if (answer.empty()) {
    loadAborted(store);
    return;
  }
  if (!loadBackup(store, reloadFileName(answer, store.settings.hf))) return;
  // The page of the latest beacons ends with the newest entries.
  store.lists.heardTop = store.heard.heardCount - store.keys.listPageLength;
  showLatestBeacons(store);
}

}  // namespace velt
