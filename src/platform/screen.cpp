// The screen: text at a cursor over the graphics, and the drawing primitives in screen modes.
//
// Text follows the PC's rules: the cursor moves on after each character; after column 80 has been
// written the next character goes to column 1 of the next row (see TextLayer::wrapPending); a new
// row past row 25 scrolls the whole screen, pixels and characters, up one text row. Every byte is
// drawn as its CP437 glyph; control bytes have no effect of their own. In the text mode the
// framebuffer stays 640 x 350 and only text is drawn into it.
#include "platform/screen.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "platform/ega_colours.h"
#include "platform/fonts.h"
#include "platform/raster.h"
#include "platform/screen_geometry.h"

namespace velt {
namespace {

constexpr int glyphWidthPx = Font::widthPx;

struct ModeSize {
  int heightPx;
  bool twoColour;
};

ModeSize sizeOf(ScreenMode mode) {
  switch (mode) {
    case ScreenMode::cga:
      return {cgaHeightPx, false};
    case ScreenMode::mono:
      return {cgaHeightPx, true};
    case ScreenMode::ega:
    case ScreenMode::text:
      break;
  }
  return {egaHeightPx, false};
}

}  // namespace

Screen::Screen() : framebuffer_(screenWidthPx, egaHeightPx, false) {}

void Screen::setMode(ScreenMode mode) {
  mode_ = mode;
  const ModeSize size = sizeOf(mode);
  framebuffer_.resize(screenWidthPx, size.heightPx, size.twoColour);
  clear();
}

int Screen::heightPx() const {
  return framebuffer_.height();
}

int Screen::rowHeightPx() const {
  return heightPx() == cgaHeightPx ? cgaRowHeightPx : egaRowHeightPx;
}

float Screen::circleAspect() const {
  return pixelAspect(heightPx());
}

// --- text ---------------------------------------------------------------------------------------

void Screen::clear() {
  framebuffer_.fill(0);
  text_.clear();
}

void Screen::locate(int row, int column) {
  text_.cursorRow = std::clamp(row, 1, textRows);
  column = std::clamp(column, 1, textColumns + 1);
  text_.cursorColumn = std::min(column, textColumns);
  text_.wrapPending = column > textColumns;
}

int Screen::cursorRow() const {
  return text_.cursorRow;
}

int Screen::cursorColumn() const {
  return text_.cursorColumn + (text_.wrapPending ? 1 : 0);
}

void Screen::newLine() {
  text_.cursorColumn = 1;
  text_.wrapPending = false;
  if (text_.cursorRow >= textRows) {
    scrollUp();
  } else {
    ++text_.cursorRow;
  }
}

void Screen::printAt(int row, int column, std::string_view text) {
  locate(row, column);
  print(text, false);
}

void Screen::print(std::string_view text, bool endLine) {
  while (!text.empty()) {
    if (text_.wrapPending) newLine();
    // The characters that fit on the cursor's row are drawn in one pass; the rest wraps.
    const auto room = static_cast<std::size_t>(textColumns - text_.cursorColumn + 1);
    const std::string_view run = text.substr(0, room);
    drawRun(text_.cursorRow, text_.cursorColumn, run);
    text.remove_prefix(run.size());
    const int last = text_.cursorColumn + static_cast<int>(run.size()) - 1;
    if (last >= textColumns) {
      text_.cursorColumn = textColumns;
      text_.wrapPending = true;
    } else {
      text_.cursorColumn = last + 1;
    }
  }
  if (endLine) newLine();
}

void Screen::tab(int column) {
  column = std::clamp(column, 1, textColumns);
  if (text_.wrapPending || text_.cursorColumn > column) newLine();
  // The cells passed over are written as blanks, as the PC does.
  const int blanks = column - text_.cursorColumn;
  if (blanks > 0) print(std::string(static_cast<std::size_t>(blanks), ' '), false);
}

void Screen::setColours(int foreground, int background) {
  text_.foreground = foreground & 15;
  text_.background = background & 15;
}

int Screen::foreground() const {
  return text_.foreground;
}

int Screen::background() const {
  return text_.background;
}

std::string Screen::textRow(int row) const {
  return text_.row(row);
}

namespace {

// For each pattern of a glyph row (bit 7 the leftmost pixel), the eight pixels as bytes of 0xFF
// (set) or 0 (clear), leftmost first in memory: a glyph row is then drawn in one 8-byte store.
struct RowMasks {
  std::array<std::uint64_t, 256> mask{};
  constexpr RowMasks() {
    for (int bits = 0; bits < 256; ++bits) {
      std::uint64_t m = 0;
      for (int i = 0; i < 8; ++i) {
        // Pixel i lands in the i-th byte in memory, whatever the byte order of the machine.
        const int shift = std::endian::native == std::endian::little ? 8 * i : 56 - 8 * i;
        if (bits & (0x80 >> i)) m |= std::uint64_t{0xFF} << shift;
      }
      mask[static_cast<std::size_t>(bits)] = m;
    }
  }
};
constexpr RowMasks rowMasks;
constexpr std::uint64_t everyByte = 0x0101010101010101ULL;

}  // namespace

void Screen::drawRun(int row, int column, std::string_view run) {
  for (std::size_t i = 0; i < run.size(); ++i) {
    text_.set(row, column + static_cast<int>(i), static_cast<unsigned char>(run[i]));
  }
  const int rowHeight = rowHeightPx();
  const Font& font = fontForRowHeight(rowHeight);
  // The two-colour mode has no text colours (the PC refuses them there): text is always white on
  // black, so it stays readable whatever colours the 16-colour modes would use.
  const bool twoColour = framebuffer_.twoColour();
  const std::uint8_t fg = twoColour ? colour::white : framebuffer_.storedColour(text_.foreground);
  const std::uint8_t bg = twoColour ? colour::black : framebuffer_.storedColour(text_.background);
  const int x0 = (column - 1) * glyphWidthPx;
  const int y0 = (row - 1) * rowHeight;
  static_assert(glyphWidthPx == 8, "a glyph row is one byte of the font");
  const int fitting = (framebuffer_.width() - x0) / glyphWidthPx;
  if (fitting <= 0) return;
  const std::size_t cells = std::min(run.size(), static_cast<std::size_t>(fitting));
  const std::uint64_t bg8 = bg * everyByte;
  const std::uint64_t differs = (fg * everyByte) ^ bg8;
  const int rows = std::min(rowHeight, framebuffer_.height() - y0);
  if (rows <= 0) return;
  const int glyphRows = std::min(rows, font.heightPx);
  // Pixel row by pixel row across the run: each glyph row is one 8-byte store, and the stores of
  // a pixel row follow each other in memory.
  const auto drawRows = [&](auto count) {
    for (int r = 0; r < count; ++r) {
      std::uint8_t* out = framebuffer_.rowPixels(y0 + r) + x0;
      for (std::size_t i = 0; i < cells; ++i, out += glyphWidthPx) {
        const auto& glyph = font.glyphs[static_cast<unsigned char>(run[i])];
        const std::uint64_t pixels =
            bg8 ^ (differs & rowMasks.mask[glyph[static_cast<std::size_t>(r)]]);
        std::memcpy(out, &pixels, sizeof pixels);
      }
    }
  };
  // The two cell heights of the screen modes, with their row counts known to the compiler.
  if (rows == glyphRows && rows == 14) {
    drawRows(std::integral_constant<int, 14>{});
  } else if (rows == glyphRows && rows == 8) {
    drawRows(std::integral_constant<int, 8>{});
  } else {
    drawRows(glyphRows);
    for (int r = glyphRows; r < rows; ++r) {
      std::uint8_t* out = framebuffer_.rowPixels(y0 + r) + x0;
      for (std::size_t i = 0; i < cells; ++i, out += glyphWidthPx) {
        std::memcpy(out, &bg8, sizeof bg8);
      }
    }
  }
}

void Screen::scrollUp() {
  framebuffer_.scrollUp(rowHeightPx());
  text_.scrollUp();
}

// --- graphics -----------------------------------------------------------------------------------

void Screen::line(float x1, float y1, float x2, float y2, int colour, std::uint16_t mask) {
  if (drawsGraphics()) drawLine(framebuffer_, x1, y1, x2, y2, colour, mask);
  lastX_ = x2;
  lastY_ = y2;
}

void Screen::lineTo(float x, float y, int colour, std::uint16_t mask) {
  line(lastX_, lastY_, x, y, colour, mask);
}

void Screen::box(float x1, float y1, float x2, float y2, int colour) {
  if (drawsGraphics()) drawBox(framebuffer_, x1, y1, x2, y2, colour);
  lastX_ = x2;
  lastY_ = y2;
}

void Screen::filledBox(float x1, float y1, float x2, float y2, int colour) {
  if (drawsGraphics()) fillBox(framebuffer_, x1, y1, x2, y2, colour);
  lastX_ = x2;
  lastY_ = y2;
}

void Screen::point(float x, float y, int colour) {
  if (drawsGraphics()) drawPoint(framebuffer_, x, y, colour);
  lastX_ = x;
  lastY_ = y;
}

void Screen::circle(float x, float y, float r, int colour) {
  if (drawsGraphics()) drawEllipse(framebuffer_, x, y, r, r * circleAspect(), colour);
  lastX_ = x;
  lastY_ = y;
}

void Screen::arc(float x, float y, float r, int colour, float startRadians, float endRadians) {
  if (drawsGraphics())
    drawEllipseArc(framebuffer_, x, y, r, r * circleAspect(), colour, startRadians, endRadians);
  lastX_ = x;
  lastY_ = y;
}

}  // namespace velt
