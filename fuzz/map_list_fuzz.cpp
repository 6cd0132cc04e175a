// Fuzz target: whatever the map list "MAPLIST.vlt" holds, through the reader at start-up, the map
// chosen and drawn for the start-up view with the outlines of every listed map, a zoom and the
// saved start-up view. The station folder holds the test maps; the first byte chooses the zoom and
// the display toggles.
#include <cstddef>
#include <cstdint>

#include "fuzz_station.h"
#include "map/map_keys.h"
#include "map/map_list.h"
#include "map/plotting.h"

namespace {

constexpr float zooms[] = {2, 0.5f, 8, 0.125f};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static velt::fuzz::FuzzStation station(
      {.ownFolder = true,
       .screen = true,
       .files = {{"tests/data/core/MAPS/AREA.MAP", "MAPS/AREA.MAP"},
                 {"tests/data/maps/MAP1.MAP", "MAPS/MAP1.MAP"},
                 {"tests/data/maps/MAP2.MAP", "MAPS/MAP2.MAP"}}});
  return station.run(data, size, [](velt::DataStore& store, const velt::fuzz::FuzzInput& input) {
    station.writeFile("MAPLIST.vlt", input.bytes);
    velt::DisplayToggles& toggles = store.toggles;
    toggles.borderDisplay = input.bit(2);
    toggles.labels = !input.bit(3);
    toggles.dim = input.bit(4);
    velt::readMapList(store);
    velt::fullRedraw(store);
    velt::mapKeyZoom(store, zooms[input.switches & 3]);
    if (input.bit(5)) velt::savedViewKey(store, 1);
    if (input.bit(6)) velt::cursorStep(store, 20, -20);
    if (input.bit(7)) velt::showAllKey(store);
  });
}
