// A TCP service that speaks in text lines (the network feed, gpsd): what it is sent on every
// connection, which of its lines reach the station and how they end there, and how long it may
// stay silent.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/serial_tcp.h"

namespace velt {

class LineServiceChannel : public TcpSerialChannel {
 public:
  // Connects as TcpSerialChannel does. silenceSeconds > 0: a service that sends nothing at all
  // for that long (program time of runSeconds) is closed and connected again; 0: never.
  LineServiceChannel(const std::string& hostPort, int blockSize, std::function<double()> runSeconds,
                     double silenceSeconds, bool openNow);

  // While connected, the moment the silence runs out, so that a wait wakes for it.
  double nextRetryRunSeconds() const override;

  // The longest line passed on (less where the receive block is smaller); a longer one is
  // dropped whole.
  static constexpr std::size_t longestServiceLine = 512;

 protected:
  // Sent (never to the write log) before anything else on every connection.
  virtual std::string greeting() = 0;
  // True for a line (without its end) that the station is to see.
  virtual bool passes(std::string_view line) const = 0;
  // What ends a passed line at the station: "\r" for the TNC port, "\r\n" as a receiver sends.
  virtual std::string_view lineEnd() const = 0;
  // The reason told on the terminal when the silence ran out.
  virtual const char* silenceText() const { return "the service has been silent too long"; }

  void receive(std::string& arrived) override;
  void reopen() override;
  // Sends the greeting when this connection has not had it yet (before anything else is sent).
  void greetIfDue();
  // Program time by the clock given (0 without one).
  double now() const { return runSeconds_ ? runSeconds_() : 0; }

 private:
  void takeLines(std::string_view raw, std::string& arrived);

  std::function<double()> runSeconds_;
  double silenceSeconds_;
  double lastHeard_ = 0;
  bool greetingDue_ = true;
  std::string partial_;     // the line still arriving
  std::string forStation_;  // whole lines the receive block had no room for yet
  bool dropping_ = false;   // the line still arriving is too long: dropped up to its end
};

}  // namespace velt
