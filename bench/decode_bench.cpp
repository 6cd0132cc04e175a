// Decoding speed on a busy channel: mixed monitor lines through the received-line parser with the
// map shown (the row-25 echo, the plotting and the heard list all included), headless. The goal
// is 250,000 lines a second (4 us a line).
//
//   bench_decode_bench [benchmark options]
//   bench_decode_bench --write-replay FILE [LINES]   writes the same traffic as a replay file,
//                                                    100 lines a second (bench/window_decode.sh)
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/hooks.h"
#include "app/data_store.h"
#include "decode/received_line_parser.h"
#include "map/plotting.h"
#include "platform/platform.h"
#include "platform/serial_memory.h"
#include "tnc/serial_ports.h"
#include "traffic_mix.h"

namespace velt {
namespace {

constexpr double goalLinesPerSecond = 250000;
constexpr int trafficLines = 100000;

// A receiving station on the headless platform: the TNC channel on a memory peer, the shipped
// demo-area map drawn, the view on Washington, DC.
struct DecodingStation {
  DecodingStation() {
    // A station directory of its own, with the demo-area map: the track history and the beacon
    // log it writes on the way are part of the work.
    home = std::filesystem::temp_directory_path() /
           ("velt-decode-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(home / "MAPS");
    for (const char* folder : {"HSTS", "LOGS", "BAKS"})
      std::filesystem::create_directories(home / folder);
    std::filesystem::copy_file(VELT_SOURCE_DIR "/data/station/MAPS/DCAREA.MAP",
                               home / "MAPS" / "DCAREA.MAP",
                               std::filesystem::copy_options::overwrite_existing);
    PlatformOptions options;
    options.homeDirectory = home.string();
    options.com1Device = "memory";
    options.com2Device = "none";
    options.virtualClockStart = "2024-03-21 15:30:00";
    platform = makePlatform(options, true);
    platform->selectGraphicsMode(ScreenMode::ega);
    peer = std::make_shared<MemoryPeer>();
    platform->attachMemoryPeer(1, peer);
    store = std::make_unique<DataStore>(*platform);
    connectHooks(*store);
    Settings& settings = store->settings;
    settings.tncChannelEnabled = true;
    settings.tncPortName = "COM1:";
    settings.tncBaudText = "9600";
    openTncChannel(*store);
    store->stations.stationRecord[0] = "N0VLT     221400 @221400/3853.00N/07702.00W-Own station";
    MapList& list = store->mapList;
    list.name[1] = "DCAREA.MAP";
    list.latitude[1] = 38.9f;
    list.longitude[1] = 77.05f;
    list.coverage[1] = 9000;
    list.count = 1;
    MapView& view = store->view;
    view.centreLatitude = view.cursorLatitude = 38.9f;
    view.centreLongitude = view.cursorLongitude = 77.05f;
    view.rangeMiles = 32;
    store->program.screenName = "MAP";
    fullRedraw(*store);
  }

  ~DecodingStation() {
    store.reset();
    platform.reset();
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
  }

  std::filesystem::path home;
  std::unique_ptr<Platform> platform;
  std::shared_ptr<MemoryPeer> peer;
  std::unique_ptr<DataStore> store;
};

void decodeBusyChannel(benchmark::State& state) {
  DecodingStation station;
  bench::TrafficMix mix;
  // Lines in blocks of 16, as a TNC on a busy channel delivers them between two passes.
  std::vector<std::string> blocks;
  std::vector<std::string> lines = mix.lines(trafficLines);
  for (std::size_t i = 0; i < lines.size(); i += 16) {
    std::string block;
    for (std::size_t j = i; j < i + 16 && j < lines.size(); ++j) block += lines[j] + "\r";
    blocks.push_back(block);
  }
  std::size_t next = 0;
  std::int64_t decoded = 0;
  for (auto _ : state) {
    station.peer->send(blocks[next]);
    processReceivedLines(*station.store);
    decoded += 16;
    next = (next + 1) % blocks.size();
  }
  state.counters["lines/s"] =
      benchmark::Counter(static_cast<double>(decoded), benchmark::Counter::kIsRate);
  state.counters["goal lines/s"] = goalLinesPerSecond;
}
BENCHMARK(decodeBusyChannel)->Unit(benchmark::kMicrosecond)->MinTime(2);

int writeReplay(const char* path, int count) {
  std::ofstream out(path, std::ios::binary);
  if (!out) {
    std::fprintf(stderr, "cannot write %s\n", path);
    return 1;
  }
  bench::TrafficMix mix;
  for (int i = 0; i < count; ++i) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.2f", 1 + i / 100.0);
    out << seconds << '\t' << mix.next() << "\\r\n";
  }
  return out ? 0 : 1;
}

}  // namespace
}  // namespace velt

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "--write-replay") == 0) {
    return velt::writeReplay(argv[2], argc >= 4 ? std::atoi(argv[3]) : velt::trafficLines);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
