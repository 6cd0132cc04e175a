// Cutting a straight segment to an upright rectangle (Liang-Barsky): where along the segment its
// visible part begins and ends. The raster cuts far lines with it before walking their pixels;
// velt-mapgen cuts map lines to the map's box.
#pragma once

#include <optional>

namespace velt {

struct ClipRectangle {
  double left = 0, bottom = 0, right = 0, top = 0;  // left <= right, bottom <= top
};

// The part of the segment from (ax, ay) to (bx, by) inside the rectangle, edges included:
// `enter` and `leave` (0 <= enter <= leave <= 1) are where it begins and ends, as fractions of the
// way from a to b.
struct SegmentPart {
  double enter = 0, leave = 1;
};

// Nothing when no point of the segment lies in the rectangle.
std::optional<SegmentPart> clipSegment(double ax, double ay, double bx, double by,
                                       const ClipRectangle& rectangle);

}  // namespace velt
