// Names and colours of the map layer kinds.
#include "layer_kind.h"

namespace mapgen {

namespace {
// One table ties each layer kind to its name and colour, and all three functions search it from
// the top, so a new kind needs a row here as well as an enumerator.
struct KindEntry {
  LayerKind kind;
  const char* name;
  int colour;
};
constexpr KindEntry kindTable[] = {
    {LayerKind::coast, "coast", coastColour},
    {LayerKind::lake, "lake", lakeColour},
    {LayerKind::river, "river", riverColour},
    {LayerKind::roadLocal, "road-local", roadLocalColour},
    {LayerKind::roadMinor, "road-minor", roadMinorColour},
    {LayerKind::roadMajor, "road-major", roadMajorColour},
    {LayerKind::boundary, "boundary", boundaryColour},
};
}  // namespace

int colourOf(LayerKind kind) {
  for (const KindEntry& e : kindTable) {
    if (e.kind == kind) return e.colour;
  }
  // Reached only by a kind without a row, which then takes the boundary colour just as nameOf
  // gives it the boundary name.
  return boundaryColour;
}

std::string nameOf(LayerKind kind) {
  for (const KindEntry& e : kindTable) {
    if (e.kind == kind) return e.name;
  }
  return "boundary";
}

std::optional<LayerKind> parseLayerKind(const std::string& text) {
  for (const KindEntry& e : kindTable) {
    if (text == e.name) return e.kind;
  }
  return std::nullopt;
}

}  // namespace mapgen
