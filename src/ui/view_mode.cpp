// The packet-viewing mode of key V: the screen given over to the received lines, with its banner.
#include "ui/view_mode.h"

#include "ui/ui_store.h"
#include "core/screen_names.h"
#include "platform/ega_colours.h"
#include "platform/screen_geometry.h"

namespace velt {

namespace {}  // namespace

void showViewMode(UiStore& store) {
  Screen& screen = store.platform.screen();
  // The screen name is the mark that the screen no longer holds the map: the decoders then leave
  // the map alone and the received-line parser writes every line on row 24.
  if (!isViewScreen(store.program.screenName)) {
    store.program.screenName = screen_name::view;
    screen.clear();
  }
  screen.locate(25, 1);
  screen.print(viewModeBanner, false);
  const LayoutRows& rows = store.program.rows;
  screen.box(0, rows.h24, screenRightPx, rows.h25less1, colour::warningFrame);
}

}  // namespace velt
