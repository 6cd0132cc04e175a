// Map files: choosing the map for the view, the four-slot cache, reading map files, the MAP CMDS
// menu, the saved views and the placement of map texts.
#include "map/map_files.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "base/text_helpers.h"
#include "map/map_store.h"
#include "core/number_text.h"
#include "core/screen_names.h"
#include "map/plotting.h"
#include "platform/ega_colours.h"
#include "platform/screen_geometry.h"

namespace velt {

namespace {

constexpr float degreesPerRadianForCosine = 57.296f;
constexpr const char* mapDirectory = "MAPS";
constexpr const char* noMapsMessage =
    "Can't find MAPS!  Did you use PKUNZIP -d when you installed VELT???";

// True when the text is empty or reads as a number to its end (sign, digits, point, exponent),
// so that "12abc" or "abc" count as malformed rather than as 12 or 0.
bool wellFormedNumber(std::string_view text) {
  std::string compact;
  for (char c : text) {
    if (c != ' ' && c != '\t') compact += c;
  }
  if (compact.empty()) return true;
  std::size_t i = 0;
  if (compact[i] == '+' || compact[i] == '-') ++i;
  bool digits = false;
  while (i < compact.size() && std::isdigit(static_cast<unsigned char>(compact[i])))
    ++i, digits = true;
  if (i < compact.size() && compact[i] == '.') {
    ++i;
    while (i < compact.size() && std::isdigit(static_cast<unsigned char>(compact[i])))
      ++i, digits = true;
  }
  if (!digits) return false;
  if (i < compact.size() &&
      (compact[i] == 'E' || compact[i] == 'e' || compact[i] == 'D' || compact[i] == 'd')) {
    ++i;
    if (i < compact.size() && (compact[i] == '+' || compact[i] == '-')) ++i;
    bool exponentDigits = false;
    while (i < compact.size() && std::isdigit(static_cast<unsigned char>(compact[i])))
      ++i, exponentDigits = true;
    if (!exponentDigits) return false;
  }
  return i == compact.size();
}

// Reads one numeric item of a map file. A malformed number is an input error for the trap, which
// ends the reading of the file silently; what was stored until then stays.
float readNumberItem(DosFiles& files) {
  const std::string item = files.readItem(mapFileChannel);
  if (!wellFormedNumber(item)) {
    throw PlatformError(dosError::inputPastEnd, "malformed number in a map file: " + item);
  }
  return textValue(item);
}

// The map units of a point, rounded (halves to even) and held within the 16-bit table.
std::int16_t pointValue(float value) {
  const float rounded = std::nearbyint(value);
  const float limit = std::numeric_limits<std::int16_t>::max();
  if (!(rounded == rounded)) return 0;  // not a number
  return static_cast<std::int16_t>(std::clamp(rounded, -limit, limit));
}

// "number, free text": the number; the rest of its line is discarded.
float readHeaderNumber(DosFiles& files) {
  const float value = readNumberItem(files);
  files.readLine(mapFileChannel);
  return value;
}

void readLabels(DosFiles& files, MapSlots& slots, int slot) {
  int m = 0;
  while (!files.endOfFile(mapFileChannel) && m < lastMapLabelIndex) {
    const std::string name = files.readItem(mapFileChannel);
    const float latitude = readNumberItem(files);
    const float longitude = readNumberItem(files);
    const float range = readNumberItem(files);
    ++m;
    slots.labelName[slot][m] = name;
    slots.labelLatitude[slot][m] = latitude;
    slots.labelLongitude[slot][m] = longitude;
    slots.labelRange[slot][m] = range;
    slots.labelCount[slot] = m;
  }
}

// The header, the points and the labels of an open map file. Counts are stored as they grow, so
// a file that ends early or holds a malformed number keeps everything read before.
void readMapBody(MapStore& store, int slot) {
  DosFiles& files = store.platform.files();
  MapSlots& slots = store.mapSlots;
  slots.pointCount[slot] = 0;
  slots.labelCount[slot] = 0;
  slots.referenceLatitude[slot] = readHeaderNumber(files);
  slots.referenceLongitude[slot] = readHeaderNumber(files);
  slots.scale[slot] = readHeaderNumber(files);
  slots.header4[slot] = readHeaderNumber(files);
  slots.header5[slot] = readHeaderNumber(files);
  slots.header6[slot] = readHeaderNumber(files);
  slots.header7[slot] = readHeaderNumber(files);
  files.readLine(mapFileChannel);  // line 8, free text
  const float V = store.geometry.V;
  int n = 0;
  while (!files.endOfFile(mapFileChannel)) {
    // X is read as an integer: a value that rounds to 0 starts a polyline like 0 itself.
    const std::int16_t x = pointValue(readNumberItem(files));
    const float y = readNumberItem(files);
    // Points past the slot's 1500 are read (to find the labels) but not kept.
    const bool kept = n < lastMapPointIndex;
    if (kept) {
      ++n;
      slots.pointX[slot][n] = x;
      slots.pointY[slot][n] = pointValue(y * V);
      slots.pointCount[slot] = n;
    }
    if (x == 0 && !files.endOfFile(mapFileChannel)) {
      const float colour = readNumberItem(files);
      files.readLine(mapFileChannel);
      if (kept) slots.pointY[slot][n] = pointValue(colour);
      if (y == -1) {
        readLabels(files, slots, slot);
        break;
      }
    }
  }
}

}  // namespace

int roundToCell(float value) {
  // A position far off the screen (a wild record) still gives a number the text layer can clip.
  constexpr float farCells = 1e6f;
  if (std::isnan(value)) return 0;
  return static_cast<int>(std::nearbyint(std::clamp(value, -farCells, farCells)));
}

std::string addMapDirectory(std::string_view name, std::string_view directory) {
  const bool asGiven = (name.size() >= 2 && name[1] == ':') ||
                       (!name.empty() && (name[0] == '\\' || name[0] == '.'));
  if (asGiven) return std::string(name);
  return std::string(directory) + "\\" + std::string(name);
}

void selectMap(MapStore& store) {
  MapView& view = store.view;
  const MapList& list = store.mapList;
  MapChoice& choice = store.mapChoice;
  store.program.screenName = screen_name::map;
  choice.selected = 1;
  view.C = std::cos(view.centreLatitude / degreesPerRadianForCosine);
  for (int i = 1; i <= list.count; ++i) {
    const float coverage = list.coverage[i];
    const bool holdsWidth =
        std::fabs(view.centreLongitude - list.longitude[i]) * 60 * view.C + view.rangeMiles <
        coverage;
    const bool holdsHeight =
        std::fabs(view.centreLatitude - list.latitude[i]) * 60 + view.rangeMiles < coverage;
    if (holdsWidth && holdsHeight) {
      choice.previousCandidate = choice.selected;
      choice.selected = i;
    }
  }
}

void ensureSlot(MapStore& store) {
  MapSlots& slots = store.mapSlots;
  const std::string wanted = store.mapList.name[store.mapChoice.selected].str();
  slots.currentSlot = -1;
  for (int s = 0; s < mapSlotCount; ++s) {
    if (slots.name[s] == wanted) slots.currentSlot = s;
  }
  if (slots.currentSlot == -1) loadMapFile(store, store.mapChoice.selected);
  if (!slots.mapLoaded) {
    Screen& screen = store.platform.screen();
    screen.locate(12, 1);
    screen.print(noMapsMessage);
    endOnClosingScreen(store, "Can't find MAPS! " +
                                  store.mapList.name[store.mapChoice.selected].trimmed() + " of " +
                                  store.program.mapListName + " cannot be read in " +
                                  store.platform.files().home());
  }
}

void loadMapFile(MapStore& store, int listIndex) {
  MapSlots& slots = store.mapSlots;
  Screen& screen = store.platform.screen();
  DosFiles& files = store.platform.files();
  const LayoutRows& rows = store.program.rows;

  // Once all four slots are filled, the least-used one is replaced and the counts start again.
  if (slots.nextSlot > mapSlotCount - 1) {
    float fewest = 9999;
    int chosen = 0;
    for (int s = 0; s < mapSlotCount; ++s) {
      if (slots.useCount[s] < fewest) {
        fewest = slots.useCount[s];
        chosen = s;
      }
    }
    slots.nextSlot = chosen;
    slots.useCount.fill(1);
  }

  if (listIndex < 0 || listIndex > lastMapListIndex) {
    slots.currentSlot = 0;  // no such entry: the display goes on with slot 0
    return;
  }
  const std::string listName = store.mapList.name[listIndex].str();
  const std::string name = std::string(trimRight(listName));
  screen.locate(25, 1);
  screen.print("   ******   LOADING  NEW  MAP  (" + name + ")  INTO  ON-LINE  MEMORY   ******   ",
               false);
  screen.box(0, rows.h24, screenRightPx, rows.h25less1, colour::lightCyan);

  const std::string path = addMapDirectory(name, mapDirectory);
  store.trap.currentFileText = path;
  const bool opened = trapStep(store, [&] { files.open(mapFileChannel, path, FileMode::input); });
  if (!opened) {
    // The display goes on with whatever slot 0 holds.
    store.trap.lastErrorNumber = 0;
    slots.currentSlot = 0;
    store.platform.wait(1);
    return;
  }

  slots.mapLoaded = true;
  const int slot = slots.nextSlot;
  // The slot no longer holds its old map while it is being read.
  slots.name[slot].clear();
  trapStep(store, [&] { readMapBody(store, slot); });
  if (files.isOpen(mapFileChannel)) files.close(mapFileChannel);
  // The slot keeps the list name, so the next redraw of the same map finds it whatever path the
  // name gave.
  slots.name[slot] = listName;
  slots.currentSlot = slot;
  slots.nextSlot = slot + 1;
}

void recallView(MapStore& store, int digit) {
  if (digit != 1 && digit != 3 && digit != 5 && digit != 7 && digit != 9) return;
  const SavedViews& saved = store.savedViews;
  store.view.centreLatitude = saved.latitude[digit];
  store.view.centreLongitude = saved.longitude[digit];
  store.view.rangeMiles = saved.range[digit];
  fullRedraw(store);
}

void placeText(MapStore& store, std::string_view text, float x, float y, int rowOffset) {
  const float V = store.geometry.V;
  const float length = static_cast<float>(text.size());
  if (!(28 * V < y && y < egaBottomPx * V)) return;
  if (!(cellWidthPx * length + cellWidthPx < x && x < screenWidthPx - cellWidthPx)) return;
  Screen& screen = store.platform.screen();
  screen.locate(roundToCell(y / (14 * V) - static_cast<float>(rowOffset)),
                roundToCell(x / 8 - length));
  screen.print(text, false);
}

}  // namespace velt
