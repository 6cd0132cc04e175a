// The preview: a data store on the headless platform, its map slot filled from the map file, and
// the map screen's own label and vector drawing.
#include "map_preview.h"

#include <algorithm>
#include <cstdint>

#include "map/map_store.h"
#include "geojson_input.h"
#include "map/map_files.h"
#include "map/plotting.h"
#include "map/projection.h"
#include "platform/ega_colours.h"
#include "platform/headless/headless_platform.h"
#include "platform/platform_error.h"
#include "platform/png_image.h"
#include "platform/screen_geometry.h"

namespace mapgen {

namespace {

// A station that only draws: no serial ports, no files of its own.
velt::PlatformOptions drawingOnly() {
  velt::PlatformOptions options;
  options.com1Device = "none";
  options.com2Device = "none";
  return options;
}

// The view of the map screen centred on the box centre at the range, its scale recomputed.
void centreOn(velt::MapStore& store, const GeoBox& box, double rangeMiles) {
  velt::MapView& view = store.view;
  view.centreLatitude = static_cast<float>((box.south + box.north) / 2);
  view.centreLongitude = static_cast<float>(-(box.west + box.east) / 2);  // west positive
  view.rangeMiles =
      std::clamp(static_cast<float>(rangeMiles), velt::smallestRangeMiles, velt::largestRangeMiles);
  velt::selectMap(store);  // the cosine of the centre latitude, as every redraw takes it
  velt::recomputeScale(store);
}

// Slot 0 holds the map as the station reads it from the file: a polyline start is X = 0 with the
// colour as Y; at most 1500 points and 99 labels.
void fillSlot(velt::MapSlots& slots, const MapFile& map) {
  constexpr int slot = 0;
  slots.referenceLatitude[slot] = static_cast<float>(map.frame.refLat);
  slots.referenceLongitude[slot] = static_cast<float>(-map.frame.refLon);
  slots.scale[slot] = static_cast<float>(map.frame.scale);
  int n = 0;
  auto add = [&](int x, int y) {
    if (n >= velt::lastMapPointIndex) return;
    ++n;
    slots.pointX[slot][n] = static_cast<std::int16_t>(x);
    slots.pointY[slot][n] = static_cast<std::int16_t>(y);
  };
  for (const ColouredLine& line : map.lines) {
    add(0, line.colour);
    for (const MapPoint& p : line.points) add(p.x, p.y);
  }
  slots.pointCount[slot] = n;
  int labels = 0;
  for (const Label& label : map.labels) {
    if (labels >= velt::lastMapLabelIndex) break;
    ++labels;
    slots.labelName[slot][labels] = label.name;
    slots.labelLatitude[slot][labels] = static_cast<float>(label.lat);
    slots.labelLongitude[slot][labels] = static_cast<float>(label.lonWest);
    slots.labelRange[slot][labels] = static_cast<float>(label.rangeLimit);
  }
  slots.labelCount[slot] = labels;
  slots.name[slot] = map.name;
  slots.currentSlot = slot;
  slots.mapLoaded = true;
}

}  // namespace

double rangeShowingWhole(const MapFile& map) {
  velt::HeadlessPlatform platform(drawingOnly());
  velt::MapStore store(platform);
  // At a range of one mile the projection gives the pixels per degree; they shrink with the range.
  centreOn(store, map.frame.box, 1);
  const GeoBox& b = map.frame.box;
  const double byWidth = (b.east - b.west) * store.view.K * store.view.H / velt::screenWidthPx;
  const double byHeight = (b.north - b.south) * store.view.K / velt::egaHeightPx;
  return std::max(byWidth, byHeight);
}

velt::Framebuffer renderPreview(const MapFile& map, double rangeMiles) {
  velt::HeadlessPlatform platform(drawingOnly());
  velt::MapStore store(platform);
  velt::Screen& screen = platform.screen();
  screen.setMode(velt::ScreenMode::ega);
  screen.setColours(velt::colour::white, velt::colour::black);
  screen.clear();
  fillSlot(store.mapSlots, map);
  centreOn(store, map.frame.box, rangeMiles);
  velt::drawMapLabels(store);
  velt::drawMapVectors(store);
  return screen.pixels();
}

void writePreviewPng(const velt::Framebuffer& image, const std::string& path) {
  try {
    velt::writePng(image, path);
  } catch (const velt::PlatformError&) {
    throw InputError(path + ": cannot be written");
  }
}

}  // namespace mapgen
