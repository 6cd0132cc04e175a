// Symbol glyphs: every symbol character on a sheet compared with reference pictures, the
// range-dependent marks, the fixed colours, and the symbols of the object-type letters.
#include "map/glyphs.h"

#include <gtest/gtest.h>

#include "map_test_support.h"

namespace velt::test {
namespace {

constexpr int sheetColumns = 8;
constexpr int sheetRows = 3;
constexpr int cellWidth = 80;
constexpr int cellHeight = 112;  // eight text rows

// Draws the characters of one sheet, each in its cell with the character written at the cell's
// top-left corner, at a range where the marks of "G" and "?" are small circles.
void drawSheet(Rig& rig, int first) {
  DataStore& store = rig.store();
  setView(store, 40, 100, 1024);
  rig.screen().clear();
  for (int i = 0; i < sheetColumns * sheetRows; ++i) {
    const int code = first + i;
    if (code > 126) break;
    const int column = i % sheetColumns, row = i / sheetColumns;
    rig.screen().locate(row * 8 + 1, column * 10 + 1);
    rig.screen().print(std::string(1, static_cast<char>(code)), false);
    drawGlyph(store, static_cast<char>(code), static_cast<float>(column * cellWidth + 40),
              static_cast<float>(row * cellHeight + 64), 10);
  }
}

TEST(GlyphsTest, EverySymbolCharacterMatchesItsSheet) {
  // Sheets of 24 characters from the blank to "~", drawn in light green (fixed colours show).
  for (int first = 32; first <= 126; first += sheetColumns * sheetRows) {
    SCOPED_TRACE(first);
    Rig rig;
    drawSheet(rig, first);
    expectGolden(rig.screen().pixels(), "glyph_sheet_" + std::to_string(first));
  }
}

TEST(GlyphsTest, TheGridAndApproximateMarksDependOnTheRange) {
  Rig rig;
  // symbol, range: the marks of "G" (over 64 miles) and "?" (over 4 miles)
  const std::pair<char, float> cases[] = {{'G', 100}, {'G', 1024}, {'?', 8}, {'?', 64}};
  int column = 0;
  for (const auto& [symbol, range] : cases) {
    setView(rig.store(), 40, 100, range);
    drawGlyph(rig.store(), symbol, static_cast<float>(80 + column * 160), 250, 10);
    ++column;
  }
  expectGolden(rig.screen().pixels(), "glyph_marks");
}

TEST(GlyphsTest, GridSquareCircleAtRange100IsCentredRightAndAbove) {
  Rig rig;
  setView(rig.store(), 40, 100, 100);
  drawGlyph(rig.store(), 'G', 320, 175, 10);
  // R = 81.92: radius 122.88 centred 49.15 right and 16.38 up, in the dot colour (15).
  Screen reference;
  reference.circle(320 + 49.152f, 175 - 16.384f, 122.88f, 15);
  EXPECT_TRUE(rig.screen().pixels().data() == reference.pixels().data());
}

TEST(GlyphsTest, NoMarkAtAllForGridSquaresAt64MilesOrApproximatesAt4) {
  // symbol, range
  const std::pair<char, float> cases[] = {{'G', 64}, {'?', 4}};
  for (const auto& [symbol, range] : cases) {
    SCOPED_TRACE(symbol);
    Rig rig;
    setView(rig.store(), 40, 100, range);
    drawGlyph(rig.store(), symbol, 320, 175, 10);
    EXPECT_EQ(countLit(rig, 0, 0, 639, 349), 0);
  }
}

TEST(GlyphsTest, UnknownSymbolsShowOnlyTheDotInTheDotColour) {
  Rig rig;
  setView(rig.store(), 40, 100, 64);
  drawGlyph(rig.store(), 'k', 320, 175, 10);
  EXPECT_EQ(countLit(rig, 0, 0, 639, 349), countColour(rig, 310, 165, 330, 185, 15));
  EXPECT_GT(countColour(rig, 318, 173, 322, 177, 15), 0);
  EXPECT_LE(countLit(rig, 0, 0, 639, 349), 9);
  // With the tint display (text foreground not 15) the dot is red.
  Rig tinted;
  setView(tinted.store(), 40, 100, 64);
  tinted.screen().setColours(8, 15);
  drawGlyph(tinted.store(), 'k', 320, 175, 10);
  EXPECT_GT(countColour(tinted, 318, 173, 322, 177, 4), 0);
  EXPECT_EQ(countColour(tinted, 0, 0, 639, 349, 15), 0);
}

TEST(GlyphsTest, FireKeepsItsOwnColours) {
  Rig rig;
  setView(rig.store(), 40, 100, 64);
  drawGlyph(rig.store(), ':', 320, 175, 10);
  EXPECT_EQ(countColour(rig, 0, 0, 639, 349, 10), 0);
  for (int colour : {12, 6, 4, 14}) EXPECT_GT(countColour(rig, 0, 0, 639, 349, colour), 0);
}

TEST(GlyphsTest, ObjectTypeLettersPickTheirSymbols) {
  const std::string letters = "@ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  const std::string symbols = "@'[o#!:&)},+.]x/;-=s\\(>W%Yz";
  for (std::size_t i = 0; i < letters.size(); ++i) {
    SCOPED_TRACE(letters[i]);
    EXPECT_EQ(selectSymbol(letters[i]), symbols[i]);
  }
  EXPECT_EQ(selectSymbol('v'), '>');
  EXPECT_EQ(selectSymbol('`'), '`');
  EXPECT_EQ(selectSymbol('*'), '*');
}

TEST(GlyphsTest, WeatherKeysPickTheirSymbols) {
  const std::string keys = "ACEFGKPRSWBHOQT$";
  const std::string symbols = "a(ewgbp\"*_BHOQT$";
  for (std::size_t i = 0; i < keys.size(); ++i) {
    SCOPED_TRACE(keys[i]);
    EXPECT_EQ(weatherSymbol(keys[i]), symbols[i]);
  }
}

}  // namespace
}  // namespace velt::test
