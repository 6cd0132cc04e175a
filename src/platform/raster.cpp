// The drawing primitives: exact integer lines with dash masks, boxes, points, ellipses and arcs,
// clipped at the framebuffer edge without walking the pixels outside it.
#include "platform/raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "base/segment_clip.h"
#include "platform/screen_geometry.h"

namespace velt {
namespace {

constexpr double heldPx = 1099511627776.0;  // 2^40
// Lines reaching beyond this are first cut down to it, so the integer steps cannot overflow.
constexpr double farPx = 1048576.0;  // 2^20
constexpr double fullTurn = 2 * std::numbers::pi;

std::int64_t roundPx(double value) {
  value = std::clamp(value, -heldPx, heldPx);
  return static_cast<std::int64_t>(std::nearbyint(value));
}

bool finite(float a, float b) {
  return std::isfinite(a) && std::isfinite(b);
}

// Cuts the segment to the square [-farPx, farPx]; t0 is where the kept part starts (0..1).
bool cutToFarSquare(double& ax, double& ay, double& bx, double& by, double& t0) {
  const std::optional<SegmentPart> part =
      clipSegment(ax, ay, bx, by, {-farPx, -farPx, farPx, farPx});
  if (!part) return false;
  const double sx = ax, sy = ay, dx = bx - ax, dy = by - ay;
  ax = sx + part->enter * dx;
  ay = sy + part->enter * dy;
  bx = sx + part->leave * dx;
  by = sy + part->leave * dy;
  t0 = part->enter;
  return true;
}

void plot(Framebuffer& fb, std::int64_t x, std::int64_t y, std::uint8_t colour) {
  if (x < 0 || y < 0 || x >= fb.width() || y >= fb.height()) return;
  fb.rowPixels(static_cast<int>(y))[x] = colour;
}

bool maskBit(std::uint16_t mask, std::int64_t step) {
  return (mask >> (15 - (step & 15))) & 1;
}

// Walks the line from (x0, y0) with `major` the coordinate that changes by one each step.
// Pixel i of the walk has minor offset round(i * dMinor / dMajor), a half rounding away from the
// first end. Only the steps whose major coordinate is inside the framebuffer are visited.
void walkLine(Framebuffer& fb, std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
              std::uint8_t colour, std::uint16_t mask, std::int64_t phase) {
  const std::int64_t dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
  const int sx = x1 >= x0 ? 1 : -1, sy = y1 >= y0 ? 1 : -1;
  const bool xMajor = dx >= dy;
  const std::int64_t dMajor = xMajor ? dx : dy, dMinor = xMajor ? dy : dx;
  const std::int64_t major0 = xMajor ? x0 : y0, minor0 = xMajor ? y0 : x0;
  const int sMajor = xMajor ? sx : sy, sMinor = xMajor ? sy : sx;
  const std::int64_t majorLimit = xMajor ? fb.width() : fb.height();
  const std::int64_t minorLimit = xMajor ? fb.height() : fb.width();

  // The range of steps i whose major coordinate major0 + sMajor * i lies in [0, majorLimit).
  std::int64_t first, last;
  if (sMajor > 0) {
    first = std::max<std::int64_t>(0, -major0);
    last = std::min(dMajor, majorLimit - 1 - major0);
  } else {
    first = std::max<std::int64_t>(0, major0 - (majorLimit - 1));
    last = std::min(dMajor, major0);
  }
  if (first > last) return;

  if (dMajor == 0) {
    if (maskBit(mask, phase)) plot(fb, x0, y0, colour);
    return;
  }
  const std::int64_t twoMajor = 2 * dMajor, twoMinor = 2 * dMinor;
  const std::int64_t start = 2 * first * dMinor + dMajor;
  std::int64_t offset = start / twoMajor, remainder = start % twoMajor;
  for (std::int64_t i = first; i <= last; ++i) {
    if (maskBit(mask, phase + i)) {
      const std::int64_t major = major0 + sMajor * i;
      const std::int64_t minor = minor0 + sMinor * offset;
      if (minor >= 0 && minor < minorLimit) {
        const int x = static_cast<int>(xMajor ? major : minor);
        const int y = static_cast<int>(xMajor ? minor : major);
        fb.rowPixels(y)[x] = colour;
      }
    }
    remainder += twoMinor;
    if (remainder >= twoMajor) {
      remainder -= twoMajor;
      ++offset;
    }
  }
}

void horizontalSpan(Framebuffer& fb, std::int64_t xa, std::int64_t xb, std::int64_t y,
                    std::uint8_t colour) {
  if (y < 0 || y >= fb.height()) return;
  xa = std::max<std::int64_t>(xa, 0);
  xb = std::min<std::int64_t>(xb, fb.width() - 1);
  if (xa > xb) return;
  std::memset(fb.rowPixels(static_cast<int>(y)) + xa, colour,
              static_cast<std::size_t>(xb - xa + 1));
}

void verticalSpan(Framebuffer& fb, std::int64_t x, std::int64_t ya, std::int64_t yb,
                  std::uint8_t colour) {
  if (x < 0 || x >= fb.width()) return;
  ya = std::max<std::int64_t>(ya, 0);
  yb = std::min<std::int64_t>(yb, fb.height() - 1);
  for (std::int64_t y = ya; y <= yb; ++y) fb.rowPixels(static_cast<int>(y))[x] = colour;
}

// Which angles of the ellipse are drawn.
struct AngleRange {
  bool whole = true;
  double start = 0, end = 0;  // in [0, fullTurn)
  bool contains(double angle) const {
    if (whole) return true;
    constexpr double slack = 1e-6;
    if (start <= end) return angle >= start - slack && angle <= end + slack;
    return angle >= start - slack || angle <= end + slack;
  }
};

double normalAngle(double a) {
  a = std::fmod(a, fullTurn);
  if (a < 0) a += fullTurn;
  if (a >= fullTurn) a = 0;
  return a;
}

// The integer offsets in [0, maxOffset] for which centre + offset or centre - offset lies in
// [0, limit): two intervals, visited without repeating their overlap.
template <typename Visit>
void visitOffsets(std::int64_t centre, std::int64_t maxOffset, std::int64_t limit, Visit visit) {
  std::int64_t aLo = std::max<std::int64_t>(0, -centre);  // centre + offset inside
  std::int64_t aHi = std::min(maxOffset, limit - 1 - centre);
  std::int64_t bLo = std::max<std::int64_t>(0, centre - (limit - 1));  // centre - offset inside
  std::int64_t bHi = std::min(maxOffset, centre);
  if (aLo > aHi) {
    aLo = bLo;
    aHi = bHi;
    bLo = 1;
    bHi = 0;
  }
  if (bLo <= bHi && bLo <= aHi + 1 && aLo <= bHi + 1) {  // overlapping or touching: one run
    aLo = std::min(aLo, bLo);
    aHi = std::max(aHi, bHi);
    bLo = 1;
    bHi = 0;
  }
  for (std::int64_t o = aLo; o <= aHi; ++o) visit(o);
  for (std::int64_t o = bLo; o <= bHi; ++o) visit(o);
}

void ellipse(Framebuffer& fb, float xf, float yf, float rxf, float ryf, int colourIndex,
             const AngleRange& angles) {
  if (!finite(xf, yf) || !finite(rxf, ryf)) return;
  const std::uint8_t colour = fb.storedColour(colourIndex);
  const std::int64_t cx = roundPx(xf), cy = roundPx(yf);
  const double rx = std::min(std::fabs(double(rxf)), heldPx);
  const double ry = std::min(std::fabs(double(ryf)), heldPx);
  if (cx + roundPx(rx) < 0 || cx - roundPx(rx) >= fb.width() || cy + roundPx(ry) < 0 ||
      cy - roundPx(ry) >= fb.height())
    return;

  // One point of each quadrant for the offsets (dx, dy) whose direction on the display has cosine
  // c and sine s (both >= 0).
  auto plot4 = [&](std::int64_t dx, std::int64_t dy, double c, double s) {
    if (angles.whole) {
      // A whole ellipse holds every angle: nothing to look up.
      plot(fb, cx + dx, cy - dy, colour);
      plot(fb, cx - dx, cy - dy, colour);
      plot(fb, cx - dx, cy + dy, colour);
      plot(fb, cx + dx, cy + dy, colour);
      return;
    }
    const double a = std::atan2(s, c);
    if (angles.contains(a)) plot(fb, cx + dx, cy - dy, colour);
    if (angles.contains(normalAngle(std::numbers::pi - a))) plot(fb, cx - dx, cy - dy, colour);
    if (angles.contains(normalAngle(std::numbers::pi + a))) plot(fb, cx - dx, cy + dy, colour);
    if (angles.contains(normalAngle(fullTurn - a))) plot(fb, cx + dx, cy + dy, colour);
  };

  // A zero radius gives a single point; one zero radius gives the line across the figure.
  if (rx == 0 && ry == 0) {
    plot4(0, 0, 1, 0);
    return;
  }
  // Every column: the nearest pixel row of the outline.
  visitOffsets(cx, static_cast<std::int64_t>(std::floor(rx)), fb.width(), [&](std::int64_t dx) {
    const double c = rx == 0 ? 0 : std::min(1.0, dx / rx);
    const double s = std::sqrt(1 - c * c);
    plot4(dx, roundPx(ry * s), c, s);
  });
  // Every row: the nearest pixel column of the outline.
  visitOffsets(cy, static_cast<std::int64_t>(std::floor(ry)), fb.height(), [&](std::int64_t dy) {
    const double s = ry == 0 ? 0 : std::min(1.0, dy / ry);
    const double c = std::sqrt(1 - s * s);
    plot4(roundPx(rx * c), dy, c, s);
  });
}

}  // namespace

std::int64_t pixelCoordinate(float value) {
  if (std::isnan(value)) return 0;
  return roundPx(value);
}

float pixelAspect(int heightPx) {
  return (4.0f / 3.0f) * (static_cast<float>(heightPx) / screenWidthPx);
}

void drawLine(Framebuffer& fb, float x1, float y1, float x2, float y2, int colour,
              std::uint16_t mask) {
  if (mask == 0 || !finite(x1, y1) || !finite(x2, y2)) return;
  double ax = x1, ay = y1, bx = x2, by = y2;
  std::int64_t phase = 0;
  if (std::fabs(ax) > farPx || std::fabs(ay) > farPx || std::fabs(bx) > farPx ||
      std::fabs(by) > farPx) {
    const double steps = std::max(std::fabs(bx - ax), std::fabs(by - ay));
    double t0 = 0;
    if (!cutToFarSquare(ax, ay, bx, by, t0)) return;
    phase = static_cast<std::int64_t>(std::nearbyint(std::fmod(steps * t0, 16.0)));
  }
  const std::int64_t x0 = roundPx(ax), y0 = roundPx(ay), xe = roundPx(bx), ye = roundPx(by);
  if ((x0 < 0 && xe < 0) || (y0 < 0 && ye < 0) || (x0 >= fb.width() && xe >= fb.width()) ||
      (y0 >= fb.height() && ye >= fb.height()))
    return;
  walkLine(fb, x0, y0, xe, ye, fb.storedColour(colour), mask, phase);
}

void drawBox(Framebuffer& fb, float x1, float y1, float x2, float y2, int colour) {
  if (!finite(x1, y1) || !finite(x2, y2)) return;
  const std::int64_t xa = std::min(roundPx(x1), roundPx(x2)),
                     xb = std::max(roundPx(x1), roundPx(x2));
  const std::int64_t ya = std::min(roundPx(y1), roundPx(y2)),
                     yb = std::max(roundPx(y1), roundPx(y2));
  const std::uint8_t c = fb.storedColour(colour);
  horizontalSpan(fb, xa, xb, ya, c);
  horizontalSpan(fb, xa, xb, yb, c);
  verticalSpan(fb, xa, ya, yb, c);
  verticalSpan(fb, xb, ya, yb, c);
}

void fillBox(Framebuffer& fb, float x1, float y1, float x2, float y2, int colour) {
  if (!finite(x1, y1) || !finite(x2, y2)) return;
  const std::int64_t xa = std::min(roundPx(x1), roundPx(x2)),
                     xb = std::max(roundPx(x1), roundPx(x2));
  const std::int64_t ya = std::max<std::int64_t>(std::min(roundPx(y1), roundPx(y2)), 0);
  const std::int64_t yb =
      std::min<std::int64_t>(std::max(roundPx(y1), roundPx(y2)), fb.height() - 1);
  const std::uint8_t c = fb.storedColour(colour);
  for (std::int64_t y = ya; y <= yb; ++y) horizontalSpan(fb, xa, xb, y, c);
}

void drawPoint(Framebuffer& fb, float x, float y, int colour) {
  if (!finite(x, y)) return;
  const std::int64_t px = roundPx(x), py = roundPx(y);
  if (px < 0 || py < 0 || px >= fb.width() || py >= fb.height()) return;
  fb.set(static_cast<int>(px), static_cast<int>(py), colour);
}

void drawEllipse(Framebuffer& fb, float x, float y, float rx, float ry, int colour) {
  ellipse(fb, x, y, rx, ry, colour, AngleRange{});
}

void drawEllipseArc(Framebuffer& fb, float x, float y, float rx, float ry, int colour,
                    float startRadians, float endRadians) {
  if (!finite(startRadians, endRadians)) return;
  AngleRange angles;
  angles.whole = std::fabs(double(endRadians) - double(startRadians)) >= fullTurn - 1e-6;
  angles.start = normalAngle(startRadians);
  angles.end = normalAngle(endRadians);
  ellipse(fb, x, y, rx, ry, colour, angles);
}

}  // namespace velt
