// The keys of the map screen: zoom, recentre, the End view, saved views and cursor steps.
#include "map/map_keys.h"

#include "map/map_store.h"
#include "core/screen_names.h"
#include "map/map_files.h"
#include "map/plotting.h"
#include "map/projection.h"
#include "platform/keyboard.h"

namespace velt {

bool mapKeysApply(const MapStore& store) {
  return !isListScreen(store.program.screenName);
}

void mapKeyZoom(MapStore& store, float factor) {
  zoomView(store, factor);
}

bool mapZoomKey(MapStore& store, int scan) {
  switch (scan) {
    case scanCode::pageUp:
      mapKeyZoom(store, 2);
      return true;
    case scanCode::pageDown:
      mapKeyZoom(store, 0.5f);
      return true;
    case scanCode::ctrlPageUp:
      mapKeyZoom(store, 8);
      return true;
    case scanCode::ctrlPageDown:
    case scanCode::ctrlPageDown - 32:  // the upper-cased key text: 118 is "v", read as "V"
      mapKeyZoom(store, 0.125f);
      return true;
    case scanCode::home:
      homeKey(store);
      return true;
    default:
      return false;
  }
}

void homeKey(MapStore& store) {
  zoomView(store, 1);
}

void endKey(MapStore& store) {
  const EndKeyView& end = store.program.endKeyView;
  store.view.centreLatitude = end.latitude;
  store.view.centreLongitude = end.longitude;
  store.view.rangeMiles = end.rangeMiles;
  fullRedraw(store);
}

void savedViewKey(MapStore& store, int digit) {
  recallView(store, digit);
}

void cursorStep(MapStore& store, float dLatSteps, float dLonSteps) {
  moveCursor(store, dLatSteps, dLonSteps);
}

void showAllKey(MapStore& store) {
  store.toggles.showAll = true;
  store.toggles.borderDisplay = false;
  fullRedraw(store);
}

void showMarkedKey(MapStore& store) {
  store.toggles.showAll = false;
  fullRedraw(store);
}

}  // namespace velt
