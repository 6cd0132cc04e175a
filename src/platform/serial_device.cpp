// The receive block, the modem-control register and the device string shared by every adapter.
#include "platform/serial_device.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/text_helpers.h"
#include "platform/platform_error.h"

namespace velt {

DeviceString parseDeviceString(std::string_view text) {
  const std::string device = upperCase(trimBlanks(text));
  const auto bad = [&]() {
    return PlatformError(dosError::badFileName,
                         "not a serial device: \"" + std::string(text) + "\"");
  };
  if (device.size() < 5 || device.compare(0, 3, "COM") != 0 || device[4] != ':' ||
      (device[3] != '1' && device[3] != '2')) {
    throw bad();
  }
  DeviceString result;
  result.port = device[3] - '0';
  std::vector<std::string_view> fields;
  std::string_view rest = std::string_view(device).substr(5);
  while (true) {
    const std::size_t comma = rest.find(',');
    fields.push_back(trimBlanks(rest.substr(0, comma)));
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  if (!fields[0].empty()) {
    if (!allDigits(fields[0]) || fields[0].size() > 6) throw bad();
    result.baud = std::stoi(std::string(fields[0]));
    if (result.baud <= 0) throw bad();
  }
  if (fields.size() > 1 && !fields[1].empty()) {
    if (fields[1].size() != 1 ||
        std::string_view("NEOSM").find(fields[1][0]) == std::string_view::npos) {
      throw bad();
    }
    result.parity = fields[1][0];
  }
  if (fields.size() > 2 && !fields[2].empty()) {
    if (fields[2].size() != 1 || fields[2][0] < '5' || fields[2][0] > '8') throw bad();
    result.dataBits = fields[2][0] - '0';
  }
  if (fields.size() > 3 && !fields[3].empty()) {
    if (fields[3] != "1" && fields[3] != "2") throw bad();
    result.stopBits = fields[3][0] - '0';
  }
  return result;
}

DeviceChannel::DeviceChannel(int blockSize)
    : blockSize_(static_cast<std::size_t>(std::max(blockSize, 1))) {}

// Only the first report of a loss acts; later ones return before they could close the device again
// or restart the retry delay.
void DeviceChannel::markVanished(const char* reason) {
  if (vanished_) return;
  vanished_ = true;
  onVanished();
  retryDelay_ = firstRetrySeconds;
  nextRetry_ = runSeconds_ ? runSeconds_() + retryDelay_ : -1;
  // The screen shows only a passing glitch notice; the terminal keeps the state.
  if (portName_.empty()) return;
  std::fprintf(stderr, "velt: %s: %s%s\n", portName_.c_str(), reason,
               reopenable() ? " (reopening it)" : "");
}

void DeviceChannel::startLost() {
  vanished_ = true;
  retryDelay_ = firstRetrySeconds;
  nextRetry_ = runSeconds_ ? runSeconds_() + retryDelay_ : -1;
}

double DeviceChannel::nextRetryRunSeconds() const {
  return vanished_ && reopenable() && runSeconds_ ? nextRetry_ : -1;
}

void DeviceChannel::tryReopen() {
  if (!reopenable() || !runSeconds_) return;
  const double now = runSeconds_();
  if (now < nextRetry_) return;
  try {
    reopen();
  } catch (const PlatformError&) {
    retryDelay_ = std::min(retryDelay_ * 2, longestRetrySeconds);
    nextRetry_ = now + retryDelay_;
    return;
  }
  vanished_ = false;
  reopened_ = true;
  retryDelay_ = firstRetrySeconds;
  writeLines(register_);
  if (!portName_.empty()) {
    if (notSent_ == 0) {
      std::fprintf(stderr, "velt: %s: reopened\n", portName_.c_str());
    } else {
      std::fprintf(stderr,
                   "velt: %s: reopened; %zu bytes written while it was away were not sent\n",
                   portName_.c_str(), notSent_);
    }
  }
  notSent_ = 0;
}

bool DeviceChannel::takeReopened() {
  const bool reopened = reopened_;
  reopened_ = false;
  return reopened;
}

bool DeviceChannel::takesInput() const {
  return !vanished_ && pendingError_ == 0 && block_.size() < blockSize_;
}

// When reopen throws, the channel stays vanished and its pending error is kept.
void DeviceChannel::reopenNow() {
  if (!vanished_) return;
  reopen();
  vanished_ = false;
  pendingError_ = 0;
  retryDelay_ = firstRetrySeconds;
  writeLines(register_);
}

std::size_t DeviceChannel::receiveLimit() const {
  return blockRoom() + deviceReadBytes;
}

std::size_t DeviceChannel::blockRoom() const {
  return blockSize_ - std::min(blockSize_, block_.size());
}

bool DeviceChannel::pump() {
  if (pendingError_ != 0) return false;
  bool reopened = false;
  if (vanished_) {
    tryReopen();
    if (vanished_) return false;
    reopened = true;
  }
  std::string& arrived = arrived_;
  arrived.clear();
  try {
    receive(arrived);
  } catch (const PlatformError& error) {
    pendingError_ = error.number();
    pendingReason_ = error.what();
    markVanished(error.what());
  }
  const std::size_t room = blockSize_ - std::min(blockSize_, block_.size());
  if (arrived.size() > room) {
    // The block keeps what fits; the rest is lost, as on the PC when its buffer overruns.
    block_.append(arrived, 0, room);
    if (pendingError_ == 0) {
      pendingError_ = dosError::commBufferOverflow;
      discardWaiting();
    }
  } else {
    block_ += arrived;
  }
  return reopened || !arrived.empty() || pendingError_ != 0;
}

void DeviceChannel::throwPending() {
  if (pendingError_ == 0) return;
  const int number = pendingError_;
  pendingError_ = 0;
  if (number == dosError::commBufferOverflow)
    throw PlatformError(number, "communication buffer overflow");
  throw PlatformError(number,
                      pendingReason_.empty() ? "the serial device has gone away" : pendingReason_);
}

int DeviceChannel::waiting() {
  pump();
  throwPending();
  return static_cast<int>(block_.size());
}

std::string DeviceChannel::read(int count) {
  if (count <= 0) return {};
  // An error met by this pump is not thrown here; it stays for waiting.
  if (block_.size() < static_cast<std::size_t>(count)) pump();
  const std::size_t take = std::min(block_.size(), static_cast<std::size_t>(count));
  std::string out = block_.substr(0, take);
  block_.erase(0, take);
  return out;
}

namespace {

// Where the first line of the block ends: its first carriage return or line feed, passing over
// the line feed in front that ended the line before (with its carriage return).
std::size_t lineEnd(const std::string& block) {
  return block.find_first_of("\r\n", !block.empty() && block[0] == '\n' ? 1 : 0);
}

}  // namespace

bool DeviceChannel::lineWaiting() {
  if (lineEnd(block_) != std::string::npos) return true;
  pump();
  return lineEnd(block_) != std::string::npos;
}

std::optional<std::string> DeviceChannel::takeLine() {
  std::size_t at = lineEnd(block_);
  if (at == std::string::npos) {
    pump();
    at = lineEnd(block_);
    if (at == std::string::npos) return std::nullopt;
  }
  std::string out = block_.substr(0, at);
  block_.erase(0, at + 1);
  return out;
}

// For "12.5,7\r" and the enders ",\r\n" the result is "12.5", ender is ',' and "7\r" stays in the
// block.
std::optional<std::string> DeviceChannel::takeThrough(std::string_view enders, char& ender) {
  std::size_t at = block_.find_first_of(enders);
  if (at == std::string::npos) {
    pump();
    at = block_.find_first_of(enders);
    if (at == std::string::npos) return std::nullopt;
  }
  ender = block_[at];
  std::string out = block_.substr(0, at);
  block_.erase(0, at + 1);
  return out;
}

void DeviceChannel::write(std::string_view bytes) {
  if (bytes.empty()) return;
  if (vanished_) {
    // Told when the device is back, so that nothing is lost without a word.
    if (reopenable()) notSent_ += bytes.size();
    return;
  }
  try {
    send(bytes);
  } catch (const PlatformError& error) {
    markVanished(error.what());
    throw;
  }
  // The log holds what the device was given: nothing while it is gone, nothing for a device
  // that takes no writes.
  if (writeLog_ && takesWrites()) {
    writeLog_->write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    writeLog_->flush();
    if (!*writeLog_) {
      // A full disk ends the log, said once, and the port goes on without it.
      std::fprintf(stderr, "velt: %s: its log cannot be written (%s); it ends here\n",
                   portName_.empty() ? "port" : portName_.c_str(), std::strerror(errno));
      writeLog_.reset();
    }
  }
}

int DeviceChannel::modemControl() {
  int lines = 0;
  if (!vanished_ && readLines(lines)) {
    // Only the two line bits come from the device: register 0x0B with DTR alone raised becomes
    // 0x09.
    register_ = (register_ & ~(dtrBit | rtsBit)) | (lines & (dtrBit | rtsBit));
  }
  return register_;
}

void DeviceChannel::setModemControl(int value) {
  register_ = value & 0xFF;
  if (!vanished_) writeLines(register_);
}

}  // namespace velt
