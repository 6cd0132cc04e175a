// The 16 colours of the EGA palette by name: every colour the program draws or writes is one of
// these palette indices.
#pragma once

namespace velt::colour {

constexpr int black = 0;
constexpr int blue = 1;
constexpr int green = 2;
constexpr int cyan = 3;
constexpr int red = 4;
constexpr int magenta = 5;
constexpr int brown = 6;
constexpr int lightGrey = 7;
constexpr int darkGrey = 8;
constexpr int lightBlue = 9;
constexpr int lightGreen = 10;
constexpr int lightCyan = 11;
constexpr int lightRed = 12;
constexpr int lightMagenta = 13;
constexpr int yellow = 14;
constexpr int white = 15;

// The frame colours shared by every screen: prompts, status and titles, warnings, the
// shared-port toggling.
constexpr int promptFrame = lightCyan;
constexpr int statusFrame = yellow;
constexpr int warningFrame = lightRed;
constexpr int sharedPortFrame = lightGreen;

// The colours of the polyline layers of the map files (velt-mapgen writes them; the display
// toggles hide the roads, the water and the boundaries by colour).
constexpr int boundary = brown;
constexpr int coast = lightCyan;
constexpr int lake = lightCyan;
constexpr int river = cyan;
constexpr int roadMajor = lightRed;
constexpr int roadMinor = red;
constexpr int roadLocal = lightGrey;

// The dark counterpart of a bright colour (light blue to white become blue to light grey); the
// others stay as they are.
constexpr int dimmed(int c) {
  return c > darkGrey ? c - 8 : c;
}

}  // namespace velt::colour
