// Fuzz target: whatever a track-history file holds (two files joined with an editor, a record cut
// short, another program's file), through FILE R: the replay plots every record on the map. The
// input is HSTS/FUZZ.HST; the first byte chooses the callsign filter and the keys pressed while
// the replay runs (callsign labels, fast and slow, the zoom keys, Home).
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_station.h"
#include "map/map_list.h"
#include "ui/track_replay.h"

namespace {

constexpr const char* filters[] = {"", "K", "W3DCA", "N0CALL-15"};
constexpr const char* replayKeys[] = {"C", "F", "{PgUp}", "{PgDn}", "{Ctrl-PgDn}", "{Home}"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static velt::fuzz::FuzzStation station(
      {.ownFolder = true, .screen = true, .files = velt::fuzz::coreMapFiles});
  return station.run(data, size, [](velt::DataStore& store, const velt::fuzz::FuzzInput& input) {
    station.writeFile("HSTS/FUZZ.HST", input.bytes);
    velt::readMapList(store);
    std::string keys = "FUZZ{Enter}" + std::string(filters[input.switches & 3]) + "{Enter}";
    for (int bit = 2; bit < 8; ++bit) {
      if (input.bit(bit)) keys += replayKeys[bit - 2];
    }
    store.platform.appendKeys(keys);
    velt::chooseTrackFile(store);
  });
}
