// The screen service: the graphics framebuffer, the drawing primitives of the PC and the 25 x 80
// text layer drawn over the graphics.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/framebuffer.h"
#include "platform/screen_geometry.h"
#include "platform/text_layer.h"

namespace velt {

enum class ScreenMode {
  ega,   // 640 x 350, 16 colours
  cga,   // 640 x 200, 16 colours
  mono,  // 640 x 200, 2 colours: every non-zero colour draws as foreground
  text,  // plain text mode, only while the command interpreter runs
};

constexpr std::uint16_t solidMask = 0xFFFF;

class Screen {
 public:
  Screen();

  // Switches the framebuffer to the mode's size and clears it (the platform checks acceptance);
  // the text mode keeps 640 x 350 pixels and draws only text. The colours are kept.
  void setMode(ScreenMode mode);
  ScreenMode mode() const { return mode_; }
  int heightPx() const;     // 350 or 200
  int rowHeightPx() const;  // 14 or 8

  // --- text layer (rows and columns from 1) ---
  void clear();  // clears pixels and text, cursor to row 1, column 1
  // Rows beyond 1-25 and columns beyond 1-81 are held there; column 81 is the place just past
  // column 80 (see cursorColumn), so a saved cursor can always be restored.
  void locate(int row, int column);
  int cursorRow() const;
  // The column the next character goes to; 81 once column 80 has been written (the next
  // character then goes to column 1 of the next row), so cursorColumn() - 1 is always the column
  // of the character written last on this row.
  int cursorColumn() const;
  // Writes text at the cursor in the current colours; with endLine the cursor moves to column 1
  // of the next row. Text past column 80 wraps; text past row 25 scrolls the screen up one row.
  // Every byte is drawn as its CP437 glyph: control bytes (CR, LF, bell) have no effect of their
  // own. Writing column 80 leaves the cursor there until the next character or line end, so a full
  // row followed by a line end moves down one row, and row 25 column 80 can be written without
  // scrolling.
  void print(std::string_view text, bool endLine = true);
  // Writes text from (row, column) on, as print does without ending the line.
  void printAt(int row, int column, std::string_view text);
  // Moves the cursor to the column (from 1) on this row, or the next row when already past it.
  void tab(int column);
  void setColours(int foreground, int background);
  int foreground() const;
  int background() const;
  // The characters of one text row (80 of them, blanks where nothing was written).
  std::string textRow(int row) const;
  const TextLayer& text() const { return text_; }

  // --- graphics (pixel coordinates, rounded to whole pixels, clipped at the screen edge) ---
  // Rounding is to the nearest pixel, halves to the even one; see platform/raster.h. In the text
  // mode nothing is drawn. Each call leaves its last point: a line's (or box's) second point, a
  // point, a circle's or arc's centre.
  // Draws with a 16-bit dash mask: bit 15 first; all bits set is solid, 0 draws nothing.
  void line(float x1, float y1, float x2, float y2, int colour, std::uint16_t mask = solidMask);
  // A line from the last point drawn to (x, y); that becomes the last point.
  void lineTo(float x, float y, int colour, std::uint16_t mask = solidMask);
  void box(float x1, float y1, float x2, float y2, int colour);        // outline
  void filledBox(float x1, float y1, float x2, float y2, int colour);  // filled
  void point(float x, float y, int colour);
  // A circle of horizontal radius r around (x, y), drawn with the screen's pixel aspect so it looks
  // round in every mode.
  void circle(float x, float y, float r, int colour);
  // An arc of that circle from startRadians to endRadians, counter-clockwise from +x.
  void arc(float x, float y, float r, int colour, float startRadians, float endRadians);
  // The vertical radius of a circle per pixel of its horizontal radius: 350/480 on 350 lines,
  // 200/480 on 200 lines, so that circles look round on a 4:3 display.
  float circleAspect() const;
  // The last point drawn (for lineTo).
  float lastX() const { return lastX_; }
  float lastY() const { return lastY_; }

  // The pixels as they are now: the glyphs of the text written since the last look are drawn
  // first.
  Framebuffer& pixels() {
    paintAll();
    return framebuffer_;
  }
  const Framebuffer& pixels() const {
    paintAll();
    return framebuffer_;
  }

 private:
  // Writes the characters into the text layer from the cell at (row, column) on, with the
  // current colours; the run stays on that row. Their glyphs are drawn later (paintCells).
  void drawRun(int row, int column, std::string_view run);
  // Text is drawn lazily: a cell written several times before anyone looks is drawn once. The
  // glyphs of the cells written since they were last drawn are drawn before the pixels are read
  // (pixels()), before graphics is drawn over their rows and before the screen scrolls, so the
  // pixels are always those of drawing every character at once.
  // Draws the waiting glyphs of the cells in rows firstRow..lastRow (from 1) and cells
  // firstCell..lastCell (from 0).
  void paintCells(int firstRow, int lastRow, int firstCell, int lastCell) const;
  // Draws the glyph of one cell (from 0) of row in the cell's colours.
  void paintCell(int row, int cell) const;
  void paintAll() const;
  // Draws the waiting glyphs under the pixels from (x1, y1) to (x2, y2), widened by margin.
  void paintUnder(float x1, float y1, float x2, float y2, float margin = 0) const;
  // The same for a circle or arc of horizontal radius r around (x, y).
  void paintAround(float x, float y, float r) const;
  // Before a span of pixels xa..xb on pixel row y is drawn: the waiting cells it covers whole
  // keep waiting without that row; a cell it covers in part is drawn first.
  void coverSpan(std::int64_t xa, std::int64_t xb, std::int64_t y);
  void scrollUp();
  // Column 1 of the next row; past row 25 the screen scrolls up one row instead.
  void newLine();
  bool drawsGraphics() const { return mode_ != ScreenMode::text; }

  // The colours a cell was written in, for drawing its glyph later.
  struct CellInk {
    std::uint8_t foreground = 0, background = 0;
    // The pixel rows of the cell (bit 0 the top one) that graphics drawn since has covered from
    // its left edge to its right: the glyph is not drawn there any more.
    std::uint16_t drawnOver = 0;
  };
  // The cells of a row whose glyphs are still to be drawn, one bit each.
  struct UnpaintedRow {
    std::array<std::uint64_t, 2> words{};
    bool waiting(int cell) const { return (words[cell / 64] >> (cell % 64)) & 1; }
    void clear(int cell) { words[cell / 64] &= ~(std::uint64_t{1} << (cell % 64)); }
    bool empty() const { return words[0] == 0 && words[1] == 0; }
  };

  ScreenMode mode_ = ScreenMode::ega;
  // Drawing the waiting glyphs changes the pixels even where the screen is only looked at.
  mutable Framebuffer framebuffer_;
  TextLayer text_;
  mutable std::array<std::array<CellInk, textColumns>, textRows> inks_{};
  mutable std::array<UnpaintedRow, textRows> unpainted_{};
  mutable std::uint32_t unpaintedRows_ = 0;  // bit r - 1 for each row r with cells waiting
  float lastX_ = 0, lastY_ = 0;
};

}  // namespace velt
