// The framebuffer of palette indices and the standard 16-colour palette.
#include "platform/framebuffer.h"

#include <algorithm>
#include <cstring>

namespace velt {

const std::uint32_t egaPalette[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// Starts from an empty state and leaves the clamping and the allocation to resize, so both follow
// one set of rules.
Framebuffer::Framebuffer(int width, int height, bool twoColour)
    : width_(0), height_(0), twoColour_(false) {
  resize(width, height, twoColour);
}

void Framebuffer::resize(int width, int height, bool twoColour) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  twoColour_ = twoColour;
  ++changes_;
  // assign overwrites the old contents even when the size is unchanged.
  pixels_.assign(static_cast<std::size_t>(width_) * height_, 0);
}

void Framebuffer::set(int x, int y, int colour) {
  if (!contains(x, y)) return;
  ++changes_;
  pixels_[static_cast<std::size_t>(y) * width_ + x] = storedColour(colour);
}

int Framebuffer::get(int x, int y) const {
  if (!contains(x, y)) return 0;
  return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

void Framebuffer::fill(int colour) {
  ++changes_;
  std::fill(pixels_.begin(), pixels_.end(), storedColour(colour));
}

// With 350 rows and rowsPx 14, kept is 336: rows 14 to 349 move to 0 to 335 and the last 14 are
// cleared. When rowsPx reaches the height, kept is 0 and the whole screen is cleared.
void Framebuffer::scrollUp(int rowsPx) {
  if (rowsPx <= 0) return;
  ++changes_;
  const int kept = std::max(height_ - rowsPx, 0);
  const std::size_t rowBytes = static_cast<std::size_t>(width_);
  // Source and destination usually overlap, which memmove allows and memcpy does not.
  if (kept > 0) std::memmove(pixels_.data(), rowPixels(height_ - kept), kept * rowBytes);
  std::fill(pixels_.begin() + kept * rowBytes, pixels_.end(), 0);
}

}  // namespace velt
