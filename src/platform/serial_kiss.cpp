// The KISS devices: the emulated TNC-2 between the station's text and the KISS link.
#include "platform/serial_kiss.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "base/text_helpers.h"
#include "platform/clock.h"
#include "platform/platform_error.h"
#include "platform/serial_posix.h"
#include "platform/serial_tcp.h"

namespace velt {
namespace {

constexpr const char* kissSerialPrefix = "kiss:";
constexpr const char* kissTcpPrefix = "kiss-tcp:";
// The link's own receive block: the KISS bytes are taken out at every look, so this only has to
// hold what one look brings.
constexpr int linkBlockBytes = 1 << 16;

// "DEVICE" or "DEVICE@BAUD".
DeviceString kissSerialSettings(const std::string& text, std::string& path) {
  DeviceString settings;
  settings.baud = defaultKissBaud;
  path = text;
  const std::size_t at = text.rfind('@');
  if (at != std::string::npos) {
    const std::string baud = text.substr(at + 1);
    if (baud.empty() || baud.size() > 7 ||
        !std::all_of(baud.begin(), baud.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      throw PlatformError(
          64, "a KISS device is kiss:DEVICE or kiss:DEVICE@BAUD, not \"kiss:" + text + "\"");
    }
    settings.baud = std::stoi(baud);
    path = text.substr(0, at);
  }
  if (path.empty() || settings.baud <= 0) {
    throw PlatformError(
        64, "a KISS device is kiss:DEVICE or kiss:DEVICE@BAUD, not \"kiss:" + text + "\"");
  }
  return settings;
}

}  // namespace

bool isKissDevice(const std::string& device) {
  return beginsWith(device, kissSerialPrefix) || beginsWith(device, kissTcpPrefix);
}

std::unique_ptr<DeviceChannel> openKissDevice(const std::string& device, int blockSize,
                                              std::function<double()> runSeconds, bool openNow) {
  std::unique_ptr<DeviceChannel> link;
  if (beginsWith(device, kissTcpPrefix)) {
    link = std::make_unique<TcpSerialChannel>(device.substr(std::string_view(kissTcpPrefix).size()),
                                              linkBlockBytes, openNow);
  } else if (beginsWith(device, kissSerialPrefix)) {
    std::string path;
    const DeviceString settings =
        kissSerialSettings(device.substr(std::string_view(kissSerialPrefix).size()), path);
    link = std::make_unique<PosixSerialChannel>(path, settings, linkBlockBytes, openNow);
  } else {
    throw PlatformError(dosError::badFileName, "not a KISS device: \"" + device + "\"");
  }
  // The link keeps no retry times of its own: the KISS channel reopens it when its own time comes.
  auto channel = std::make_unique<KissSerialChannel>(std::move(link), blockSize, runSeconds);
  if (!openNow) channel->startLost();
  return channel;
}

KissSerialChannel::KissSerialChannel(std::unique_ptr<DeviceChannel> link, int blockSize,
                                     std::function<double()> runSeconds)
    : DeviceChannel(blockSize),
      link_(std::move(link)),
      runSeconds_(std::move(runSeconds)),
      tnc_(localClockNow() - static_cast<std::time_t>(runSeconds_ ? runSeconds_() : 0)) {
  if (!link_->vanished()) sendToModem();
}

double KissSerialChannel::nextArrivalRunSeconds() const {
  const auto next = tnc_.nextTimerSeconds();
  return next ? *next : -1;
}

void KissSerialChannel::sendToModem() {
  const std::string bytes = tnc_.takeModemOutput();
  if (!bytes.empty()) link_->write(bytes);
}

// One line on the terminal for the first frame from the modem that could not be shown: a modem
// speaking something else (or at another speed) is then plain to see, without a line per frame.
void KissSerialChannel::reportDrops() {
  const std::string reason = tnc_.takeDropReason();
  if (reason.empty() || dropReported_) return;
  dropReported_ = true;
  std::fprintf(stderr, "velt: the KISS TNC sent %s; such frames are not shown\n", reason.c_str());
}

void KissSerialChannel::receive(std::string& arrived) {
  const double now = runSeconds_ ? runSeconds_() : 0;
  // The modem is read only as fast as the station takes the lines: what it sent beyond that
  // waits in the link (and, on TCP, in the kernel).
  const std::size_t room = blockRoom();
  try {
    const int count = link_->waiting();
    if (count > 0 && forStation_.size() < room) {
      tnc_.modemBytes(link_->read(static_cast<int>(std::min<std::size_t>(
                          static_cast<std::size_t>(count), room - forStation_.size()))),
                      now);
    }
  } catch (const PlatformError& error) {
    // An overrun of the link's block loses frames, as a noisy channel does; the decoder finds the
    // next frame by its FEND. A link that has gone is this device gone.
    if (error.number() != dosError::commBufferOverflow) {
      const bool silent =
          std::string_view(error.what()).find("stopped answering") != std::string_view::npos;
      throw PlatformError(error.number(), silent ? "the KISS TNC has stopped answering"
                                                 : "the KISS TNC has gone away");
    }
  }
  reportDrops();
  tnc_.tick(now);
  sendToModem();
  forStation_ += tnc_.takeComputerOutput();
  // The TNC holds what the station's receive block has no room for, as a TNC's output buffer does.
  const std::size_t take = std::min(room, forStation_.size());
  arrived.append(forStation_, 0, take);
  forStation_.erase(0, take);
}

void KissSerialChannel::send(std::string_view bytes) {
  const double now = runSeconds_ ? runSeconds_() : 0;
  tnc_.computerBytes(bytes, now);
  sendToModem();
}

void KissSerialChannel::reopen() {
  link_->reopenNow();
  tnc_.modemReconnected();
  sendToModem();
}

}  // namespace velt
