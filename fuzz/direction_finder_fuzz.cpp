// Fuzz target: whatever a direction finder (or line noise) sends on the instrument port, through
// the Doppler reader of both finder types. The first byte chooses the type, the GPS switch (a
// finder on a vehicle) and the polling period.
#include <cstddef>
#include <cstdint>

#include "fuzz_station.h"
#include "instruments/direction_finding.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static velt::fuzz::FuzzStation station({.instrumentBaud = 2400});
  return station.run(data, size, [](velt::DataStore& store, const velt::fuzz::FuzzInput& input) {
    store.stations.stationRecord[0] = "N0CALL    211530 @211530/3853.00N/07702.00W>330/012/Mobile";
    store.settings.directionFinder = input.bit(0) ? velt::dopplerSystemsFinder : -1;
    store.settings.gps = input.bit(1);
    store.settings.instrumentPollSeconds = static_cast<float>((input.switches >> 2) & 31);
    if (input.bit(7)) store.stations.stationRecord[0].setColumns(45, 47, "9Z9");
    station.instrument().send(input.bytes);
    velt::readDopplerFinder(store);
  });
}
