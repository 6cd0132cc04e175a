// The scripted channel of velt-tnc: timed events read from a script, and a log of what is sent.
#pragma once

#include <cstdio>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "ax25/channel.h"
#include "ax25/frame.h"

namespace velttnc {

// The frames, the channel interface and the command interpreter are the shared AX.25 library's.
using namespace velt::ax25;

// A digipeater on the scripted channel: it repeats what the TNC transmits when the first
// unrepeated digipeater of the path is its call or one of its aliases, so that the TNC hears its
// own frame back. Script argument "N3XYZ-1", or "RELAY,WIDE=N3XYZ-1" for aliases.
struct ScriptedDigipeater {
  Address call;
  std::vector<Address> aliases;
  double activeFromSeconds = 0;
};

enum class ScriptEventKind { heard, connect, disconnect, raw };

struct ScriptEvent {
  double atSeconds = 0;
  ScriptEventKind kind = ScriptEventKind::heard;
  Frame frame;        // heard
  Address station;    // connect
  std::string bytes;  // raw
  int lineNumber = 0;
};

struct Script {
  std::vector<ScriptEvent> events;  // in time order; equal times keep the order of the file
  std::vector<ScriptedDigipeater> digipeaters;
};

class ScriptError : public std::runtime_error {
 public:
  ScriptError(int lineNumber, const std::string& message)
      : std::runtime_error("line " + std::to_string(lineNumber) + ": " + message),
        lineNumber_(lineNumber) {}
  int lineNumber() const { return lineNumber_; }

 private:
  int lineNumber_;
};

// Reads a whole script: "#" comment lines, blank lines, and SECONDS<TAB>WHAT<TAB>ARGUMENT lines.
// Throws ScriptError naming the first line it cannot use.
Script parseScript(std::string_view text);

// The escapes of a "raw" argument: \r \n \t \\ \xHH. Returns nothing for an unknown or cut-off
// escape.
std::optional<std::string> unescapeBytes(std::string_view text);

// Control bytes of a logged frame written as \r \n \t or \xHH, so that every frame stays on one
// line of the log.
std::string escapeControlBytes(std::string_view text);

// The seconds after the TNC transmits a frame at which a scripted digipeater's repeat is heard.
inline constexpr double digipeaterDelaySeconds = 1.0;

class ScriptedChannel : public Channel {
 public:
  // transmittedLog: where transmitted frames are appended, one a line; may be null.
  ScriptedChannel(Script script, std::FILE* transmittedLog);

  void deliverDue(double nowSeconds, ChannelListener& listener) override;
  std::optional<double> nextEventSeconds() const override;
  void transmit(const Frame& frame, double nowSeconds) override;
  void requestConnect(const Address& station, double nowSeconds) override;
  void requestDisconnect(double nowSeconds) override;

 private:
  void scheduleRepeats(const Frame& frame, double sentAtSeconds);

  Script script_;
  std::size_t nextEvent_ = 0;
  std::multimap<double, Frame> repeats_;  // frames the scripted digipeaters will be heard sending
  std::FILE* transmittedLog_;
};

}  // namespace velttnc
