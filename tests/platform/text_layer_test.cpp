// The text layer's grid of characters and its conversion to UTF-8 for the text dump.
#include "platform/text_layer.h"

#include <gtest/gtest.h>

#include "platform/cp437.h"

namespace velt {
namespace {

// Checks a grid of 25 rows by 80 columns, addressed from 1, and separately the conversion of code
// page 437 bytes to UTF-8. Each test builds its own layer, so no state passes from one to the
// next.
TEST(TextLayerTest, StartsBlankWithTheCursorHome) {
  TextLayer layer;
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(layer.row(row), std::string(80, ' '));
  EXPECT_EQ(layer.cursorRow, 1);
  EXPECT_EQ(layer.cursorColumn, 1);
}

TEST(TextLayerTest, CellsOutsideTheLayerAreIgnoredAndReadBlank) {
  TextLayer layer;
  layer.set(0, 1, 'x');
  layer.set(26, 1, 'x');
  layer.set(1, 81, 'x');
  layer.set(1, 0, 'x');
  // The last cell inside the layer. The four writes before it each miss by one; a column 81 that
  // ran on into row 2 would show in the rows compared below.
  layer.set(25, 80, 'z');
  for (int row = 1; row <= 24; ++row) EXPECT_EQ(layer.row(row), std::string(80, ' '));
  EXPECT_EQ(layer.at(25, 80), 'z');
  EXPECT_EQ(layer.at(0, 5), ' ');
  EXPECT_EQ(layer.at(25, 81), ' ');
  EXPECT_EQ(layer.row(26), std::string(80, ' '));
}

TEST(TextLayerTest, ScrollingLosesRowOneAndBlanksRow25) {
  TextLayer layer;
  layer.set(1, 1, 'a');
  layer.set(2, 1, 'b');
  layer.set(25, 1, 'y');
  layer.scrollUp();
  EXPECT_EQ(layer.at(1, 1), 'b');
  EXPECT_EQ(layer.at(24, 1), 'y');
  EXPECT_EQ(layer.row(25), std::string(80, ' '));
}

TEST(TextLayerTest, Cp437TextBecomesUtf8) {
  struct Case {
    const char* legend;
    std::string cp437, utf8;
  };
  // The byte 0 case needs std::string(1, '\0'): a plain "\0" literal would convert to an empty
  // string and the zero byte would never reach the conversion.
  const Case cases[] = {
      {"ASCII unchanged", "N0CALL-9 > 12.5", "N0CALL-9 > 12.5"},
      {"double box corners and line", "\xC9\xCD\xBB\xC8\xBC", "╔═╗╚╝"},
      {"single box lines and crossing", "\xDA\xC4\xBF\xB3\xC5", "┌─┐│┼"},
      {"shades and blocks", "\xB0\xB1\xB2\xDB\xDF", "░▒▓█▀"},
      {"degree, plus-minus, Greek", "\xF8\xF1\xE0\xE3", "°±απ"},
      {"accented letters", "\x82\x81\xA4", "éüñ"},
      {"graphic control characters", "\x01\x18\x7F", "☺↑⌂"},
      {"byte 0 shows as a blank", std::string(1, '\0'), " "},
  };
  for (const auto& c : cases) EXPECT_EQ(cp437ToUtf8(c.cp437), c.utf8) << c.legend;
}

}  // namespace
}  // namespace velt
