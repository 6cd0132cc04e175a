// Reading the map list at start-up: the start-up view and the list of maps with their coverage.
#include "map/map_list.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "base/text_helpers.h"
#include "map/map_store.h"
#include "core/error_trap.h"
#include "core/number_text.h"

namespace velt {

namespace {

constexpr int mapListChannel = 3;
constexpr float tooManyMapsPauseSeconds = 4;

// The comma-separated items of a line; an item may be enclosed in double quotes.
std::vector<std::string> lineItems(std::string_view line) {
  std::vector<std::string> out;
  std::size_t at = 0;
  for (;;) {
    while (at < line.size() && line[at] == ' ') ++at;
    std::size_t comma;
    if (at < line.size() && line[at] == '"') {
      std::size_t close = std::min(line.find('"', at + 1), line.size());
      out.push_back(std::string(line.substr(at + 1, close - at - 1)));
      comma = line.find(',', std::min(close + 1, line.size()));
    } else {
      comma = line.find(',', at);
      out.push_back(std::string(trimBlanksAndTabs(
          line.substr(at, comma == std::string_view::npos ? comma : comma - at))));
    }
    if (comma == std::string_view::npos) break;
    at = comma + 1;
  }
  return out;
}

// The header range rounded down to a power of two (100 gives 64, 300 gives 256, 256 stays).
float powerOfTwoBelow(float range) {
  if (!(range > 0) || std::isinf(range)) return range;  // the full redraw clamps such a range
  int exponent = 0;
  std::frexp(range, &exponent);  // range = m x 2^exponent with 0.5 <= m < 1
  return std::ldexp(1.0f, exponent - 1);
}

// Reads the start-up view and the free text; true when the "* BEGIN *" line was found.
bool readHeader(MapStore& store, int channel) {
  DosFiles& files = store.platform.files();
  MapView& view = store.view;
  const float latitude = textValue(lineItems(files.readLine(channel))[0]);
  const float longitude = textValue(lineItems(files.readLine(channel))[0]);
  const float range = textValue(lineItems(files.readLine(channel))[0]);
  view.centreLatitude = latitude;
  view.centreLongitude = longitude;
  SavedViews& views = store.savedViews;
  views.latitude[1] = latitude;
  views.longitude[1] = longitude;
  views.range[1] = range;  // the range as read
  view.rangeMiles = powerOfTwoBelow(range);
  view.cursorLatitude = latitude;
  view.cursorLongitude = longitude;
  files.readLine(channel);  // line 4: a number, not used
  // Free text up to the "* BEGIN *" line; a list without it has no entries.
  while (!files.endOfFile(channel)) {
    if (files.readLine(channel) == mapListBeginLine) return true;
  }
  return false;
}

// A list that names no map cannot draw one: the operator is told what is wrong with the list
// itself, rather than being sent to look for map files that are all there.
[[noreturn]] void stopForEmptyList(MapStore& store, bool beginFound) {
  const std::string& fileName = store.program.mapListName;
  Screen& screen = store.platform.screen();
  screen.clear();
  screen.locate(12, 1);
  const std::string problem =
      beginFound ? fileName + " lists no maps after its \"* BEGIN *\" line!"
                 : fileName + " has no \"* BEGIN *\" line before its list of maps!";
  screen.print(problem, true);
  screen.print("Each map line follows that line: name, latitude, longitude, coverage.", true);
  endOnClosingScreen(store, problem + " (" + store.platform.files().hostPath(fileName) + ")");
}

// Reads the entries; returns the index the next kept entry would have had.
int readEntries(MapStore& store, int channel) {
  DosFiles& files = store.platform.files();
  MapList& list = store.mapList;
  int i = 1;
  while (!files.endOfFile(channel) && i <= lastMapListIndex) {
    std::string line = files.readLine(channel);
    if (trimBlanksAndTabs(line).empty()) continue;  // blank lines hold no item
    std::vector<std::string> values = lineItems(line);
    values.resize(4);
    list.name[i] = values[0];
    list.latitude[i] = textValue(values[1]);
    list.longitude[i] = textValue(values[2]);
    list.coverage[i] = textValue(values[3]);
    // An entry whose name begins with "*" is overwritten by the next line.
    if (values[0].empty() || values[0][0] != '*') {
      list.count = i;
      ++i;
    }
  }
  return i;
}

void warnTooManyMaps(MapStore& store) {
  Screen& screen = store.platform.screen();
  screen.clear();
  screen.locate(12, 25);
  screen.print("Too many MAPS in MAPLIST.map file", false);
  screen.locate(14, 16);
  screen.print("Remove mapnames for maps you dont need from the file.", false);
  store.platform.wait(tooManyMapsPauseSeconds);
}

}  // namespace

void readMapList(MapStore& store) {
  const std::string& fileName = store.program.mapListName;
  DosFiles& files = store.platform.files();
  store.trap.currentFileText = fileName;
  if (!trapStep(store, [&] { files.open(mapListChannel, fileName, FileMode::input); })) {
    Screen& screen = store.platform.screen();
    screen.clear();
    screen.print("Can't run without " + fileName + " file!", true);
    endOnClosingScreen(store, "Can't run without " + fileName + " file! (there is none in " +
                                  store.platform.files().home() + ")");
  }
  store.mapList.count = 0;
  int next = 1;
  bool beginFound = false;
  trapStep(store, [&] {
    beginFound = readHeader(store, mapListChannel);
    next = readEntries(store, mapListChannel);
  });
  if (files.isOpen(mapListChannel)) files.close(mapListChannel);
  if (store.mapList.count == 0) stopForEmptyList(store, beginFound);
  if (next >= mapListWarningCount + 1) warnTooManyMaps(store);
}

}  // namespace velt
