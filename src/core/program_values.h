// Program-wide values set up at start-up: version, screen name and mode, layout rows, file names.
#pragma once

#include <string>

namespace velt {

constexpr const char* versionText = "5.01a";

struct EndKeyView {
  float latitude = 0, longitude = 0, rangeMiles = 0;
};

// The layout rows of the screen in pixels, from the row height h: h, 2h, 3h, 4h, 5h, 4 + 3h, 18h,
// 19h, 21h, 22h, 23h, 24h, 24h - 1 and 25h - 1.
struct LayoutRows {
  float h = 14, h2 = 28, h3 = 42, h4 = 56, h5 = 70, h3plus4 = 46, h18 = 252, h19 = 266, h21 = 294,
        h22 = 308, h23 = 322, h24 = 336, h24less1 = 335, h25less1 = 349;
};

struct ProgramValues {
  std::string screenName = "OTHR";  // "MAP", "VIEW", a list name, ...
  std::string videoType = "EGA";    // "EGA" or "CGA"
  bool twoColour = false;
  std::string mapListName = "MAPLIST.vlt";
  std::string configFileName = "\\CFIG501.VLT";
  EndKeyView endKeyView;
  LayoutRows rows;
  std::string tncCallText;  // sent as MYCALL
  int insertTarget = 0;
  std::string commandLine;  // the DOS command line (the configuration extension comes from it)
};

}  // namespace velt
