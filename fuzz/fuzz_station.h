// What every fuzz target shares: the input split into its switch byte and the outside input, and
// the station the targets run on (the headless platform on the virtual clock with in-memory peers
// on both ports, a station folder of its own, renewed now and then so that memory stays flat).
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/hooks.h"
#include "app/startup.h"
#include "app/data_store.h"
#include "core/error_trap.h"
#include "decode/messages.h"
#include "decode/station_table.h"
#include "files/beacon_log.h"
#include "files/track_history.h"
#include "platform/platform.h"
#include "tnc/serial_ports.h"

namespace velt::fuzz {

// One input of a target: its first byte chooses switches, the rest is what came from outside.
struct FuzzInput {
  std::uint8_t switches = 0;
  std::string bytes;

  bool bit(int n) const { return (switches >> n) & 1; }
  // The bytes up to the first zero byte, and those after it (two files from one input).
  std::pair<std::string, std::string> splitAtZero() const {
    const std::size_t zero = bytes.find('\0');
    if (zero == std::string::npos) return {bytes, std::string()};
    return {bytes.substr(0, zero), bytes.substr(zero + 1)};
  }
};

// Runs body(input) for every input but the empty one, which has no switch byte. Returns 0, as
// libFuzzer wants.
template <typename Body>
int withInput(const std::uint8_t* data, std::size_t size, Body&& body) {
  if (size == 0) return 0;
  FuzzInput input{data[0], std::string(reinterpret_cast<const char*>(data + 1), size - 1)};
  body(input);
  return 0;
}

// The own record every target starts from; a target may put its own in place.
constexpr const char* ownRecord = "N0CALL    211530 @211530/3853.00N/07702.00W-Own station";

// Every table at its capacity: 79 stations (every third an object, heard or this station's own),
// 59 heard entries with their hourly counts, the message area full (10 outgoing, 12 received),
// the traffic ring, the beacon log one line short of its write and the track memory one record
// short of its save. Reports then replace entries and fill the last rows.
inline void fillTables(DataStore& store) {
  constexpr const char* types[] = {"!", "*", "+", "@", "_", "-"};
  for (int i = 1; i < stationCapacity; ++i) {
    std::string name = "ST" + std::to_string(i);
    name.resize(9, ' ');
    const std::string type = types[i % 3 == 0 ? (i / 3) % 6 : 0];
    const std::string minutes = std::to_string(10 + i % 50);
    store.stations.stationRecord[i] = name + " 2115" + minutes.substr(0, 2) + " " + type +
                                      "211500/38" + minutes + ".00N/077" + minutes +
                                      ".00W>090/010/table entry";
    store.stations.markFlag[i] = (i % 5 == 0) ? -1 : 0;
  }
  store.stations.stationCount = stationCapacity - 1;
  for (int i = 1; i < heardCapacity; ++i) {
    std::string name = "ST" + std::to_string(i);
    name.resize(9, ' ');
    store.heard.heardRecord[i] = name + " 211530 " + (i % 2 ? "NEW" : ">status text");
    store.heard.heardHeader[i] = name + ">VELT,RELAY*:";
    for (int slot = 0; slot <= lastKeptHourSlot; ++slot) {
      store.heard.hourlyCount[slot][i] = static_cast<std::int16_t>(maxHourlyCount - slot % 2);
    }
  }
  for (int slot = 1; slot <= lastKeptHourSlot; ++slot) {
    store.heard.hourlyCount[slot][0] = static_cast<std::int16_t>(slot % 24);
  }
  store.heard.heardCount = heardCapacity - 1;
  store.heard.hourSlot = lastKeptHourSlot;
  MessageTables& m = store.messages;
  m.outCount = outgoingCapacity;
  for (int i = 1; i <= m.outCount; ++i) {
    m.outgoingMessages[i] = "ST" + std::to_string(i) + std::string(i < 10 ? 6 : 5, ' ') +
                            ":message text{" + std::to_string(i % 10);
    m.messageNextTime[i] = static_cast<float>(55800 + i);
    m.messageInterval[i] = 30;
  }
  m.inCount = messageAreaRows - m.outCount;
  for (int i = 1; i <= m.inCount; ++i) {
    m.inboundMessageIds[i] = "ST" + std::to_string(i) + std::string(i < 10 ? 7 : 6, ' ') +
                             ":hello{" + std::to_string(i % 10);
    m.inboundMessageCounts[i] = static_cast<float>(i % 4);
  }
  for (int i = 1; i <= trafficLineCount; ++i) {
    m.trafficLines[i] = "ST" + std::to_string(i) + "     ST1      :traffic";
  }
  m.trafficIndex = trafficLineCount;
  m.messageNumber = 9;
  for (int i = 1; i < beaconLogWriteCount; ++i) {
    store.beaconLog.beaconLogLines[i] = "ST" + std::to_string(i) + "      211530 logged line";
  }
  store.beaconLog.beaconLogCount = beaconLogWriteCount - 1;
  for (int i = 1; i < trackSaveCount; ++i) {
    store.track.trackRecords[i] = store.stations.stationRecord[1 + i % (stationCapacity - 1)];
  }
  store.track.trackCount = trackSaveCount - 1;
}

struct StationOptions {
  std::string clockStart = "2024-03-21 15:30:00";
  int instrumentBaud = 4800;
  // A station folder of its own (removed at the end); /tmp when false.
  bool ownFolder = false;
  // The screen mode chosen as start-up chooses it, for targets that draw the map.
  bool screen = false;
  // Files of the repository put into the station folder: {source, name in the folder}.
  std::vector<std::pair<std::string, std::string>> files;
};

// The one-map station of the core tests: its map list and the map it names.
inline const std::vector<std::pair<std::string, std::string>> coreMapFiles = {
    {"tests/data/core/MAPLIST.vlt", "MAPLIST.vlt"},
    {"tests/data/core/MAPS/AREA.MAP", "MAPS/AREA.MAP"}};

class FuzzStation {
 public:
  explicit FuzzStation(StationOptions options = {}) : options_(std::move(options)) {
    if (options_.ownFolder) {
      std::string folder = (std::filesystem::temp_directory_path() / "velt-fuzz-XXXXXX").string();
      if (mkdtemp(folder.data())) home_ = madeFolder_ = folder;
    }
    for (const auto& [source, name] : options_.files) copyFromSource(source, name);
  }
  ~FuzzStation() {
    platform_.reset();
    std::error_code ignored;
    if (!madeFolder_.empty()) std::filesystem::remove_all(madeFolder_, ignored);
  }
  FuzzStation(const FuzzStation&) = delete;
  FuzzStation& operator=(const FuzzStation&) = delete;

  const std::string& home() const { return home_; }
  MemoryPeer& tnc() { return *tnc_; }
  MemoryPeer& instrument() { return *instrument_; }

  // Writes a file of the station folder (name relative to it, folders made as needed).
  void writeFile(const std::string& name, std::string_view contents) const {
    const std::filesystem::path path = std::filesystem::path(home_) / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
  }
  // Copies a file of the repository (tests/data/..., data/...) into the station folder.
  void copyFromSource(const std::string& source, const std::string& name) const {
    std::ifstream in(std::filesystem::path(VELT_SOURCE_DIR) / source, std::ios::binary);
    std::string contents((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    writeFile(name, contents);
  }

  // Runs body(store, input) on a fresh store with its hooks, the own record and the time stamp
  // set. The run ending (RunEnd) or the program ending (ProgramExit) ends the input; whatever is
  // left unread on the ports, written to them or typed goes with the store.
  template <typename Body>
  int run(const std::uint8_t* data, std::size_t size, Body&& body) {
    return withInput(data, size, [&](const FuzzInput& input) {
      Platform& platform = next();
      DataStore store(platform);
      connectHooks(store);
      if (options_.screen) {
        chooseScreenMode(store);
        store.geometry.h = 14 * store.geometry.F;
        store.program.rows = layoutRowsFor(store.geometry.h);
      }
      store.stations.stationRecord[0] = ownRecord;
      store.stamp.ddhhmm = "211530";
      store.stamp.withBlank = "211530 ";
      try {
        body(store, input);
      } catch (const RunEnd&) {
      } catch (const ProgramExit&) {
      }
      platform.files().closeAll();
      // Keys typed for this input and not read go with it, and so do the waits after them: a
      // script left halfway would hold back the keys of the next input.
      platform.dropKeys();
      readAllWaiting(store, tncChannel);
      readAllWaiting(store, instrumentChannel);
      tnc_->releaseWritten();
      instrument_->releaseWritten();
    });
  }

 private:
  // The platform keeps a log of the tones and the keys; a fresh one now and then keeps memory
  // flat.
  static constexpr int runsPerPlatform = 5000;

  Platform& next() {
    if (!platform_ || ++runs_ > runsPerPlatform) renew();
    return *platform_;
  }

  void renew() {
    platform_.reset();
    PlatformOptions options;
    options.homeDirectory = home_;
    options.com1Device = "memory";
    options.com2Device = "memory";
    options.virtualClockStart = options_.clockStart;
    platform_ = makePlatform(options, true);
    tnc_ = std::make_shared<MemoryPeer>();
    instrument_ = std::make_shared<MemoryPeer>();
    platform_->attachMemoryPeer(1, tnc_);
    platform_->attachMemoryPeer(2, instrument_);
    platform_->openChannel(tncChannel, std::string("COM1:9600") + channelOptions, tncBlockBytes);
    platform_->openChannel(instrumentChannel,
                           "COM2:" + std::to_string(options_.instrumentBaud) + channelOptions,
                           instrumentBlockBytes);
    runs_ = 0;
  }

  StationOptions options_;
  std::string home_ = "/tmp";
  std::string madeFolder_;
  std::unique_ptr<Platform> platform_;
  std::shared_ptr<MemoryPeer> tnc_;
  std::shared_ptr<MemoryPeer> instrument_;
  int runs_ = 0;
};

}  // namespace velt::fuzz
