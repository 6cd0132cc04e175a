// The map cursor mark and the position readout in rows 1-3.
#include "map/cursor_readout.h"

#include <cmath>
#include <string>

#include "base/text_helpers.h"
#include "core/number_text.h"
#include "map/map_store.h"
#include "map/projection.h"
#include "platform/ega_colours.h"
#include "platform/screen_geometry.h"

namespace velt {

namespace {
constexpr float readoutDeferSeconds = 0.1f;

void writeReadout(MapStore& store, const PositionText& text) {
  Screen& screen = store.platform.screen();
  screen.locate(1, 1);
  screen.print(" Rng" + lastCharacters("  " + numberText(store.view.rangeMiles), 4) + " Miles  ",
               false);
  screen.locate(2, 1);
  screen.print(" Lat  " + text.latitude.substr(0, 2) + " " + lastCharacters(text.latitude, 6),
               false);
  screen.locate(3, 1);
  screen.print(" Lon " + text.longitude.substr(0, 3) + " " + lastCharacters(text.longitude, 6),
               false);
  screen.box(0, 0, readoutBoxRightPx, store.program.rows.h3, colour::lightRed);
}

}  // namespace

void showCursorReadout(MapStore& store) {
  Screen& screen = store.platform.screen();
  MapView& view = store.view;
  screen.circle(view.cursorScreenX, view.cursorScreenY, cursorMarkRadiusPx, colour::black);
  view.cursorScreenX = lonToScreenX(store, view.cursorLongitude);
  view.cursorScreenY = latToScreenY(store, view.cursorLatitude);
  screen.circle(view.cursorScreenX, view.cursorScreenY, cursorMarkRadiusPx, colour::yellow);

  PositionText text = formatPosition(view.cursorLatitude, view.cursorLongitude);
  store.geo.cursorPosition = "/" + text.latitude + "/" + text.longitude;

  // While an arrow key repeats quickly only the mark moves; the key dispatcher redoes the readout
  // once the keys have paused for 0.1 second.
  if (std::fabs(store.platform.seconds() - store.keys.lastKeyTime) > readoutDeferSeconds) {
    writeReadout(store, text);
    store.keys.cursorReadoutPending = false;
  } else {
    store.keys.cursorReadoutPending = true;
  }
}

}  // namespace velt
