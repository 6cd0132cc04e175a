// Shared pieces of the keyboard tests: a station with a map on the rig, keys pressed through the
// dispatcher, and photographs of the screen taken while a menu waits.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "app/data_store.h"
#include "map/plotting.h"
#include "platform/framebuffer.h"
#include "platform/platform_error.h"
#include "platform/png_image.h"
#include "support/rig.h"
#include "app/key_dispatch.h"

namespace velt::test {

// The map of tests/data/maps/AREA.MAP (centre 40 N, 100 W) as the only map of the list, the view
// centred there at 64 miles, drawn, and that view kept as the End view.
inline void showAreaMap(Rig& rig) {
  DataStore& store = rig.store();
  rig.copyFixture("maps/AREA.MAP", "MAPS/AREA.MAP");
  MapList& list = store.mapList;
  list.name[1] = "AREA.MAP";
  list.latitude[1] = 40;
  list.longitude[1] = 100;
  list.coverage[1] = 9000;
  list.count = 1;
  store.view.centreLatitude = store.view.cursorLatitude = 40;
  store.view.centreLongitude = store.view.cursorLongitude = 100;
  store.view.rangeMiles = 64;
  fullRedraw(store);
  store.program.endKeyView = {40, 100, 64};
}

// Types the keys (the --keys notation) and runs the dispatcher until none is left; keys that a
// command reads itself (menu letters, line entries) are taken by that command. A command still
// asking when the keys are used up waits until the rig's run ends, and the test fails there.
inline void press(Rig& rig, std::string_view script) {
  rig.typeKeys(script);
  try {
    do {
      dispatchKey(rig.store());
    } while (rig.platform().keyWaiting());
  } catch (const RunEnd&) {
    ADD_FAILURE() << "the keys \"" << script << "\" ran out while the program still asked for one; "
                  << "the screen:\n"
                  << rig.screenText();
    throw;
  }
}

// The cursor readout of rows 2-3, "Lat|Lon" (minutes cut, not rounded), once the keys lie a moment
// back: a map just drawn puts the cursor at its centre, a hook puts it on the hooked station.
inline std::string cursorReadout(Rig& rig) {
  rig.runFor(0.5);
  return rig.text(2, 1, 15) + "|" + rig.text(3, 1, 15);
}

// The script step that photographs the screen as NAME.txt and NAME.png in the station directory
// when the next key is read.
inline std::string shot(const Rig& rig, const std::string& name) {
  return "{shot " + rig.home() + "/" + name + "}";
}

// A photograph taken by a {shot}: the 25 text rows and the pixels.
struct Photo {
  std::vector<std::string> rows;
  Framebuffer pixels{640, 350, false};
  std::string row(int row) const { return rows.at(static_cast<std::size_t>(row - 1)); }
};

inline Photo photo(const Rig& rig, const std::string& name) {
  Photo result;
  std::string text = rig.readFile(name + ".txt");
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    result.rows.push_back(line);
    start = end + 1;
  }
  EXPECT_EQ(result.rows.size(), 25u) << "no photograph " << name;
  result.rows.resize(25);
  EXPECT_TRUE(readPng(rig.home() + "/" + name + ".png", result.pixels));
  return result;
}

// True when the rectangle outline (x1, y1)-(x2, y2) is drawn in the colour at its four corners
// and the middles of its sides.
inline bool framedIn(const Framebuffer& pixels, int x1, int y1, int x2, int y2, int colour) {
  const int xm = (x1 + x2) / 2, ym = (y1 + y2) / 2;
  for (auto [x, y] :
       {std::pair{x1, y1}, {x2, y1}, {x1, y2}, {x2, y2}, {xm, y1}, {xm, y2}, {x1, ym}, {x2, ym}}) {
    if (pixels.get(x, y) != colour) return false;
  }
  return true;
}

// The entry that Ins would move, as its dialog shows it at the course question: "POS: " and the
// entry's name from row 24. The dialog is then left with "n" to the PosCor question, which stores
// nothing.
inline std::string insertTargetShown(Rig& rig) {
  press(rig, "{Ins}{Enter}" + shot(rig, "insert") + "{Enter}{Enter}{Enter}{Enter}n{Enter}");
  return photo(rig, "insert").row(24).substr(0, 14);
}

// The rows of the list screen a key shows (the --keys notation), from its first entry row (7) to
// its last (21), blank rows left out, each without its trailing blanks.
inline std::vector<std::string> listRows(Rig& rig, std::string_view key) {
  press(rig, key);
  std::vector<std::string> rows;
  for (int row = 7; row <= 21; ++row) {
    std::string text = rig.row(row);
    text.erase(text.find_last_not_of(' ') + 1);
    if (!text.empty()) rows.push_back(text);
  }
  return rows;
}

// The unproto path as the status line on row 24 shows it: the field of 20 after "| " at column
// 54, without its trailing blanks.
inline std::string unprotoPathShown(const Rig& rig) {
  if (rig.text(24, 54, 2) != "| ") return "no path field on row 24: " + rig.row(24);
  std::string path = rig.text(24, 56, 20);
  path.erase(path.find_last_not_of(' ') + 1);
  return path;
}

// The alarm tones (2000 Hz) the rig has sounded from its tone number `from` on (the number of
// tones before the part of a test that counts).
inline int alarmTonesSince(const Rig& rig, std::size_t from = 0) {
  int alarms = 0;
  for (std::size_t i = from; i < rig.tones().size(); ++i) alarms += rig.tones()[i].hertz == 2000;
  return alarms;
}

// The alarm tones sounded while the main loop runs for the seconds.
inline int alarmTonesWithin(Rig& rig, double seconds) {
  const std::size_t before = rig.tones().size();
  rig.runFor(seconds);
  return alarmTonesSince(rig, before);
}

}  // namespace velt::test
