// The data store is one object per run, made of the records that each module owns. It is built as
// a chain of parts, one a layer: a layer's functions take its own part, which holds its records and
// those of every layer below; the whole, DataStore (app/data_store.h), sits at the top. This is the
// lowest part: the platform, the program values, the error trap, the settings, and what the
// operator has switched and pressed, which every layer reads.
#pragma once

#include "core/current_stamp.h"
#include "core/display_toggles.h"
#include "core/error_trap.h"
#include "core/key_state.h"
#include "core/loop_timers.h"
#include "core/program_values.h"
#include "core/settings.h"
#include "core/status_switches.h"
#include "platform/platform.h"
#include "platform/screen_geometry.h"

namespace velt {

struct CoreStore {
  explicit CoreStore(Platform& platformServices) : platform(platformServices) {}
  CoreStore(const CoreStore&) = delete;
  CoreStore& operator=(const CoreStore&) = delete;

  Platform& platform;

  ProgramValues program;
  ErrorTrapState trap;
  LoopTimers timers;
  Settings settings;
  CurrentStamp stamp;
  ScreenGeometry geometry;
  StatusSwitches switches;
  KeyState keys;
  DisplayToggles toggles;
};

}  // namespace velt
