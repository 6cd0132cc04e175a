// The kinds of map layer and the polyline colour the station draws each kind in.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "map_geometry.h"

namespace mapgen {

// Listed in the order their polylines are written, so boundaries end up drawn over water and roads.
enum class LayerKind { coast, lake, river, roadLocal, roadMinor, roadMajor, boundary };

// Polyline colours the station's display toggles know: 6 boundaries, 11 and 3 water, 12, 4, 7
// roads.
inline constexpr int boundaryColour = 6;
inline constexpr int coastColour = 11;
inline constexpr int lakeColour = 11;
inline constexpr int riverColour = 3;
inline constexpr int roadMajorColour = 12;
inline constexpr int roadMinorColour = 4;
inline constexpr int roadLocalColour = 7;

int colourOf(LayerKind kind);
std::string nameOf(LayerKind kind);
// Reads "boundary", "coast", "lake", "river", "road-major", "road-minor" or "road-local".
std::optional<LayerKind> parseLayerKind(const std::string& text);

// One input layer: its kind and its lines in longitude/latitude.
struct Layer {
  LayerKind kind = LayerKind::boundary;
  std::vector<GeoLine> lines;
};

}  // namespace mapgen
