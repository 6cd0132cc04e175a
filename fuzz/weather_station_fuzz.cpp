// Fuzz target: whatever a weather station (or line noise at the wrong baud rate) sends on the
// instrument port, through the weather-station reader, and the same bytes through the station
// line decoder. The first byte chooses the rain gauge, the grid mode and the clock's minutes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/hooks.h"
#include "core/data_store.h"
#include "fuzz_station.h"
#include "instruments/weather.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static velt::fuzz::FuzzStation station;
  velt::Platform& platform = station.next();
  if (size == 0) return 0;

  velt::DataStore store(platform);
  velt::connectHooks(store);
  store.stations.stationRecord[0] = "N0CALL    211530 @211530/3853.00N/07702.00W_Own station";
  store.stamp.ddhhmm = "211530";
  const std::uint8_t switches = data[0];
  constexpr float gauges[] = {100, 10, 0, 99};
  store.settings.rainGauge = gauges[switches & 3];
  store.settings.weatherStation = true;
  store.parser.gridMode = switches & 4;
  // A rain memory left by earlier readings, in another slot.
  if (switches & 8) {
    for (int i = 0; i <= 5; ++i) store.weather.weatherValues[i] = static_cast<std::int16_t>(i * 7);
    store.weather.weatherValues[velt::rainSlotIndex] =
        static_cast<std::int16_t>((switches >> 4) % 6);
  }
  if (switches & 128) platform.wait(static_cast<float>(switches & 0x70) * 60);

  const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  velt::decodeStationLine(store, bytes, store.settings.rainGauge);
  station.instrument->send(bytes);
  velt::readWeatherStation(store);
  velt::showWeather(store, 0);
  velt::readAllWaiting(store, velt::instrumentChannel);
  station.instrument->takeWritten();
  station.tnc->takeWritten();
  return 0;
}
