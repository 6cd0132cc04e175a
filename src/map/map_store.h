// The map part of the data store: the instruments and files parts (sharing one decode part) and
// the map's plotting, map files, saved views and overlays.
#pragma once

#include "files/file_store.h"
#include "instruments/instrument_store.h"
#include "map/map_files.h"
#include "map/map_list.h"
#include "map/overlays.h"
#include "map/plotting_state.h"

namespace velt {

struct MapStore : InstrumentStore, FileStore {
  explicit MapStore(Platform& platformServices)
      : DecodeStore(platformServices), InstrumentStore(platformServices),
        FileStore(platformServices) {}

  MapPlotting plotting;
  MapList mapList;
  MapSlots mapSlots;
  MapChoice mapChoice;
  SavedViews savedViews;
  Overlays overlays;
};

}  // namespace velt
