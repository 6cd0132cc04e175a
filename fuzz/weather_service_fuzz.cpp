// Fuzz target: whatever the weather-service files hold, through the site-positions reader and the
// observations reader. The input is the positions file up to the first zero byte and the
// observations file after it; the first byte chooses the cursor, the map range and full tables.
#include <cstddef>
#include <cstdint>

#include "fuzz_station.h"
#include "instruments/weather_service.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static velt::fuzz::FuzzStation station({.ownFolder = true});
  return station.run(data, size, [](velt::DataStore& store, const velt::fuzz::FuzzInput& input) {
    const auto [positions, observations] = input.splitAtZero();
    station.writeFile("NWSposns.dat", positions);
    station.writeFile("NWSDATA.TXT", observations);
    store.stations.stationRecord[0] = "N0CALL    211530 @211530/3853.00N/07702.00W_Own station";
    constexpr float latitudes[] = {38.9f, 0, 64.8f, -33.9f};
    constexpr float longitudes[] = {77.0f, 0, 147.7f, -151.2f};
    store.view.cursorLatitude = store.view.centreLatitude = latitudes[input.switches & 3];
    store.view.cursorLongitude = store.view.centreLongitude = longitudes[(input.switches >> 2) & 3];
    store.view.C = input.bit(4) ? 0.78f : 0.0001f;
    store.view.rangeMiles = input.bit(5) ? 8192 : 16;
    // Full tables, so that the last slots are used again.
    if (input.bit(6)) velt::fuzz::fillTables(store);
    velt::loadSitePositions(store);
    velt::loadObservations(store, "NWSDATA.TXT");
  });
}
