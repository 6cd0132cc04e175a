// The notice of a lost port on the map.
#include "tnc/link_notice.h"

#include "core/screen_names.h"
#include "platform/ega_colours.h"
#include "platform/screen_geometry.h"
#include "tnc/tnc_store.h"

namespace velt {

namespace {

constexpr int statusRow = 1;

void frameNotice(TncStore& store, int colour) {
  store.platform.screen().box(statusBoxLeftPx, 0, screenRightPx, store.geometry.h, colour);
}

}  // namespace

std::string lostPortNotice(const std::string& lostPorts) {
  if (lostPorts.empty()) return {};
  if (lostPorts.find(',') != std::string::npos) return " COM1+COM2 lost";
  return " " + lostPorts + " lost, reopening";
}

void showLostPorts(TncStore& store) {
  const std::string_view screenName = store.program.screenName;
  if (!isMapScreen(screenName) && !isViewScreen(screenName)) return;
  Screen& screen = store.platform.screen();
  std::string& shown = store.link.lostNotice;
  const std::string notice = lostPortNotice(store.platform.lostPorts());
  if (notice.empty()) {
    if (shown.empty()) return;
    shown.clear();
    screen.printAt(statusRow, statusTextColumn, std::string(statusTextWidth, ' '));
    frameNotice(store, colour::yellow);
    return;
  }
  const std::string padded = notice + std::string(statusTextWidth - notice.size(), ' ');
  if (shown == notice &&
      screen.textRow(statusRow).substr(statusTextColumn - 1, statusTextWidth) == padded) {
    return;
  }
  shown = notice;
  screen.printAt(statusRow, statusTextColumn, padded);
  frameNotice(store, colour::lightRed);
}

}  // namespace velt
