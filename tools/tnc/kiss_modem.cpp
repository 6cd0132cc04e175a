// velt-tnc's KISS mode: heard frames out as KISS, the computer's KISS frames onto the channel.
#include "kiss_modem.h"

#include <iostream>

#include "ax25/frame_codec.h"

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
  readKissFrames(
      decoder_, bytes, [&](const Frame& frame) { channel.transmit(frame, nowSeconds); },
      [](const std::string& reason) {
        std::cerr << "velt-tnc: the computer sent " << reason << "\n";
      });
}

}  // namespace velttnc
