// The kinds of map layer and the polyline colour the station draws each kind in.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "map_geometry.h"
#include "platform/ega_colours.h"

namespace mapgen {

// Listed in the order their polylines are written, so boundaries end up drawn over water and roads.
enum class LayerKind { coast, lake, river, roadLocal, roadMinor, roadMajor, boundary };

// Polyline colours the station's display toggles know: 6 boundaries, 11 and 3 water, 12, 4, 7
// roads.
inline constexpr int boundaryColour = velt::colour::boundary;
inline constexpr int coastColour = velt::colour::coast;
inline constexpr int lakeColour = velt::colour::lake;
inline constexpr int riverColour = velt::colour::river;
inline constexpr int roadMajorColour = velt::colour::roadMajor;
inline constexpr int roadMinorColour = velt::colour::roadMinor;
inline constexpr int roadLocalColour = velt::colour::roadLocal;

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
