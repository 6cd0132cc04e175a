// The text fonts: 8-pixel-wide bitmap glyphs of the 256 CP437 characters, taken from the PSF
// console fonts built into the program (8 x 14 cells on 350 lines, 8 x 8 on 200 lines).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace velt {

struct Font {
  static constexpr int widthPx = 8;
  static constexpr int maxHeightPx = 32;
  int heightPx = 0;
  // One byte per pixel row of each CP437 character, bit 7 the leftmost pixel.
  std::array<std::array<std::uint8_t, maxHeightPx>, 256> glyphs{};
  // Whether the font had a glyph for the character; characters it lacks show as '?' (or blank
  // when it has no '?' either).
  std::array<bool, 256> present{};
};

// Reads a PSF1 or PSF2 font and orders its glyphs by CP437 through the font's Unicode table (a
// font without one is taken to be in CP437 order already). False when the bytes are no PSF font.
bool parsePsfFont(const unsigned char* data, std::size_t size, Font& out);

// The font for text rows of this height: 8 x 8 for 8-pixel rows, 8 x 14 otherwise.
const Font& fontForRowHeight(int rowHeightPx);

}  // namespace velt
