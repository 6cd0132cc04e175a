// The own beacon (status) text and its entry.
#include "ui/beacon_text.h"

#include <string>

#include "platform/ega_colours.h"
#include "platform/screen_geometry.h"
#include "ui/list_screens.h"
#include "ui/prompts.h"
#include "ui/ui_store.h"

namespace velt {

namespace {

constexpr float newStatusPeriod = 8;
constexpr int textColumn = 26;
constexpr int shownColumns = 63;

}  // namespace

void showBeaconText(UiStore& store) {
  const HeardRecord& status = store.heard.heardRecord[0];
  store.platform.screen().printAt(
      24, 1, " Beacon Text is: " + status.mid(heardPayloadColumn, shownColumns));
  // The record ends at column 120: the second row shows its columns 81-120 and blanks the rest,
  // so nothing an earlier banner left there reads as part of the text.
  std::string rest = status.columns(heardPayloadColumn + shownColumns, HeardRecord::width);
  rest.resize(textColumns, ' ');
  store.platform.screen().printAt(25, 1, rest);
  const float h = store.program.rows.h;
  store.platform.screen().box(0, 23 * h, screenRightPx, 25 * h - 1, colour::lightGreen);
}

bool enterBeaconText(UiStore& store) {
  // The text as it is, then the new one asked; an empty answer changes nothing.
  showBeaconText(store);
  clearPromptRow(store);
  const std::string text = store.platform.lineEntry(beaconTextPrompt);
  if (text.empty()) {
    closePromptRow(store);
    return false;
  }
  // The status record's call and time, and its time mark when it has one.
  HeardRecord& status = store.heard.heardRecord[0];
  status.setColumns(nameAndStampColumns, store.myCall() + " " + store.stamp.withBlank);
  if (status.at(reportSlashColumn) == '/')
    status.setColumns(reportStampColumns, store.stamp.marked + "/");
  status.setColumns(textColumn, 120, text);
  // In grid mode the text is also the own record's comment.
  if (store.parser.gridMode) store.stations.stationRecord[0].setColumns(commentColumns, text);
  // The new text is shown and sent at once.
  closePromptRow(store);
  showBeaconText(store);
  store.schedule.statusPeriod = newStatusPeriod;
  store.schedule.nextStatusTime = store.platform.seconds();
  refreshHeardLine(store);
  return true;
}

}  // namespace velt
