// The test rig: a fresh station on the headless platform, its files in a temporary directory.
#include "support/rig.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "app/hooks.h"
#include "app/main_loop.h"
#include "app/startup.h"
#include "tnc/serial_ports.h"

namespace velt::test {

namespace fs = std::filesystem;

namespace {

// Builds a station in a temporary directory with both serial ports joined to in-memory peers, and
// drives it by main loop passes. The constructor makes the platform, attaches the peers and then
// builds the data store on that platform; the rig opens the channels only in openTnc and
// openInstrument. The directory made here is removed by the Rig destructor.
std::string makeStationDirectory() {
  std::string pattern = (fs::temp_directory_path() / "velt-rig-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make " + pattern);
  return pattern;
}

// Later than any clock reading: the own transmissions wait for ever (or until midnight).
constexpr float notDueDuringATest = 1e9f;

}  // namespace

std::string fixturePath(const std::string& fixture) {
  return (fs::path(VELT_TEST_DATA) / fixture).string();
}

std::string readFixture(const std::string& fixture) {
  std::ifstream in(fixturePath(fixture), std::ios::binary);
  // A missing fixture throws, whereas Rig::readFile gives an empty string for a missing file.
  if (!in) throw std::runtime_error("no fixture " + fixture);
  std::ostringstream contents;
  contents << in.rdbuf();
  return contents.str();
}

Rig::Rig(RigOptions options) : home_(makeStationDirectory()) {
  PlatformOptions platformOptions;
  platformOptions.homeDirectory = home_;
  platformOptions.com1Device = "memory";
  platformOptions.com2Device = "memory";
  platformOptions.video = options.video;
  platformOptions.virtualClockStart = options.clockStart;
  platformOptions.keys = options.keys;
  platformOptions.runForSeconds = options.runForSeconds;
  platform_ = makePlatform(platformOptions, true);
  tncPeer_ = std::make_shared<MemoryPeer>();
  instrumentPeer_ = std::make_shared<MemoryPeer>();
  platform_->attachMemoryPeer(1, tncPeer_);
  platform_->attachMemoryPeer(2, instrumentPeer_);
  store_ = std::make_unique<DataStore>(*platform_);
  connectHooks(*store_);
  if (options.chooseScreen) {
    chooseScreenMode(*store_);
    // The row count is worked out from h, so h has to be set first.
    store_->geometry.h = 14 * store_->geometry.F;
    store_->program.rows = layoutRowsFor(store_->geometry.h);
  }
  TransmitSchedule& schedule = store_->schedule;
  const float now = platform_->seconds();
  // At a clock of 55800 (15:30:00) the own transmissions fall due at 55802; without them the due
  // time of 1e9 is never reached by a clock that counts seconds since midnight.
  const float due = options.ownTransmissions ? now + 2 : notDueDuringATest;
  schedule.nextStatusTime = due;
  schedule.nextPositionTime = due;
  schedule.lastScheduleTime = now;
}

// The store was built on the platform, so it goes first, and the directory goes once both are
// gone. The error code overload keeps a failed removal from throwing out of the destructor.
Rig::~Rig() {
  store_.reset();
  platform_.reset();
  std::error_code ignored;
  fs::remove_all(home_, ignored);
}

void Rig::copyFixture(const std::string& fixture, const std::string& name) {
  // Without a name, only the last part of the fixture's path is kept: "a/b.txt" lands as "b.txt".
  fs::path target = fs::path(home_) / (name.empty() ? fs::path(fixture).filename().string() : name);
  fs::create_directories(target.parent_path());
  fs::copy_file(fixturePath(fixture), target, fs::copy_options::overwrite_existing);
}

void Rig::writeFile(const std::string& name, std::string_view contents) {
  fs::path target = fs::path(home_) / name;
  fs::create_directories(target.parent_path());
  std::ofstream out(target, std::ios::binary);
  out << contents;
}

std::string Rig::readFile(const std::string& name) const {
  std::ifstream in(fs::path(home_) / name, std::ios::binary);
  std::ostringstream contents;
  contents << in.rdbuf();
  return contents.str();
}

bool Rig::fileExists(const std::string& name) const {
  return fs::exists(fs::path(home_) / name);
}

// openTncChannel receives nothing but the store, so the port, baud and enabled flag must be in the
// settings before the call.
void Rig::openTnc() {
  Settings& settings = store_->settings;
  settings.tncChannelEnabled = true;
  settings.tncPortName = "COM1:";
  settings.tncBaudText = "9600";
  openTncChannel(*store_);
}

void Rig::openInstrument() {
  Settings& settings = store_->settings;
  settings.instrumentPortName = "COM2:";
  // A baud rate the test has already set is kept.
  if (settings.instrumentBaudText.empty()) settings.instrumentBaudText = "4800";
  platform_->openChannel(instrumentChannel,
                         settings.instrumentPortName + settings.instrumentBaudText + channelOptions,
                         instrumentBlockBytes);
}

int Rig::waitingOn(int channel) {
  // A closed channel counts as having nothing waiting, and is not looked up.
  if (!platform_->channelOpen(channel)) return 0;
  return platform_->channel(channel).waiting();
}

bool Rig::pass() {
  return mainLoopPass(*store_);
}

void Rig::runFor(double seconds) {
  const double end = platform_->runSeconds() + seconds;
  while (platform_->runSeconds() < end) {
    if (!mainLoopPass(*store_)) {
      double left = end - platform_->runSeconds();
      // The idle is cut to the time left so that it does not carry the clock past end.
      if (left > 0) platform_->idle(static_cast<float>(std::min<double>(idleLimitSeconds, left)));
    }
  }
}

std::string Rig::text(int row, int column, int count) const {
  // Columns count from 1: column 5 with count 4 gives columns 5 to 8. A count past the end of the
  // row gives a shorter text.
  return this->row(row).substr(static_cast<std::size_t>(column - 1),
                               static_cast<std::size_t>(count));
}

std::string Rig::screenText() const {
  std::string all;
  for (int r = 1; r <= textRows; ++r) all += row(r) + "\n";
  return all;
}

}  // namespace velt::test
