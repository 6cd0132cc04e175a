// The title screen drawn once at start-up: outline letters spelling the station's name and banners.
#include "app/title_screen.h"

#include <array>
#include <string>

#include "app/data_store.h"
#include "core/number_text.h"
#include "platform/ega_colours.h"
#include "platform/screen_geometry.h"

namespace velt {

namespace {

// The letters V, E, L and T, side by side above text row 11. Coordinates are in the 350-line
// layout; every y passes through the vertical transform when drawn.
constexpr std::array<StrokeLetter, 4> titleLetters{{
    {"008 030 010", "060 010, 085 110, 110 010, 140 010, 100 140, 070 140, 030 010",
     colour::lightRed},
    {"013 180 010",
     "290 010, 290 035, 212 035, 212 062, 275 062, 275 088, 212 088, 212 115, 290 115, 290 140, "
     "180 140, 180 010",
     colour::lightCyan},
    {"007 330 010", "362 010, 362 115, 440 115, 440 140, 330 140, 330 010", colour::yellow},
    {"009 480 010", "610 010, 610 035, 561 035, 561 140, 529 140, 529 035, 480 035, 480 010",
     colour::lightMagenta},
}};

constexpr int versionRow = 16;
constexpr int versionColumn = 12;
constexpr int bannerRow = 11;
constexpr int taglineRow = 14;
constexpr const char* bannerText = "Live vector map of the stations heard on your packet channel";
constexpr const char* taglineText = "Positions, messages, objects, weather and bearings by TNC";

float titleY(float y, float verticalFactor) {
  return (y * verticalFactor + 20) * 0.8f;
}

}  // namespace

void drawStrokeLetter(DataStore& store, const StrokeLetter& letter, float verticalFactor) {
  Screen& screen = store.platform.screen();
  std::string_view header = letter.header;
  int count = static_cast<int>(textValue(header.substr(0, 3)));
  float x = textValue(header.substr(4, 3));
  float y = textValue(header.substr(8, 3));
  std::string_view points = letter.points;
  for (int point = 1; point < count && !points.empty(); ++point) {
    float nextX = textValue(points.substr(0, 3));
    float nextY = textValue(points.substr(4, 3));
    screen.line(x, titleY(y, verticalFactor), nextX, titleY(nextY, verticalFactor), letter.colour);
    x = nextX;
    y = nextY;
    points.remove_prefix(std::min<std::size_t>(points.size(), 9));  // "xxx yyy, "
  }
}

void drawTitleScreen(DataStore& store) {
  Screen& screen = store.platform.screen();
  const float v = store.geometry.F;
  screen.clear();
  for (const StrokeLetter& letter : titleLetters) drawStrokeLetter(store, letter, v);
  screen.locate(bannerRow,
                (textColumns - static_cast<int>(std::string_view(bannerText).size())) / 2 + 1);
  screen.print(bannerText, false);
  screen.locate(taglineRow, versionColumn);
  screen.print(taglineText, false);
  // The banner cells are drawn before the boxes, whose lines pass through them.
  screen.box(17, 176 * v, 624, 230 * v, colour::lightRed);
  screen.box(17, 140 * v, 624, 154 * v, colour::lightCyan);
  screen.locate(versionRow, versionColumn);
  screen.print(std::string("HAM Radio Version ") + versionText, true);
  screen.box(0, 0, screenRightPx - 1, store.program.rows.h21, colour::statusFrame);
}

}  // namespace velt
