// Fuzz target: whatever a backup file holds, through the reload (merged into lists that hold
// stations, or replacing them) and back through the backup text. The first byte chooses merge or
// replace; the rest is the file BAKS/FUZZ.BK.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/hooks.h"
#include "core/data_store.h"
#include "files/backup_file.h"
#include "files/backups.h"
#include "fuzz_station.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static velt::fuzz::FuzzStation station = [] {
    velt::fuzz::FuzzStation s;
    char folder[] = "/tmp/velt-backup-fuzz-XXXXXX";
    if (mkdtemp(folder)) s.home = folder;
    std::filesystem::create_directories(s.home + "/BAKS");
    return s;
  }();
  velt::Platform& platform = station.next();
  if (size == 0) return 0;
  {
    std::ofstream out(station.home + "/BAKS/FUZZ.BK", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
  }
  velt::DataStore store(platform);
  velt::connectHooks(store);
  store.stamp.ddhhmm = "211530";
  store.stamp.withBlank = "211530 ";
  if (data[0] & 1) {
    // Lists that hold stations: the backup is merged.
    for (int i = 1; i <= 70; ++i) {
      store.stations.stationRecord[i] = "ST        211530 !******/3853.00N/07702.00W>x";
      store.heard.heardRecord[i % 50 + 1] = "ST        211530 text";
    }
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
  return 0;
}
