// A channel for the velt-tnc tests that keeps what the TNC transmits and asks for.
#pragma once

#include <string>
#include <vector>

#include "ax25/channel.h"
#include "ax25/monitor_format.h"

namespace velt::ax25::testing {

class RecordingChannel : public Channel {
 public:
  void deliverDue(double, ChannelListener&) override {}
  std::optional<double> nextEventSeconds() const override { return std::nullopt; }
  void transmit(const Frame& frame, double) override { transmitted.push_back(textFrame(frame)); }
  void requestConnect(const Address& station, double) override {
    connectRequests.push_back(addressText(station));
  }
  void requestDisconnect(double) override { ++disconnectRequests; }

  std::vector<std::string> transmitted;  // TNC-2 text form
  std::vector<std::string> connectRequests;
  int disconnectRequests = 0;
};

// A listener that writes down what a channel delivers, one text a event.
class RecordingListener : public ChannelListener {
 public:
  void frameHeard(const Frame& frame, double now) override {
    events.push_back(at(now) + "heard " + textFrame(frame));
  }
  void stationConnected(const Address& station, double now) override {
    events.push_back(at(now) + "connect " + addressText(station));
  }
  void stationDisconnected(double now) override { events.push_back(at(now) + "disconnect"); }
  void portBytes(const std::string& bytes, double now) override {
    events.push_back(at(now) + "raw " + bytes);
  }

  std::vector<std::string> events;

 private:
  static std::string at(double now) { return std::to_string(static_cast<int>(now)) + " "; }
};

}  // namespace velt::ax25::testing
