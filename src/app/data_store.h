// The data store: every table and value of the station, one object per run. It is the top of the
// chain of parts (core/core_store.h describes it); the program's top, the tests, the fuzz targets
// and the benchmarks make it, and every layer's functions take their own part of it.
#pragma once

#include "ui/ui_store.h"

namespace velt {

struct DataStore : UiStore {
  explicit DataStore(Platform& platformServices)
      : DecodeStore(platformServices), UiStore(platformServices) {}
};

}  // namespace velt
