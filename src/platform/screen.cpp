// The screen: text at a cursor over the graphics, and the drawing primitives in screen modes.
//
// Text follows the PC's rules: the cursor moves on after each character; after column 80 has been
// written the next character goes to column 1 of the next row (see TextLayer::wrapPending); a new
// row past row 25 scrolls the whole screen, pixels and characters, up one text row. Every byte is
// drawn as its CP437 glyph; control bytes have no effect of their own. In the text mode the
// framebuffer stays 640 x 350 and only text is drawn into it.
#include "platform/screen.h"

#include <algorithm>

#include "platform/ega_colours.h"
#include "platform/fonts.h"
#include "platform/raster.h"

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
      return {200, false};
    case ScreenMode::mono:
      return {200, true};
    case ScreenMode::ega:
    case ScreenMode::text:
      break;
  }
  return {350, false};
}

}  // namespace

Screen::Screen() : framebuffer_(screenWidthPx, 350, false) {}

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
  return heightPx() == 200 ? 8 : 14;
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

void Screen::print(std::string_view text, bool endLine) {
  for (const char ch : text) {
    if (text_.wrapPending) newLine();
    const auto c = static_cast<unsigned char>(ch);
    text_.set(text_.cursorRow, text_.cursorColumn, c);
    drawGlyph(text_.cursorRow, text_.cursorColumn, c);
    if (text_.cursorColumn >= textColumns) {
      text_.wrapPending = true;
    } else {
      ++text_.cursorColumn;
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

void Screen::drawGlyph(int row, int column, unsigned char c) {
  const int rowHeight = rowHeightPx();
  const Font& font = fontForRowHeight(rowHeight);
  // The two-colour mode has no text colours (the PC refuses them there): text is always white on
  // black, so it stays readable whatever colours the 16-colour modes would use.
  const bool twoColour = framebuffer_.twoColour();
  const std::uint8_t fg = twoColour ? colour::white : framebuffer_.storedColour(text_.foreground);
  const std::uint8_t bg = twoColour ? colour::black : framebuffer_.storedColour(text_.background);
  const int x0 = (column - 1) * glyphWidthPx;
  const int y0 = (row - 1) * rowHeight;
  const auto& glyph = font.glyphs[c];
  if (x0 + glyphWidthPx > framebuffer_.width()) return;
  for (int r = 0; r < rowHeight && y0 + r < framebuffer_.height(); ++r) {
    const std::uint8_t bits = r < font.heightPx ? glyph[r] : 0;
    std::uint8_t* out = framebuffer_.rowPixels(y0 + r) + x0;
    for (int i = 0; i < glyphWidthPx; ++i) out[i] = (bits & (0x80 >> i)) ? fg : bg;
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
