// Clipping of polylines against a longitude/latitude rectangle.
#include "clip.h"

#include <cmath>
#include <optional>

#include "base/segment_clip.h"

namespace mapgen {

namespace {

// Clips segment a-b to the box; on success a and b are replaced by the visible part.
bool clipSegment(LonLat& a, LonLat& b, const GeoBox& box) {
  const std::optional<velt::SegmentPart> part =
      velt::clipSegment(a.lon, a.lat, b.lon, b.lat, {box.west, box.south, box.east, box.north});
  if (!part) return false;
  const double dx = b.lon - a.lon, dy = b.lat - a.lat;
  // Both ends are worked out from the old a before either is overwritten. With longitudes 0 to 10,
  // enter 0.25 and leave 0.5 give 2.5 and 5.
  const LonLat start{a.lon + part->enter * dx, a.lat + part->enter * dy};
  const LonLat end{a.lon + part->leave * dx, a.lat + part->leave * dy};
  a = start;
  b = end;
  return true;
}

}  // namespace

std::vector<GeoLine> clipLines(const std::vector<GeoLine>& lines, const GeoBox& box) {
  std::vector<GeoLine> out;
  for (const GeoLine& line : lines) {
    // A single point has no segment for the loop below, so the box test alone decides whether it
    // stays.
    if (line.size() == 1) {
      if (box.contains(line[0])) out.push_back(line);
      continue;
    }
    GeoLine current;
    for (size_t i = 0; i + 1 < line.size(); ++i) {
      LonLat a = line[i], b = line[i + 1];
      // Must be asked before clipSegment, which replaces b by the visible end.
      const bool wholeB = box.contains(b);
      if (!clipSegment(a, b, box)) {
        if (current.size() > 1) out.push_back(current);
        current.clear();
        continue;
      }
      // A start that is not the last kept point begins a new line; otherwise only b is added, so
      // shared points are not doubled.
      if (current.empty() || !(current.back() == a)) {
        if (current.size() > 1) out.push_back(current);
        current.assign(1, a);
      }
      current.push_back(b);
      // The line left the box in this segment. Closing it here keeps a later re-entry from being
      // joined to the exit point.
      if (!wholeB) {
        if (current.size() > 1) out.push_back(current);
        current.clear();
      }
    }
    if (current.size() > 1) out.push_back(current);
  }
  return out;
}

std::vector<GeoLine> cutLongitudeJumps(const std::vector<GeoLine>& lines) {
  std::vector<GeoLine> out;
  for (const GeoLine& line : lines) {
    GeoLine part;
    for (LonLat p : line) {
      // From 179 to -179 the difference is 358, so the line is cut between the two points and
      // neither piece spans the map.
      if (!part.empty() && std::fabs(p.lon - part.back().lon) > 180) {
        if (part.size() > 1) out.push_back(std::move(part));
        part.clear();
      }
      part.push_back(p);
    }
    // A point left alone by a cut is dropped, but a line that had just one point from the start is
    // kept.
    if (part.size() > 1 || (line.size() == 1 && !part.empty())) out.push_back(std::move(part));
  }
  return out;
}

}  // namespace mapgen
