// Cutting a segment to a rectangle: where its visible part begins and ends.
#include "base/segment_clip.h"

#include <gtest/gtest.h>

namespace velt {
namespace {

TEST(SegmentClip, GivesWhereTheVisiblePartBeginsAndEnds) {
  const ClipRectangle box{0, 0, 10, 10};
  // Legend: the segment, and its visible part (enter, leave), or none (enter -1).
  const struct {
    double ax, ay, bx, by;
    double enter, leave;
  } cases[] = {
      {2, 2, 8, 8, 0, 1},                 // inside
      {-10, 5, 20, 5, 1.0 / 3, 2.0 / 3},  // across, both ends outside
      {5, 5, 5, 20, 0, 1.0 / 3},          // leaves at the top
      {-5, -5, 5, 5, 0.5, 1},             // enters at the corner
      {-5, 11, 20, 11, -1, -1},           // parallel, above
      {11, -5, 11, 20, -1, -1},           // parallel, right of it
      {-5, 4, 4, 20, -1, -1},             // passes the corner outside
      {10, 0, 20, 0, 0, 0},               // touches the corner only
      {3, 3, 3, 3, 0, 1},                 // a point inside
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ax << "," << c.ay << " - " << c.bx << "," << c.by);
    const std::optional<SegmentPart> part = clipSegment(c.ax, c.ay, c.bx, c.by, box);
    if (c.enter < 0) {
      EXPECT_FALSE(part.has_value());
      continue;
    }
    ASSERT_TRUE(part.has_value());
    EXPECT_NEAR(part->enter, c.enter, 1e-12);
    EXPECT_NEAR(part->leave, c.leave, 1e-12);
  }
}

}  // namespace
}  // namespace velt
