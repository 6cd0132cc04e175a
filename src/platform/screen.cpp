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
#include <cmath>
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
  // Nothing written before the clear is drawn any more.
  unpaintedRows_ = 0;
  for (UnpaintedRow& row : unpainted_) row.words = {};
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

// The cells first..last (from 0) of a row as bits of its two words.
std::array<std::uint64_t, 2> cellBits(int first, int last) {
  std::array<std::uint64_t, 2> bits{};
  for (std::size_t w = 0; w < bits.size(); ++w) {
    const int low = std::max(first - static_cast<int>(w) * 64, 0);
    const int high = std::min(last - static_cast<int>(w) * 64, 63);
    if (low > high) continue;
    const std::uint64_t upTo =
        high == 63 ? ~std::uint64_t{0} : (std::uint64_t{1} << (high + 1)) - 1;
    bits[w] = upTo & ~((std::uint64_t{1} << low) - 1);
  }
  return bits;
}

}  // namespace

void Screen::drawRun(int row, int column, std::string_view run) {
  if (row < 1 || row > textRows || run.empty()) return;
  // The two-colour mode has no text colours (the PC refuses them there): text is always white on
  // black, so it stays readable whatever colours the 16-colour modes would use.
  const bool twoColour = framebuffer_.twoColour();
  const CellInk ink{
      twoColour ? std::uint8_t{colour::white} : framebuffer_.storedColour(text_.foreground),
      twoColour ? std::uint8_t{colour::black} : framebuffer_.storedColour(text_.background)};
  text_.setRun(row, column, run);
  // The new glyph covers the whole cell, whatever was drawn over the old one.
  const int first = std::max(column - 1, 0);
  const int last = std::min(column - 2 + static_cast<int>(run.size()), textColumns - 1);
  if (first > last) return;
  auto& inks = inks_[static_cast<std::size_t>(row - 1)];
  std::fill(inks.begin() + first, inks.begin() + last + 1, ink);
  UnpaintedRow& unpainted = unpainted_[static_cast<std::size_t>(row - 1)];
  const std::array<std::uint64_t, 2> bits = cellBits(first, last);
  for (std::size_t w = 0; w < bits.size(); ++w) unpainted.words[w] |= bits[w];
  unpaintedRows_ |= 1u << (row - 1);
}

void Screen::paintCells(int firstRow, int lastRow, int firstCell, int lastCell) const {
  firstRow = std::max(firstRow, 1);
  lastRow = std::min(lastRow, textRows);
  firstCell = std::max(firstCell, 0);
  lastCell = std::min(lastCell, textColumns - 1);
  for (int row = firstRow; row <= lastRow; ++row) {
    const std::uint32_t rowBit = 1u << (row - 1);
    if ((unpaintedRows_ & rowBit) == 0) continue;
    UnpaintedRow& unpainted = unpainted_[static_cast<std::size_t>(row - 1)];
    for (int cell = firstCell; cell <= lastCell; ++cell) {
      if (!unpainted.waiting(cell)) continue;
      unpainted.clear(cell);
      paintCell(row, cell);
    }
    if (unpainted.empty()) unpaintedRows_ &= ~rowBit;
  }
}

void Screen::paintCell(int row, int cell) const {
  if (cell >= framebuffer_.width() / glyphWidthPx) return;
  const int rowHeight = rowHeightPx();
  const int y0 = (row - 1) * rowHeight;
  const int rows = std::min(rowHeight, framebuffer_.height() - y0);
  const Font& font = fontForRowHeight(rowHeight);
  const CellInk ink = inks_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(cell)];
  const auto& glyph = font.glyphs[text_.rowCells(row)[cell]];
  static_assert(glyphWidthPx == 8, "a glyph row is one byte of the font, bit 7 the leftmost pixel");
  for (int r = 0; r < rows; ++r) {
    // Rows that graphics has covered since keep what it drew.
    if ((ink.drawnOver >> r) & 1) continue;
    const int bits = r < font.heightPx ? glyph[static_cast<std::size_t>(r)] : 0;
    std::uint8_t* out = framebuffer_.rowPixels(y0 + r) + cell * glyphWidthPx;
    for (int x = 0; x < glyphWidthPx; ++x) {
      out[x] = (bits & (0x80 >> x)) != 0 ? ink.foreground : ink.background;
    }
  }
}

void Screen::paintAll() const {
  if (unpaintedRows_ != 0) paintCells(1, textRows, 0, textColumns - 1);
}

void Screen::paintUnder(float x1, float y1, float x2, float y2, float margin) const {
  if (unpaintedRows_ == 0) return;
  if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) {
    paintAll();
    return;
  }
  // The pixels the primitives round these coordinates to (to the nearest, a half either way),
  // widened by the margin and held inside the screen.
  const auto lowest = [margin](float a, float b) {
    return std::clamp(std::ceil(std::min<double>(a, b) - 0.5 - margin), -1.0, 1e6);
  };
  const auto highest = [margin](float a, float b) {
    return std::clamp(std::floor(std::max<double>(a, b) + 0.5 + margin), -1.0, 1e6);
  };
  const double top = lowest(y1, y2), bottom = highest(y1, y2);
  const double left = lowest(x1, x2), right = highest(x1, x2);
  if (bottom < 0 || right < 0 || top >= framebuffer_.height() || left >= framebuffer_.width()) {
    return;
  }
  const int rowHeight = rowHeightPx();
  const auto pixelRow = [](double v) { return static_cast<int>(std::max(v, 0.0)); };
  paintCells(pixelRow(top) / rowHeight + 1, pixelRow(bottom) / rowHeight + 1,
             pixelRow(left) / glyphWidthPx, pixelRow(right) / glyphWidthPx);
}

void Screen::paintAround(float x, float y, float r) const {
  const float rx = std::fabs(r), ry = std::fabs(r * circleAspect());
  // The radii are rounded too: a pixel of margin more.
  paintUnder(x - rx, y - ry, x + rx, y + ry, 1);
}

void Screen::scrollUp() {
  paintAll();
  framebuffer_.scrollUp(rowHeightPx());
  text_.scrollUp();
}

// --- graphics -----------------------------------------------------------------------------------

void Screen::line(float x1, float y1, float x2, float y2, int colour, std::uint16_t mask) {
  paintUnder(x1, y1, x2, y2);
  if (drawsGraphics()) drawLine(framebuffer_, x1, y1, x2, y2, colour, mask);
  lastX_ = x2;
  lastY_ = y2;
}

void Screen::lineTo(float x, float y, int colour, std::uint16_t mask) {
  line(lastX_, lastY_, x, y, colour, mask);
}

void Screen::coverSpan(std::int64_t xa, std::int64_t xb, std::int64_t y) {
  if (unpaintedRows_ == 0 || y < 0 || y >= framebuffer_.height()) return;
  xa = std::max<std::int64_t>(xa, 0);
  xb = std::min<std::int64_t>(xb, framebuffer_.width() - 1);
  if (xa > xb) return;
  const int rowHeight = rowHeightPx();
  const int row = static_cast<int>(y) / rowHeight + 1;
  if (row > textRows) return;
  const int firstCell = static_cast<int>(xa) / glyphWidthPx;
  const int lastCell = static_cast<int>(xb) / glyphWidthPx;
  if (xa % glyphWidthPx != 0) paintCells(row, row, firstCell, firstCell);
  if ((xb + 1) % glyphWidthPx != 0) paintCells(row, row, lastCell, lastCell);
  const int firstWhole = static_cast<int>((xa + glyphWidthPx - 1) / glyphWidthPx);
  const int lastWhole = static_cast<int>((xb + 1) / glyphWidthPx) - 1;
  const UnpaintedRow& unpainted = unpainted_[static_cast<std::size_t>(row - 1)];
  auto& inks = inks_[static_cast<std::size_t>(row - 1)];
  const auto bit = static_cast<std::uint16_t>(1u << (static_cast<int>(y) % rowHeight));
  if (firstWhole > lastWhole) return;
  // Only the waiting cells of the span: their bits, word by word.
  const std::array<std::uint64_t, 2> span = cellBits(firstWhole, lastWhole);
  for (std::size_t w = 0; w < span.size(); ++w) {
    for (std::uint64_t word = unpainted.words[w] & span[w]; word != 0; word &= word - 1) {
      inks[w * 64 + static_cast<std::size_t>(std::countr_zero(word))].drawnOver |= bit;
    }
  }
}

void Screen::box(float x1, float y1, float x2, float y2, int colour) {
  // Only the cells under the four sides are drawn first; the cells that the top and bottom sides
  // cross whole keep waiting, without the row the side covers: a frame around a row of text
  // leaves the text waiting.
  if (drawsGraphics() && std::isfinite(x1) && std::isfinite(y1) && std::isfinite(x2) &&
      std::isfinite(y2)) {
    paintUnder(x1, y1, x1, y2);
    paintUnder(x2, y1, x2, y2);
    const std::int64_t xa = std::min(pixelCoordinate(x1), pixelCoordinate(x2));
    const std::int64_t xb = std::max(pixelCoordinate(x1), pixelCoordinate(x2));
    const std::int64_t ya = std::min(pixelCoordinate(y1), pixelCoordinate(y2));
    const std::int64_t yb = std::max(pixelCoordinate(y1), pixelCoordinate(y2));
    coverSpan(xa, xb, ya);
    coverSpan(xa, xb, yb);
  } else {
    paintUnder(x1, y1, x2, y1);
    paintUnder(x1, y2, x2, y2);
    paintUnder(x1, y1, x1, y2);
    paintUnder(x2, y1, x2, y2);
  }
  if (drawsGraphics()) drawBox(framebuffer_, x1, y1, x2, y2, colour);
  lastX_ = x2;
  lastY_ = y2;
}

void Screen::filledBox(float x1, float y1, float x2, float y2, int colour) {
  paintUnder(x1, y1, x2, y2);
  if (drawsGraphics()) fillBox(framebuffer_, x1, y1, x2, y2, colour);
  lastX_ = x2;
  lastY_ = y2;
}

void Screen::point(float x, float y, int colour) {
  paintUnder(x, y, x, y);
  if (drawsGraphics()) drawPoint(framebuffer_, x, y, colour);
  lastX_ = x;
  lastY_ = y;
}

void Screen::circle(float x, float y, float r, int colour) {
  paintAround(x, y, r);
  if (drawsGraphics()) drawEllipse(framebuffer_, x, y, r, r * circleAspect(), colour);
  lastX_ = x;
  lastY_ = y;
}

void Screen::arc(float x, float y, float r, int colour, float startRadians, float endRadians) {
  paintAround(x, y, r);
  if (drawsGraphics())
    drawEllipseArc(framebuffer_, x, y, r, r * circleAspect(), colour, startRadians, endRadians);
  lastX_ = x;
  lastY_ = y;
}

}  // namespace velt
