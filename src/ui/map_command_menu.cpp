// The "MAP CMDS" menu and the question of where to save the current view.
#include "ui/map_command_menu.h"

#include <string>
#include <utility>

#include "ui/ui_store.h"
#include "map/locator_grid.h"
#include "map/overlays.h"
#include "map/plotting.h"
#include "ui/feature_menu.h"
#include "ui/prompts.h"

namespace velt {

void mapCommandMenu(UiStore& store) {
  const std::string answer =
      menuPrompt(store, "MAP CMDS:  ALTmap, Bndrys, CAP, Features, GridSQ, RngRngs, SaveMap");
  if (answer == "A") {
    store.toggles.showAll = true;
    MapChoice& choice = store.mapChoice;
    std::swap(choice.selected, choice.previousCandidate);
    redrawSelectedMap(store);
  } else if (answer == "B") {
    DisplayToggles& toggles = store.toggles;
    toggles.borderDisplay = !toggles.borderDisplay;
    drawAllBorders(store);
  } else if (answer == "C") {
    drawCapGrid(store);
  } else if (answer == "F") {
    featureMenu(store);
  } else if (answer == "G") {
    cursorLocator(store);
  } else if (answer == "R") {
    drawRangeRings(store);
  } else if (answer == "S") {
    saveView(store);
  }
  store.keys.keyText.clear();
  store.keys.lastCommandKey.clear();
}

void saveView(UiStore& store) {
  const std::string answer =
      menuPrompt(store, "(USA is in 1).  SAVE CURRENT MAP IN  3, 5, 7, or 9");
  if (answer == "3" || answer == "5" || answer == "7" || answer == "9") {
    const int digit = answer[0] - '0';
    SavedViews& saved = store.savedViews;
    saved.latitude[digit] = store.view.centreLatitude;
    saved.longitude[digit] = store.view.centreLongitude;
    saved.range[digit] = store.view.rangeMiles;
  }
}

}  // namespace velt
