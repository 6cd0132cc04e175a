// Program-wide values set up at start-up: version, screen name and mode, layout rows, file names.
#pragma once

#include <optional>
#include <string>

#include "base/version.h"
#include "core/screen_names.h"
#include "core/settings.h"

namespace velt {

constexpr const char* versionText = veltVersion;

// The view the End key returns to: the one in effect when the main loop started (or last saved).
struct EndKeyView {
  float latitude = 0, longitude = 0, rangeMiles = 0;
};

// The layout rows of the screen in pixels, from the row height h: h, 2h, 3h, 4h, 5h, 4 + 3h, 18h,
// 19h, 21h, 22h, 23h, 24h, 24h - 1 and 25h - 1.
struct LayoutRows {
  float h = 14, h2 = 28, h3 = 42, h4 = 56, h5 = 70, h3plus4 = 46, h18 = 252, h19 = 266, h21 = 294,
        h22 = 308, h23 = 322, h24 = 336, h24less1 = 335, h25less1 = 349;
};

// The layout rows for a row height.
inline LayoutRows layoutRowsFor(float h) {
  LayoutRows rows;
  rows.h = h;
  rows.h2 = 2 * h;
  rows.h3 = 3 * h;
  rows.h4 = 4 * h;
  rows.h5 = 5 * h;
  rows.h3plus4 = 4 + 3 * h;
  rows.h18 = 18 * h;
  rows.h19 = 19 * h;
  rows.h21 = 21 * h;
  rows.h22 = 22 * h;
  rows.h23 = 23 * h;
  rows.h24 = 24 * h;
  rows.h24less1 = 24 * h - 1;
  rows.h25less1 = 25 * h - 1;
  return rows;
}

struct ProgramValues {
  std::string screenName{screen_name::other};  // core/screen_names.h
  std::string videoType = "EGA";               // "EGA" or "CGA"
  bool twoColour = false;  // the 640 x 200 two-colour mode (both 16-colour modes refused)
  std::string mapListName = "MAPLIST.vlt";
  std::string configFileName = "\\CFIG501.VLT";
  // A configuration that could not be read at start-up nor kept under a second name: no save
  // replaces it. Empty when there is none.
  std::string unreplacedConfigFile;
  EndKeyView endKeyView;
  LayoutRows rows;
  std::string tncCallText;  // sent as MYCALL
  int insertTarget = 0;
  std::string commandLine;  // the DOS command line (the configuration extension comes from it)
  // The forms on the air that the command line chose (--air): they win over the configuration's.
  std::optional<AirForms> commandLineAir;
};

}  // namespace velt
