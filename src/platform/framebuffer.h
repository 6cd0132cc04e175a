// The framebuffer: palette indices 0-15, 640 x 350, 640 x 200 or 640 x 200 two-colour.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/screen_geometry.h"

namespace velt {

class Framebuffer {
 public:
  Framebuffer(int width = screenWidthPx, int height = egaHeightPx, bool twoColour = false);
  // Changes the size and colour depth; every pixel becomes 0.
  void resize(int width, int height, bool twoColour);
  int width() const { return width_; }
  int height() const { return height_; }
  bool twoColour() const { return twoColour_; }
  // Sets a pixel; outside the screen nothing happens. In the two-colour mode every non-zero
  // colour is stored as 15 (foreground).
  void set(int x, int y, int colour);
  // The palette index at a pixel (0 outside).
  int get(int x, int y) const;
  void fill(int colour);
  const std::vector<std::uint8_t>& data() const { return pixels_; }

  bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  // The index a colour is stored as: 0-15 (other numbers keep their low four bits), and in the
  // two-colour mode 0 or 15.
  std::uint8_t storedColour(int colour) const {
    const auto c = static_cast<std::uint8_t>(colour & 15);
    return twoColour_ && c != 0 ? 15 : c;
  }
  // The first pixel of row y (0 <= y < height), for drawing whole spans at once.
  std::uint8_t* rowPixels(int y) {
    ++changes_;
    return pixels_.data() + static_cast<std::size_t>(y) * width_;
  }
  const std::uint8_t* rowPixels(int y) const {
    return pixels_.data() + static_cast<std::size_t>(y) * width_;
  }
  // Moves every pixel up by rowsPx rows; the rows freed at the bottom become colour 0.
  void scrollUp(int rowsPx);
  // Counts the changes: a count that is the same as before means no pixel has changed since
  // (a write that leaves a pixel as it was may count as well).
  std::uint64_t changes() const { return changes_; }

 private:
  int width_, height_;
  bool twoColour_;
  std::vector<std::uint8_t> pixels_;
  std::uint64_t changes_ = 0;
};

// The standard 16-colour palette as 0xRRGGBB.
extern const std::uint32_t egaPalette[16];

}  // namespace velt
