// The grid-square report mode.
#include "ui/grid_report.h"

#include <string>

#include "ui/ui_store.h"
#include "geo/coordinates.h"
#include "map/cursor_readout.h"
#include "map/locator_grid.h"
#include "ui/hook_state.h"
#include "ui/list_screens.h"
#include "ui/status_line.h"

namespace velt {

namespace {

constexpr int groupFirstColumn = 18;
constexpr int groupLastColumn = 25;
constexpr int heardTextColumn = 26;
constexpr int stationCommentColumn = 45;

// The map cursor goes to the own station (it stays where it is while the own position is 0, 0).
void cursorToOwnStation(UiStore& store) {
  const LatLon own = parsePosition(store.stations.stationRecord[0].view());
  if (own.latitude != 0 || own.longitude != 0) {
    store.view.cursorLatitude = own.latitude;
    store.view.cursorLongitude = own.longitude;
  }
  showCursorReadout(store);
}

void writeGroup(UiStore& store, const std::string& group) {
  store.heard.heardRecord[0].setColumns(groupFirstColumn, groupLastColumn, group);
  store.stations.stationRecord[0].setColumns(groupFirstColumn, groupLastColumn, group);
}

}  // namespace

void toggleGridReport(UiStore& store) {
  ParserState& parser = store.parser;
  parser.gridMode = !parser.gridMode;
  if (parser.gridMode) {
    store.work.currentStation = 0;
    // The own station is hooked; the cursor goes to it.
    hookStation(store);
    cursorToOwnStation(store);
    const std::string locator = cursorLocator(store);
    writeGroup(store, (store.tnc.newFormat ? "@" : "[") + locator + "]");
    StationRecord& own = store.stations.stationRecord[0];
    own.setColumns(stationCommentColumn, store.heard.heardRecord[0].columns(heardTextColumn, 120));
    // While the mode is on the transmit scheduler sends columns 18-25 and the comment from column
    // 45 as the own position report.
    store.switches.otherPackets = false;
  } else {
    writeGroup(store, store.stamp.marked + "/");
    store.switches.otherPackets = true;
  }
  showListLegend(store);
  showStatusLine(store);
}

}  // namespace velt
