// The feature selection menu.
#include "ui/feature_menu.h"

#include <string>

#include "ui/ui_store.h"
#include "map/overlays.h"
#include "map/plotting.h"
#include "ui/prompts.h"

namespace velt {

namespace {

// What the map needs after a choice.
enum class Refresh { nothing, fullRedraw, plotStations, mapLabels };

// "A": the map vectors; switched on, every layer comes back with them (dim off); switched off,
// the labels, roads and water go with them while boundaries, calls and heading/DF stay as they
// were.
void toggleAll(DisplayToggles& t) {
  t.mapVectors = !t.mapVectors;
  if (t.mapVectors) {
    t.boundaries = t.calls = t.headingDf = t.labels = t.roads = t.water = true;
    t.dim = false;
  } else {
    t.labels = t.roads = t.water = false;
  }
}

// Switches a toggle; returns whether it came on.
bool flip(bool& toggle) {
  toggle = !toggle;
  return toggle;
}

Refresh choose(UiStore& store, const std::string& answer) {
  DisplayToggles& t = store.toggles;
  if (answer.empty()) return Refresh::nothing;
  switch (answer[0]) {
    case 'A':
      toggleAll(t);
      break;
    case 'B':
      flip(t.boundaries);
      break;
    case 'C':
      if (flip(t.calls)) return Refresh::plotStations;
      break;
    case 'D':
      flip(t.dim);
      break;
    case 'H':
      if (flip(t.headingDf)) return Refresh::plotStations;
      break;
    case 'L':
      if (flip(t.labels)) return Refresh::mapLabels;
      break;
    case 'R':
      flip(t.roads);
      break;
    case 'T':
      flip(store.overlays.tint);
      applyTextColours(store);
      break;
    case 'W':
      flip(t.water);
      break;
    default:
      break;
  }
  return Refresh::fullRedraw;
}

}  // namespace

void featureMenu(UiStore& store) {
  const std::string answer = menuPrompt(store, featureMenuPrompt);
  Screen& screen = store.platform.screen();
  screen.locate(1, 18);
  screen.print(std::string(32, ' '), false);
  screen.locate(25, 1);
  screen.print(std::string(80, ' '), false);
  switch (choose(store, answer)) {
    case Refresh::nothing:
      break;
    case Refresh::fullRedraw:
      fullRedraw(store);
      break;
    case Refresh::plotStations:
      plotAllStations(store);
      break;
    case Refresh::mapLabels:
      drawMapLabels(store);
      break;
  }
}

}  // namespace velt
