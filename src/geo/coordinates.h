// Positions as text and as numbers, typed position entry, the cursor readout, bearing and range.
#pragma once

#include <string>

namespace velt {

struct DataStore;

struct GeoState {
  std::string cursorPosition;  // "/" + latitude text + "/" + longitude text, 19 characters
};

}  // namespace velt
