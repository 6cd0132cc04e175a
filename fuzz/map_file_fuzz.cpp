// Fuzz target: whatever a map file holds, through the reader into a slot and the full redraw of
// its vectors and labels, with the CAP grid file read and drawn over it. The input is the map file
// MAPS/FUZZ.MAP up to the first zero byte and CAPGRID.dat after it; the first byte chooses the
// range, the centre and the display toggles.
#include <cstddef>
#include <cstdint>

#include "fuzz_station.h"
#include "map/map_list.h"
#include "map/overlays.h"
#include "map/plotting.h"

namespace {

// One map covering the whole world, so that every view chooses it.
constexpr const char* mapList =
    "38.9, lat\r\n77.2, lon\r\n64, range\r\n1, maps\r\nFuzzed map\r\n* BEGIN *\r\n"
    "FUZZ.MAP, 38.9, 77.2, 30000, the map under test\r\n";

constexpr float centres[][2] = {{38.9f, 77.2f}, {0, 0}, {89.9f, -179.9f}, {-45, 170}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static velt::fuzz::FuzzStation station({.ownFolder = true, .screen = true});
  return station.run(data, size, [](velt::DataStore& store, const velt::fuzz::FuzzInput& input) {
    const auto [map, capGrid] = input.splitAtZero();
    station.writeFile("MAPLIST.vlt", mapList);
    station.writeFile("MAPS/FUZZ.MAP", map);
    station.writeFile("CAPGRID.dat", capGrid);
    velt::readMapList(store);
    velt::MapView& view = store.view;
    const int centre = (input.switches >> 4) & 3;
    view.centreLatitude = view.cursorLatitude = centres[centre][0];
    view.centreLongitude = view.cursorLongitude = centres[centre][1];
    view.rangeMiles = static_cast<float>(1 << (input.switches & 15));
    store.toggles.dim = input.bit(6);
    store.toggles.borderDisplay = input.bit(7);
    velt::fullRedraw(store);
    velt::drawCapGrid(store);
  });
}
