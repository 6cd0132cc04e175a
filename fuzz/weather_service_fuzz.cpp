// Fuzz target: whatever the weather-service files hold, through the site-positions reader and the
// observations reader. The input is the positions file up to the first zero byte and the
// observations file after it; the first byte chooses the cursor and the map range.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/hooks.h"
#include "core/data_store.h"
#include "fuzz_station.h"
#include "instruments/weather_service.h"

namespace {

void writeFile(const std::string& path, const std::string& contents) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << contents;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static velt::fuzz::FuzzStation station = [] {
    velt::fuzz::FuzzStation s;
    char folder[] = "/tmp/velt-wx-fuzz-XXXXXX";
    if (mkdtemp(folder)) s.home = folder;
    return s;
  }();
  velt::Platform& platform = station.next();
  if (size == 0) return 0;

  const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::size_t split = bytes.find('\0');
  writeFile(station.home + "/NWSposns.dat", bytes.substr(0, split));
  writeFile(station.home + "/NWSDATA.TXT",
            split == std::string::npos ? std::string() : bytes.substr(split + 1));

  velt::DataStore store(platform);
  velt::connectHooks(store);
  store.stations.stationRecord[0] = "N0CALL    211530 @211530/3853.00N/07702.00W_Own station";
  store.stamp.ddhhmm = "211530";
  store.stamp.withBlank = "211530 ";
  const std::uint8_t switches = data[0];
  constexpr float latitudes[] = {38.9f, 0, 64.8f, -33.9f};
  constexpr float longitudes[] = {77.0f, 0, 147.7f, -151.2f};
  store.view.cursorLatitude = store.view.centreLatitude = latitudes[switches & 3];
  store.view.cursorLongitude = store.view.centreLongitude = longitudes[(switches >> 2) & 3];
  store.view.C = (switches & 16) ? 0.78f : 0.0001f;
  store.view.rangeMiles = (switches & 32) ? 8192 : 16;
  // A full table, so that the last slots are used again.
  if (switches & 64) {
    store.stations.stationCount = velt::stationCapacity - 1;
    store.heard.heardCount = velt::heardCapacity - 1;
  }
  velt::loadSitePositions(store);
  velt::loadObservations(store, "NWSDATA.TXT");
  station.tnc->takeWritten();
  return 0;
}
