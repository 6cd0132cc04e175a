// Fuzz target: whatever velt-mapgen is given as a layer (GeoJSON) and as places (GeoJSON or CSV),
// through its readers and the whole generation of a map, and the map file it writes through the
// station's own map reader and a full redraw. The input is the layer up to the first zero byte and
// the places after it; the first byte chooses the layer kind, the point and label limits and
// whether the station draws the result.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_station.h"
#include "map/map_list.h"
#include "map/plotting.h"
#include "mapgen/geojson_input.h"
#include "mapgen/map_build.h"
#include "mapgen/map_file_writer.h"

namespace {

constexpr const char* mapList =
    "38.9, lat\r\n77.2, lon\r\n64, range\r\n1, maps\r\nGenerated map\r\n* BEGIN *\r\n"
    "FUZZ.MAP, 38.9, 77.2, 30000, the generated map\r\n";
constexpr int pointLimits[] = {1500, 40, 2, 1};

std::vector<mapgen::Place> places(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first != std::string::npos && text[first] == '{') return mapgen::placesFromGeoJson(text);
  return mapgen::placesFromCsv(text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static velt::fuzz::FuzzStation station({.ownFolder = true, .screen = true});
  return station.run(data, size, [](velt::DataStore& store, const velt::fuzz::FuzzInput& input) {
    const auto [layer, placeText] = input.splitAtZero();
    mapgen::MapRequest request;
    request.name = "FUZZ.MAP";
    request.title = "fuzzed";
    request.pointLimit = pointLimits[(input.switches >> 3) & 3];
    request.labelLimit = input.bit(5) ? 99 : 3;
    std::string mapText;
    try {
      const auto kind = static_cast<mapgen::LayerKind>((input.switches & 7) % 7);
      request.layers.push_back(mapgen::Layer{kind, mapgen::linesFromGeoJson(layer)});
      if (!placeText.empty()) request.places = places(placeText);
      mapText = mapgen::mapFileText(mapgen::buildMap(request));
    } catch (const mapgen::InputError&) {
      return;
    }
    if (!input.bit(6)) return;
    // What velt-mapgen wrote, the station reads and draws.
    station.writeFile("MAPLIST.vlt", mapList);
    station.writeFile("MAPS/FUZZ.MAP", mapText);
    velt::readMapList(store);
    velt::fullRedraw(store);
    if (store.trap.lastErrorNumber != 0) std::abort();
  });
}
