// Draws a generated map the way the station's map screen would, into a PNG for a quick look.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "map_file_writer.h"

namespace mapgen {

// A 640 x 350 picture in the station's 16 colours (palette indices).
struct PreviewImage {
  static constexpr int width = 640;
  static constexpr int height = 350;
  std::vector<uint8_t> pixels = std::vector<uint8_t>(width * height, 0);
  uint8_t at(int x, int y) const { return pixels[y * width + x]; }
};

// The range that shows the whole map box on the screen.
double rangeShowingWhole(const MapFile& map);

// Vectors projected as the station projects them (centre on the box centre, K = 10000 / range,
// longitude stretched by 1.3714286 x cos(centre latitude)), each polyline in its colour; every
// label point shown at this range as a white 3 x 3 dot.
PreviewImage renderPreview(const MapFile& map, double rangeMiles);

void writePreviewPng(const PreviewImage& image, const std::string& path);

}  // namespace mapgen
