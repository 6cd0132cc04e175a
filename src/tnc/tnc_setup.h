// TNC set-up: the commands that bring the TNC into the station's way of working.
#pragma once

namespace velt {

struct DataStore;

struct TncSetup {
  bool newFormat = false;
};

}  // namespace velt
