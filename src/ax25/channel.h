// The radio channel behind the TNC command interpreter: what it hears and what it transmits.
#pragma once

#include <optional>
#include <string>

#include "ax25/frame.h"

namespace velt::ax25 {

// What the channel reports to the TNC. Times are seconds since the TNC started.
class ChannelListener {
 public:
  virtual ~ChannelListener() = default;
  // A frame was heard on the air.
  virtual void frameHeard(const Frame& frame, double nowSeconds) = 0;
  // Another station has connected to this TNC (or answered its connect request).
  virtual void stationConnected(const Address& station, double nowSeconds) = 0;
  // The connected station has broken the link.
  virtual void stationDisconnected(double nowSeconds) = 0;
  // Bytes that reach the computer's port without passing through the TNC (a device sharing the
  // line, line noise). They are written as they stand.
  virtual void portBytes(const std::string& bytes, double nowSeconds) = 0;
};

class Channel {
 public:
  virtual ~Channel() = default;
  // Hands every event due at or before nowSeconds to the listener, oldest first.
  virtual void deliverDue(double nowSeconds, ChannelListener& listener) = 0;
  // When the next event falls due, or nothing when none is pending. The event loop sleeps until
  // then (or until the computer sends something).
  virtual std::optional<double> nextEventSeconds() const = 0;
  // The TNC puts a frame on the air.
  virtual void transmit(const Frame& frame, double nowSeconds) = 0;
  // The TNC asks a station for a link, and breaks it. The outcome comes back through the
  // listener (stationConnected), or not at all when nobody answers.
  virtual void requestConnect(const Address& station, double nowSeconds) = 0;
  virtual void requestDisconnect(double nowSeconds) = 0;
};

}  // namespace velt::ax25
