// The keys of the map screen: zoom, recentre, the End view, saved views and cursor steps.
#include "map/map_keys.h"

#include <string>

#include "core/data_store.h"
#include "core/screen_names.h"
#include "map/map_files.h"
#include "map/plotting.h"
#include "map/projection.h"

namespace velt {

namespace {

constexpr float arrowSteps = 5;
constexpr float keypadSteps = 20;

// Scan codes of the extended keys.
constexpr unsigned char scanHome = 71, scanUp = 72, scanPgUp = 73, scanLeft = 75, scanRight = 77,
                        scanEnd = 79, scanDown = 80, scanPgDn = 81, scanCtrlPgDn = 118,
                        scanCtrlPgDnUpper = 86, scanCtrlPgUp = 132;

bool handleExtendedKey(DataStore& store, unsigned char scan) {
  switch (scan) {
    case scanPgUp:
      mapKeyZoom(store, 2);
      return true;
    case scanPgDn:
      mapKeyZoom(store, 0.5f);
      return true;
    case scanCtrlPgUp:
      mapKeyZoom(store, 8);
      return true;
    case scanCtrlPgDn:
    case scanCtrlPgDnUpper:
      mapKeyZoom(store, 0.125f);
      return true;
    case scanHome:
      homeKey(store);
      return true;
    case scanEnd:
      endKey(store);
      return true;
    case scanLeft:
      cursorStep(store, 0, arrowSteps);
      return true;
    case scanRight:
      cursorStep(store, 0, -arrowSteps);
      return true;
    case scanUp:
      cursorStep(store, arrowSteps, 0);
      return true;
    case scanDown:
      cursorStep(store, -arrowSteps, 0);
      return true;
    default:
      return false;
  }
}

bool handleDigitKey(DataStore& store, char key) {
  switch (key) {
    case '1':
    case '3':
    case '5':
    case '7':
    case '9':
      savedViewKey(store, key - '0');
      return true;
    case '4':
      cursorStep(store, 0, keypadSteps);
      return true;
    case '6':
      cursorStep(store, 0, -keypadSteps);
      return true;
    case '8':
      cursorStep(store, keypadSteps, 0);
      return true;
    case '2':
      cursorStep(store, -keypadSteps, 0);
      return true;
    default:
      return false;
  }
}

}  // namespace

bool mapKeysApply(const DataStore& store) {
  return !isListScreen(store.program.screenName);
}

void mapKeyZoom(DataStore& store, float factor) {
  zoomView(store, factor);
}

void homeKey(DataStore& store) {
  zoomView(store, 1);
}

void endKey(DataStore& store) {
  const EndKeyView& end = store.program.endKeyView;
  store.view.centreLatitude = end.latitude;
  store.view.centreLongitude = end.longitude;
  store.view.rangeMiles = end.rangeMiles;
  fullRedraw(store);
}

void savedViewKey(DataStore& store, int digit) {
  recallView(store, digit);
}

void cursorStep(DataStore& store, float dLatSteps, float dLonSteps) {
  moveCursor(store, dLatSteps, dLonSteps);
}

void showAllKey(DataStore& store) {
  store.view.plotting.toggles.showAll = true;
  store.view.plotting.toggles.borderDisplay = false;
  fullRedraw(store);
}

void showMarkedKey(DataStore& store) {
  store.view.plotting.toggles.showAll = false;
  fullRedraw(store);
}

bool handleMapKey(DataStore& store, std::string_view keyText) {
  if (!mapKeysApply(store) || keyText.empty()) return false;
  if (keyText.size() == 2 && keyText[0] == '\0') {
    return handleExtendedKey(store, static_cast<unsigned char>(keyText[1]));
  }
  if (keyText.size() == 1) return handleDigitKey(store, keyText[0]);
  return false;
}

}  // namespace velt
