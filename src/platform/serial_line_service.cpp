// A TCP service that speaks in text lines: the greeting, the lines passed on, the silence limit.
#include "platform/serial_line_service.h"

#include <algorithm>
#include <utility>

#include "platform/platform_error.h"

namespace velt {

LineServiceChannel::LineServiceChannel(const std::string& hostPort, int blockSize,
                                       std::function<double()> runSeconds, double silenceSeconds,
                                       bool openNow)
    : TcpSerialChannel(hostPort, blockSize, openNow),
      runSeconds_(std::move(runSeconds)),
      silenceSeconds_(silenceSeconds) {
  lastHeard_ = runSeconds_ ? runSeconds_() : 0;
  if (runSeconds_) setRunClock(runSeconds_);
}

double LineServiceChannel::nextRetryRunSeconds() const {
  if (vanished()) return TcpSerialChannel::nextRetryRunSeconds();
  if (silenceSeconds_ <= 0 || !runSeconds_) return -1;
  return lastHeard_ + silenceSeconds_;
}

void LineServiceChannel::reopen() {
  TcpSerialChannel::reopen();
  greetingDue_ = true;
  partial_.clear();
  forStation_.clear();
  dropping_ = false;
  if (runSeconds_) lastHeard_ = runSeconds_();
}

void LineServiceChannel::greetIfDue() {
  if (!greetingDue_) return;
  greetingDue_ = false;
  const std::string text = greeting();
  if (!text.empty()) TcpSerialChannel::send(text);
}

void LineServiceChannel::receive(std::string& arrived) {
  greetIfDue();
  // The service is read only as fast as the station takes its lines: what the receive block has
  // no room for stays with the kernel.
  const std::size_t room = blockRoom() - std::min(blockRoom(), arrived.size());
  const double now = runSeconds_ ? runSeconds_() : 0;
  if (forStation_.size() < room) {
    std::string raw;
    TcpSerialChannel::receiveUpTo(raw, room - forStation_.size());
    if (!raw.empty()) {
      lastHeard_ = now;
      takeLines(raw, forStation_);
    } else if (silenceSeconds_ > 0 && runSeconds_ && now >= lastHeard_ + silenceSeconds_) {
      throw PlatformError(dosError::deviceIoError, silenceText());
    }
  } else {
    // Not read now, so not silent: the station is behind, not the service.
    lastHeard_ = now;
  }
  const std::size_t take = std::min(room, forStation_.size());
  arrived.append(forStation_, 0, take);
  forStation_.erase(0, take);
}

// Whole lines only: a line ends at CR, LF or both; an empty line is no line. A line that grows
// past the longest is dropped whole, up to its end, so that no part of it reaches the station.
void LineServiceChannel::takeLines(std::string_view raw, std::string& arrived) {
  const std::size_t room =
      static_cast<std::size_t>(blockSize()) -
      std::min<std::size_t>(static_cast<std::size_t>(blockSize()), lineEnd().size());
  const std::size_t lineRoom = std::min(longestServiceLine, room);
  for (char c : raw) {
    if (c == '\r' || c == '\n') {
      if (!dropping_ && !partial_.empty() && passes(partial_)) {
        arrived += partial_;
        arrived += lineEnd();
      }
      partial_.clear();
      dropping_ = false;
      continue;
    }
    if (dropping_) continue;
    if (partial_.size() >= lineRoom) {
      partial_.clear();
      dropping_ = true;
      continue;
    }
    partial_ += c;
  }
}

}  // namespace velt
