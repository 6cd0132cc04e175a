// The screen as the operator sees it: text cells at their pixel rows, wrapping, scrolling, tabs,
// colours, the screen modes, and the primitives with the pixel aspect and the last point.
#include "platform/screen.h"

#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

#include "platform/fonts.h"

namespace velt {
namespace {

constexpr float pi = std::numbers::pi_v<float>;

// Which colours a rectangle of pixels holds.
struct CellColours {
  int count[16] = {};
  bool only(int a, int b) const {
    for (int i = 0; i < 16; ++i)
      if (count[i] && i != a && i != b) return false;
    return true;
  }
};

CellColours coloursIn(const Screen& s, int x0, int y0, int width, int height) {
  CellColours c;
  for (int y = y0; y < y0 + height; ++y)
    for (int x = x0; x < x0 + width; ++x) ++c.count[s.pixels().get(x, y)];
  return c;
}

std::string trimmed(std::string row) {
  while (!row.empty() && row.back() == ' ') row.pop_back();
  return row;
}

TEST(ScreenTest, ModesHaveTheirSizesAndRowHeights) {
  struct Case {
    ScreenMode mode;
    int height, rowHeight;
    bool twoColour;
  };
  const Case cases[] = {{ScreenMode::ega, 350, 14, false},
                        {ScreenMode::cga, 200, 8, false},
                        {ScreenMode::mono, 200, 8, true},
                        {ScreenMode::text, 350, 14, false}};
  for (const auto& c : cases) {
    Screen s;
    s.locate(5, 5);
    s.print("x");
    s.setMode(c.mode);
    EXPECT_EQ(s.mode(), c.mode);
    EXPECT_EQ(s.pixels().width(), 640);
    EXPECT_EQ(s.heightPx(), c.height);
    EXPECT_EQ(s.rowHeightPx(), c.rowHeight);
    EXPECT_EQ(s.pixels().twoColour(), c.twoColour);
    EXPECT_EQ(trimmed(s.textRow(5)), "");  // a new mode starts cleared
    EXPECT_EQ(s.cursorRow(), 1);
    EXPECT_EQ(s.cursorColumn(), 1);
  }
}

TEST(ScreenTest, TextLandsOnTheCellOfItsRowAndColumn) {
  for (ScreenMode mode : {ScreenMode::ega, ScreenMode::cga}) {
    Screen s;
    s.setMode(mode);
    const int h = s.rowHeightPx();
    s.setColours(14, 0);
    s.locate(3, 5);
    s.print("A", false);
    EXPECT_EQ(s.textRow(3).substr(4, 1), "A");
    EXPECT_EQ(s.cursorRow(), 3);
    EXPECT_EQ(s.cursorColumn(), 6);
    const CellColours cell = coloursIn(s, 32, 2 * h, 8, h);
    EXPECT_GT(cell.count[14], 0) << h;
    EXPECT_TRUE(cell.only(14, 0)) << h;
    int elsewhere = 0;
    for (int y = 0; y < s.heightPx(); ++y)
      for (int x = 0; x < 640; ++x)
        if (s.pixels().get(x, y) && (x < 32 || x >= 40 || y < 2 * h || y >= 3 * h)) ++elsewhere;
    EXPECT_EQ(elsewhere, 0) << h;
  }
}

TEST(ScreenTest, WrittenCellsPaintTheirBackgroundColour) {
  Screen s;
  s.filledBox(0, 0, 639, 349, 4);
  s.setColours(14, 1);
  s.locate(1, 1);
  s.print(" A", false);
  const CellColours blank = coloursIn(s, 0, 0, 8, 14), letter = coloursIn(s, 8, 0, 8, 14);
  EXPECT_EQ(blank.count[1], 8 * 14);
  EXPECT_GT(letter.count[14], 10);
  EXPECT_GT(letter.count[1], 10);
  EXPECT_TRUE(letter.only(14, 1));
  EXPECT_EQ(s.pixels().get(16, 0), 4);  // the next cell was not written
  EXPECT_EQ(s.foreground(), 14);
  EXPECT_EQ(s.background(), 1);
}

// The two-colour mode has no text colours: every text is white on black, also what the colour
// modes would show as black on yellow or cyan on blue.
TEST(ScreenTest, TwoColourTextIsWhiteOnBlack) {
  const int colours[][2] = {{10, 0}, {0, 14}, {11, 1}};
  for (const auto& c : colours) {
    Screen s;
    s.setMode(ScreenMode::mono);
    s.setColours(c[0], c[1]);
    s.print("W", false);
    const CellColours cell = coloursIn(s, 0, 0, 8, 8);
    EXPECT_GT(cell.count[15], 10) << c[0] << " on " << c[1];
    EXPECT_GT(cell.count[0], 10) << c[0] << " on " << c[1];
    EXPECT_TRUE(cell.only(15, 0));
  }
}

TEST(ScreenTest, TextPastColumn80WrapsToTheNextRow) {
  Screen s;
  s.locate(1, 78);
  s.print("ABCDE", false);
  EXPECT_EQ(s.textRow(1).substr(77), "ABC");
  EXPECT_EQ(trimmed(s.textRow(2)), "DE");
  EXPECT_EQ(s.cursorRow(), 2);
  EXPECT_EQ(s.cursorColumn(), 3);
}

TEST(ScreenTest, AFullRowEndedLeavesNoEmptyRow) {
  Screen s;
  s.locate(4, 1);
  s.print(std::string(80, '='));
  s.print("next");
  EXPECT_EQ(s.textRow(4), std::string(80, '='));
  EXPECT_EQ(trimmed(s.textRow(5)), "next");
  EXPECT_EQ(s.cursorRow(), 6);
  EXPECT_EQ(s.cursorColumn(), 1);
}

TEST(ScreenTest, LineEndsMoveToColumnOneOfTheNextRow) {
  Screen s;
  s.locate(7, 20);
  s.print("one");
  EXPECT_EQ(s.cursorRow(), 8);
  EXPECT_EQ(s.cursorColumn(), 1);
  s.print("two", false);
  s.print("three", false);
  EXPECT_EQ(trimmed(s.textRow(8)), "twothree");
  EXPECT_EQ(s.cursorColumn(), 9);
}

TEST(ScreenTest, TextPastRow25ScrollsPixelsAndTextUpOneRow) {
  for (ScreenMode mode : {ScreenMode::ega, ScreenMode::cga}) {
    Screen s;
    s.setMode(mode);
    const int h = s.rowHeightPx();
    for (int row = 1; row <= 25; ++row) {
      s.locate(row, 1);
      s.print("row " + std::to_string(row), false);
    }
    s.point(600, h + 3, 12);  // on text row 2
    s.locate(25, 10);
    s.print("last");  // ending the line on row 25 scrolls
    EXPECT_EQ(trimmed(s.textRow(1)), "row 2");
    EXPECT_EQ(trimmed(s.textRow(23)), "row 24");
    EXPECT_EQ(trimmed(s.textRow(24)), "row 25   last");
    EXPECT_EQ(trimmed(s.textRow(25)), "");
    EXPECT_EQ(s.cursorRow(), 25);
    EXPECT_EQ(s.cursorColumn(), 1);
    EXPECT_EQ(s.pixels().get(600, 3), 12) << h;
    EXPECT_EQ(s.pixels().get(600, h + 3), 0) << h;
    EXPECT_EQ(coloursIn(s, 0, 24 * h, 640, h).count[0], 640 * h) << h;  // row 25 is blank
  }
}

TEST(ScreenTest, WritingTheLastCellWithoutLineEndDoesNotScroll) {
  Screen s;
  s.locate(1, 1);
  s.print("top", false);
  s.locate(25, 1);
  s.print(std::string(80, '-'), false);
  EXPECT_EQ(trimmed(s.textRow(1)), "top");
  EXPECT_EQ(s.textRow(25), std::string(80, '-'));
  s.print("!", false);  // the next character wraps and scrolls
  EXPECT_EQ(s.textRow(24), std::string(80, '-'));
  EXPECT_EQ(trimmed(s.textRow(25)), "!");
}

TEST(ScreenTest, TabMovesToTheColumnWritingBlanks) {
  Screen s;
  s.locate(2, 1);
  s.print("XXXXXXXXXXXXXXXX", false);
  s.locate(2, 1);
  s.print("AB", false);
  s.tab(10);
  s.print("C", false);
  EXPECT_EQ(trimmed(s.textRow(2)), "AB       CXXXXXX");
  EXPECT_EQ(s.cursorColumn(), 11);
  s.tab(5);  // already past column 5: the next row
  EXPECT_EQ(s.cursorRow(), 3);
  EXPECT_EQ(s.cursorColumn(), 5);
  s.tab(5);  // already there: stays
  EXPECT_EQ(s.cursorRow(), 3);
  EXPECT_EQ(s.cursorColumn(), 5);
}

TEST(ScreenTest, LocateHoldsTheCursorInsideTheLayer) {
  Screen s;
  s.locate(0, 0);
  EXPECT_EQ(s.cursorRow(), 1);
  EXPECT_EQ(s.cursorColumn(), 1);
  s.locate(30, 99);
  EXPECT_EQ(s.cursorRow(), 25);
  EXPECT_EQ(s.cursorColumn(), 81);
  s.locate(3, 80);
  EXPECT_EQ(s.cursorColumn(), 80);
}

// After column 80 the cursor reads 81 and stays on the row until the next character, so the
// last character written is always at cursorColumn() - 1 and a saved cursor can be restored.
TEST(ScreenTest, CursorJustPastColumn80) {
  Screen s;
  s.locate(5, 79);
  s.print("ab", false);
  EXPECT_EQ(s.cursorRow(), 5);
  EXPECT_EQ(s.cursorColumn(), 81);
  const int row = s.cursorRow(), column = s.cursorColumn();
  s.locate(1, 1);
  s.print("elsewhere", false);
  s.locate(row, column);
  s.print("c", false);
  EXPECT_EQ(s.textRow(5).substr(78), "ab");
  EXPECT_EQ(trimmed(s.textRow(6)), "c");
  s.locate(7, 81);
  s.print("", true);  // ending the line from just past column 80 moves down one row
  EXPECT_EQ(s.cursorRow(), 8);
  EXPECT_EQ(s.cursorColumn(), 1);
}

TEST(ScreenTest, ClearBlanksPixelsAndTextAndHomesTheCursor) {
  Screen s;
  s.locate(10, 10);
  s.print("hello");
  s.line(0, 0, 639, 349, 15);
  s.clear();
  EXPECT_EQ(trimmed(s.textRow(10)), "");
  for (auto p : s.pixels().data()) ASSERT_EQ(p, 0);
  EXPECT_EQ(s.cursorRow(), 1);
  EXPECT_EQ(s.cursorColumn(), 1);
}

TEST(ScreenTest, LetterGlyphDiffersFromBlankAndBoxDrawingHasItsShape) {
  Screen s;
  s.print("A \xC4\xB3\xC9", false);
  const CellColours a = coloursIn(s, 0, 0, 8, 14), blank = coloursIn(s, 8, 0, 8, 14);
  EXPECT_GT(a.count[15], 10);
  EXPECT_EQ(blank.count[15], 0);
  // 0xC4 (horizontal line): some pixel row of the cell is set all across.
  bool fullRow = false;
  for (int y = 0; y < 14; ++y) {
    int n = 0;
    for (int x = 16; x < 24; ++x) n += s.pixels().get(x, y) != 0;
    fullRow |= n == 8;
  }
  EXPECT_TRUE(fullRow);
  // 0xB3 (vertical line): some pixel column of the cell is set all the way down.
  bool fullColumn = false;
  for (int x = 24; x < 32; ++x) {
    int n = 0;
    for (int y = 0; y < 14; ++y) n += s.pixels().get(x, y) != 0;
    fullColumn |= n == 14;
  }
  EXPECT_TRUE(fullColumn);
  EXPECT_EQ(static_cast<unsigned char>(s.textRow(1)[4]), 0xC9);
}

// The console fonts carry ASCII, the box-drawing and block characters and most others of CP437
// (their double box lines look like the single ones); what they lack shows as '?'.
TEST(ScreenTest, FontsGiveCp437CharactersTheirGlyphs) {
  for (int rowHeight : {14, 8}) {
    const Font& font = fontForRowHeight(rowHeight);
    EXPECT_EQ(font.heightPx, rowHeight);
    for (int c = 0; c < 256; ++c) {
      const bool needed = (c >= 0x20 && c < 0x7F) || (c >= 0xB0 && c <= 0xDF) || c == 0xF8 ||
                          c == 0xF1 || c == 0x10 || c == 0x11 || c == 0x18 || c == 0x19;
      if (needed) {
        EXPECT_TRUE(font.present[c]) << rowHeight << " char " << c;
      }
      if (!font.present[c]) {
        EXPECT_EQ(font.glyphs[c], font.glyphs['?']) << rowHeight << " char " << c;
      }
    }
    EXPECT_NE(font.glyphs['A'], font.glyphs[' ']);
    EXPECT_NE(font.glyphs['A'], font.glyphs['B']);
    EXPECT_NE(font.glyphs[0xC4], font.glyphs[0xB3]);  // horizontal and vertical lines
    EXPECT_NE(font.glyphs[0xB0], font.glyphs[0xB2]);  // light and dark shade
    EXPECT_EQ(font.glyphs[0xDB][0], 0xFF);            // full block
    EXPECT_EQ(font.glyphs[0][3], 0);                  // byte 0 is a blank
  }
}

// A PSF2 font of three 8 x 2 glyphs whose Unicode table names 'A', the double horizontal line
// (with a combining sequence that must be skipped) and '?'.
TEST(ScreenTest, PsfFontsAreOrderedByTheirUnicodeTable) {
  std::vector<unsigned char> psf = {0x72, 0xB5, 0x4A, 0x86, 0, 0, 0, 0, 32, 0, 0, 0, 1, 0, 0, 0,
                                    3,    0,    0,    0,    2, 0, 0, 0, 2,  0, 0, 0, 8, 0, 0, 0};
  const unsigned char glyphs[] = {0x18, 0x24, 0xFF, 0x00, 0x3C, 0x42};
  psf.insert(psf.end(), std::begin(glyphs), std::end(glyphs));
  const unsigned char table[] = {'A', 0xFF, 0xE2, 0x95, 0x90, 0xFE,
                                 'Z', 0xCC, 0x81, 0xFF, '?',  0xFF};
  psf.insert(psf.end(), std::begin(table), std::end(table));
  Font font;
  ASSERT_TRUE(parsePsfFont(psf.data(), psf.size(), font));
  EXPECT_EQ(font.heightPx, 2);
  EXPECT_TRUE(font.present['A']);
  EXPECT_EQ(font.glyphs['A'][0], 0x18);
  EXPECT_TRUE(font.present[0xCD]);
  EXPECT_EQ(font.glyphs[0xCD][0], 0xFF);
  EXPECT_FALSE(font.present['Z']);  // only inside a sequence
  EXPECT_FALSE(font.present['B']);
  EXPECT_EQ(font.glyphs['B'][0], 0x3C);  // shown as '?'

  // A PSF1 font without a table is in CP437 order already.
  std::vector<unsigned char> plain = {0x36, 0x04, 0x00, 0x01};
  for (int c = 0; c < 256; ++c) plain.push_back(static_cast<unsigned char>(c));
  ASSERT_TRUE(parsePsfFont(plain.data(), plain.size(), font));
  EXPECT_EQ(font.glyphs[0xC9][0], 0xC9);

  const unsigned char junk[] = "not a font at all";
  EXPECT_FALSE(parsePsfFont(junk, sizeof junk, font));
  plain.resize(100);  // cut short
  EXPECT_FALSE(parsePsfFont(plain.data(), plain.size(), font));
}

TEST(ScreenTest, CircleUsesThePixelAspectOfEachMode) {
  struct Case {
    ScreenMode mode;
    float cy;
    int verticalRadius;  // 20 x 350/480 = 14.58; 20 x 200/480 = 8.33
  };
  const Case cases[] = {
      {ScreenMode::ega, 175, 15}, {ScreenMode::cga, 100, 8}, {ScreenMode::mono, 100, 8}};
  for (const auto& c : cases) {
    Screen s;
    s.setMode(c.mode);
    s.circle(320, c.cy, 20, 14);
    const auto& p = s.pixels();
    const int cy = static_cast<int>(c.cy);
    EXPECT_NE(p.get(340, cy), 0);
    EXPECT_NE(p.get(300, cy), 0);
    EXPECT_NE(p.get(320, cy - c.verticalRadius), 0);
    EXPECT_NE(p.get(320, cy + c.verticalRadius), 0);
    EXPECT_EQ(p.get(320, cy - c.verticalRadius - 1), 0);
    EXPECT_EQ(p.get(341, cy), 0);
    EXPECT_EQ(s.lastX(), 320);
    EXPECT_EQ(s.lastY(), c.cy);
  }
}

TEST(ScreenTest, ArcQuadrantUsesTheAspect) {
  Screen s;
  s.arc(100, 100, 20, 9, 0, pi / 2);
  EXPECT_EQ(s.pixels().get(120, 100), 9);
  EXPECT_EQ(s.pixels().get(100, 85), 9);
  EXPECT_EQ(s.pixels().get(80, 100), 0);
  EXPECT_EQ(s.pixels().get(100, 115), 0);
}

TEST(ScreenTest, LineToContinuesFromTheLastPointDrawn) {
  Screen s;
  s.line(10, 10, 20, 10, 15);
  EXPECT_EQ(s.lastX(), 20);
  EXPECT_EQ(s.lastY(), 10);
  s.lineTo(20, 30, 14);
  EXPECT_EQ(s.pixels().get(20, 20), 14);
  EXPECT_EQ(s.pixels().get(20, 30), 14);
  s.point(50, 60, 3);
  s.lineTo(60, 60, 3, 0xF0F0);
  EXPECT_EQ(s.pixels().get(53, 60), 3);
  EXPECT_EQ(s.pixels().get(54, 60), 0);
  EXPECT_EQ(s.lastX(), 60);
  s.box(100, 100, 110, 120, 2);
  EXPECT_EQ(s.lastX(), 110);
  EXPECT_EQ(s.lastY(), 120);
}

TEST(ScreenTest, TextModeShowsOnlyText) {
  Screen s;
  s.setMode(ScreenMode::text);
  s.line(0, 300, 639, 300, 15);
  s.filledBox(0, 320, 639, 349, 15);
  s.circle(320, 175, 50, 15);
  s.locate(2, 1);
  s.print("C:\\>");
  int lit = 0;
  for (auto p : s.pixels().data()) lit += p != 0;
  EXPECT_GT(lit, 0);
  EXPECT_EQ(coloursIn(s, 0, 14, 640, 14).count[0] + lit, 640 * 14);
  EXPECT_EQ(trimmed(s.textRow(2)), "C:\\>");
}

// Text is drawn when it is looked at: a screen looked at only at the end must show the pixels of a
// screen looked at after every step, whatever text, colours, scrolling and graphics over the text
// came between.
TEST(ScreenTest, TextLookedAtLateShowsTheSamePixelsAsTextLookedAtAtOnce) {
  for (ScreenMode mode : {ScreenMode::ega, ScreenMode::cga, ScreenMode::mono}) {
    Screen late, early;
    late.setMode(mode);
    early.setMode(mode);
    std::uint32_t state = 2024;
    const auto draw = [&state](int below) {
      state = state * 1664525u + 1013904223u;
      return static_cast<int>((state >> 8) % static_cast<std::uint32_t>(below));
    };
    const float height = static_cast<float>(late.heightPx());
    for (int step = 0; step < 3000; ++step) {
      const int what = draw(12);
      // Coordinates in halves, so that the rounding of the primitives is met both ways.
      const float x1 = static_cast<float>(draw(1400) - 60) / 2;
      const float x2 = static_cast<float>(draw(1400) - 60) / 2;
      const float y1 = static_cast<float>(draw(static_cast<int>(height) * 2 + 80) - 40) / 2;
      const float y2 = y1 + static_cast<float>(draw(60) - 30) / 2;
      const int colour = draw(16);
      const int row = draw(26) + 1, column = draw(82) + 1;
      std::string text(static_cast<std::size_t>(draw(100)), ' ');
      for (char& c : text) c = static_cast<char>(draw(256));
      for (Screen* s : {&late, &early}) {
        switch (what) {
          case 0:
            s->line(x1, y1, x2, y2, colour);
            break;
          case 1:
            s->box(x1, y1, x2, y2, colour);
            break;
          case 2:
            s->filledBox(x1, y1, x2, y2, colour);
            break;
          case 3:
            s->point(x1, y1, colour);
            break;
          case 4:
            s->circle(x1, y1, static_cast<float>(colour), colour);
            break;
          case 5:
            s->arc(x1, y1, 20, colour, 0, pi);
            break;
          case 6:
            s->setColours(colour, row % 16);
            break;
          case 7:
            s->locate(row, column);
            break;
          case 9: {
            // A frame around text rows, as the screens draw them, or a side of one.
            const float h = static_cast<float>(s->rowHeightPx());
            const float top = static_cast<float>(row - 1) * h - static_cast<float>(colour % 2);
            const float right = colour < 8 ? 639 : static_cast<float>(column * 8 - 1);
            s->box(static_cast<float>(colour % 3) * 4, top, right,
                   static_cast<float>(row - 1 + colour % 3) * h - 1, colour);
            break;
          }
          default:
            s->print(text, what == 8);
            break;
        }
        if (step == 1500) s->clear();
      }
      early.pixels();
    }
    ASSERT_TRUE(late.pixels().data() == early.pixels().data());
    for (int r = 1; r <= 25; ++r) ASSERT_EQ(late.textRow(r), early.textRow(r));
  }
}

}  // namespace
}  // namespace velt
