// The overlays over the map: map outlines, the CAP grid, range rings, the features reminder.
#include "map/overlays.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "base/text_helpers.h"
#include "core/error_trap.h"
#include "core/number_text.h"
#include "geo/coordinates.h"
#include "map/map_files.h"
#include "map/map_store.h"
#include "map/projection.h"
#include "platform/ega_colours.h"
#include "platform/screen_geometry.h"

namespace velt {

namespace {

constexpr float crossArmPx = 3;
constexpr float smallestThreshold = 0.25f;
constexpr float quarterDegree = 0.25f;
constexpr float eighthDegree = 0.125f;
// A squeezed view (near a pole) still ends its line loops: past this many steps every further
// line lies on pixels already drawn.
constexpr int mostFineSteps = 4000;
constexpr float fineLinesRangeMiles = 64;
constexpr float dottedLinesRangeMiles = 16;
constexpr std::uint16_t dottedMask = 0x1111;
constexpr int capGridChannel = mapFileChannel;

// The outline colour of a map by its coverage in miles.
int borderColour(float coverage) {
  // The tests are strict and the last one that holds wins: a coverage of 40 passes 8, 16 and 32
  // and gives yellow, while exactly 32 stays light green.
  int c = colour::white;
  if (coverage > 8) c = colour::lightBlue;
  if (coverage > 16) c = colour::lightGreen;
  if (coverage > 32) c = colour::yellow;
  if (coverage > 64) c = colour::lightRed;
  if (coverage > 128) c = colour::lightCyan;
  if (coverage > 256) c = colour::lightMagenta;
  return c;
}

void drawBorderNotice(MapStore& store) {
  Screen& screen = store.platform.screen();
  const LayoutRows& rows = store.program.rows;
  screen.printAt(24, 1,
                 " Showing BORDERS of all MAPS in  MAPLIST.MAP file with ranges greater than" +
                     numberText(store.view.outlineLimit));
  screen.printAt(
      25, 1, " Use SPACE BAR to cancel.  Use F3 to see smaller maps and F4 to see larger maps.");
  screen.box(0, rows.h23, screenRightPx, rows.h25less1, colour::yellow);
}

// A number field of a grid description: its text read as a number, or NaN when the text is not
// a plain number (blank, letters, two points).
float fieldNumber(const std::string& text) {
  std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return NAN;
  std::size_t last = text.find_last_not_of(' ');
  const std::string number = text.substr(first, last - first + 1);
  int points = 0;
  // Signs and inner blanks are refused too, so a result that is not NaN is never negative.
  for (char c : number) {
    if (c == '.') {
      ++points;
    } else if (c < '0' || c > '9') {
      return NAN;
    }
  }
  if (points > 1 || number == ".") return NAN;
  return textValue(number);
}

// Reads CAPGRID.dat into entries 0-36: one text item a line. A missing file is reported by the
// error trap; a short file leaves the remaining entries blank.
void loadCapGrids(MapStore& store) {
  DosFiles& files = store.platform.files();
  Overlays& overlays = store.overlays;
  store.trap.currentFileText = capGridFileName;
  if (!trapStep(store, [&] { files.open(capGridChannel, capGridFileName, FileMode::input); })) {
    return;
  }
  for (FixedText<24>& row : overlays.overlayRows) row = std::string();
  trapStep(store, [&] {
    for (int i = 0; i < capGridCount && !files.endOfFile(capGridChannel); ++i) {
      overlays.overlayRows[static_cast<std::size_t>(i)] = files.readItem(capGridChannel);
    }
  });
  if (files.isOpen(capGridChannel)) files.close(capGridChannel);
}

// The contents serve as the loaded flag. If the file is missing or its first line begins
// otherwise, the next drawCapGrid tries to read it again.
bool capGridsLoaded(const Overlays& overlays) {
  return overlays.overlayRows[0].columns(1, 3) == capGridFirstName;
}

// Lines along the whole and eighth degrees around the centre: solid on the quarter degrees,
// between them dotted at 16 miles and less and left out above.
void drawFineLines(MapStore& store) {
  const MapView& view = store.view;
  const ScreenGeometry& g = store.geometry;
  Screen& screen = store.platform.screen();
  const float fLat = view.centreLatitude - std::floor(view.centreLatitude);
  const float fLon = view.centreLongitude - std::floor(view.centreLongitude);
  const float bottom = egaHeightPx * g.V;
  auto mask = [&](int step) -> std::uint16_t {
    if (step % 2 == 0) return 0xFFFF;
    return view.rangeMiles <= dottedLinesRangeMiles ? dottedMask : 0;
  };
  for (int step = 0; step < mostFineSteps; ++step) {
    const float p = static_cast<float>(step) * eighthDegree;
    const float x1 = (fLon + p) * view.K * view.H + screenCentreXPx;
    const float x2 = (fLon - p) * view.K * view.H + screenCentreXPx;
    if (!(x1 < farthestLinePx)) break;
    if (mask(step) != 0) {
      screen.line(x1, 0, x1, bottom, colour::lightMagenta, mask(step));
      screen.line(x2, 0, x2, bottom, colour::lightMagenta, mask(step));
    }
  }
  for (int step = 0; step < mostFineSteps; ++step) {
    const float q = static_cast<float>(step) * eighthDegree;
    const float y1 = (fLat + q) * view.K * g.V + g.centreY;
    const float y2 = (fLat - q) * view.K * g.V + g.centreY;
    if (!(y1 < farthestLinePx * g.V)) break;
    if (mask(step) != 0) {
      screen.line(0, y1, screenWidthPx, y1, colour::lightMagenta, mask(step));
      screen.line(0, y2, screenWidthPx, y2, colour::lightMagenta, mask(step));
    }
  }
}

std::string rightAligned3(int number) {
  char text[16];
  std::snprintf(text, sizeof text, "%3d", number);
  return text;
}

}  // namespace

CapGrid parseCapGrid(const FixedText<24>& description) {
  CapGrid grid;
  grid.name = description.columns(1, 6);
  const float north = fieldNumber(description.columns(8, 12));
  const float west = fieldNumber(description.columns(14, 18));
  const float columns = fieldNumber(description.columns(20, 21));
  const float rows = fieldNumber(description.columns(23, 24));
  // NaN fails every comparison, so the negated form rejects unreadable fields as well as values
  // out of range. The returned grid then has its name but ok is still false.
  if (!(std::fabs(north) <= 90 && std::fabs(west) <= 180 && columns >= 1 && rows >= 1)) return grid;
  grid.north = north;
  grid.west = west;
  grid.columns = static_cast<int>(columns);
  grid.rows = static_cast<int>(rows);
  grid.ok = grid.columns == columns && grid.rows == rows &&
            north - static_cast<float>(grid.rows) * quarterDegree >= -90;
  return grid;
}

void drawAllBorders(MapStore& store) {
  MapView& view = store.view;
  const MapList& list = store.mapList;
  const ScreenGeometry& g = store.geometry;
  Screen& screen = store.platform.screen();
  const bool showing = store.toggles.borderDisplay;
  for (int i = 1; i <= list.count && i < static_cast<int>(list.name.size()); ++i) {
    const auto index = static_cast<std::size_t>(i);
    const float r = list.coverage[index];
    const float x = lonToScreenX(store, list.longitude[index]);
    const float y = latToScreenY(store, list.latitude[index]);
    if (2 * r > view.rangeMiles && view.rangeMiles > r / 2) {
      const int cross = r >= view.rangeMiles ? colour::yellow : colour::white;
      screen.line(x - crossArmPx, y, x + crossArmPx, y, cross);
      screen.line(x, y - crossArmPx, x, y + crossArmPx, cross);
    }
    if (!showing) continue;
    view.outlineLimit = std::max(view.outlineLimit, smallestThreshold);
    view.outlineLimit = std::min(view.outlineLimit, view.rangeMiles / 2);
    const float halfHeight = r * view.K * g.V / 60;
    const float halfWidth = halfHeight / (g.V * 400) * screenWidthPx * view.C;
    if (r <= view.outlineLimit) continue;
    screen.box(x - halfWidth, y - halfHeight, x + halfWidth, y + halfHeight, borderColour(r));
    if (view.rangeMiles / 4 >= r) continue;
    placeText(store, trimRight(list.name[index].str()), x + halfWidth, y + halfHeight, 1);
  }
  if (showing) drawBorderNotice(store);
}

void drawCapGrid(MapStore& store) {
  Overlays& overlays = store.overlays;
  if (!capGridsLoaded(overlays)) loadCapGrids(store);
  const MapView& view = store.view;
  const bool fine = view.rangeMiles <= fineLinesRangeMiles;
  if (fine) drawFineLines(store);
  if (store.program.screenName != "MAP") return;

  Screen& screen = store.platform.screen();
  int holding = -1;
  int garbled = 0;
  for (int i = 0; i < capGridCount; ++i) {
    const FixedText<24>& row = overlays.overlayRows[static_cast<std::size_t>(i)];
    if (row.blank()) continue;
    const CapGrid grid = parseCapGrid(row);
    if (!grid.ok) {
      ++garbled;
      continue;
    }
    const float south = grid.north - static_cast<float>(grid.rows) * quarterDegree;
    const float east = grid.west - static_cast<float>(grid.columns) * quarterDegree;
    if (south < view.cursorLatitude && view.cursorLatitude < grid.north &&
        east < view.cursorLongitude && view.cursorLongitude < grid.west) {
      holding = i;
    }
    const float xEast = lonToScreenX(store, east), ySouth = latToScreenY(store, south);
    screen.box(lonToScreenX(store, grid.west), latToScreenY(store, grid.north), xEast, ySouth,
               colour::yellow);
    if (!fine) placeText(store, grid.name, xEast, ySouth, 1);
  }
  if (garbled > 0) {
    screen.printAt(25, 1,
                   " " + std::string(capGridFileName) + ": " + std::to_string(garbled) +
                       (garbled == 1 ? " line is" : " lines are") + " not a grid and left out ");
  }
  if (!fine || holding < 0) return;
  const CapGrid grid = parseCapGrid(overlays.overlayRows[static_cast<std::size_t>(holding)]);
  int k = 0;
  for (int a = 1; a <= grid.rows; ++a) {
    for (int b = 1; b <= grid.columns; ++b) {
      ++k;
      const float x = lonToScreenX(store, grid.west - static_cast<float>(b) * quarterDegree);
      const float y = latToScreenY(store, grid.north - static_cast<float>(a) * quarterDegree);
      placeText(store, rightAligned3(k), x, y, 1);
    }
  }
}

void drawRangeRings(MapStore& store) {
  const MapView& view = store.view;
  const ScreenGeometry& g = store.geometry;
  Screen& screen = store.platform.screen();
  screen.circle(screenCentreXPx, g.centreY, view.K * view.rangeMiles / 51, colour::lightGrey);
  screen.circle(screenCentreXPx, g.centreY, view.K * view.rangeMiles / 102, colour::lightGrey);
  const BearingRange br = flatBearingRange(view.centreLatitude, view.centreLongitude,
                                           view.cursorLatitude, view.cursorLongitude, view.C);
  char bearing[16];
  std::snprintf(bearing, sizeof bearing, "%03d", br.bearing);
  screen.printAt(
      4, 1, " B/R " + std::string(bearing) + numberText(static_cast<float>(br.rangeMiles)) + " mi");
  screen.box(0, 0, readoutBoxRightPx, 56 * g.F, colour::lightBlue);
}

void showFeaturesOff(MapStore& store) {
  const DisplayToggles& t = store.toggles;
  std::string off;
  if (!t.mapVectors) off += "A ";
  if (!t.boundaries) off += "B ";
  if (!t.calls) off += "C ";
  if (!t.headingDf) off += "H ";
  if (!t.labels) off += "L ";
  if (!t.roads) off += "R ";
  if (!t.water) off += "W ";
  if (off.empty()) return;
  Screen& screen = store.platform.screen();
  screen.printAt(1, 18, " Features OFF = " + off);
  screen.box(136, 0, 384, 14 * store.geometry.F - 1, colour::yellow);
}

void applyTextColours(MapStore& store) {
  if (store.overlays.tint) {
    store.platform.screen().setColours(colour::darkGrey, colour::white);
  } else {
    store.platform.screen().setColours(colour::white, colour::black);
  }
}

}  // namespace velt
