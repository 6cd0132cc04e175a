// A soak run: days of virtual time of mixed traffic through the whole program, across midnights
// and a month end. The demo station starts on the test rig (tests/support/rig.h: the headless
// platform, the virtual clock, memory peers for its ports) as the program starts it (its
// configuration, map list and first map, the TNC set-up); then main-loop passes run on the
// virtual clock, idling as the program does, while the TNC delivers the traffic of
// bench/traffic_mix.h (about one line a second) and a little of its own: messages to the station,
// queries, kills of objects and positions that cannot be.
//
// After every pass each table is checked against its capacity (stations, heard list and its hour
// slots, messages, traffic ring, track memory, beacon log, map slots, the tone log); after every
// pass that did work, the contents too (hourly counts, message texts, the pending fix, and no
// station with a position that cannot be). The resident memory is printed beside its goal: flat,
// the end within 10% of the start, which is taken after the first hour (the warm-up that fills
// the tables and opens the files).
//
//   bench_soak_run [--hours H] [--start "YYYY-MM-DD HH:MM:SS"] [--lines-per-hour N]
//
// Defaults: 72 hours from 22:00 on the 30th of November (three midnights, one of them a month
// end), 3600 lines an hour. At the end a last full save writes the beacon log, and every line
// logged must be in the log files exactly once. Exit status 0 when every table stayed inside its
// capacity and every log line is filed once, 1 when a table did not (the first breach is printed),
// lines were lost or written twice, or the run ended early, 2 for a bad option. ctest runs a short form across one midnight; it relies
// on the exit status only, never on the figures.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "app/hooks.h"
#include "app/main_loop.h"
#include "app/startup.h"
#include "app/data_store.h"
#include "core/error_trap.h"
#include "files/beacon_log.h"
#include "geo/coordinates.h"
#include "platform/platform.h"
#include "platform/platform_error.h"
#include "platform/serial_memory.h"
#include "support/rig.h"
#include "traffic_mix.h"

namespace velt {
namespace {

namespace fs = std::filesystem;

constexpr double secondsPerHour = 3600;
constexpr double warmUpSeconds = secondsPerHour;
constexpr double flatGoal = 0.10;  // the end within 10% of the start
// Lines are handed to the TNC peer this far ahead of the clock, so that its queue stays short.
constexpr double scheduleAheadSeconds = 30;
// One line in this many is one of the station's own kinds rather than the mix's.
constexpr int ownKindEvery = 20;

struct Options {
  double hours = 72;
  std::string start = "2026-11-30 22:00:00";
  double linesPerHour = 3600;
};

bool readOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (i + 1 >= argc) return false;
    const char* value = argv[++i];
    if (option == "--hours") {
      options.hours = std::atof(value);
    } else if (option == "--start") {
      options.start = value;
    } else if (option == "--lines-per-hour") {
      options.linesPerHour = std::atof(value);
    } else {
      return false;
    }
  }
  return options.hours > 0 && options.linesPerHour > 0;
}

// Resident memory of this process, in bytes.
double residentBytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE));
}

double megabytes(double bytes) {
  return bytes / (1024.0 * 1024.0);
}

// The files a folder of the station holds, and their bytes.
void folderUse(const fs::path& folder, int& files, std::uintmax_t& bytes) {
  files = 0;
  bytes = 0;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    // The hidden ".keep" of the shipped station is none of the station's files.
    if (!entry.is_regular_file(error) || entry.path().filename().string().starts_with(".")) {
      continue;
    }
    files += 1;
    bytes += entry.file_size(error);
  }
}

// The lines of the station's own kinds: messages to it (with their numbers), queries, kills of the
// mix's objects, positions that cannot be.
class OwnTraffic {
 public:
  std::string next() {
    const int kind = count_++ % 6;
    const int n = count_ % 9 + 1;
    char line[160];
    switch (kind) {
      case 0:
        std::snprintf(line, sizeof line, "K%dSOAK>VELT,WB3DIG*:N0VLT    :Are you on tonight?{%d", n,
                      n);
        break;
      case 1:
        std::snprintf(line, sizeof line, "K%dSOAK>VELT,WB3DIG*:?VELT?", n);
        break;
      case 2:
        std::snprintf(line, sizeof line,
                      "K%dB%c%c>VELT,WB3DIG*:EVENT%-4d_221400/3851.00N/07702.00W.Closed", n,
                      'A' + n, 'A' + n, count_ % 60);
        break;
      case 3:
        std::snprintf(line, sizeof line, "K%dBAD>VELT,WB3DIG*:!9%d12.00N/07702.10W-Home", n, n);
        break;
      case 4:
        std::snprintf(line, sizeof line, "K%dBAD>VELT,WB3DIG*:@221400/3852.10N/077%d9.10X>Mobile",
                      n, n + 5);
        break;
      default:
        std::snprintf(line, sizeof line, "K%dSOAK>VELT,WB3DIG*:N0VLT    :ack%d", n, n);
        break;
    }
    return line;
  }

 private:
  int count_ = 0;
};

// The whole station: the test rig's store on the headless platform, its virtual clock and its
// memory peers, with the shipped station and the demo copied into the rig's station directory,
// started as the program starts.
class SoakStation {
 public:
  explicit SoakStation(const Options& options) : rig_(rigOptions(options)) {
    for (const char* from : {"/data/station", "/data/demo"}) {
      fs::copy(std::string(VELT_SOURCE_DIR) + from, rig_.home(),
               fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    runStartup(rig_.store(), "/DEM");
  }

  Platform& platform() { return rig_.platform(); }
  DataStore& store() { return rig_.store(); }
  MemoryPeer& tnc() { return rig_.tnc(); }
  fs::path home() const { return rig_.home(); }

 private:
  static test::RigOptions rigOptions(const Options& options) {
    test::RigOptions rig;
    rig.clockStart = options.start;
    rig.ownTransmissions = true;
    return rig;
  }

  test::Rig rig_;
};

// The first table found outside its capacity, or empty. The counts after every pass; with
// contents, what the entries hold as well.
std::string tableBreach(const DataStore& store, bool contents) {
  char text[160];
  auto outside = [&](const char* what, long value, long low, long high) {
    if (value >= low && value <= high) return false;
    std::snprintf(text, sizeof text, "%s is %ld, outside %ld..%ld", what, value, low, high);
    return true;
  };
  const StationTable& stations = store.stations;
  const HeardList& heard = store.heard;
  const MessageTables& messages = store.messages;
  if (outside("the station count", stations.stationCount, 0, stationCapacity)) return text;
  if (outside("the heard count", heard.heardCount, 0, heardCapacity)) return text;
  if (outside("the hour slot", heard.hourSlot, 0, lastKeptHourSlot)) return text;
  if (outside("the received messages", messages.inCount, 0, messageAreaRows)) return text;
  if (outside("the outgoing messages", messages.outCount, 0, outgoingCapacity)) return text;
  if (outside("the message area", messages.inCount + messages.outCount, 0, messageAreaRows)) {
    return text;
  }
  if (outside("the traffic ring index", messages.trafficIndex, 0, trafficLineCount)) return text;
  if (outside("the message number", messages.messageNumber, 0, 9)) return text;
  if (outside("the track memory", store.track.trackCount, 0, lastTrackIndex)) return text;
  if (outside("the beacon log", store.beaconLog.beaconLogCount, 0, lastBeaconLogRow)) return text;
  for (int slot = 0; slot < mapSlotCount; ++slot) {
    if (outside("a map slot's points", store.mapSlots.pointCount[slot], 0, lastMapPointIndex) ||
        outside("a map slot's labels", store.mapSlots.labelCount[slot], 0, lastMapLabelIndex)) {
      return text;
    }
  }
  const long tones = static_cast<long>(store.platform.toneLog().size());
  if (outside("the tone log", tones, 0, static_cast<long>(Platform::keptTones))) return text;
  const StationWork& work = store.work;
  if (outside("the current station", work.currentStation, -1, stationCapacity) ||
      outside("the tracked station", work.trackedStation, -1, stationCapacity) ||
      outside("the alarm station", work.alarmStation, -1, stationCapacity)) {
    return text;
  }
  if (!contents) return {};
  for (const auto& slot : heard.hourlyCount) {
    for (std::int16_t count : slot) {
      if (outside("an hourly count", count, 0, maxHourlyCount)) return text;
    }
  }
  for (int i = 1; i <= messages.inCount; ++i) {
    const long size = static_cast<long>(messages.inboundMessageIds[i].size());
    if (outside("a received message's text", size, 1, longestReceivedLine)) return text;
  }
  for (int i = 1; i <= messages.outCount; ++i) {
    const long size = static_cast<long>(messages.outgoingMessages[i].size());
    if (outside("an outgoing message's text", size, 1, longestReceivedLine)) return text;
  }
  for (int i = 1; i <= stations.stationCount; ++i) {
    if (!isPossiblePosition(stations.stationRecord[i].view())) {
      std::snprintf(text, sizeof text, "station %d holds a position that cannot be: %s", i,
                    stations.stationRecord[i].trimmed().c_str());
      return text;
    }
  }
  const long fix = static_cast<long>(store.gps.pendingFix.size());
  if (outside("the pending fix", fix, 0, 80)) return text;
  return {};
}

// The log lines held by the beacon-log files: the files in the order of the minutes they are named
// after ("BLddhhmm.LOG", minutes as the run passed them), each less the context it begins with
// (the newest lines of the one before it, at most ten). The files' times cannot give that order:
// a fast run writes several files within one tick of the file system's clock.
std::int64_t linesInLogFiles(const fs::path& folder, const std::vector<std::string>& minutes) {
  std::vector<std::pair<std::size_t, fs::path>> files;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    if (!entry.is_regular_file(error) || entry.path().extension() != ".LOG") continue;
    const std::string name = entry.path().filename().string();
    const auto minute = std::find(minutes.begin(), minutes.end(), name.substr(2, 6));
    files.emplace_back(static_cast<std::size_t>(minute - minutes.begin()), entry.path());
  }
  std::sort(files.begin(), files.end());
  std::int64_t total = 0;
  std::vector<std::string> before;
  for (const auto& [minute, file] : files) {
    std::vector<std::string> lines;
    std::ifstream in(file, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
    }
    std::size_t context =
        std::min({before.size(), lines.size(), static_cast<std::size_t>(beaconLogKeptLines)});
    while (context > 0 &&
           !std::equal(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(context),
                       before.end() - static_cast<std::ptrdiff_t>(context))) {
      --context;
    }
    total += static_cast<std::int64_t>(lines.size() - context);
    before = std::move(lines);
  }
  return total;
}

struct Figures {
  std::int64_t lines = 0, passes = 0;
  double startBytes = 0, endBytes = 0, peakBytes = 0;
  std::size_t sentBytes = 0;
  std::vector<int> sentLinesByDay{0};  // lines the station wrote to the TNC, per calendar day
  int midnights = 0;
  // Writes of the track memory and of the beacon log, seen as their counts falling back.
  int trackSaves = 0, logWrites = 0;
  // Lines handed to the beacon log; the logging switch was off at some pass.
  std::int64_t loggedLines = 0;
  bool loggingOff = false;
  // The minutes ("DDHHMM") of the run in the order it passed them: the order of the log files.
  std::vector<std::string> minutes;
  std::string firstDate, lastDate;
};

int soak(const Options& options) {
  SoakStation station(options);
  Platform& platform = station.platform();
  DataStore& store = station.store();
  bench::TrafficMix mix;
  OwnTraffic own;
  // The gaps between lines: 0 to twice the mean, drawn from a fixed seed so that runs repeat.
  std::uint32_t gapState = 2024;
  const double meanGap = secondsPerHour / options.linesPerHour;
  auto nextGap = [&] {
    gapState = gapState * 1664525u + 1013904223u;
    return 2 * meanGap * static_cast<double>((gapState >> 8) % 10000) / 10000.0;
  };

  Figures figures;
  // Every line the decoders log is counted, to be found in the log files at the end.
  auto logHook = store.decoderOutput.logLine;
  store.decoderOutput.logLine = [&figures, logHook](std::string_view text) {
    figures.loggedLines += 1;
    logHook(text);
  };
  figures.firstDate = platform.dateText() + " " + platform.timeText();
  const double startRun = platform.runSeconds();
  const double endRun = startRun + options.hours * secondsPerHour;
  double nextLineAt = startRun + 1;
  bool warmedUp = false;
  std::string lastDay = platform.dateText();
  int trackCount = store.track.trackCount, logCount = store.beaconLog.beaconLogCount;
  const auto realStart = std::chrono::steady_clock::now();
  std::string breach;
  std::string ended;
  try {
    while (platform.runSeconds() < endRun) {
      const double now = platform.runSeconds();
      while (nextLineAt < now + scheduleAheadSeconds && nextLineAt < endRun) {
        const std::string line = ++figures.lines % ownKindEvery == 0 ? own.next() : mix.next();
        station.tnc().sendAt(nextLineAt, line + "\r");
        nextLineAt += nextGap();
      }
      const bool worked = mainLoopPass(store);
      figures.passes += 1;
      if (store.track.trackCount < trackCount) figures.trackSaves += 1;
      if (store.beaconLog.beaconLogCount < logCount) figures.logWrites += 1;
      trackCount = store.track.trackCount;
      logCount = store.beaconLog.beaconLogCount;
      if (!store.switches.log) figures.loggingOff = true;
      if (figures.minutes.empty() || figures.minutes.back() != store.stamp.ddhhmm) {
        figures.minutes.push_back(store.stamp.ddhhmm);
      }
      breach = tableBreach(store, worked);
      if (!breach.empty()) break;
      if (!worked) platform.idle(idleLimitSeconds);
      // What the station sends goes to the TNC peer; it is counted and let go of.
      const std::string sent = station.tnc().releaseWritten();
      figures.sentBytes += sent.size();
      for (char c : sent) figures.sentLinesByDay.back() += c == '\r' ? 1 : 0;
      if (platform.dateText() != lastDay) {
        lastDay = platform.dateText();
        figures.midnights += 1;
        figures.sentLinesByDay.push_back(0);
      }
      if (!warmedUp && platform.runSeconds() - startRun >= warmUpSeconds) {
        warmedUp = true;
        figures.startBytes = residentBytes();
      }
      if (figures.passes % 100000 == 0) {
        const double bytes = residentBytes();
        if (bytes > figures.peakBytes) figures.peakBytes = bytes;
      }
    }
  } catch (const ProgramExit& exit) {
    ended = "the program ended (status " + std::to_string(exit.exitCode) + ")";
  } catch (const RunEnd& end) {
    ended = "the run ended (status " + std::to_string(end.exitCode) + ")";
  } catch (const std::exception& error) {
    ended = error.what();
  }
  const double realSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - realStart).count();
  figures.endBytes = residentBytes();
  if (figures.endBytes > figures.peakBytes) figures.peakBytes = figures.endBytes;
  if (!warmedUp) figures.startBytes = figures.endBytes;
  figures.lastDate = platform.dateText() + " " + platform.timeText();

  // A last full save puts the lines still held into the files.
  store.track.forcedSave = true;
  writeBeaconLog(store);
  if (figures.minutes.empty() || figures.minutes.back() != store.stamp.ddhhmm) {
    figures.minutes.push_back(store.stamp.ddhhmm);
  }
  const std::int64_t filedLines = linesInLogFiles(station.home() / "LOGS", figures.minutes);
  // Every line logged is in the files exactly once: none lost, none written twice.
  const bool linesLost = !figures.loggingOff && filedLines < figures.loggedLines;
  const bool linesTwice = filedLines > figures.loggedLines;

  int tracks = 0, logs = 0;
  std::uintmax_t trackBytes = 0, logBytes = 0;
  folderUse(station.home() / "HSTS", tracks, trackBytes);
  folderUse(station.home() / "LOGS", logs, logBytes);
  const double virtualHours = (platform.runSeconds() - startRun) / secondsPerHour;
  const double growth =
      figures.startBytes > 0 ? (figures.endBytes - figures.startBytes) / figures.startBytes : 0;

  std::printf("soak: %s to %s, %.1f hours of virtual time, %d midnights\n",
              figures.firstDate.c_str(), figures.lastDate.c_str(), virtualHours, figures.midnights);
  std::printf("  lines received:        %lld (about %.0f an hour)\n",
              static_cast<long long>(figures.lines), options.linesPerHour);
  std::printf("  main-loop passes:      %lld, every one checked against the table capacities\n",
              static_cast<long long>(figures.passes));
  std::printf(
      "  tables at the end:     stations %d/%d, heard %d/%d, hour slot %d/%d, "
      "messages %d+%d/%d, track %d/%d, beacon log %d/%d\n",
      store.stations.stationCount, stationCapacity, store.heard.heardCount, heardCapacity,
      store.heard.hourSlot, lastKeptHourSlot, store.messages.inCount, store.messages.outCount,
      messageAreaRows, store.track.trackCount, lastTrackIndex, store.beaconLog.beaconLogCount,
      lastBeaconLogRow);
  std::string byDay;
  for (int lines : figures.sentLinesByDay)
    byDay += (byDay.empty() ? "" : ", ") + std::to_string(lines);
  std::printf("  sent to the TNC:       %zu bytes; lines on each calendar day: %s\n",
              figures.sentBytes, byDay.c_str());
  // The files are named by the minute ("TKddhhmm.HST", "BLddhhmm.LOG"): a second write within
  // one minute adds to that minute's file, so there may be fewer files than writes.
  std::printf(
      "  files written:         %d track histories (%ju bytes) of %d saves, %d beacon logs "
      "(%ju bytes) of %d writes\n",
      tracks, trackBytes, figures.trackSaves, logs, logBytes, figures.logWrites);
  std::printf("  log lines in the files: %lld of %lld logged%s\n",
              static_cast<long long>(filedLines), static_cast<long long>(figures.loggedLines),
              figures.loggingOff ? " (the logging switch was off for a while)"
              : linesLost        ? ", LINES LOST"
              : linesTwice       ? ", LINES WRITTEN TWICE"
                                 : ", each once");
  std::printf("  resident memory:       %.1f MB %s, %.1f MB at the end, peak %.1f MB\n",
              megabytes(figures.startBytes),
              warmedUp ? "after the first hour" : "(the run was shorter than the warm-up)",
              megabytes(figures.endBytes), megabytes(figures.peakBytes));
  std::printf("  memory growth:         %+.1f%% (goal: flat, within %.0f%%) %s\n", growth * 100,
              flatGoal * 100, growth <= flatGoal ? "flat" : "NOT FLAT");
  std::printf("  real time:             %.1f s (%.0f virtual seconds a second)\n", realSeconds,
              realSeconds > 0 ? virtualHours * secondsPerHour / realSeconds : 0);
  if (!breach.empty()) {
    std::printf("soak: FAILED at %s %s: %s\n", platform.dateText().c_str(),
                platform.timeText().c_str(), breach.c_str());
    return 1;
  }
  if (!ended.empty()) {
    std::printf("soak: FAILED: %s at %s %s\n", ended.c_str(), platform.dateText().c_str(),
                platform.timeText().c_str());
    return 1;
  }
  if (linesLost) {
    std::printf("soak: FAILED: %lld beacon-log lines are in no log file\n",
                static_cast<long long>(figures.loggedLines - filedLines));
    return 1;
  }
  if (linesTwice) {
    std::printf("soak: FAILED: %lld beacon-log lines are in the log files twice\n",
                static_cast<long long>(filedLines - figures.loggedLines));
    return 1;
  }
  std::printf("soak: every table stayed inside its capacity and every log line is filed once\n");
  return 0;
}

}  // namespace
}  // namespace velt

int main(int argc, char** argv) {
  velt::Options options;
  if (!velt::readOptions(argc, argv, options)) {
    std::fprintf(stderr,
                 "usage: bench_soak_run [--hours H] [--start \"YYYY-MM-DD HH:MM:SS\"] "
                 "[--lines-per-hour N]\n");
    return 2;
  }
  try {
    return velt::soak(options);
  } catch (const velt::ProgramExit& exit) {
    std::fprintf(stderr, "bench_soak_run: the start-up ended the program (status %d)\n",
                 exit.exitCode);
    return 1;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "bench_soak_run: %s\n", error.what());
    return 1;
  }
}
