// The hooked station: hooking from the map, the hook circle and readout, the "Show" action,
// stepping with "+" and "-", the next weather station and the one-symbol filter.
#include "ui/hook_state.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/screen_names.h"
#include "geo/coordinates.h"
#include "instruments/weather.h"
#include "map/cursor_readout.h"
#include "map/plotting.h"
#include "map/projection.h"
#include "platform/ega_colours.h"
#include "ui/hooked_commands.h"
#include "ui/list_screens.h"
#include "ui/prompts.h"
#include "ui/symbol_choice.h"
#include "ui/ui_store.h"

namespace velt {

namespace {

// Keeps one station selected and shows the operator which one: work.currentStation holds its
// index, and keys.hooked tells a hook from a mere selection. The searches and steps choose an
// index and then go through placeHook, which moves the map cursor, draws the circle and fills the
// readout from row 22 down. The index must be set before hookStation, unhookStation or showHooked
// is called, since they take the station from there. The one-symbol filter at the end is separate
// and limits which stations the map and the positions list show.
constexpr float hookReadoutRightPx = 128;  // the frame of the row-22 readout
constexpr int recordFromColumn = 18;       // the report type, time and position onward
// With "Pos:" in front, 76 characters make 80, a full row; they are columns 18 to 93 of the
// record.
constexpr std::size_t positionTextColumns = 76;
constexpr std::size_t beaconTextColumns = 75;
// A station lies off the screen beyond range / 38 degrees of longitude or range / 55 of latitude.
constexpr float offScreenLongitudeDivisor = 38;
// At a range of 190 miles a station counts as off the screen beyond 5 degrees of longitude (190 /
// 38) or about 3.5 degrees of latitude (190 / 55).
constexpr float offScreenLatitudeDivisor = 55;
constexpr int weatherReadoutColumn = 17;
constexpr int weatherReadoutWidth = 34;  // row 1, columns 17-50

constexpr const char* hookHintText =
    "***|  Move cursor then INS to re-position  |  D to delete  |  U to UNHOOK  |***";

void writeAt(Screen& screen, int row, int column, std::string_view text) {
  screen.locate(row, column);
  // The text is cut at the right edge so that it cannot run on into the next row. Without max, a
  // column far beyond the edge would give a negative length, which turns into a huge one as size_t
  // and would let the whole text through.
  screen.print(text.substr(0, static_cast<std::size_t>(std::max(0, textColumns + 1 - column))),
               false);
}

void frameRow(UiStore& store, int row, float rightPx, int colour) {
  const float h = store.geometry.h;
  store.platform.screen().box(0, static_cast<float>(row - 1) * h, rightPx,
                              static_cast<float>(row) * h - 1, colour);
}

bool onMap(const UiStore& store) {
  return isMapScreen(store.program.screenName);
}

bool validStation(const UiStore& store, int index) {
  return index >= 0 && index <= store.stations.stationCount &&
         index < static_cast<int>(store.stations.stationRecord.size());
}

LatLon stationPosition(const UiStore& store, int index) {
  return parsePosition(store.stations.stationRecord[index].view());
}

bool noPosition(const LatLon& position) {
  // Only 0, 0 means that there is no position; a station with just one coordinate at zero has one.
  return position.latitude == 0 && position.longitude == 0;
}

// Hooks (or only selects) currentStation: the map cursor goes to it, the circle marks it.
void placeHook(UiStore& store, bool hooked) {
  const int index = store.work.currentStation;
  if (!validStation(store, index)) return;
  store.keys.hooked = hooked;
  store.program.insertTarget = hooked ? index : -1;
  MapView& view = store.view;
  const LatLon position = stationPosition(store, index);
  // A station without a position leaves the cursor at the map centre, where Ins would place it.
  view.cursorLatitude = noPosition(position) ? view.centreLatitude : position.latitude;
  view.cursorLongitude = noPosition(position) ? view.centreLongitude : position.longitude;
  if (onMap(store)) showCursorReadout(store);
  int circleColour = colour::yellow;
  if (!hooked) {
    const bool weather = store.stations.stationRecord[index].at(symbolColumn) == '_';
    circleColour = weather ? colour::lightBlue : colour::lightGreen;
  }
  drawHookCircle(store, lonToScreenX(store, view.cursorLongitude),
                 latToScreenY(store, view.cursorLatitude), circleColour);
  store.hook.readoutColour = circleColour;
  showHooked(store);
}

// Enter while an entry is hooked: the hook is released.
void releaseHook(UiStore& store) {
  Screen& screen = store.platform.screen();
  writeAt(screen, 22, 1, "Cursr@ ");
  store.work.alarmPending = false;
  frameRow(store, 22, hookReadoutRightPx, colour::lightGreen);
  eraseHookCircle(store);
  store.keys.hooked = false;
}

bool offScreen(const UiStore& store, const LatLon& position) {
  const MapView& view = store.view;
  return std::fabs(view.centreLongitude - position.longitude) >
             view.rangeMiles / offScreenLongitudeDivisor ||
         std::fabs(view.centreLatitude - position.latitude) >
             view.rangeMiles / offScreenLatitudeDivisor;
}

// "+" and "-" on a station off the screen: redraw the map around it when the operator says Y.
void offerRedraw(UiStore& store, int index, const LatLon& position) {
  Screen& screen = store.platform.screen();
  const std::string name = store.stations.stationRecord[index].columns(nameAndBlankColumns);
  writeAt(screen, 25, 1,
          "*****|  THIS STATION " + name + "IS OFF SCREEN.  REDRAW MAP (CR=N or Y)?  |*****");
  frameRow(store, 25, screenWidthPx - 1, colour::promptFrame);
  const std::string answer = waitKey(store);
  writeAt(screen, 25, 1, std::string(textColumns, ' '));
  if (answer != "Y") return;
  store.view.centreLatitude = position.latitude;
  store.view.centreLongitude = position.longitude;
  fullRedraw(store);
}

}  // namespace

void showHooked(UiStore& store) {
  const int index = store.work.currentStation;
  if (!validStation(store, index)) return;
  Screen& screen = store.platform.screen();
  const bool hooked = store.keys.hooked;
  const StationRecord& record = store.stations.stationRecord[index];
  writeAt(screen, 22, 1, (hooked ? "Hooked " : "Cursr@ ") + record.columns(nameColumns));
  frameRow(store, 22, hookReadoutRightPx, store.hook.readoutColour);
  writeAt(screen, 23, 1, "Pos:" + record.mid(recordFromColumn, positionTextColumns));
  const int heard = findHeard(store, record.columns(nameColumns));
  if (heard >= 0) {
    writeAt(screen, 24, 1,
            "Bcn:" + store.heard.heardRecord[heard].mid(recordFromColumn, beaconTextColumns));
  }
  if (hooked) {
    writeAt(screen, 25, 1, hookHintText);
    frameRow(store, 25, screenWidthPx - 1, colour::yellow);
  }
}

void hookStation(UiStore& store) {
  placeHook(store, true);
}

void unhookStation(UiStore& store) {
  placeHook(store, false);
}

void findAtCursor(UiStore& store) {
  StationWork& work = store.work;
  const MapView& view = store.view;
  const float window = view.rangeMiles * hookWindowPerMile;
  work.currentStation = -1;
  const int count = std::min(store.stations.stationCount, stationCapacity + 1);
  for (int i = 0; i <= count; ++i) {
    const LatLon position = stationPosition(store, i);
    if (std::fabs(position.latitude - view.cursorLatitude) < window &&
        std::fabs(position.longitude - view.cursorLongitude) < window) {
      work.currentStation = i;
      hookStation(store);
      return;
    }
  }
  work.currentStation = 0;
  writeAt(store.platform.screen(), 22, 1, "Nothing found...");
}

void enterKey(UiStore& store) {
  if (store.keys.hooked) {
    releaseHook(store);
    return;
  }
  const std::string& name = store.program.screenName;
  if (isMapScreen(name)) {
    findAtCursor(store);
  } else if (name == screen_name::positions) {
    positionCommands(store);
  } else if (isHeardListScreen(name)) {
    heardCommands(store);
  }
}

void showStation(UiStore& store) {
  const int index = store.work.currentStation;
  if (validStation(store, index)) {
    const LatLon position = stationPosition(store, index);
    if (position.latitude != 0 && position.longitude != 0) {
      store.view.centreLatitude = position.latitude;
      store.view.centreLongitude = position.longitude;
    }
  }
  fullRedraw(store);
}

void stepStation(UiStore& store, int step) {
  HookState& hook = store.hook;
  const int count = std::clamp(store.stations.stationCount, 0, stationCapacity + 1);
  hook.nextIndex += step;
  if (hook.nextIndex > count) hook.nextIndex = 0;
  if (hook.nextIndex < 0) hook.nextIndex = count;
  const int index = hook.nextIndex;
  store.work.currentStation = index;
  // The station is drawn where the map is shown; over a list its glyph and label would garble
  // the rows.
  if (onMap(store)) plotStation(store, index);
  const LatLon position = stationPosition(store, index);
  if (noPosition(position)) {
    writeAt(store.platform.screen(), 25, 1,
            " *** Next station, " + store.stations.stationRecord[index].columns(nameColumns) +
                "has invalid position report.   *** ");
    return;
  }
  unhookStation(store);
  if (offScreen(store, position)) offerRedraw(store, index, position);
}

void nextWeatherStation(UiStore& store) {
  HookState& hook = store.hook;
  const int count = std::clamp(store.stations.stationCount, 0, stationCapacity + 1);
  for (int i = std::max(0, hook.weatherShownStation + 1); i <= count; ++i) {
    if (store.stations.stationRecord[i].at(symbolColumn) != '_') continue;
    hook.weatherShownStation = i;
    store.work.currentStation = i;
    showWeather(store, i);
    unhookStation(store);
    return;
  }
  writeAt(store.platform.screen(), 1, weatherReadoutColumn, std::string(weatherReadoutWidth, ' '));
  hook.weatherShownStation = -1;
}

void justOneType(UiStore& store) {
  const std::string symbol = chooseSymbol(store);
  applySymbolFilter(store, symbol.empty() ? ' ' : symbol[0]);
}

void applySymbolFilter(UiStore& store, char symbol) {
  HookState& hook = store.hook;
  MapPlotting& plotting = store.plotting;
  hook.showAllSymbols = symbol == ' ';
  if (!hook.showAllSymbols) hook.filterSymbol = symbol;
  plotting.filter.singleSymbol = hook.showAllSymbols ? std::string() : std::string(1, symbol);
  store.toggles.showAll = hook.showAllSymbols;
  const std::string& name = store.program.screenName;
  if (name == screen_name::positions) {
    if (hook.showAllSymbols) {
      showPositions(store);
    } else {
      showSymbolPositions(store, symbol);
    }
  } else if (isMapScreen(name)) {
    // The chooser's key wait has taken the last command key; the redraw is J's (old stations
    // keep no label).
    store.keys.lastCommandKey = "J";
    fullRedraw(store);
  }
}

}  // namespace velt
