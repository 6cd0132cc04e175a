// The TNC-2 command interpreter in front of a KISS modem.
#include "ax25/kiss_tnc.h"

#include "ax25/frame_codec.h"

namespace velt::ax25 {

namespace {

constexpr const char* unsetCall = "NOCALL";

}  // namespace

KissTnc::KissTnc(std::time_t clockAtStart) : tnc_(TncStyle::tnc2, *this, clockAtStart) {
  sendTxDelayWhenChanged();
}

void KissTnc::computerBytes(std::string_view bytes, double nowSeconds) {
  tnc_.computerBytes(bytes, nowSeconds);
  sendTxDelayWhenChanged();
}

void KissTnc::modemBytes(std::string_view bytes, double nowSeconds) {
  readKissFrames(
      decoder_, bytes, [&](const Frame& frame) { tnc_.frameHeard(frame, nowSeconds); },
      [&](const std::string& reason) { noteDrop(reason); });
}

void KissTnc::tick(double nowSeconds) {
  tnc_.tick(nowSeconds);
}

std::string KissTnc::takeModemOutput() {
  std::string bytes;
  bytes.swap(modemOutput_);
  return bytes;
}

void KissTnc::modemReconnected() {
  txDelaySent_ = -1;
  sendTxDelayWhenChanged();
}

std::string KissTnc::takeDropReason() {
  std::string reason;
  reason.swap(dropReason_);
  return reason;
}

void KissTnc::noteDrop(const std::string& reason) {
  if (dropReason_.empty()) dropReason_ = reason;
}

void KissTnc::transmit(const Frame& frame, double) {
  // A TNC-2 keeps its MYCALL through a power cycle; this one starts from NOCALL every run, and
  // nothing goes on the air without the station's own callsign: until the station sets MYCALL
  // (it does before its first status), its lines are not sent.
  if (frame.source.call == unsetCall) return;
  // Connected-mode frames never arise here (there is no link); a UI frame always encodes.
  if (auto bytes = encodeFrame(frame)) modemOutput_ += kissEncode(*bytes);
}

// TXDELAY counts 10 ms units in the TNC-2 and in KISS alike.
void KissTnc::sendTxDelayWhenChanged() {
  const int txDelay = tnc_.settings().txDelay;
  if (txDelay == txDelaySent_) return;
  txDelaySent_ = txDelay;
  modemOutput_ += kissEncode(std::string(1, static_cast<char>(txDelay)), 0, KissCommand::txDelay);
}

}  // namespace velt::ax25
