// Fuzz target: whatever a backup file holds, through the reload (merged into lists that hold
// stations, or replacing them) and back through the backup text. The first byte chooses merge or
// replace; the rest is the file BAKS/FUZZ.BK.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "files/backup_file.h"
#include "files/backups.h"
#include "fuzz_station.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static velt::fuzz::FuzzStation station({.ownFolder = true});
  return station.run(data, size, [](velt::DataStore& store, const velt::fuzz::FuzzInput& input) {
    station.writeFile("BAKS/FUZZ.BK", input.bytes);
    // Lists that hold stations (full ones, or most of them): the backup is merged.
    if (input.bit(0)) velt::fuzz::fillTables(store);
    if (input.bit(0) && !input.bit(1)) {
      store.stations.stationCount = 70;
      store.heard.heardCount = 50;
    }
    velt::loadBackup(store, "FUZZ.BK");
    if (store.stations.stationCount > 79 || store.heard.heardCount > 59 ||
        store.beaconLog.beaconLogCount > 49 || store.heard.hourSlot > 23) {
      std::abort();
    }
    // What was loaded saves as a whole backup again.
    if (!velt::readBackup(velt::textLines(velt::backupText(store))).allWhole) std::abort();
  });
}
