// Map files and the map list: the list of maps, the four map slots, the map choice, saved views.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/fixed_text.h"
#include "map/map_list.h"

namespace velt {

struct DataStore;

constexpr int mapSlotCount = 4;
constexpr int lastMapPointIndex = 1500;
constexpr int lastMapLabelIndex = 99;

struct MapSlots {
  std::array<std::string, 4> name{};
  std::array<float, 4> referenceLatitude{}, referenceLongitude{}, scale{};
  std::array<float, 4> header4{}, header5{}, header6{}, header7{};  // kept, not used
  std::array<std::array<FixedText<12>, 100>, 4> labelName{};
  std::array<std::array<float, 100>, 4> labelLatitude{}, labelLongitude{}, labelRange{};
  std::array<std::array<std::int16_t, 1501>, 4> pointX{}, pointY{};
  std::array<int, 4> pointCount{}, labelCount{};
  std::array<float, 4> useCount{};
  int currentSlot = -1;
  int nextSlot = 0;
  bool mapLoaded = false;
};

struct MapChoice {
  int selected = 1;
  int previousCandidate = 0;
};

struct SavedViews {
  std::array<float, 12> latitude{}, longitude{}, range{};  // slots 1, 3, 5, 7, 9 used
};

}  // namespace velt
