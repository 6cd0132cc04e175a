// Liang-Barsky clipping of polylines against a longitude/latitude rectangle.
#include "clip.h"

#include <cmath>

namespace mapgen {

namespace {

// Clips segment a-b to the box; on success a and b are replaced by the visible part.
bool clipSegment(LonLat& a, LonLat& b, const GeoBox& box) {
  const double dx = b.lon - a.lon;
  const double dy = b.lat - a.lat;
  double t0 = 0, t1 = 1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.lon - box.west, box.east - a.lon, a.lat - box.south, box.north - a.lat};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) {
      if (t > t1) return false;
      if (t > t0) t0 = t;
    } else {
      if (t < t0) return false;
      if (t < t1) t1 = t;
    }
  }
  const LonLat start{a.lon + t0 * dx, a.lat + t0 * dy};
  const LonLat end{a.lon + t1 * dx, a.lat + t1 * dy};
  a = start;
  b = end;
  return true;
}

}  // namespace

std::vector<GeoLine> clipLines(const std::vector<GeoLine>& lines, const GeoBox& box) {
  std::vector<GeoLine> out;
  for (const GeoLine& line : lines) {
    if (line.size() == 1) {
      if (box.contains(line[0])) out.push_back(line);
      continue;
    }
    GeoLine current;
    for (size_t i = 0; i + 1 < line.size(); ++i) {
      LonLat a = line[i], b = line[i + 1];
      const bool wholeB = box.contains(b);
      if (!clipSegment(a, b, box)) {
        if (current.size() > 1) out.push_back(current);
        current.clear();
        continue;
      }
      if (current.empty() || !(current.back() == a)) {
        if (current.size() > 1) out.push_back(current);
        current.assign(1, a);
      }
      current.push_back(b);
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
      if (!part.empty() && std::fabs(p.lon - part.back().lon) > 180) {
        if (part.size() > 1) out.push_back(std::move(part));
        part.clear();
      }
      part.push_back(p);
    }
    if (part.size() > 1 || (line.size() == 1 && !part.empty())) out.push_back(std::move(part));
  }
  return out;
}

}  // namespace mapgen
