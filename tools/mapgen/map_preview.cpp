// Software rendering of a map file's vectors and label points, and PNG output.
#include "map_preview.h"

#include <png.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "geojson_input.h"
#include "platform/ega_colours.h"

namespace mapgen {

namespace {

constexpr double horizontalFactor = 1.3714286;
constexpr double degreesPerRadian = 57.296;
constexpr uint8_t labelColour = velt::colour::white;

// The 16 colours of the EGA palette.
constexpr uint8_t palette[16][3] = {
    {0, 0, 0},     {0, 0, 170},     {0, 170, 0},    {0, 170, 170},   {170, 0, 0},   {170, 0, 170},
    {170, 85, 0},  {170, 170, 170}, {85, 85, 85},   {85, 85, 255},   {85, 255, 85}, {85, 255, 255},
    {255, 85, 85}, {255, 85, 255},  {255, 255, 85}, {255, 255, 255},
};

void plot(PreviewImage& img, int x, int y, uint8_t c) {
  if (x >= 0 && y >= 0 && x < PreviewImage::width && y < PreviewImage::height) {
    img.pixels[y * PreviewImage::width + x] = c;
  }
}

void line(PreviewImage& img, double x0, double y0, double x1, double y1, uint8_t c) {
  const double steps = std::ceil(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0)));
  if (steps > 20000) return;  // far off screen
  for (int i = 0; i <= steps; ++i) {
    const double t = steps > 0 ? i / steps : 0;
    plot(img, static_cast<int>(std::lround(x0 + t * (x1 - x0))),
         static_cast<int>(std::lround(y0 + t * (y1 - y0))), c);
  }
}

}  // namespace

double rangeShowingWhole(const MapFile& map) {
  const GeoBox& b = map.frame.box;
  const double c = std::cos((b.south + b.north) / 2 / degreesPerRadian);
  const double byWidth = (b.east - b.west) * 10000 * horizontalFactor * c / PreviewImage::width;
  const double byHeight = (b.north - b.south) * 10000 / PreviewImage::height;
  return std::max(byWidth, byHeight);
}

PreviewImage renderPreview(const MapFile& map, double rangeMiles) {
  PreviewImage img;
  const MapFrame& f = map.frame;
  const double centreLat = (f.box.south + f.box.north) / 2;
  const double centreLonWest = -(f.box.west + f.box.east) / 2;
  const double k = 10000 / rangeMiles;
  const double h = horizontalFactor * std::cos(centreLat / degreesPerRadian);
  auto screenX = [&](double lonWest) { return (centreLonWest - lonWest) * k * h + 320; };
  auto screenY = [&](double lat) { return (centreLat - lat) * k + 175; };
  // Map origin and multipliers, as the full redraw computes them.
  const double x0 = screenX(-f.refLon), y0 = screenY(f.refLat);
  const double mY = k / f.scale, mX = k / f.scale * h;
  for (const ColouredLine& l : map.lines) {
    for (size_t i = 0; i + 1 < l.points.size(); ++i) {
      line(img, l.points[i].x * mX + x0, l.points[i].y * mY + y0, l.points[i + 1].x * mX + x0,
           l.points[i + 1].y * mY + y0, static_cast<uint8_t>(l.colour & 15));
    }
  }
  for (const Label& l : map.labels) {
    if (l.rangeLimit < rangeMiles) continue;
    const int x = static_cast<int>(std::lround(screenX(l.lonWest)));
    const int y = static_cast<int>(std::lround(screenY(l.lat)));
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) plot(img, x + dx, y + dy, labelColour);
    }
  }
  return img;
}

void writePreviewPng(const PreviewImage& image, const std::string& path) {
  FILE* fp = std::fopen(path.c_str(), "wb");
  if (!fp) throw InputError(path + ": cannot be written");
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  std::vector<png_byte> row(PreviewImage::width * 3);
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(fp);
    throw InputError(path + ": PNG writing failed");
  }
  png_init_io(png, fp);
  png_set_IHDR(png, info, PreviewImage::width, PreviewImage::height, 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < PreviewImage::height; ++y) {
    for (int x = 0; x < PreviewImage::width; ++x) {
      const uint8_t* rgb = palette[image.at(x, y) & 15];
      row[x * 3] = rgb[0];
      row[x * 3 + 1] = rgb[1];
      row[x * 3 + 2] = rgb[2];
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(fp);
}

}  // namespace mapgen
