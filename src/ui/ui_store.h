// The ui part of the data store: the map part and the help, station-list, hook and object-entry
// records.
#pragma once

#include "map/map_store.h"
#include "ui/help_screens.h"
#include "ui/hook_state.h"
#include "ui/list_screens.h"
#include "ui/objects.h"

namespace velt {

struct UiStore : MapStore {
  explicit UiStore(Platform& platformServices)
      : DecodeStore(platformServices), MapStore(platformServices) {}

  HelpState help;
  StationLists lists;
  HookState hook;
  ObjectEntry objects;
};

}  // namespace velt
