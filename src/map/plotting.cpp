// Station plotting and the full redraw: map vectors, place labels, the fixed rows, and every
// station with its symbol, colour, dead reckoning, course vector, bearing line and callsign.
#include "map/plotting.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iterator>
#include <string>
#include <string_view>

#include "base/text_helpers.h"
#include "core/number_text.h"
#include "core/screen_names.h"
#include "geo/coordinates.h"
#include "map/cursor_readout.h"
#include "map/glyphs.h"
#include "map/map_files.h"
#include "map/map_store.h"
#include "map/overlays.h"
#include "map/projection.h"
#include "map/status_row.h"
#include "platform/ega_colours.h"
#include "platform/screen_geometry.h"

namespace velt {

namespace {

constexpr float nauticalMilesPerDegree = 60;
constexpr float oldStationHours = 2;
constexpr float previousMonthHours = 744;  // 31 days
constexpr float oldestAgeHours = 48;
constexpr char blankSymbol = ' ';
constexpr float hookCircleRadiusPx = 20;

// --- map vectors -----------------------------------------------------------------------------

struct VectorPen {
  bool draw = false;  // segments before the first polyline start are not drawn
  int colour = colour::white;
};

// The colour filter of a polyline start: hidden layers, and dimmed bright colours.
void startPolyline(const DisplayToggles& toggles, int c, VectorPen& pen) {
  pen.draw = true;
  const bool road = c == colour::roadMajor || c == colour::roadMinor || c == colour::roadLocal;
  const bool water = c == colour::coast || c == colour::lake || c == colour::river;
  if (!toggles.roads && road) pen.draw = false;
  if (!toggles.water && water) pen.draw = false;
  if (!toggles.boundaries && c == colour::boundary) pen.draw = false;
  // A colour outside the palette is a damaged file: that polyline is not drawn.
  if (c < colour::black || c > colour::white) pen.draw = false;
  // Either toggle dims the map; the filters above work on the undimmed colour.
  pen.colour = toggles.borderDisplay || toggles.dim ? colour::dimmed(c) : c;
}

void drawVectors(MapStore& store, int slot, float x0, float y0, float mX, float mY) {
  const MapSlots& slots = store.mapSlots;
  const auto& X = slots.pointX[slot];
  const auto& Y = slots.pointY[slot];
  const DisplayToggles& toggles = store.toggles;
  Screen& screen = store.platform.screen();
  VectorPen pen;
  const int n = slots.pointCount[slot];
  for (int u = 0; u < n; ++u) {
    if (X[u + 1] == 0) {
      startPolyline(toggles, Y[u + 1], pen);
      continue;
    }
    // A polyline start carries a colour, not a position: no segment leaves it.
    if (X[u] == 0 || !pen.draw) continue;
    screen.line(X[u] * mX + x0, Y[u] * mY + y0, X[u + 1] * mX + x0, Y[u + 1] * mY + y0, pen.colour);
  }
}

// --- the fixed rows of the redraw --------------------------------------------------------------

void showFirstTimeHint(MapStore& store) {
  Screen& screen = store.platform.screen();
  const LayoutRows& rows = store.program.rows;
  screen.printAt(3, 51, "Move cursor to your  QTH with");
  screen.printAt(4, 51, "(shift)arrows, NumLok off and");
  screen.printAt(5, 51, "(ctrl) PgDn.  Then press INS.");
  screen.box(396, rows.h2, screenRightPx, rows.h5, colour::lightGreen);
  screen.printAt(19, 65, "Use F1 for HELP");
  screen.box(508, rows.h18, screenRightPx, rows.h19, colour::white);
}

void showSingleSymbolBanner(MapStore& store) {
  Screen& screen = store.platform.screen();
  screen.printAt(1, 18, "Displaying Just     Symbols");
  drawGlyph(store, store.plotting.filter.singleSymbol[0], 276, 8, colour::white);
  screen.box(132, 0, 356, 14 * store.geometry.F, colour::yellow);
}

// --- one station -------------------------------------------------------------------------------

// The value of a two-character field of a stamp: two digits are read at once, anything else as
// any text is read.
float stampFieldValue(std::string_view field) {
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (field.size() == 2 && digit(field[0]) && digit(field[1])) {
    return static_cast<float>((field[0] - '0') * 10 + (field[1] - '0'));
  }
  return textValue(field);
}

int plotColour(MapStore& store, const StationRecord& record, StationScratch& s) {
  int colour = colour::lightRed;
  const char type = s.reportType;
  if (type == '@' || type == '!' || type == 'z') colour = colour::white;
  if (type == '*') colour = colour::lightMagenta;
  if (type == '[') colour = store.tnc.newFormat ? colour::lightGrey : colour::white;
  if (s.symbol == '_') colour = colour::lightBlue;
  if (type == '-') s.symbol = blankSymbol;
  if (upperCase(record.view().substr(44, 4)) == "WIDE") colour = colour::lightGreen;
  if (stationAge(store, s.lastHeardStamp) > oldStationHours) colour = colour::lightGrey;
  if (type == '+') colour = colour::yellow;
  return colour;
}

bool passesFilter(const MapStore& store, const StationScratch& s) {
  const MapPlotting& plotting = store.plotting;
  const std::string& single = plotting.filter.singleSymbol;
  return store.toggles.showAll || s.markFlag || (!single.empty() && s.symbol == single[0]) ||
         store.keys.lastCommandKey == "*";
}

void drawCourseVector(MapStore& store, const StationScratch& s, float x, float y) {
  const float length = 9 * std::log(s.speed + 2);
  const float a = (90 - s.course) / degreesPerRadian;
  const float endX = x + std::cos(a) * length / store.view.C;
  const float endY = y - std::sin(a) * length * store.geometry.V;
  store.platform.screen().line(x, y, endX, endY, colour::white);
  MapPlotting& plotting = store.plotting;
  plotting.courseVectorDrawn = true;
  plotting.courseEndX = endX;
  plotting.courseEndY = endY;
}

// The bearing line starts at the drawn symbol: (x, y), the projection of (latitude, longitude),
// which after dead reckoning is the moved position.
void drawBearingLine(MapStore& store, const StationScratch& s, float latitude, float longitude,
                     float x, float y) {
  MapPlotting& plotting = store.plotting;
  const float quality = textValue(s.fourthField);
  const float v = quality - 100 * std::trunc(quality / 100);
  if (v == 8) {
    plotting.bearingMask = 0xFFFF;
  } else if (v < 8) {
    plotting.bearingMask = static_cast<std::uint16_t>(std::pow(4.0f, v) - 1);
  }
  // Nine and above keep the style of the bearing line drawn before.
  const CourseOffset offset =
      courseOffset(store, textValue(s.thirdField), 4 * store.view.rangeMiles);
  const float endX = lonToScreenX(store, longitude - offset.dLon);
  const float endY = latToScreenY(store, latitude + offset.dLat);
  store.platform.screen().line(x, y, endX, endY, colour::yellow, plotting.bearingMask);
}

void writeCallsignLabel(MapStore& store, const StationScratch& s, float x, float y) {
  const float V = store.geometry.V;
  const float range = store.view.rangeMiles;
  const std::string& mode = store.keys.lastCommandKey;
  if (!(8 < x && x < 616 && 14 * V < y && y < egaBottomPx * V)) return;
  if (s.symbol == '?' && range < 8) return;
  if (s.symbol == 'G' && range < 128) return;
  if (s.symbol == blankSymbol) return;
  if (mode == "J" && s.reportAgeHours > oldStationHours) return;
  if (mode == "*" && !s.markFlag) return;
  const int row = roundToCell(y / (14 * V));
  const int column = roundToCell(x / 8 + 3);
  const int room = roundToCell((616 - x) / 8);
  std::string text = std::string(trimRight(s.callsign));
  if (room < static_cast<int>(text.size()))
    text.resize(static_cast<std::size_t>(std::max(room, 0)));
  store.platform.screen().printAt(row, column, text);
}

}  // namespace

float stationAge(const MapStore& store, std::string_view stamp7) {
  // Characters past the end of a short stamp read as blanks.
  char padded[7];
  std::fill(std::begin(padded), std::end(padded), ' ');
  std::copy_n(stamp7.begin(), std::min<std::size_t>(stamp7.size(), 7), padded);
  const std::string_view stamp(padded, sizeof padded);
  const std::string_view current = store.stamp.ddhhmm;
  const float now = stampFieldValue(current.substr(0, 2)) * 24 +
                    stampFieldValue(current.substr(2, 2)) +
                    stampFieldValue(current.substr(4, 2)) / 60;
  float then = stampFieldValue(stamp.substr(1, 2)) * 24 + stampFieldValue(stamp.substr(3, 2)) +
               stampFieldValue(stamp.substr(5, 2)) / 60;
  if (std::toupper(static_cast<unsigned char>(stamp[0])) == 'Z') {
    then = then + store.settings.utcOffsetHours;
  }
  float age = now - then;
  if (age < -0.1f) {
    age = age + previousMonthHours;
  } else if (age < 0) {
    age = std::fabs(age);
  }
  return std::min(age, oldestAgeHours);
}

CourseOffset courseOffset(const MapStore& store, float course, float distance) {
  const MapView& view = store.view;
  distance = std::min(distance, 4 * view.rangeMiles);
  const float a = (90 - course) / degreesPerRadian;
  CourseOffset offset;
  offset.dLat = std::sin(a) * distance / nauticalMilesPerDegree;
  offset.dLon = std::cos(a) / (view.C * nauticalMilesPerDegree) * distance;
  return offset;
}

void loadStationScratch(MapStore& store, const StationRecord& record, bool markFlag) {
  StationScratch& s = store.plotting.scratch;
  const std::string_view text = record.view();
  s.callsign.assign(text.substr(0, 9));
  s.lastHeardStamp.assign("@");
  s.lastHeardStamp += text.substr(10, 6);
  s.reportType = record.at(reportTypeColumn);
  s.reportStamp.assign(text.substr(17, 7));
  const LatLon position = parsePosition(record.view(), s.latitude);
  s.latitude = position.latitude;
  s.longitude = position.longitude;
  s.symbol = record.at(symbolColumn);
  const std::string_view courseText = text.substr(44, 3);
  const std::string_view speedText = text.substr(48, 3);
  s.courseText.assign(courseText);
  s.speedText.assign(speedText);
  s.thirdField.assign(text.substr(52, 3));
  s.fourthField.assign(text.substr(56, 3));
  s.course = fieldValue(courseText);
  s.speed = fieldValue(speedText);
  if (s.course == 0) s.courseText = "000";
  if (s.speed == 0) s.speedText = "000";
  const bool courseAndSpeed =
      s.course != 0 || s.speed != 0 || (courseText == "000" && speedText == "000");
  s.comment.assign(text.substr(courseAndSpeed ? 52 : 44));
  s.markFlag = markFlag;
  s.colour = plotColour(store, record, s);
  s.reportAgeHours = stationAge(store, s.reportStamp);
}

void plotScratch(MapStore& store) {
  const StationScratch& s = store.plotting.scratch;
  MapPlotting& plotting = store.plotting;
  plotting.plotted = false;
  plotting.courseVectorDrawn = false;
  if (s.latitude == 0 && s.longitude == 0) return;  // no position
  if (!passesFilter(store, s)) return;
  Screen& screen = store.platform.screen();
  // The position the symbol is drawn at: the reported one, or the dead-reckoned one.
  float latitude = s.latitude, longitude = s.longitude;
  float x = lonToScreenX(store, longitude);
  float y = latToScreenY(store, latitude);
  int colour = s.colour;
  if (s.speed != 0 && s.course != 0 && store.switches.deadReckoning && s.symbol != '_') {
    // Moved ahead by speed x report age, in nautical miles along the course.
    const CourseOffset offset = courseOffset(store, s.course, s.speed * s.reportAgeHours);
    screen.circle(x, y, 3, colour::white);
    longitude = s.longitude - offset.dLon;
    latitude = s.latitude + offset.dLat;
    const float movedX = lonToScreenX(store, longitude);
    const float movedY = latToScreenY(store, latitude);
    screen.line(x, y, movedX, movedY, colour::lightGrey);
    x = movedX;
    y = movedY;
    colour = colour::lightCyan;
  }
  drawGlyph(store, s.symbol, x, y, colour);
  plotting.plotted = true;
  plotting.plottedX = x;
  plotting.plottedY = y;
  const DisplayToggles& toggles = store.toggles;
  if (toggles.headingDf && s.course != 0 && s.speed >= 0 && s.symbol != blankSymbol) {
    drawCourseVector(store, s, x, y);
  }
  if (s.symbol == '\\' && textValue(s.thirdField) > 0 && textValue(s.fourthField) >= 1 &&
      toggles.headingDf) {
    drawBearingLine(store, s, latitude, longitude, x, y);
  }
  if (toggles.calls) writeCallsignLabel(store, s, x, y);
}

void plotStation(MapStore& store, int index) {
  if (index < 0 || index >= static_cast<int>(store.stations.stationRecord.size())) return;
  loadStationScratch(store, store.stations.stationRecord[index],
                     store.stations.markFlag[index] != 0);
  plotScratch(store);
}

void plotAllStations(MapStore& store) {
  for (int i = 0; i <= store.stations.stationCount; ++i) plotStation(store, i);
}

void eraseHookCircle(MapStore& store) {
  HookCircle& circle = store.plotting.hookCircle;
  if (circle.shown && isMapScreen(store.program.screenName)) {
    store.platform.screen().circle(circle.x, circle.y, hookCircleRadiusPx, colour::black);
  }
  circle.shown = false;
}

void drawHookCircle(MapStore& store, float x, float y, int colour) {
  eraseHookCircle(store);
  // The circle belongs to the map, not to a list shown over it.
  if (!isMapScreen(store.program.screenName)) return;
  store.platform.screen().circle(x, y, hookCircleRadiusPx, colour);
  store.plotting.hookCircle = HookCircle{true, x, y};
}

void drawHookMarker(MapStore& store) {
  store.plotting.hookCircle.shown = false;  // the redraw has cleared the screen
  const int index = store.program.insertTarget;
  if (!store.keys.hooked || index < 0 || index > store.stations.stationCount) return;
  const LatLon position = parsePosition(store.stations.stationRecord[index].view());
  const MapView& view = store.view;
  // A station without a position is hooked at the map centre, where Ins would place it.
  const bool none = position.latitude == 0 && position.longitude == 0;
  drawHookCircle(store, lonToScreenX(store, none ? view.centreLongitude : position.longitude),
                 latToScreenY(store, none ? view.centreLatitude : position.latitude),
                 colour::yellow);
}

void drawMapLabels(MapStore& store) {
  const MapSlots& slots = store.mapSlots;
  const int slot = slots.currentSlot;
  if (slot < 0 || slot >= mapSlotCount) return;
  for (int i = 1; i <= slots.labelCount[slot]; ++i) {
    if (slots.labelRange[slot][i] < store.view.rangeMiles) continue;
    const float x = lonToScreenX(store, slots.labelLongitude[slot][i]);
    const float y = latToScreenY(store, slots.labelLatitude[slot][i]);
    placeText(store, slots.labelName[slot][i].trimmed(), x, y, 0);
  }
}

void drawMapVectors(MapStore& store) {
  const MapSlots& slots = store.mapSlots;
  const MapView& view = store.view;
  const int slot = slots.currentSlot;
  if (slot < 0 || slot >= mapSlotCount) return;
  const float S = slots.scale[slot];
  // A map too detailed for the view (320 / S above the range) is left out; a slot without a
  // scale has nothing to draw.
  if (!store.toggles.mapVectors || S == 0 || 320 / S > view.rangeMiles) return;
  const float x0 = lonToScreenX(store, slots.referenceLongitude[slot]);
  const float y0 = latToScreenY(store, slots.referenceLatitude[slot]);
  const float mY = view.K / S;
  const float mX = view.K / S * view.H;
  drawVectors(store, slot, x0, y0, mX, mY);
}

void fullRedraw(MapStore& store) {
  selectMap(store);
  redrawSelectedMap(store);
}

void redrawSelectedMap(MapStore& store) {
  ensureSlot(store);
  MapView& view = store.view;
  view.rangeMiles = std::clamp(view.rangeMiles, smallestRangeMiles, largestRangeMiles);

  Screen& screen = store.platform.screen();
  screen.clear();
  recomputeScale(store);
  // A network feed follows the map: the server is asked for the area now shown.
  store.platform.mapAreaChanged();
  MapSlots& slots = store.mapSlots;
  const int slot = slots.currentSlot;
  screen.printAt(1, 54, " ReDrawing " + std::string(trimRight(slots.name[slot])));
  if (store.toggles.labels) drawMapLabels(store);
  refreshStamp(store);
  drawMapVectors(store);
  slots.useCount[slot] = slots.useCount[slot] + 1;
  drawScaleBar(store);
  showFeaturesOff(store);
  drawAllBorders(store);
  showTrackMemory(store);
  if (store.settings.tncMode != "TNC") {
    screen.printAt(1, 24, "POSITS retrieved at " + store.plotting.retrievalTimeText);
  }
  view.cursorLatitude = view.centreLatitude;
  view.cursorLongitude = view.centreLongitude;
  showCursorReadout(store);
  plotAllStations(store);
  drawHookMarker(store);
  if (store.settings.ownPositionUnset) showFirstTimeHint(store);
  if (!store.plotting.filter.singleSymbol.empty()) showSingleSymbolBanner(store);
}

}  // namespace velt
