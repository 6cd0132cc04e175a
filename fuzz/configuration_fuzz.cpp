// Fuzz target: whatever the configuration file "\CFIG501.VLT" holds (an editor's slip, a
// truncated save, another program's file), through the reader, the map drawn with the view it
// sets, the status line and the text a save would write, which must read back to the same
// settings.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "app/configuration.h"
#include "fuzz_station.h"
#include "map/map_list.h"
#include "map/plotting.h"
#include "ui/status_line.h"

namespace {

// Reads the configuration file as start-up does; false when start-up would ask the first-time
// questions instead.
bool loadsWhole(velt::DataStore& store) {
  store.trap.lastErrorNumber = 0;
  velt::loadConfiguration(store);
  return store.trap.lastErrorNumber == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static velt::fuzz::FuzzStation station(
      {.ownFolder = true, .screen = true, .files = velt::fuzz::coreMapFiles});
  return station.run(data, size, [](velt::DataStore& store, const velt::fuzz::FuzzInput& input) {
    station.writeFile("CFIG501.VLT", input.bytes);
    velt::readMapList(store);
    store.program.configFileName = std::string(velt::configFilePrefix) + "VLT";
    if (!loadsWhole(store)) return;
    velt::fullRedraw(store);
    velt::showStatusLine(store);
    // What a save writes reads back to the same settings: saved and read again, it saves the same
    // text. (The first save may differ from a hand-edited file: a quoted item keeps its blanks
    // when read, and is written as it stands.)
    std::string saved = velt::configurationText(store);
    for (int round = 0; round < 2; ++round) {
      station.writeFile("CFIG501.VLT", saved);
      if (!loadsWhole(store)) std::abort();
      const std::string again = velt::configurationText(store);
      if (round == 1 && again != saved) {
        std::fprintf(stderr, "saved:\n%s\nsaved again:\n%s\n", saved.c_str(), again.c_str());
        std::abort();
      }
      saved = again;
    }
  });
}
