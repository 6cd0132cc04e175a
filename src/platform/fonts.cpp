// Reading the built-in PSF console fonts and ordering their glyphs by CP437.
#include "platform/fonts.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "platform/cp437.h"

namespace velt {

namespace fontdata {
// The sizes travel as separate constants because an array declared without a bound has no sizeof
// here.
extern const unsigned char vga14[];
extern const std::size_t vga14Size;
extern const unsigned char vga8[];
extern const std::size_t vga8Size;
}  // namespace fontdata

namespace {

// Glyph 0 is a valid index, so "nothing found" needs a value of its own.
constexpr std::uint32_t noGlyph = 0xFFFFFFFF;

// Characters that fonts often carry under a look-alike code point instead.
constexpr std::pair<char32_t, char32_t> lookAlikes[] = {
    {0x00B5, 0x03BC},  // micro sign / Greek mu
    {0x00DF, 0x03B2},  // sharp s / Greek beta
    {0x03B5, 0x2208},  // epsilon / element of
    {0x2219, 0x00B7},  // bullet operator / middle dot
    {0x00A0, 0x0020},  // no-break space / space
    {0x03A9, 0x2126},  // omega / ohm sign
    {0x03C6, 0x0278},  // phi / Latin phi
    {0x2302, 0x0394},  // house / delta
    {0x25BA, 0x25B6},  // right-pointing pointer / triangle
    {0x25C4, 0x25C0},  // left-pointing pointer / triangle
};

// Offsets count bytes from the start of the font data. bytesPerRow keeps its default of 1 for
// PSF1, whose header has no width field.
struct PsfLayout {
  std::size_t glyphOffset = 0, glyphCount = 0, bytesPerGlyph = 0, bytesPerRow = 1;
  int height = 0;
  bool hasTable = false, utf8Table = false;
  std::size_t tableOffset = 0;
};

// The top byte is widened to unsigned before the shift; as an int, a value of 0x80 or more would
// be shifted into the sign bit.
std::uint32_t littleEndian32(const unsigned char* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24);
}

// Recognises the format by its magic bytes, fills the layout and checks it against size. copyGlyph
// and the table readers do no checks of their own on the offsets, so nothing may use a layout for
// which this returned false.
bool readLayout(const unsigned char* data, std::size_t size, PsfLayout& layout) {
  if (size >= 4 && data[0] == 0x36 && data[1] == 0x04) {  // PSF1
    const unsigned mode = data[2];
    layout.glyphOffset = 4;
    layout.glyphCount = (mode & 0x01) ? 512 : 256;
    layout.bytesPerGlyph = data[3];
    layout.height = data[3];
    layout.hasTable = (mode & 0x02) != 0;
  } else if (size >= 32 && data[0] == 0x72 && data[1] == 0xB5 && data[2] == 0x4A &&
             data[3] == 0x86) {  // PSF2
    layout.glyphOffset = littleEndian32(data + 8);
    const std::uint32_t flags = littleEndian32(data + 12);
    layout.glyphCount = littleEndian32(data + 16);
    layout.bytesPerGlyph = littleEndian32(data + 20);
    layout.height = static_cast<int>(littleEndian32(data + 24));
    const std::uint32_t width = littleEndian32(data + 28);
    // Rows are padded to whole bytes: a width of 8 gives 1 byte, a width of 9 gives 2.
    layout.bytesPerRow = (width + 7) / 8;
    layout.hasTable = (flags & 1) != 0;
    layout.utf8Table = true;
  } else {
    return false;
  }
  // A PSF2 height too large for an int turns negative in the cast and is refused here along with
  // 0.
  if (layout.height <= 0 || layout.bytesPerRow == 0 ||
      layout.bytesPerGlyph < layout.bytesPerRow * static_cast<std::size_t>(layout.height))
    return false;
  // Each factor is held to the data size before the multiplication, so absurd header values cannot
  // wrap the product around and slip past the last check.
  if (layout.glyphOffset > size || layout.glyphCount > size || layout.bytesPerGlyph > size)
    return false;
  // The table follows the last glyph: a PSF1 font of 256 glyphs with 14 bytes each has it at 4 +
  // 256 * 14 = 3588. Equality with size passes, as a font without a table ends right there.
  layout.tableOffset = layout.glyphOffset + layout.glyphCount * layout.bytesPerGlyph;
  return layout.tableOffset <= size;
}

// PSF1 table: per glyph, 16-bit code points up to 0xFFFF; 0xFFFE starts sequences (skipped).
void readTable16(const unsigned char* p, const unsigned char* end, std::size_t glyphCount,
                 std::unordered_map<char32_t, std::uint32_t>& map) {
  for (std::uint32_t glyph = 0; glyph < glyphCount && p + 1 < end; ++glyph) {
    bool inSequence = false;
    while (p + 1 < end) {
      const char32_t u = p[0] | (p[1] << 8);
      p += 2;
      if (u == 0xFFFF) break;
      if (u == 0xFFFE) inSequence = true;
      // emplace keeps the first entry, so when two glyphs claim one character the lower-numbered
      // glyph wins. Once a sequence has begun, the rest of this glyph's entries are passed over.
      if (!inSequence) map.emplace(u, glyph);
    }
  }
}

// PSF2 table: per glyph, UTF-8 characters up to byte 0xFF; 0xFE starts sequences (skipped).
void readTableUtf8(const unsigned char* p, const unsigned char* end, std::size_t glyphCount,
                   std::unordered_map<char32_t, std::uint32_t>& map) {
  for (std::uint32_t glyph = 0; glyph < glyphCount && p < end; ++glyph) {
    bool inSequence = false;
    while (p < end) {
      const unsigned char b = *p;
      if (b == 0xFF) {
        ++p;
        break;
      }
      if (b == 0xFE) {
        inSequence = true;
        ++p;
        continue;
      }
      // The lead byte tells how many continuation bytes follow and how many of its own bits count.
      // For C2 B5, extra is 1 and u starts as 2; the loop below makes it (2 << 6) | 0x35 = 0xB5.
      int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
      char32_t u = extra == 3 ? (b & 0x07) : extra == 2 ? (b & 0x0F) : extra == 1 ? (b & 0x1F) : b;
      ++p;
      // Stopping at a byte that is no continuation keeps a cut-off character from swallowing the
      // 0xFE or 0xFF marker behind it.
      for (; extra > 0 && p < end && (*p & 0xC0) == 0x80; --extra, ++p) u = (u << 6) | (*p & 0x3F);
      if (!inSequence) map.emplace(u, glyph);
    }
  }
}

// Takes the first byte of each row, so a font wider than 8 pixels loses its right-hand columns.
// out.heightPx must be set beforehand.
void copyGlyph(const unsigned char* data, const PsfLayout& layout, std::uint32_t glyph, Font& out,
               int c) {
  const unsigned char* source = data + layout.glyphOffset + glyph * layout.bytesPerGlyph;
  for (int row = 0; row < out.heightPx; ++row)
    out.glyphs[c][row] = source[row * layout.bytesPerRow];
  out.present[c] = true;
}

Font loadBuiltIn(const unsigned char* data, std::size_t size) {
  Font font;
  parsePsfFont(data, size, font);
  return font;
}

}  // namespace

// Clears out first, so after a false return it holds a blank font of height 0, which is also what
// loadBuiltIn then hands on.
bool parsePsfFont(const unsigned char* data, std::size_t size, Font& out) {
  out = Font{};
  PsfLayout layout;
  if (!readLayout(data, size, layout)) return false;
  // Glyph storage has maxHeightPx rows; the bottom rows of a taller font are dropped.
  out.heightPx = std::min(layout.height, Font::maxHeightPx);

  std::unordered_map<char32_t, std::uint32_t> glyphOf;
  if (layout.hasTable) {
    if (layout.utf8Table) {
      readTableUtf8(data + layout.tableOffset, data + size, layout.glyphCount, glyphOf);
    } else {
      readTable16(data + layout.tableOffset, data + size, layout.glyphCount, glyphOf);
    }
  }
  for (int c = 0; c < 256; ++c) {
    std::uint32_t glyph = noGlyph;
    if (!layout.hasTable) {
      if (static_cast<std::size_t>(c) < layout.glyphCount) glyph = c;
    } else {
      const char32_t u = cp437Unicode(static_cast<unsigned char>(c));
      if (auto it = glyphOf.find(u); it != glyphOf.end()) {
        glyph = it->second;
      } else {
        // Substitutes are tried when the font lacks the exact character, and in one direction: a
        // missing sharp s (0x00DF) takes the beta (0x03B2), but not the reverse.
        for (const auto& [wanted, alike] : lookAlikes) {
          if (wanted != u) continue;
          if (auto a = glyphOf.find(alike); a != glyphOf.end()) glyph = a->second;
        }
      }
    }
    if (glyph != noGlyph) copyGlyph(data, layout, glyph, out, c);
  }
  // This has to wait until every character has been looked up. present stays false for the
  // filled-in ones, so a caller can still tell them from real glyphs.
  if (out.present['?']) {
    for (int c = 0; c < 256; ++c)
      if (!out.present[c]) out.glyphs[c] = out.glyphs['?'];
  }
  return true;
}

// The first call parses both fonts, whichever height it asks for; the references stay valid until
// the program ends.
const Font& fontForRowHeight(int rowHeightPx) {
  static const Font font14 = loadBuiltIn(fontdata::vga14, fontdata::vga14Size);
  static const Font font8 = loadBuiltIn(fontdata::vga8, fontdata::vga8Size);
  return rowHeightPx == 8 ? font8 : font14;
}

}  // namespace velt
