// The services both adapters share: keys and the --keys script, serial channels, the tone log,
// the clock, waiting, screen photographs, file listing and the free-memory figures.
#include "platform/platform.h"

#include <signal.h>
#include <sys/sysinfo.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <stdexcept>

#include "base/text_helpers.h"
#include "platform/clock.h"
#include "platform/cp437.h"
#include "platform/key_script.h"
#include "platform/keyboard.h"
#include "platform/png_image.h"
#include "platform/screen_geometry.h"
#include "platform/serial_device.h"
#include "platform/serial_feed.h"
#include "platform/serial_gpsd.h"
#include "platform/serial_kiss.h"
#include "platform/serial_none.h"
#include "platform/serial_posix.h"
#include "platform/serial_replay.h"
#include "platform/serial_tcp.h"
#include "platform/sound.h"

namespace velt {
namespace {

// The shortest step of the virtual clock, so that a wait loop always gets somewhere.
constexpr double minimumVirtualStep = 0.001;
// The longest real sleep: input that no descriptor announces (keys pushed by a test) is seen
// this soon.
constexpr float longestRealSleep = 0.25f;
constexpr int listColumnWidth = 18;
constexpr long dosMemoryBytes = 655360;
constexpr long dosStringSpaceBytes = 65535;

std::shared_ptr<std::ofstream> openLog(const std::string& path, const char* what) {
  if (path.empty()) return nullptr;
  auto log = std::make_shared<std::ofstream>(path, std::ios::binary | std::ios::trunc);
  if (!*log) throw std::invalid_argument(std::string("cannot create the ") + what + " " + path);
  return log;
}

// A DOS-shaped name as the FILES command lists it: the name padded to 8, the extension to 3.
std::string listedName(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  const std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
  const std::string extension = dot == std::string::npos ? "" : name.substr(dot + 1);
  if (stem.empty() || stem.size() > 8 || extension.size() > 3) return name;
  return stem + std::string(8 - stem.size(), ' ') + "." + extension +
         std::string(3 - extension.size(), ' ');
}

// A network feed or gpsd: a TCP service that speaks in lines.
bool lineServiceDevice(const std::string& device) {
  return beginsWith(device, "feed:") || device == "gpsd" || beginsWith(device, "gpsd:");
}

volatile sig_atomic_t stopSignalNumber = 0;

extern "C" void noteStopSignal(int number) {
  stopSignalNumber = number;
}

}  // namespace

struct Platform::Impl {
  explicit Impl(const PlatformOptions& options) : clock(options.virtualClockStart) {}

  ProgramClock clock;
  std::vector<KeyScriptStep> script;
  std::size_t scriptPosition = 0;
  double scriptWaitUntil = -1;  // run time that ends the current {wait N}, or < 0
  std::optional<std::string> peekedDeviceKey;
  std::array<std::unique_ptr<SerialChannel>, 3> channels;  // by channel number 1 and 2
  std::array<std::shared_ptr<MemoryPeer>, 3> memoryPeers;  // by port number 1 and 2
  std::array<std::shared_ptr<std::ofstream>, 3> portLogs;  // by port number 1 and 2
  std::array<std::string, 3> openFailureShown;             // by port number 1 and 2
  std::array<int, 3> channelPorts{};                       // by channel number: the COM port
  std::shared_ptr<std::ofstream> soundLog;
  std::function<FeedStation()> feedStation;
  std::optional<std::string> feedPasscode;  // read from the station directory when first needed
};

Platform::Platform(PlatformOptions options)
    : options_(std::move(options)), files_(options_.homeDirectory) {
  impl_ = std::make_unique<Impl>(options_);
  impl_->script = parseKeyScript(options_.keys);
  impl_->portLogs[1] = openLog(options_.com1LogPath, "COM1 log");
  impl_->portLogs[2] = openLog(options_.com2LogPath, "COM2 log");
  impl_->soundLog = openLog(options_.soundLogPath, "sound log");
  // The sound file is written when the run ends; a name that cannot be created is refused now,
  // before the run, rather than after it.
  openLog(options_.soundWavPath, "sound file");
}

Platform::~Platform() = default;

// --- Screen -----------------------------------------------------------------------------------

bool Platform::acceptsMode(ScreenMode mode) const {
  if (mode == ScreenMode::text) return true;
  if (options_.video == "mono") return mode == ScreenMode::mono;
  if (options_.video == "cga") return mode != ScreenMode::ega;
  return true;
}

void Platform::selectGraphicsMode(ScreenMode mode) {
  if (!acceptsMode(mode))
    throw PlatformError(dosError::illegalFunctionCall, "the display refuses this screen mode");
  screen_.setMode(mode);
}

void Platform::selectTextMode() {
  screen_.setMode(ScreenMode::text);
}

void Platform::writeScreenshot(const std::string& path) const {
  writePng(screen_.pixels(), path);
}

void Platform::writeTextDump(const std::string& path) const {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  for (int row = 1; row <= textRows; ++row) out << cp437ToUtf8(screen_.textRow(row)) << '\n';
  if (!out) throw PlatformError(dosError::pathNotFound, "cannot write " + path);
}

void Platform::writeEndOfRunFiles() const {
  if (!options_.screenshotPath.empty()) writeScreenshot(options_.screenshotPath);
  if (!options_.textDumpPath.empty()) writeTextDump(options_.textDumpPath);
  if (!options_.soundWavPath.empty()) {
    writeSoundWav(toneLog_, impl_->clock.runSeconds(), options_.soundWavPath);
  }
}

void Platform::holdClosingScreen() {
  if (!showsWindow()) return;
  try {
    if (!options_.keys.empty()) {
      wait(closingScreenScriptSeconds, true);
      if (keyWaiting()) readKey();
      return;
    }
    while (readKey().empty()) idle(1.0f);
  } catch (const RunEnd&) {
    // The window was closed, or the run's time is over: the screen has been seen.
  }
}

void Platform::reportOnTerminal(std::string_view line) {
  std::fprintf(stderr, "velt: %.*s\n", static_cast<int>(line.size()), line.data());
  std::fflush(stderr);
}

// --- Keyboard ---------------------------------------------------------------------------------

void Platform::appendKeys(std::string_view script) {
  std::vector<KeyScriptStep> steps = parseKeyScript(script);
  impl_->script.insert(impl_->script.end(), steps.begin(), steps.end());
}

void Platform::dropKeys() {
  impl_->script.clear();
  impl_->scriptPosition = 0;
  impl_->scriptWaitUntil = -1;
  impl_->peekedDeviceKey.reset();
}

// Runs the script up to its next key: finished waits are passed, photographs taken. True when a
// key is next (at scriptPosition); false while a wait runs or the script is done.
static bool advanceScript(Platform& platform, std::vector<KeyScriptStep>& script,
                          std::size_t& position, double& waitUntil) {
  while (position < script.size()) {
    const KeyScriptStep& step = script[position];
    switch (step.kind) {
      case KeyScriptStep::Kind::key:
        return true;
      case KeyScriptStep::Kind::wait:
        if (waitUntil < 0) waitUntil = platform.runSeconds() + step.seconds;
        if (platform.runSeconds() < waitUntil) return false;
        waitUntil = -1;
        ++position;
        break;
      case KeyScriptStep::Kind::shot:
        ++position;
        // A photograph that cannot be written is the script's fault, not the program's: it is
        // reported on the standard error and the run goes on unchanged.
        try {
          platform.writeScreenshot(step.text + ".png");
          platform.writeTextDump(step.text + ".txt");
        } catch (const std::exception& error) {
          std::fprintf(stderr, "velt: {shot %s}: %s\n", step.text.c_str(), error.what());
        }
        break;
    }
  }
  return false;
}

bool Platform::keyWaiting() {
  if (advanceScript(*this, impl_->script, impl_->scriptPosition, impl_->scriptWaitUntil)) {
    return true;
  }
  if (!impl_->peekedDeviceKey) {
    std::string key = readDeviceKey();
    if (!key.empty()) impl_->peekedDeviceKey = std::move(key);
  }
  return impl_->peekedDeviceKey.has_value();
}

std::string Platform::readKey() {
  std::string key;
  if (advanceScript(*this, impl_->script, impl_->scriptPosition, impl_->scriptWaitUntil)) {
    key = impl_->script[impl_->scriptPosition++].text;
  } else if (impl_->peekedDeviceKey) {
    key = std::move(*impl_->peekedDeviceKey);
    impl_->peekedDeviceKey.reset();
  } else {
    key = readDeviceKey();
  }
  if (!key.empty()) lastKeySeconds_ = seconds();
  return key;
}

std::string Platform::lineEntry(std::string_view prompt) {
  // The longest line the PC's line input takes.
  constexpr std::size_t longestTypedLine = 255;
  screen_.print(prompt, false);
  std::string line;
  while (true) {
    const std::string key = readKey();
    if (key.empty()) {
      idle(1.0f);
      continue;
    }
    if (key.size() != 1) continue;  // extended keys do nothing here
    const char c = key[0];
    if (c == keyChar::enter) {
      screen_.print("", true);
      return line;
    }
    if (c == keyChar::backspace || c == keyChar::escape) {
      // Backspace takes back one character, Esc the whole line.
      const std::size_t erase =
          c == keyChar::backspace ? std::min<std::size_t>(1, line.size()) : line.size();
      for (std::size_t i = 0; i < erase; ++i) {
        line.pop_back();
        int row = screen_.cursorRow(), column = screen_.cursorColumn() - 1;
        if (column < 1 && row > 1) {
          --row;
          column = textColumns;
        }
        if (column < 1) break;
        screen_.locate(row, column);
        screen_.print(" ", false);
        screen_.locate(row, column);
      }
      continue;
    }
    if (static_cast<unsigned char>(c) < 32 || line.size() >= longestTypedLine) continue;
    line += c;
    screen_.print(key, false);
  }
}

// --- Serial -----------------------------------------------------------------------------------

void Platform::attachMemoryPeer(int port, std::shared_ptr<MemoryPeer> peer) {
  if (port < 1 || port > 2)
    throw PlatformError(dosError::badFileName, "no such port: COM" + std::to_string(port));
  impl_->memoryPeers[port] = std::move(peer);
}

std::shared_ptr<MemoryPeer> Platform::memoryPeer(int port) const {
  if (port < 1 || port > 2) return nullptr;
  return impl_->memoryPeers[port];
}

void Platform::openChannel(int channel, std::string_view deviceString, int blockSize) {
  if (channel < 1 || channel > 2)
    throw PlatformError(dosError::badFileNumber, "no such serial channel");
  const DeviceString settings = parseDeviceString(deviceString);
  closeChannel(channel);
  const std::string& device = settings.port == 1 ? options_.com1Device : options_.com2Device;
  auto runClock = [this] { return impl_->clock.runSeconds(); };
  std::unique_ptr<DeviceChannel> opened;
  std::shared_ptr<MemoryPeer>& peer = impl_->memoryPeers[settings.port];
  if (!peer && device == "memory") peer = std::make_shared<MemoryPeer>();
  try {
    if (peer) {
      opened = std::make_unique<MemoryChannel>(peer, blockSize, runClock);
    } else if (device == "none") {
      opened = std::make_unique<NoneChannel>(blockSize);
    } else if (beginsWith(device, "tcp:")) {
      opened = std::make_unique<TcpSerialChannel>(device.substr(4), blockSize);
    } else if (isKissDevice(device)) {
      opened = openKissDevice(device, blockSize, runClock);
    } else if (lineServiceDevice(device)) {
      opened = openLineService(device, blockSize, true);
    } else if (beginsWith(device, "replay:")) {
      opened = std::make_unique<ReplayChannel>(device.substr(7), blockSize, runClock);
    } else {
      opened = std::make_unique<PosixSerialChannel>(device, settings, blockSize);
    }
    impl_->openFailureShown[settings.port].clear();
  } catch (const PlatformError& error) {
    // The station goes on without the port and its screen notice is soon drawn over, so the
    // reason (a missing device, a refused connection, the bad line of a replay file) is told on
    // the terminal as well, once for each reason.
    // A device that is missing now (unplugged, its TNC not yet started, its feed down) is
    // reopened while the station runs; a file, a folder or a bad line of a replay file is not.
    const bool refused = dynamic_cast<const DeviceRefused*>(&error) != nullptr;
    const bool retried = error.number() == dosError::deviceIoError && !refused && !peer &&
                         !beginsWith(device, "replay:") && device != "none";
    std::string& shown = impl_->openFailureShown[settings.port];
    if (shown != error.what()) {
      shown = error.what();
      // A serial port the user may not open: on Debian its group is dialout.
      const char* hint = error.systemError() == EACCES
                             ? "; a user of the group dialout may open it (sudo adduser $USER "
                               "dialout, then log in again)"
                             : "";
      std::fprintf(stderr, "velt: COM%d: %s%s%s\n", settings.port, error.what(), hint,
                   retried ? " (reopening it)" : "");
    }
    if (retried) {
      std::unique_ptr<DeviceChannel> lost;
      if (beginsWith(device, "tcp:")) {
        lost = std::make_unique<TcpSerialChannel>(device.substr(4), blockSize, false);
      } else if (isKissDevice(device)) {
        lost = openKissDevice(device, blockSize, runClock, false);
      } else if (lineServiceDevice(device)) {
        lost = openLineService(device, blockSize, false);
      } else {
        lost = std::make_unique<PosixSerialChannel>(device, settings, blockSize, false);
      }
      lost->setRunClock(runClock);
      lost->startLost();
      lost->setWriteLog(impl_->portLogs[settings.port]);
      lost->setPortName("COM" + std::to_string(settings.port));
      impl_->channels[channel] = std::move(lost);
      impl_->channelPorts[channel] = settings.port;
    }
    throw;
  }
  opened->setRunClock(runClock);
  opened->setWriteLog(impl_->portLogs[settings.port]);
  opened->setPortName("COM" + std::to_string(settings.port));
  impl_->channels[channel] = std::move(opened);
  impl_->channelPorts[channel] = settings.port;
}

std::unique_ptr<DeviceChannel> Platform::openLineService(const std::string& device, int blockSize,
                                                         bool openNow) {
  if (beginsWith(device, "gpsd")) {
    return std::make_unique<GpsdChannel>(gpsdHostPort(device.substr(4)), blockSize, openNow);
  }
  if (!impl_->feedPasscode) impl_->feedPasscode = readFeedPasscode(options_.homeDirectory);
  return std::make_unique<FeedChannel>(
      device.substr(5), blockSize, [this] { return impl_->clock.runSeconds(); },
      [this] { return impl_->feedStation ? impl_->feedStation() : FeedStation{}; },
      *impl_->feedPasscode, openNow);
}

void Platform::setFeedStation(std::function<FeedStation()> station) {
  impl_->feedStation = std::move(station);
}

void Platform::mapAreaChanged() {
  for (int channel = 1; channel <= 2; ++channel) {
    if (impl_->channels[channel]) impl_->channels[channel]->mapAreaChanged();
  }
}

void Platform::closeChannel(int channel) {
  if (channel < 1 || channel > 2) return;
  impl_->channels[channel].reset();
}

bool Platform::channelOpen(int channel) const {
  return channel >= 1 && channel <= 2 && impl_->channels[channel] != nullptr;
}

std::string Platform::lostPorts() const {
  std::string lost;
  for (int channel = 1; channel <= 2; ++channel) {
    const auto& open = impl_->channels[channel];
    if (!open || !open->linkLost()) continue;
    if (!lost.empty()) lost += ", ";
    lost += "COM" + std::to_string(impl_->channelPorts[channel]);
  }
  return lost;
}

std::string Platform::titleText() const {
  const std::string lost = lostPorts();
  return lost.empty() ? "VELT" : "VELT - " + lost + " lost, reopening";
}

SerialChannel& Platform::channel(int channel) {
  if (!channelOpen(channel))
    throw PlatformError(dosError::badFileNumber, "the serial channel is not open");
  return *impl_->channels[channel];
}

// --- Sound ------------------------------------------------------------------------------------

void Platform::recordTone(const ToneRecord& record) {
  // The run's WAV needs every tone; otherwise only the latest are kept, so that a station running
  // for weeks does not grow by a record per tone.
  if (options_.soundWavPath.empty() && toneLog_.size() >= keptTones) {
    toneLog_.erase(toneLog_.begin(), toneLog_.begin() + keptTones / 2);
  }
  toneLog_.push_back(record);
  if (impl_->soundLog) {
    *impl_->soundLog << soundLogLine(record);
    impl_->soundLog->flush();
    if (!*impl_->soundLog) {
      reportOnTerminal("the sound log " + options_.soundLogPath + " cannot be written (" +
                       std::strerror(errno) + "); it ends here");
      impl_->soundLog.reset();
    }
  }
}

void Platform::tone(float hertz, float ticks) {
  recordTone({static_cast<float>(runSeconds()), hertz, ticks});
  playTone(hertz, ticks);
}

void Platform::bell() {
  recordTone({static_cast<float>(runSeconds()), 0, 0});
  playBell();
}

// --- Clock ------------------------------------------------------------------------------------

float Platform::seconds() {
  return impl_->clock.secondsSinceMidnight();
}
std::string Platform::dateText() {
  return impl_->clock.dateText();
}
std::string Platform::timeText() {
  return impl_->clock.timeText();
}
void Platform::setTimeOfDay(std::string_view hhmmss) {
  impl_->clock.setTimeOfDay(hhmmss);
}
float Platform::random() {
  return impl_->clock.random();
}
double Platform::runSeconds() {
  return impl_->clock.runSeconds();
}
bool Platform::virtualClock() const {
  return impl_->clock.isVirtual();
}

void Platform::watchStopSignals() {
  struct sigaction action {};
  action.sa_handler = noteStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no restart: a sleeping poll wakes at once
  for (int number : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(number, &action, nullptr);
}

int Platform::stopSignal() {
  return stopSignalNumber;
}

void Platform::idle(float limitSeconds) {
  const auto runOver = [this] {
    return runEndRequested() || stopSignalNumber != 0 ||
           (options_.runForSeconds >= 0 && runSeconds() >= options_.runForSeconds);
  };
  // The operator's stop is told apart from the end of --run-for.
  const auto runEnd = [this] { return RunEnd{0, runEndRequested() || stopSignalNumber != 0}; };
  present();
  if (runOver()) throw runEnd();
  // Bytes that came in since the program last looked end the wait at once; the rest of the
  // channels are watched while sleeping. A channel that can take nothing more (its block full,
  // or a fault not yet told) is not watched: what its device holds would wake the wait at once,
  // again and again, while the program is busy with the other port.
  std::vector<int> descriptors;
  bool arrived = false;
  for (auto& open : impl_->channels) {
    if (!open) continue;
    arrived = open->pump() || arrived;
    if (open->pollDescriptor() >= 0 && open->takesInput()) {
      descriptors.push_back(open->pollDescriptor());
    }
  }
  if (arrived) return;
  const double now = runSeconds();
  double until = now + std::max(static_cast<double>(limitSeconds), 0.0);
  if (impl_->clock.isVirtual()) until = std::max(until, now + minimumVirtualStep);
  // Wake for the next scheduled arrival, the end of a scripted wait and the end of the run.
  for (auto& open : impl_->channels) {
    if (!open) continue;
    const double arrival = open->nextArrivalRunSeconds();
    if (arrival > now && arrival < until) until = arrival;
    const double retry = open->nextRetryRunSeconds();
    if (retry > now && retry < until) until = retry;
  }
  if (impl_->scriptWaitUntil > now && impl_->scriptWaitUntil < until) {
    until = impl_->scriptWaitUntil;
  }
  if (options_.runForSeconds >= 0 && options_.runForSeconds < until) {
    until = std::max(now, static_cast<double>(options_.runForSeconds));
  }
  if (impl_->clock.isVirtual()) {
    impl_->clock.advanceTo(until);
  } else {
    sleepForInput(std::min(static_cast<float>(until - now), longestRealSleep), descriptors);
  }
  if (runOver()) throw runEnd();
}

void Platform::wait(float limitSeconds, bool pollKeys) {
  const double start = runSeconds();
  while (true) {
    if (pollKeys && keyWaiting()) return;
    const double elapsed = runSeconds() - start;
    if (elapsed >= limitSeconds) return;
    idle(static_cast<float>(limitSeconds - elapsed));
  }
}

// --- Files ------------------------------------------------------------------------------------

void Platform::listFiles(std::string_view pattern) {
  const std::vector<std::string> names = files_.match(pattern);
  if (names.empty())
    throw PlatformError(dosError::fileNotFound, "no file matches " + std::string(pattern));
  for (const std::string& name : names) {
    std::string entry = listedName(name);
    const std::size_t width =
        (entry.size() / listColumnWidth + 1) * static_cast<std::size_t>(listColumnWidth);
    entry.resize(std::min<std::size_t>(width, textColumns), ' ');
    if (screen_.cursorColumn() > 1 &&
        screen_.cursorColumn() - 1 + static_cast<int>(entry.size()) > textColumns) {
      screen_.print("", true);
    }
    screen_.print(entry, false);
  }
  screen_.print("", true);
}

long Platform::freeMemoryBytes() const {
  struct sysinfo info {};
  if (::sysinfo(&info) != 0) return dosMemoryBytes;
  const unsigned long long available =
      (static_cast<unsigned long long>(info.freeram) + info.bufferram) * info.mem_unit;
  return static_cast<long>(std::min<unsigned long long>(available, dosMemoryBytes));
}

long Platform::freeStringSpaceBytes() const {
  return std::min(freeMemoryBytes(), dosStringSpaceBytes);
}

}  // namespace velt
