// The title screen: the station's name in large outline letters, its banner boxes and frame.
#pragma once

#include <string_view>

namespace velt {

struct DataStore;

// One outline letter: a header of three 3-digit numbers (point count n, x origin, y origin) and
// the n - 1 further points of its polyline, each "xxx yyy", separated by ", ".
struct StrokeLetter {
  std::string_view header;
  std::string_view points;
  int colour;
};

// Draws one letter: a polyline from the origin through the points, x unchanged and every y drawn
// at (y x verticalFactor + 20) x 0.8.
void drawStrokeLetter(DataStore& store, const StrokeLetter& letter, float verticalFactor);

// Clears the screen and draws the title: the letters V, E, L, T (colours 12, 11, 14, 13), the
// light-red box around rows 14-16 and the light-cyan box around row 11, "HAM Radio Version" and
// the version at row 16, column 12, and the yellow frame from (0, 0) to (638, 21h).
void drawTitleScreen(DataStore& store);

}  // namespace velt
