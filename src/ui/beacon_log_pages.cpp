// The beacon-log pages of key A: the log lines, 18 to a page, only the hooked station's when one
// is hooked.
#include "ui/beacon_log_pages.h"

#include <algorithm>
#include <string>

#include "platform/ega_colours.h"
#include "platform/screen_geometry.h"
#include "ui/list_screens.h"
#include "ui/prompts.h"
#include "ui/status_line.h"
#include "ui/ui_store.h"

namespace velt {

namespace {

constexpr int lastLogPageRow = firstListRow + beaconLogPageLines - 1;
constexpr float promptFrameRightPx = 350;
constexpr int promptBlankLength = 45;

// The name a shown line must begin with: the hooked entry's first 9 characters, or nothing when
// every line is shown.
std::string hookedName(const UiStore& store) {
  if (!store.keys.hooked) return {};
  const int index = store.work.currentStation;
  if (index < 0 || index >= static_cast<int>(store.stations.stationRecord.size())) return {};
  return store.stations.stationRecord[index].columns(nameColumns);
}

void blankListRows(Screen& screen) {
  for (int row = firstListRow; row <= lastLogPageRow; ++row) {
    screen.locate(row, 1);
    screen.print(std::string(textColumns, ' '), false);
  }
}

// The page prompt on row 25; true when the operator answered Q.
bool pageStop(UiStore& store) {
  Screen& screen = store.platform.screen();
  const LayoutRows& rows = store.program.rows;
  screen.locate(25, 1);
  screen.print(beaconLogPagePrompt, false);
  screen.box(0, rows.h24, promptFrameRightPx, rows.h25less1, colour::promptFrame);
  const bool quit = waitKey(store) == "Q";
  screen.locate(25, 1);
  screen.print(std::string(promptBlankLength, ' '), false);
  return quit;
}

}  // namespace

void showBeaconLogPages(UiStore& store) {
  Screen& screen = store.platform.screen();
  const BeaconLog& log = store.beaconLog;
  // The hooked entry is read before the header: a list screen ends the hook.
  const std::string name = hookedName(store);
  drawLatestBeaconsHeader(store);
  const int count = std::min(log.beaconLogCount, static_cast<int>(log.beaconLogLines.size()) - 1);
  int row = firstListRow;
  for (int i = 1; i <= count; ++i) {
    const FixedText<120>& line = log.beaconLogLines[i];
    if (name.empty() || line.columns(nameColumns) == name) {
      // One row per line: a line longer than the row is cut there rather than run into the
      // status and prompt rows below the page.
      screen.locate(row++, 1);
      screen.print(line.trimmed().substr(0, textColumns), false);
    }
    if (i % beaconLogPageLines == 0) {
      if (pageStop(store)) break;
      if (i < count) {
        blankListRows(screen);
        row = firstListRow;
      }
    }
  }
  showStatusLine(store);
}

}  // namespace velt
