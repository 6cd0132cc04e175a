// Tolerance search and Douglas-Peucker with fixed points.
#include "simplify.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace mapgen {

namespace {

// Thins the chains of a map until their stored lines fit the point limit. fitToLimit first tries a
// tolerance of zero and otherwise searches by halving, and each try runs simplifyAll afresh on the
// unchanged chains. There visibleAt drops chains that are too small and simplifyChain thins the
// rest, both against the same tolerance in map units.
double segmentDistance(MapPoint p, MapPoint a, MapPoint b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double px = p.x - a.x, py = p.y - a.y;
  const double len2 = dx * dx + dy * dy;
  double t = len2 > 0 ? (px * dx + py * dy) / len2 : 0;
  // Beyond an end of the segment the distance is taken to that end: for (13, 4) against (0, 0) to
  // (10, 0), t falls from 1.3 to 1 and the distance is 5.
  t = std::clamp(t, 0.0, 1.0);
  const double ex = px - t * dx, ey = py - t * dy;
  return std::sqrt(ex * ex + ey * ey);
}

double extentOf(const MapLine& points) {
  if (points.empty()) return 0;
  int32_t x0 = points[0].x, x1 = x0, y0 = points[0].y, y1 = y0;
  for (MapPoint p : points) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  // The longer side of the bounding box, not its diagonal: 30 by 40 units gives 40.
  return std::max(x1 - x0, y1 - y0);
}

// Marks the points between first and last (exclusive) that Douglas-Peucker keeps.
void markKept(const MapLine& pts, size_t first, size_t last, double tolerance,
              std::vector<bool>& keep) {
  // An explicit stack in place of recursion, so a long chain cannot exhaust the call stack.
  std::vector<std::pair<size_t, size_t>> todo{{first, last}};
  while (!todo.empty()) {
    auto [a, b] = todo.back();
    todo.pop_back();
    if (b <= a + 1) continue;
    double worst = -1;
    size_t at = a;
    for (size_t i = a + 1; i < b; ++i) {
      const double d = segmentDistance(pts[i], pts[a], pts[b]);
      if (d > worst) {
        worst = d;
        at = i;
      }
    }
    // Strictly above, so even a tolerance of 0 removes points that lie exactly on the segment.
    if (worst > tolerance) {
      keep[at] = true;
      todo.emplace_back(a, at);
      todo.emplace_back(at, b);
    }
  }
}

std::vector<ColouredLine> simplifyAll(const std::vector<ColourGroup>& groups, double tolerance) {
  std::vector<ColouredLine> out;
  for (const ColourGroup& g : groups) {
    for (const Chain& c : g.chains) {
      if (!visibleAt(c, tolerance)) continue;
      out.push_back(ColouredLine{g.colour, simplifyChain(c, tolerance)});
    }
  }
  return out;
}

// The smallest tolerance whose result fits, and that result.
FitResult searchFit(const std::vector<ColourGroup>& groups, int pointLimit) {
  FitResult r;
  r.lines = simplifyAll(groups, 0);
  r.storedPoints = storedPointCount(r.lines);
  if (r.storedPoints <= pointLimit) return r;

  double widest = 0;
  for (const ColourGroup& g : groups) {
    for (const Chain& c : g.chains) widest = std::max(widest, extentOf(c.points));
  }
  // Above the widest extent nothing is visible, so `high` always fits.
  double low = 0, high = widest + 1;
  for (int step = 0; step < 60 && high - low > 1e-3; ++step) {
    const double mid = (low + high) / 2;
    if (storedPointCount(simplifyAll(groups, mid)) <= pointLimit) {
      high = mid;
    } else {
      low = mid;
    }
  }
  r.tolerance = high;
  r.lines = simplifyAll(groups, high);
  r.storedPoints = storedPointCount(r.lines);
  return r;
}

}  // namespace

bool visibleAt(const Chain& chain, double tolerance) {
  return chain.points.size() >= 2 && extentOf(chain.points) >= tolerance;
}

MapLine simplifyChain(const Chain& chain, double tolerance) {
  const MapLine& pts = chain.points;
  if (pts.size() <= 2) return pts;
  std::vector<bool> keep(pts.size(), false);
  keep.front() = keep.back() = true;
  for (size_t i = 0; i < pts.size(); ++i) {
    // A `fixed` list shorter than the points is allowed; the points past its end count as free.
    if (i < chain.fixed.size() && chain.fixed[i]) keep[i] = true;
  }
  if (pts.front() == pts.back()) {
    // A closed chain would collapse onto its start: anchor it at its furthest point too.
    size_t far = 0;
    double best = -1;
    for (size_t i = 1; i + 1 < pts.size(); ++i) {
      const double dx = pts[i].x - pts[0].x, dy = pts[i].y - pts[0].y;
      if (dx * dx + dy * dy > best) {
        best = dx * dx + dy * dy;
        far = i;
      }
    }
    keep[far] = true;
  }
  size_t from = 0;
  for (size_t i = 1; i < pts.size(); ++i) {
    if (!keep[i]) continue;
    // Marks only points before i, which the loop has already passed, so the spans run between the
    // anchors set above and not between newly kept points.
    markKept(pts, from, i, tolerance, keep);
    from = i;
  }
  MapLine out;
  for (size_t i = 0; i < pts.size(); ++i) {
    if (keep[i]) out.push_back(pts[i]);
  }
  return out;
}

int storedPointCount(const std::vector<ColouredLine>& lines) {
  int n = 1;  // the end-of-vectors line
  // The extra one is the polyline's start line: polylines of 3 and 2 points give 1 + 4 + 3 = 8.
  for (const ColouredLine& l : lines) n += static_cast<int>(l.points.size()) + 1;
  return n;
}

FitResult fitToLimit(const std::vector<ColourGroup>& groups, int pointLimit) {
  FitResult r = searchFit(groups, pointLimit);
  if (!r.lines.empty()) return r;
  // Junctions are kept for borders that meet; more junctions than the slot holds (a fine grid of
  // areas, areas side by side along the box edge) would leave no line at all, so they are then
  // simplified like any other point.
  std::vector<ColourGroup> loose = groups;
  for (ColourGroup& g : loose) {
    for (Chain& c : g.chains) c.fixed.clear();
  }
  return searchFit(loose, pointLimit);
}

}  // namespace mapgen
