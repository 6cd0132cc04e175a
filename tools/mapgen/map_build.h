// The whole generation of one map: clip, anchor, join, simplify to the slot limits, label.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "geojson_input.h"
#include "layer_kind.h"
#include "map_file_writer.h"

namespace mapgen {

struct MapRequest {
  std::string name;   // the map-list name (at most 12 characters), such as "MD.MAP"
  std::string title;  // free text
  std::vector<Layer> layers;
  std::vector<Place> places;
  std::optional<GeoBox> box;  // the area; the extent of the layers when not given
  int pointLimit = slotPointLimit;
  int labelLimit = slotLabelLimit;
  std::optional<double> coverage;       // miles; computed from the box when not given
  std::optional<double> minLabelRange;  // miles; a thirty-second of the coverage when not given
};

// Throws InputError for a request that cannot make a map (no area, name too long, bad limits).
MapFile buildMap(const MapRequest& request);

}  // namespace mapgen
