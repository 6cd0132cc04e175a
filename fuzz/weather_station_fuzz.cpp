// Fuzz target: whatever a weather station (or line noise at the wrong baud rate) sends on the
// instrument port, through the weather-station reader, and the same bytes through the station
// line decoder. The first byte chooses the rain gauge, the grid mode and the clock's minutes.
#include <cstddef>
#include <cstdint>

#include "fuzz_station.h"
#include "instruments/weather.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static velt::fuzz::FuzzStation station({.instrumentBaud = 2400});
  return station.run(data, size, [](velt::DataStore& store, const velt::fuzz::FuzzInput& input) {
    store.stations.stationRecord[0] = "N0CALL    211530 @211530/3853.00N/07702.00W_Own station";
    constexpr float gauges[] = {100, 10, 0, 99};
    store.settings.rainGauge = gauges[input.switches & 3];
    store.settings.weatherStation = true;
    store.parser.gridMode = input.bit(2);
    // A rain memory left by earlier readings, in another slot.
    if (input.bit(3)) {
      for (int i = 0; i <= 5; ++i) {
        store.weather.weatherValues[i] = static_cast<std::int16_t>(i * 7);
      }
      store.weather.weatherValues[velt::rainSlotIndex] =
          static_cast<std::int16_t>((input.switches >> 4) % 6);
    }
    if (input.bit(7)) store.platform.wait(static_cast<float>(input.switches & 0x70) * 60);
    velt::decodeStationLine(store, input.bytes, store.settings.rainGauge);
    station.instrument().send(input.bytes);
    velt::readWeatherStation(store);
    velt::showWeather(store, 0);
  });
}
