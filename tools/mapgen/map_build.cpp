// Runs the stages of map generation in order.
#include "map_build.h"

#include <string>
#include <vector>

#include "clip.h"
#include "line_network.h"

namespace mapgen {

namespace {

// Checks the request, settles the area and frame, and then passes the lines through cutting,
// conversion, joining and simplification before the labels are chosen. The frame must exist first,
// because clipping uses its box and conversion its scale. The coverage must come before the
// labels, whose default least range is taken from it.
constexpr size_t listNameWidth = 12;

GeoBox areaOf(const MapRequest& r) {
  if (r.box) {
    if (!r.box->valid()) throw InputError("the clip box must have west < east and south < north");
    return *r.box;
  }
  std::vector<GeoLine> all;
  for (const Layer& layer : r.layers) all.insert(all.end(), layer.lines.begin(), layer.lines.end());
  GeoBox box = boxOfLines(all);
  // With no points the box is inside out, and a single straight line along a meridian has west
  // equal to east; both are refused, since no scale could be fitted to an area.
  if (!box.valid()) throw InputError("the layers hold no lines with an area; give --bbox");
  return box;
}

MapLine toMapLine(const GeoLine& line, const MapFrame& frame) {
  MapLine out;
  for (LonLat p : line) {
    const MapPoint m = frame.toMap(p);
    // Neighbouring points that round to the same map unit are merged, so a tiny line may come out
    // as a single point.
    if (out.empty() || !(out.back() == m)) out.push_back(m);
  }
  return out;
}

// One group per colour, in the order the layer kinds are written.
std::vector<ColourGroup> groupByColour(const std::vector<Layer>& layers, const MapFrame& frame) {
  // Parallel lists: linesOf[g] holds the lines of colours[g].
  std::vector<int> colours;
  std::vector<std::vector<MapLine>> linesOf;
  // Relies on coast being the first enumerator and boundary the last. Looping over kinds outside
  // makes the group order independent of the order of the layers in the request.
  for (int k = static_cast<int>(LayerKind::coast); k <= static_cast<int>(LayerKind::boundary);
       ++k) {
    for (const Layer& layer : layers) {
      if (static_cast<int>(layer.kind) != k) continue;
      const int colour = colourOf(layer.kind);
      size_t g = 0;
      while (g < colours.size() && colours[g] != colour) ++g;
      // Kinds that share a colour share a group, so buildChains also drops segments repeated
      // between them.
      if (g == colours.size()) {
        colours.push_back(colour);
        linesOf.emplace_back();
      }
      // Clipping has to precede toMap, which clamps X and Y separately at 32767 and would bend a
      // line running far outside the box.
      for (const GeoLine& line : clipLines(cutLongitudeJumps(layer.lines), frame.box)) {
        MapLine m = toMapLine(line, frame);
        if (m.size() >= 2) linesOf[g].push_back(std::move(m));
      }
    }
  }
  std::vector<ColourGroup> groups;
  for (size_t g = 0; g < colours.size(); ++g) {
    groups.push_back(ColourGroup{colours[g], buildChains(linesOf[g])});
  }
  return groups;
}

std::string boxText(const GeoBox& box) {
  return numberText(box.west, 4) + "," + numberText(box.south, 4) + "," + numberText(box.east, 4) +
         "," + numberText(box.north, 4);
}

bool overlaps(const GeoBox& a, const GeoBox& b) {
  return a.west <= b.east && b.west <= a.east && a.south <= b.north && b.south <= a.north;
}

// Why a box holds no line of the layers: where the layers lie, and whether the box would hold
// some with its longitudes and latitudes the other way round.
std::string emptyBoxReason(const MapRequest& r, const GeoBox& box) {
  std::vector<GeoLine> all;
  for (const Layer& layer : r.layers) all.insert(all.end(), layer.lines.begin(), layer.lines.end());
  const GeoBox extent = boxOfLines(all);
  if (extent.west > extent.east) return "the layers hold no lines";
  std::string reason = "no line of the layers lies in the box " + boxText(box) +
                       " (W,S,E,N); they lie within " + boxText(extent);
  const GeoBox swapped{box.south, box.west, box.north, box.east};
  if (overlaps(swapped, extent)) reason += ": are latitude and longitude swapped?";
  return reason;
}

}  // namespace

MapFile buildMap(const MapRequest& r) {
  if (r.name.empty() || r.name.size() > listNameWidth || r.name.find(',') != std::string::npos) {
    throw InputError("the map name must be 1 to 12 characters without a comma");
  }
  if (r.pointLimit < 1 || r.pointLimit > slotPointLimit) {
    throw InputError("the point limit must be 1 ... 1500");
  }
  if (r.labelLimit < 0 || r.labelLimit > slotLabelLimit) {
    throw InputError("the label limit must be 0 ... 99");
  }
  MapFile map;
  map.name = r.name;
  map.title = r.title;
  // Free text ends at the line end, so it must not carry one.
  for (char& c : map.title) {
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  }
  map.frame = chooseFrame(areaOf(r));
  map.coverage = r.coverage ? *r.coverage : coverageMiles(map.frame.box);
  const std::vector<ColourGroup> groups = groupByColour(r.layers, map.frame);
  bool anyLine = false;
  for (const ColourGroup& g : groups) anyLine = anyLine || !g.chains.empty();
  // An empty map is no result: the reason, and no file.
  if (!anyLine) throw InputError(emptyBoxReason(r, map.frame.box));
  const FitResult fit = fitToLimit(groups, r.pointLimit);
  if (fit.lines.empty()) {
    throw InputError("a point limit of " + std::to_string(r.pointLimit) + " keeps no line");
  }
  map.lines = fit.lines;
  map.tolerance = fit.tolerance;
  const double minLabelRange = r.minLabelRange ? *r.minLabelRange : map.coverage / 32;
  map.labels = chooseLabels(r.places, map.frame.box, minLabelRange, r.labelLimit);
  return map;
}

}  // namespace mapgen
