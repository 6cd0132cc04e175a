// velt-tnc's KISS mode: heard frames out as KISS, the computer's KISS frames onto the channel.
#include "kiss_modem.h"

#include <iostream>

#include "ax25/frame_codec.h"
#include "ax25/monitor_format.h"

namespace velttnc {

void KissModem::frameHeard(const Frame& frame, double) {
  if (auto bytes = encodeFrame(frame)) output_ += kissEncode(*bytes);
}

void KissModem::portBytes(const std::string& bytes, double) {
  output_ += bytes;
}

std::string KissModem::takeOutput() {
  std::string bytes;
  bytes.swap(output_);
  return bytes;
}

void KissComputer::computerBytes(std::string_view bytes, double nowSeconds, Channel& channel) {
  const int droppedBefore = decoder_.droppedFrames();
  for (const KissFrame& kiss : decoder_.feed(bytes)) {
    if (kiss.port != 0 || kiss.command != static_cast<int>(KissCommand::data)) continue;
    std::string error;
    auto frame = decodeFrame(kiss.data, &error);
    if (!frame) {
      std::cerr << "velt-tnc: a KISS frame from the computer is not AX.25 (" << error << ")\n";
      continue;
    }
    channel.transmit(*frame, nowSeconds);
  }
  if (decoder_.droppedFrames() != droppedBefore) {
    std::cerr << "velt-tnc: a KISS frame from the computer had a bad escape or was too long\n";
  }
}

}  // namespace velttnc
