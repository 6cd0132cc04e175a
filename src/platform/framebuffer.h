// The framebuffer: palette indices 0-15, 640 x 350, 640 x 200 or 640 x 200 two-colour.
#pragma once

#include <cstdint>
#include <vector>

namespace velt {

class Framebuffer {
 public:
  Framebuffer(int width = 640, int height = 350, bool twoColour = false);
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

 private:
  int width_, height_;
  bool twoColour_;
  std::vector<std::uint8_t> pixels_;
};

// The standard 16-colour palette as 0xRRGGBB.
extern const std::uint32_t egaPalette[16];

}  // namespace velt
