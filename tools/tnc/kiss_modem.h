// velt-tnc as a KISS modem: frames heard on the channel go to the computer as KISS data frames,
// and the KISS data frames the computer sends are transmitted. A KISS modem has no command
// interpreter, no monitor settings and no link layer: it passes frames.
#pragma once

#include <string>
#include <string_view>

#include "ax25/channel.h"
#include "ax25/kiss.h"

namespace velttnc {

using namespace velt::ax25;

// The side toward the channel: what is heard becomes KISS bytes for every computer.
class KissModem : public ChannelListener {
 public:
  void frameHeard(const Frame& frame, double nowSeconds) override;
  // Connections are not the modem's: a KISS modem passes the frames and leaves the link to the
  // computer, so script connect and disconnect lines change nothing here.
  void stationConnected(const Address&, double) override {}
  void stationDisconnected(double) override {}
  // Bytes of a device sharing the line are written as they stand, between the frames.
  void portBytes(const std::string& bytes, double nowSeconds) override;

  // The bytes for the computers since the last call.
  std::string takeOutput();

 private:
  std::string output_;
};

// The side toward one computer: its KISS bytes, cut into frames; data frames of port 0 are
// transmitted on the channel. Parameter frames (TXDELAY, persistence, ...) are taken and have no
// effect on a scripted channel; a frame that is not AX.25 is told on the standard error.
class KissComputer {
 public:
  void computerBytes(std::string_view bytes, double nowSeconds, Channel& channel);

 private:
  KissDecoder decoder_;
};

}  // namespace velttnc
