// PNG writing and reading of the framebuffer through libpng.
#include "platform/png_image.h"

#include <png.h>

#include <cstring>
#include <vector>

#include "platform/ega_colours.h"
#include "platform/platform_error.h"

namespace velt {
namespace {

// Converts between palette-index pixels and 8-bit RGB pictures through libpng's simplified API.
// Writing looks each index up in egaPalette; reading decodes the whole picture first, then maps
// every pixel to the palette entry with the smallest squared RGB distance. Equal distances keep
// the lower index, since only a strictly smaller one replaces the best so far. A failed write
// throws, a failed read returns false.
int nearestPaletteIndex(int r, int g, int b) {
  int best = 0;
  long bestDistance = -1;
  for (int i = 0; i < 16; ++i) {
    const int pr = (egaPalette[i] >> 16) & 0xFF, pg = (egaPalette[i] >> 8) & 0xFF,
              pb = egaPalette[i] & 0xFF;
    const long d = long(pr - r) * (pr - r) + long(pg - g) * (pg - g) + long(pb - b) * (pb - b);
    if (bestDistance < 0 || d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return best;
}

}  // namespace

void writePng(const Framebuffer& framebuffer, const std::string& path) {
  const int width = framebuffer.width(), height = framebuffer.height();
  std::vector<png_byte> rgb(static_cast<std::size_t>(width) * height * 3);
  const auto& pixels = framebuffer.data();
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    // Masking keeps the lookup inside the 16 palette entries: a stored 17 would be drawn as 1.
    int index = pixels[i] & 15;
    if (framebuffer.twoColour() && index != colour::black) index = colour::white;
    const std::uint32_t colour = egaPalette[index];
    rgb[i * 3] = static_cast<png_byte>(colour >> 16);
    rgb[i * 3 + 1] = static_cast<png_byte>(colour >> 8);
    rgb[i * 3 + 2] = static_cast<png_byte>(colour);
  }
  png_image image;
  // libpng expects the control structure zeroed, with its version set, before the first call.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  if (!png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), width * 3, nullptr)) {
    const std::string message = image.message;
    png_image_free(&image);
    throw PlatformError(dosError::pathNotFound, "cannot write " + path + ": " + message);
  }
}

bool readPng(const std::string& path, Framebuffer& out) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  // Set after the header is read, which fills in the file's own format, and before PNG_IMAGE_SIZE,
  // which sizes the buffer from it: three bytes per pixel.
  image.format = PNG_FORMAT_RGB;
  const int width = static_cast<int>(image.width), height = static_cast<int>(image.height);
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  // Resizing only after a complete decode leaves out untouched on either failure.
  out.resize(width, height, out.twoColour());
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = out.rowPixels(y);
    const png_byte* source = rgb.data() + static_cast<std::size_t>(y) * width * 3;
    for (int x = 0; x < width; ++x)
      row[x] = out.storedColour(
          nearestPaletteIndex(source[x * 3], source[x * 3 + 1], source[x * 3 + 2]));
  }
  return true;
}

}  // namespace velt
