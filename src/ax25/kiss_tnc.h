// A TNC-2 in front of a KISS TNC: the station speaks the TNC-2's text command dialogue and reads
// its monitor lines, while the radio side is a KISS modem that only sends and receives frames. The
// TNC-2 command interpreter answers the station; frames the modem hears become monitor lines, and
// what the interpreter transmits (converse lines, beacons, digipeated frames) goes to the modem as
// KISS data frames on port 0, except while MYCALL is still NOCALL. No operating-system calls: the
// platform's device adapter carries the bytes.
#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "ax25/channel.h"
#include "ax25/kiss.h"
#include "ax25/tnc_commands.h"

namespace velt::ax25 {

class KissTnc : private Channel {
 public:
  // clockAtStart as for TncCommandInterpreter: the TNC's wall-clock time at nowSeconds 0.
  explicit KissTnc(std::time_t clockAtStart);

  // Bytes the station wrote to its port (commands, converse lines, the command byte).
  void computerBytes(std::string_view bytes, double nowSeconds);
  // Bytes the KISS modem sent.
  void modemBytes(std::string_view bytes, double nowSeconds);
  // Runs the TNC's timers (BEACON) up to nowSeconds.
  void tick(double nowSeconds);
  std::optional<double> nextTimerSeconds() const { return tnc_.nextTimerSeconds(); }
  // The text for the station since the last call.
  std::string takeComputerOutput() { return tnc_.takeOutput(); }
  // The KISS bytes for the modem since the last call.
  std::string takeModemOutput();
  // The link to the modem was made again: the modem is told TXDELAY once more.
  void modemReconnected();
  // Why the first frame from the modem that could not be shown was dropped since the last call,
  // or an empty text.
  std::string takeDropReason();

  const TncSettings& settings() const { return tnc_.settings(); }
  TncMode mode() const { return tnc_.mode(); }

 private:
  // The radio channel as the interpreter sees it: KISS frames to the modem.
  void deliverDue(double, ChannelListener&) override {}
  std::optional<double> nextEventSeconds() const override { return std::nullopt; }
  void transmit(const Frame& frame, double nowSeconds) override;
  // The modem has no link layer: a connect request finds nobody answering (the interpreter tells
  // "*** retry count exceeded" after its FRACK and RETRY), and there is no link to break.
  void requestConnect(const Address&, double) override {}
  void requestDisconnect(double) override {}

  void sendTxDelayWhenChanged();
  void noteDrop(const std::string& reason);

  TncCommandInterpreter tnc_;
  KissDecoder decoder_;
  std::string modemOutput_;
  int txDelaySent_ = -1;
  std::string dropReason_;
};

}  // namespace velt::ax25
