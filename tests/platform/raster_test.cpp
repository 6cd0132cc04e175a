// Pixel checks of the drawing primitives: dash masks, clipping, rounding, boxes, ellipses and arcs.
#include "platform/raster.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

namespace velt {
namespace {

constexpr float pi = std::numbers::pi_v<float>;

// Counts over the whole framebuffer, so a test can notice stray pixels that checks at chosen
// places would miss.
int countColour(const Framebuffer& fb, int colour) {
  int n = 0;
  for (auto p : fb.data()) n += p == colour;
  return n;
}

// The on/off pattern of the first `length` pixels of row y from x = 0.
std::vector<int> rowPattern(const Framebuffer& fb, int y, int length) {
  std::vector<int> out;
  for (int x = 0; x < length; ++x) out.push_back(fb.get(x, y) != 0);
  return out;
}

TEST(RasterTest, DashMaskGivesOneBitPerPixelStepFromBit15) {
  struct Case {
    const char* legend;
    std::uint16_t mask;
    bool (*on)(int step);
  };
  // Bit 15 belongs to the first pixel. 0x1111 is 0001 repeated, which lights steps 3, 7, 11 and
  // 15; 63 has only its low six bits set, which lights steps 10 to 15.
  const Case cases[] = {
      {"solid", 0xFFFF, [](int) { return true; }},
      {"nothing", 0x0000, [](int) { return false; }},
      {"four on, four off", 0xF0F0, [](int i) { return i % 8 < 4; }},
      {"one dot every 16 steps", 0x8000, [](int i) { return i % 16 == 0; }},
      {"dotted 1111", 0x1111, [](int i) { return i % 4 == 3; }},
      {"4^3 - 1: ten off, six on", 63, [](int i) { return i % 16 >= 10; }},
  };
  for (const auto& c : cases) {
    Framebuffer fb;
    // The line is 48 pixels long, three times the 16 bits of the mask, so the pattern has to
    // repeat correctly as well. Pixel 48, just past the end, must stay blank.
    drawLine(fb, 0, 5, 47, 5, 14, c.mask);
    std::vector<int> expected;
    for (int i = 0; i < 48; ++i) expected.push_back(c.on(i));
    EXPECT_EQ(rowPattern(fb, 5, 48), expected) << c.legend;
    EXPECT_EQ(fb.get(48, 5), 0) << c.legend;
  }
}

TEST(RasterTest, DashPatternStartsAtTheFirstEnd) {
  Framebuffer fb;
  drawLine(fb, 47, 5, 0, 5, 14, 0xF000);  // drawn right to left: the dashes start at x = 47
  // The step is counted from x = 47 downwards, so the lit pixels are 47 to 44, 31 to 28 and 15 to
  // 12.
  for (int x = 0; x < 48; ++x) EXPECT_EQ(fb.get(x, 5) != 0, (47 - x) % 16 < 4) << x;
}

TEST(RasterTest, LinesDrawBothEndsAndOnePixelPerMajorStep) {
  struct Case {
    const char* legend;
    float x1, y1, x2, y2;
    int pixels;
  };
  // The expected count is the larger of the two distances plus one: the steep line spans 2 across
  // and 15 down, which gives 16 pixels.
  const Case cases[] = {
      {"shallow", 10, 10, 20, 15, 11},          {"steep", 5, 5, 7, 20, 16},
      {"diagonal up-left", 30, 30, 20, 20, 11}, {"vertical", 100, 40, 100, 10, 31},
      {"single point", 50, 50, 50, 50, 1},
  };
  for (const auto& c : cases) {
    Framebuffer fb;
    drawLine(fb, c.x1, c.y1, c.x2, c.y2, 9);
    EXPECT_EQ(fb.get(int(c.x1), int(c.y1)), 9) << c.legend;
    EXPECT_EQ(fb.get(int(c.x2), int(c.y2)), 9) << c.legend;
    EXPECT_EQ(countColour(fb, 9), c.pixels) << c.legend;
  }
}

TEST(RasterTest, LineFollowsTheNearestPixelRow) {
  Framebuffer fb;
  drawLine(fb, 0, 0, 30, 10, 15);
  for (int x = 0; x <= 30; ++x) {
    // The exact row is x / 3, whose fraction is 0, 1/3 or 2/3, so no half occurs and the expected
    // row does not depend on how ties are rounded.
    const int y = static_cast<int>(std::floor(x / 3.0 + 0.5));
    EXPECT_EQ(fb.get(x, y), 15) << x;
  }
}

// Clipping keeps exactly the pixels of the whole line that fall on the screen: the same line drawn
// on a large framebuffer, shifted by (400, 400), must agree pixel for pixel inside the window.
TEST(RasterTest, ClippedLinesKeepThePixelsOfTheWholeLine) {
  struct Case {
    const char* legend;
    float x1, y1, x2, y2;
    std::uint16_t mask;
  };
  const Case cases[] = {
      {"corner to corner past both edges", -100, -50, 700, 400, 0xFFFF},
      {"dashed, entering from the left", -333, 10, 300, 340, 0xF0F0},
      {"steep, leaving at the bottom", 600, -20, 500, 700, 0xFF00},
      {"right to left across the top edge", 900, -200, -300, 120, 0x3333},
      {"along the bottom edge", -50, 349, 700, 349, 0xFFFF},
  };
  for (const auto& c : cases) {
    // Shifted by 400, these lines fit entirely on the larger framebuffer, so it serves as the
    // unclipped reference. In the dashed cases the pattern must also advance through the part cut
    // off, or the dashes on the screen would be displaced.
    Framebuffer screen(640, 350), big(1600, 1300);
    drawLine(screen, c.x1, c.y1, c.x2, c.y2, 12, c.mask);
    drawLine(big, c.x1 + 400, c.y1 + 400, c.x2 + 400, c.y2 + 400, 12, c.mask);
    int mismatches = 0, drawn = 0;
    for (int y = 0; y < 350; ++y)
      for (int x = 0; x < 640; ++x) {
        mismatches += screen.get(x, y) != big.get(x + 400, y + 400);
        drawn += screen.get(x, y) != 0;
      }
    EXPECT_EQ(mismatches, 0) << c.legend;
    // Two blank pictures would agree as well, so each case must also put something on the screen.
    EXPECT_GT(drawn, 0) << c.legend;
  }
}

// A solid line is exactly its two complementary dash patterns together, wherever it lies: inside
// the screen, leaving it at any edge, in any direction and slope, from half-pixel coordinates.
TEST(RasterTest, SolidLinesAreTheirTwoComplementaryDashPatternsTogether) {
  // The fixed seed repeats the same sequence of random numbers in each run, so a failing line can
  // be reproduced.
  std::mt19937 random(19);
  // The ranges reach 120 pixels past each edge of the 640 by 350 screen, which mixes lines inside
  // it, lines crossing an edge and lines that miss it.
  std::uniform_real_distribution<float> across(-120, 760), down(-120, 470);
  int mismatches = 0;
  for (int n = 0; n < 2000; ++n) {
    float x1 = across(random), y1 = down(random), x2 = across(random), y2 = down(random);
    if (n % 3 == 0) {
      // Short strokes, as the symbols are drawn of.
      x2 = x1 + (x2 - x1) / 20;
      y2 = y1 + (y2 - y1) / 20;
    }
    // Exact halves are where rounding is most delicate: the three calls below must all settle on
    // the same pixels, or the dashes would not add up to the solid line.
    if (n % 5 == 0) {
      x1 = std::round(x1) + 0.5f;
      y2 = std::round(y2) - 0.5f;
    }
    Framebuffer solid, dashed;
    drawLine(solid, x1, y1, x2, y2, 11, 0xFFFF);
    // 0xAAAA lights the even steps and 0x5555 the odd ones, so together they cover each step once.
    drawLine(dashed, x1, y1, x2, y2, 11, 0xAAAA);
    drawLine(dashed, x1, y1, x2, y2, 11, 0x5555);
    // The counter rises only when the pictures differ, because && skips it otherwise. The first
    // five lines are reported one by one, and the rest only show in the total.
    if (solid.data() != dashed.data() && ++mismatches <= 5) {
      ADD_FAILURE() << "line (" << x1 << ", " << y1 << ") - (" << x2 << ", " << y2 << ")";
    }
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(RasterTest, FarAwayEndsStillGiveTheRightPixelsOnScreen) {
  Framebuffer fb;
  // Both far coordinates are whole numbers that a float holds exactly, so the slope is truly 1/3
  // and any wrong pixel comes from the drawing. The line leaves the screen after 320 columns with
  // one pixel in each.
  drawLine(fb, 320, 175, 320 + 3e6f, 175 + 1e6f, 10);
  for (int x = 320; x < 640; ++x) {
    const int y = 175 + static_cast<int>(std::floor((x - 320) / 3.0 + 0.5));
    EXPECT_EQ(fb.get(x, y), 10) << x;
  }
  EXPECT_EQ(countColour(fb, 10), 320);
}

TEST(RasterTest, LinesEntirelyOffScreenOrNotNumbersDrawNothing) {
  Framebuffer fb;
  drawLine(fb, -10, -10, -500, 300, 15);
  drawLine(fb, 700, 0, 9999, 349, 15);
  drawLine(fb, 0, 400, 639, 360, 15);
  // One coordinate that is not a finite number must suppress the whole figure, even though the
  // others lie on the screen. The lines before this have valid ends but pass beside or below the
  // screen.
  drawLine(fb, NAN, 0, 100, 100, 15);
  drawLine(fb, 0, 0, INFINITY, 100, 15);
  drawEllipse(fb, 1e30f, 0, 5, 5, 15);
  drawEllipse(fb, 100, 100, NAN, 5, 15);
  drawPoint(fb, NAN, 3, 15);
  fillBox(fb, NAN, 0, 10, 10, 15);
  EXPECT_EQ(countColour(fb, 15), 0);
}

TEST(RasterTest, CoordinatesRoundToTheNearestPixelHalvesToEven) {
  struct Case {
    float x, y;
    int px, py;  // -1: nothing drawn
  };
  // Halves go to the even neighbour: 10.5 becomes 10 and 11.5 becomes 12. At the edges, -0.5
  // becomes 0 and is still drawn, while 639.5 becomes 640 and falls off the screen.
  const Case cases[] = {
      {10.5f, 20.5f, 10, 20}, {11.5f, 21.49f, 12, 21}, {3.2f, 4.8f, 3, 5},
      {-0.5f, 0, 0, 0},       {-0.51f, 0, -1, -1},     {639.49f, 349.49f, 639, 349},
      {639.5f, 100, -1, -1},  {100, 349.6f, -1, -1},
  };
  for (const auto& c : cases) {
    Framebuffer fb;
    drawPoint(fb, c.x, c.y, 7);
    if (c.px < 0) {
      EXPECT_EQ(countColour(fb, 7), 0) << c.x << "," << c.y;
    } else {
      EXPECT_EQ(fb.get(c.px, c.py), 7) << c.x << "," << c.y;
      EXPECT_EQ(countColour(fb, 7), 1) << c.x << "," << c.y;
    }
  }
  EXPECT_EQ(pixelCoordinate(2.5f), 2);
  EXPECT_EQ(pixelCoordinate(-1.5f), -2);
  // A value this large would not fit a 64-bit integer, and converting it directly would be
  // undefined, so it is held at 2 to the power 40.
  EXPECT_EQ(pixelCoordinate(1e30f), std::int64_t(1) << 40);
}

TEST(RasterTest, BoxOutlineAndFilledBoxTakeTheCornersInAnyOrder) {
  // The same rectangle is given from each pair of opposite corners. Both corners belong to it, so
  // it is 11 pixels wide and 6 high; the outline has two rows of 11 and, between them, two columns
  // of 4.
  const float corners[4][4] = {
      {10, 10, 20, 15}, {20, 15, 10, 10}, {10, 15, 20, 10}, {20, 10, 10, 15}};
  for (const auto& k : corners) {
    Framebuffer outline, filled;
    drawBox(outline, k[0], k[1], k[2], k[3], 11);
    fillBox(filled, k[0], k[1], k[2], k[3], 11);
    EXPECT_EQ(countColour(outline, 11), 2 * 11 + 2 * 4);
    EXPECT_EQ(countColour(filled, 11), 11 * 6);
    for (int x = 10; x <= 20; ++x) {
      EXPECT_EQ(outline.get(x, 10), 11);
      EXPECT_EQ(outline.get(x, 15), 11);
    }
    for (int y = 10; y <= 15; ++y) {
      EXPECT_EQ(outline.get(10, y), 11);
      EXPECT_EQ(outline.get(20, y), 11);
    }
    EXPECT_EQ(outline.get(15, 12), 0);
    EXPECT_EQ(filled.get(15, 12), 11);
    EXPECT_EQ(filled.get(21, 12), 0);
  }
}

TEST(RasterTest, BoxesAreClippedAtTheScreenEdge) {
  Framebuffer outline, filled;
  drawBox(outline, -5, -5, 10, 10, 12);
  fillBox(filled, -5, -5, 10, 10, 12);
  EXPECT_EQ(outline.get(0, 0), 0);  // the top and left edges lie off the screen
  EXPECT_EQ(outline.get(0, 10), 12);
  EXPECT_EQ(outline.get(10, 0), 12);
  // The bottom edge and the right edge each show 11 pixels, from 0 to 10, and share the corner at
  // (10, 10), which counts once.
  EXPECT_EQ(countColour(outline, 12), 11 + 11 - 1);
  EXPECT_EQ(countColour(filled, 12), 11 * 11);

  Framebuffer whole;
  fillBox(whole, -1e9f, -1e9f, 1e9f, 1e9f, 3);
  EXPECT_EQ(countColour(whole, 3), 640 * 350);
  // Drawn over the fill in another colour, so the count covers the outline alone: two full rows of
  // 640 and the 348 rows between them at either side.
  drawBox(whole, 0, 0, 639, 349, 4);
  EXPECT_EQ(countColour(whole, 4), 2 * 640 + 2 * 348);
}

TEST(RasterTest, EllipseReachesItsRadiiAtTheFourQuarterPoints) {
  struct Case {
    float rx, ry;
    int px, py;  // pixel radii
  };
  // The pixel radii are the given radii rounded, so 14.583 reaches 15 rows and 8.333 reaches 8.
  // Those two values are a radius of 20 scaled by the aspects of 350 and 200 lines, 350/480 and
  // 200/480.
  const Case cases[] = {
      {20, 14.583f, 20, 15}, {20, 8.333f, 20, 8}, {8, 8, 8, 8}, {3, 2.1875f, 3, 2}};
  for (const auto& c : cases) {
    Framebuffer fb;
    drawEllipse(fb, 300, 150, c.rx, c.ry, 14);
    EXPECT_EQ(fb.get(300 + c.px, 150), 14) << c.rx;  // 0
    EXPECT_EQ(fb.get(300, 150 - c.py), 14) << c.rx;  // 90: up is y decreasing
    EXPECT_EQ(fb.get(300 - c.px, 150), 14) << c.rx;  // 180
    EXPECT_EQ(fb.get(300, 150 + c.py), 14) << c.rx;  // 270
    // One pixel beyond the radius must be blank, so a figure that is too large fails too, and the
    // blank centre shows that the ellipse is not filled.
    EXPECT_EQ(fb.get(300 + c.px + 1, 150), 0) << c.rx;
    EXPECT_EQ(fb.get(300, 150 - c.py - 1), 0) << c.rx;
    EXPECT_EQ(fb.get(300, 150), 0) << c.rx;
    // Connected: every column of the figure has a pixel in its upper and its lower half.
    for (int x = 300 - c.px; x <= 300 + c.px; ++x) {
      bool upper = false, lower = false;
      for (int y = 150 - c.py; y <= 150; ++y) upper |= fb.get(x, y) != 0;
      for (int y = 150; y <= 150 + c.py; ++y) lower |= fb.get(x, y) != 0;
      EXPECT_TRUE(upper && lower) << c.rx << " column " << x;
    }
  }
}

TEST(RasterTest, ZeroRadiusDrawsTheCentrePoint) {
  Framebuffer fb;
  drawEllipse(fb, 10, 10, 0, 0, 5);
  EXPECT_EQ(fb.get(10, 10), 5);
  EXPECT_EQ(countColour(fb, 5), 1);
}

TEST(RasterTest, ClippedEllipseKeepsThePixelsOfTheWholeEllipse) {
  // Centred at (1000, 420), the ellipse fits wholly on the larger framebuffer, which makes that
  // copy the unclipped reference.
  Framebuffer screen(640, 350), big(1600, 1300);
  drawEllipse(screen, 600, 20, 196.08f, 142.97f, 7);
  drawEllipse(big, 1000, 420, 196.08f, 142.97f, 7);
  int mismatches = 0;
  for (int y = 0; y < 350; ++y)
    for (int x = 0; x < 640; ++x) mismatches += screen.get(x, y) != big.get(x + 400, y + 400);
  EXPECT_EQ(mismatches, 0);
  EXPECT_GT(countColour(screen, 7), 100);
}

TEST(RasterTest, ArcsRunCounterClockwiseFromStartToEnd) {
  const int cx = 100, cy = 100, r = 20;
  const float ry = 20;
  struct Case {
    const char* legend;
    float start, end;
    bool right, top, left, bottom;  // which quarter points are drawn
  };
  // Angles are in radians, with 0 at the right and pi / 2 at the top. 3.2 lies just past pi, so
  // the hump still includes the left point and the cup starts just after it. Where the start is
  // larger than the end, as from 5.5 to 1, the arc runs on through 0.
  const Case cases[] = {
      {"first quadrant", 0, pi / 2, true, true, false, false},
      {"hump, upper half", 0, 3.2f, true, true, true, false},
      {"cup, lower half", 3.2f, 0, true, false, false, true},
      {"through zero", 5.5f, 1, true, false, false, false},
      {"third quadrant", pi, 1.5f * pi, false, false, true, true},
      {"full turn", 0, 2 * pi, true, true, true, true},
  };
  for (const auto& c : cases) {
    Framebuffer fb;
    drawEllipseArc(fb, cx, cy, r, ry, 13, c.start, c.end);
    EXPECT_EQ(fb.get(cx + r, cy) != 0, c.right) << c.legend;
    EXPECT_EQ(fb.get(cx, cy - r) != 0, c.top) << c.legend;
    EXPECT_EQ(fb.get(cx - r, cy) != 0, c.left) << c.legend;
    EXPECT_EQ(fb.get(cx, cy + r) != 0, c.bottom) << c.legend;
  }
  // The first quadrant stays right of and above the centre.
  Framebuffer fb;
  drawEllipseArc(fb, cx, cy, r, ry, 13, 0, pi / 2);
  for (int y = 0; y < 350; ++y)
    for (int x = 0; x < 640; ++x)
      if (fb.get(x, y)) {
        EXPECT_TRUE(x >= cx && y <= cy) << x << "," << y;
      }
  // 0 and 2 * pi point in the same direction, yet the arc between them must be the whole ellipse,
  // pixel for pixel, and not a single point.
  Framebuffer full, turn;
  drawEllipse(full, cx, cy, r, ry, 13);
  drawEllipseArc(turn, cx, cy, r, ry, 13, 0, 2 * pi);
  EXPECT_EQ(full.data(), turn.data());
}

TEST(RasterTest, TwoColourModeDrawsEveryNonZeroColourAsForeground) {
  Framebuffer fb(640, 200, true);
  drawLine(fb, 0, 0, 10, 0, 4);
  drawPoint(fb, 20, 20, 9);
  fillBox(fb, 30, 30, 31, 31, 1);
  drawEllipse(fb, 100, 100, 5, 2, 12);
  EXPECT_EQ(fb.get(5, 0), 15);
  EXPECT_EQ(fb.get(20, 20), 15);
  EXPECT_EQ(fb.get(30, 31), 15);
  EXPECT_EQ(fb.get(105, 100), 15);
  for (auto p : fb.data()) EXPECT_TRUE(p == 0 || p == 15);
  drawLine(fb, 0, 0, 10, 0, 0);  // colour 0 still erases
  EXPECT_EQ(fb.get(5, 0), 0);

  // A framebuffer of the same size without the two-colour flag keeps colour 4 as it is, so the
  // change to 15 depends on the flag and not on the 200 lines.
  Framebuffer colour(640, 200, false);
  colour.set(1, 1, 4);
  EXPECT_EQ(colour.get(1, 1), 4);
}

TEST(RasterTest, PixelAspectMakesCirclesRoundOnAFourByThreeDisplay) {
  // The aspect is the line count over 480, the number of lines at which 640 columns give square
  // pixels on a 4:3 display. A circle 20 pixels wide in radius is therefore about 14.6 rows high
  // at 350 lines.
  EXPECT_FLOAT_EQ(pixelAspect(350), 350.0f / 480.0f);
  EXPECT_FLOAT_EQ(pixelAspect(200), 200.0f / 480.0f);
}

}  // namespace
}  // namespace velt
