// Map files and the map list: the list of maps, the four map slots, the map choice, saved views,
// and the text placement rule of map labels.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/fixed_text.h"
#include "map/map_list.h"

namespace velt {

struct MapStore;

constexpr int mapSlotCount = 4;
constexpr int lastMapPointIndex = 1500;
constexpr int lastMapLabelIndex = 99;
// The file channel a map file is read on.
constexpr int mapFileChannel = 3;

struct MapSlots {
  std::array<std::string, 4> name{};  // the list name of the map held, blank-padded to 12
  std::array<float, 4> referenceLatitude{}, referenceLongitude{}, scale{};
  std::array<float, 4> header4{}, header5{}, header6{}, header7{};  // kept, not used
  std::array<std::array<FixedText<12>, 100>, 4> labelName{};
  std::array<std::array<float, 100>, 4> labelLatitude{}, labelLongitude{}, labelRange{};
  // Points 1..n; X = 0 starts a polyline and its Y holds the polyline colour.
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

// Rounds a pixel position to a text row or column: to the nearest integer, halves to even.
int roundToCell(float value);

// The first step of every full redraw: screenName "MAP", the cosine factor of the centre, and the
// last map of the list (in list order) whose coverage holds the whole view; entry 1 otherwise.
void selectMap(MapStore& store);

// The second step: the slot that holds the selected map (the last match wins), else a load. When
// no map has ever loaded, writes "Can't find MAPS!  Did you use PKUNZIP -d when you installed
// VELT???" and stops the program (throws ProgramExit).
void ensureSlot(MapStore& store);

// Reads the map file of a list entry into the next slot (the least-used one once all four have
// been filled). A missing file leaves slot 0 current. At most 1500 points and 99 labels are kept.
void loadMapFile(MapStore& store, int listIndex);

// Keys 1, 3, 5, 7 and 9: centre and range from the saved view, then the full redraw.
void recallView(MapStore& store, int digit);

// Writes a text so that it ends just left of graphics position (x, y), rowOffset rows higher;
// nothing when the point is outside 28 V < y < 349 V and 8 x length + 8 < x < 632.
void placeText(MapStore& store, std::string_view text, float x, float y, int rowOffset);

// The path of a map file: directory + "\" + name, or the name unchanged when it names a drive
// (second character ":") or starts with "\" or ".".
std::string addMapDirectory(std::string_view name, std::string_view directory);

}  // namespace velt
