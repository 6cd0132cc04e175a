// The PC's drawing primitives as free functions on a Framebuffer: lines with dash masks, boxes,
// points, and circles and arcs with a vertical radius of their own.
//
// Coordinates are pixels (x to the right, y downwards) given as single-precision numbers. Each is
// rounded to the nearest whole pixel, a half going to the even pixel as the PC's numeric
// conversion does (10.5 -> 10, 11.5 -> 12, -0.5 -> 0). Whatever falls outside the framebuffer is
// clipped pixel by pixel, so the pixels inside are exactly those of the unclipped figure.
// Coordinates that are not numbers (NaN, infinite) draw nothing.
#pragma once

#include <cstdint>

#include "platform/framebuffer.h"

namespace velt {

// The pixel a coordinate falls on (see above); values beyond +-2^40 are held there.
std::int64_t pixelCoordinate(float value);

// The vertical radius of a circle per pixel of horizontal radius that makes it look round when the
// picture fills a 4:3 display: (4 / 3) x (height / 640), that is 350/480 on 350 lines and 200/480
// on 200 lines.
float pixelAspect(int heightPx);

// A line from (x1, y1) to (x2, y2), both ends drawn, pixel by pixel in Bresenham's order from the
// first end. The 16-bit dash mask gives one bit per pixel step, bit 15 first, and repeats every 16
// steps: 0xFFFF is solid, 0 draws nothing, 0xF0F0 four on and four off. The pattern is anchored at
// the first end, so clipping does not shift it.
void drawLine(Framebuffer& framebuffer, float x1, float y1, float x2, float y2, int colour,
              std::uint16_t mask = 0xFFFF);

// The outline of the rectangle with corners (x1, y1) and (x2, y2), in any order; edges outside the
// framebuffer are not drawn.
void drawBox(Framebuffer& framebuffer, float x1, float y1, float x2, float y2, int colour);

// The rectangle with those corners, filled (edges included).
void fillBox(Framebuffer& framebuffer, float x1, float y1, float x2, float y2, int colour);

void drawPoint(Framebuffer& framebuffer, float x, float y, int colour);

// An ellipse around (x, y) with the horizontal radius rx and the vertical radius ry (pixels).
// The outline is connected: every column and every row it crosses gets its nearest pixel.
void drawEllipse(Framebuffer& framebuffer, float x, float y, float rx, float ry, int colour);

// The part of that ellipse from startRadians counter-clockwise to endRadians, angles measured
// counter-clockwise from +x as the figure appears on the display (up is y decreasing), both ends
// included. Angles are taken modulo a full turn; start and end a full turn (or more) apart give the
// whole ellipse.
void drawEllipseArc(Framebuffer& framebuffer, float x, float y, float rx, float ry, int colour,
                    float startRadians, float endRadians);

}  // namespace velt
