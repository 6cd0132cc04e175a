// Liang-Barsky: the segment a + t (b - a) against the four edges, one inequality each.
#include "base/segment_clip.h"

namespace velt {

std::optional<SegmentPart> clipSegment(double ax, double ay, double bx, double by,
                                       const ClipRectangle& rectangle) {
  const double dx = bx - ax, dy = by - ay;
  // Inside is p[i] * t <= q[i] for each edge: left, right, bottom, top.
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {ax - rectangle.left, rectangle.right - ax, ay - rectangle.bottom,
                       rectangle.top - ay};
  SegmentPart part;
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return std::nullopt;  // parallel to the edge and outside it
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) {
      if (t > part.leave) return std::nullopt;
      if (t > part.enter) part.enter = t;
    } else {
      if (t < part.enter) return std::nullopt;
      if (t < part.leave) part.leave = t;
    }
  }
  return part;
}

}  // namespace velt
