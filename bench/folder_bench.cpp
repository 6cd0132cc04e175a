// A beacon-log write of a new minute in a LOGS folder that holds 100 or 100,000 files: the name
// is matched in the folder without regard to case, nothing of this minute is there to add to, and
// the file is written whole through the folder's spare file, as writeBeaconLog does.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/dos_files.h"

namespace velt {
namespace {

namespace fs = std::filesystem;

// A station directory whose LOGS folder holds `count` earlier logs, removed at the end.
class FullLogFolder {
 public:
  explicit FullLogFolder(int count) {
    std::string pattern = (fs::temp_directory_path() / "velt-folder-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    home_ = pattern;
    fs::create_directories(home_ / "LOGS");
    for (int i = 0; i < count; ++i) {
      std::ofstream(home_ / "LOGS" / ("OLD" + std::to_string(i) + ".LOG")) << "W3ABC>VELT:x\r\n";
    }
  }
  ~FullLogFolder() {
    std::error_code ignored;
    fs::remove_all(home_, ignored);
  }
  std::string home() const { return home_.string(); }

 private:
  fs::path home_;
};

void BM_LogWriteOfANewMinute(benchmark::State& state) {
  FullLogFolder folder(static_cast<int>(state.range(0)));
  DosFiles files(folder.home());
  const std::string lines(40 * 80, 'x');
  const auto nothingToAdd = [](const FileTail&) { return std::string(); };
  long minute = 0;
  const auto write = [&] {
    const std::string name = "LOGS\\BL" + std::to_string(100000 + minute++) + ".LOG";
    if (!files.appendToRecentFile(name, 24 * 3600.0, 4096, nothingToAdd)) {
      files.writeFileAtomically(name, lines, FileSync::system);
    }
  };
  // The first write of a run reads the folder once (a run's start-up does it); the writes after
  // it are what a station pays every minute.
  write();
  for (auto _ : state) write();
  state.counters["files"] = static_cast<double>(state.range(0));
}
// A fixed number of writes, so that the folder of 100 holds about 100 files throughout.
BENCHMARK(BM_LogWriteOfANewMinute)->Arg(100)->Arg(100000)->Iterations(200)->Unit(
    benchmark::kMicrosecond);

}  // namespace
}  // namespace velt
