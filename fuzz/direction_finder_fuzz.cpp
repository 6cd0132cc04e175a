// Fuzz target: whatever a direction finder (or line noise) sends on the instrument port, through
// the Doppler reader of both finder types. The first byte chooses the type, the GPS switch (a
// finder on a vehicle) and the polling period.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/hooks.h"
#include "core/data_store.h"
#include "fuzz_station.h"
#include "instruments/direction_finding.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static velt::fuzz::FuzzStation station;
  velt::Platform& platform = station.next();
  if (size == 0) return 0;

  velt::DataStore store(platform);
  velt::connectHooks(store);
  store.stations.stationRecord[0] = "N0CALL    211530 @211530/3853.00N/07702.00W>330/012/Mobile";
  const std::uint8_t switches = data[0];
  store.settings.directionFinder = (switches & 1) ? velt::dopplerSystemsFinder : -1;
  store.settings.gps = switches & 2;
  store.settings.instrumentPollSeconds = static_cast<float>(switches >> 2);  // 0 to 63
  if (switches & 128) store.stations.stationRecord[0].setColumns(45, 47, "9Z9");

  station.instrument->send(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
  velt::readDopplerFinder(store);
  velt::readAllWaiting(store, velt::instrumentChannel);
  station.instrument->takeWritten();
  station.tnc->takeWritten();
  return 0;
}
