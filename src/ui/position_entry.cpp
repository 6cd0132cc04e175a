// Typed position entry on the prompt row.
#include "ui/position_entry.h"

#include <string>

#include "base/text_helpers.h"
#include "ui/ui_store.h"
#include "ui/prompts.h"

namespace velt {

void enterPosition(UiStore& store) {
  Screen& screen = store.platform.screen();
  std::string& position = store.geo.cursorPosition;
  for (;;) {
    clearPromptRow(store);
    std::string latitude = store.platform.lineEntry("Latitude (DDmm.xxN)");
    clearPromptRow(store);
    std::string longitude = store.platform.lineEntry("Longitude (DDDmm.xxW)");
    position = upperCase("/" + latitude + "/" + longitude);
    if (position.size() == cursorPositionLength) break;
    if (position.size() == 2) {
      clearPromptRow(store);
      position = "//";
      break;
    }
    screen.locate(22, 1);
    screen.print("Redo from start...", false);
  }
  store.settings.ownPositionUnset = false;
}

}  // namespace velt
