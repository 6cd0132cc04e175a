// Map drawing speed: a full redraw with four full map slots and 80 stations, and one station plot.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "app/hooks.h"
#include "app/data_store.h"
#include "map/plotting.h"
#include "map/projection.h"
#include "map/status_row.h"
#include "platform/platform.h"

namespace velt {
namespace {

// Times two drawing paths, a redraw of the whole map and the plot of one station, on tables built
// in memory. Each benchmark makes its own BenchStation, whose constructor creates the platform,
// builds the store on it, connects the hooks, fills the map and station tables and sets the view.
// All of that happens before the timed loop, so its cost is not counted. The table contents come
// from loop indexes alone, so each run fills them alike.
constexpr const char* symbols = ">'=_#-&\\s!o[";

// A station on the headless platform with four full map slots, 80 stations and the view on them.
struct BenchStation {
  BenchStation() {
    PlatformOptions options;
    options.homeDirectory = std::filesystem::temp_directory_path().string();
    options.com1Device = "none";
    options.com2Device = "none";
    options.virtualClockStart = "2024-03-21 15:30:00";
    platform = makePlatform(options, true);
    platform->selectGraphicsMode(ScreenMode::ega);
    store = std::make_unique<DataStore>(*platform);
    connectHooks(*store);
    fillMaps();
    fillStations();
    MapView& view = store->view;
    view.centreLatitude = view.cursorLatitude = 39;
    view.centreLongitude = view.cursorLongitude = 77;
    view.rangeMiles = 64;
    store->settings.utcOffsetHours = 0;
    refreshStamp(*store);
  }

  void fillMaps() {
    MapList& list = store->mapList;
    MapSlots& slots = store->mapSlots;
    list.count = mapSlotCount;
    for (int s = 0; s < mapSlotCount; ++s) {
      const std::string name = "BENCH" + std::to_string(s) + ".MAP";
      // The map list is filled from entry 1 and the slots from 0, so slot s belongs to list entry
      // s + 1.
      list.name[s + 1] = name;
      list.latitude[s + 1] = 39;
      list.longitude[s + 1] = 77;
      list.coverage[s + 1] = 9000.0f / static_cast<float>(s + 1);
      slots.name[s] = list.name[s + 1].str();
      slots.referenceLatitude[s] = 40;
      slots.referenceLongitude[s] = 78;
      slots.scale[s] = 1000;
      // 1500 points: polylines of 30 points in the colours of every layer, a zig-zag over the view.
      const int colours[] = {6, 12, 4, 7, 11, 3, 14, 15};
      for (int n = 1; n <= lastMapPointIndex; ++n) {
        // Entries 1, 31, 61 and so on open a new polyline: X is 0 and Y holds the colour. At n =
        // 31 the colour is colours[1], 12.
        if (n % 30 == 1) {
          slots.pointX[s][n] = 0;
          slots.pointY[s][n] = static_cast<std::int16_t>(colours[(n / 30) % 8]);
        } else {
          // The added 1 keeps both coordinates in 1..2000, so no ordinary point has the X of 0
          // that opens a polyline.
          slots.pointX[s][n] = static_cast<std::int16_t>(1 + (n * 37) % 2000);
          slots.pointY[s][n] = static_cast<std::int16_t>(1 + (n * 53) % 2000);
        }
      }
      slots.pointCount[s] = lastMapPointIndex;
      for (int m = 1; m <= lastMapLabelIndex; ++m) {
        slots.labelName[s][m] = "Place" + std::to_string(m);
        // Labels form a grid, ten latitudes to each longitude: m = 23 lands at 38.6, 76.4.
        slots.labelLatitude[s][m] = 38 + static_cast<float>(m % 10) * 0.2f;
        slots.labelLongitude[s][m] = 76 + static_cast<float>(m / 10) * 0.2f;
        slots.labelRange[s][m] = 1000;
      }
      slots.labelCount[s] = lastMapLabelIndex;
    }
    slots.mapLoaded = true;
    slots.nextSlot = mapSlotCount;
  }

  void fillStations() {
    StationTable& table = store->stations;
    for (int i = 0; i < stationCapacity; ++i) {
      std::string name = "N" + std::to_string(i) + "ABC";
      name.resize(10, ' ');
      // Spread over the view: 38 10' to 38 59' north, 76 10' to 77 59' west.
      const std::string lat = "38" + std::to_string(10 + (i * 7) % 50) + ".00N";
      const std::string lon =
          "07" + std::to_string(6 + i % 2) + std::to_string(10 + (i * 11) % 50) + ".00W";
      // The modulus must match the length of symbols, twelve. Station 3 gets
      // "3831.00N/07743.00W_090/030/moving" after its stamps.
      const char symbol = symbols[i % 12];
      const std::string rest = i % 3 == 0 ? "090/030/moving" : "comment";
      table.stationRecord[i] = name + "211530 @211500/" + lat + "/" + lon + symbol + rest;
    }
    // Record 0 is filled as well, so the count is the last index used, not the number of records.
    table.stationCount = stationCapacity - 1;
  }

  // Declared before the store, which works on it, so that the store is destroyed first.
  std::unique_ptr<Platform> platform;
  std::unique_ptr<DataStore> store;
};

void fullRedrawWithFourSlotsAnd80Stations(benchmark::State& state) {
  BenchStation station;
  for (auto _ : state) {
    fullRedraw(*station.store);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(fullRedrawWithFourSlotsAnd80Stations)->Unit(benchmark::kMicrosecond);

void plotOneStation(benchmark::State& state) {
  BenchStation station;
  // Draws the map once outside the timing, so the loop plots onto a finished screen.
  fullRedraw(*station.store);
  for (auto _ : state) {
    plotStation(*station.store, 3);  // a moving car: dead reckoning, vector and label
    benchmark::ClobberMemory();
  }
}
BENCHMARK(plotOneStation)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velt
