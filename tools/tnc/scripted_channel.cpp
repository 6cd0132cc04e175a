// The scripted channel of velt-tnc: reads the script, plays it on time, logs transmitted frames and
// lets scripted digipeaters repeat them back.
#include "scripted_channel.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "ax25/digipeater.h"
#include "ax25/monitor_format.h"
#include "base/escaped_text.h"
#include "base/text_helpers.h"

namespace velttnc {

using velt::lowerCase;

namespace {

// Turns script text into timed events and plays them to a listener, together with the repeats that
// scripted digipeaters make of transmitted frames. Parsing goes line by line, and the first
// unusable field throws a ScriptError carrying its line number. Events end up sorted by time and
// are consumed through an index that only moves forward, while pending repeats wait in a map keyed
// by due time. Transmitting fills that map; delivering drains both sources in time order and may
// add further repeats for the next digipeater of a path.
double readSeconds(std::string_view text, int lineNumber) {
  std::string field(text);
  char* end = nullptr;
  double seconds = std::strtod(field.c_str(), &end);
  if (field.empty() || end != field.c_str() + field.size() || !std::isfinite(seconds) ||
      seconds < 0) {
    throw ScriptError(lineNumber, "\"" + field + "\" is not a number of seconds");
  }
  return seconds;
}

Address readScriptCall(std::string_view text, int lineNumber) {
  CallReading reading = readCallsign(text);
  if (!reading.address)
    throw ScriptError(lineNumber, "\"" + std::string(text) + "\" is not a callsign");
  return *reading.address;
}

ScriptedDigipeater readDigipeater(std::string_view argument, double atSeconds, int lineNumber) {
  ScriptedDigipeater digipeater;
  digipeater.activeFromSeconds = atSeconds;
  std::string_view callText = argument;
  if (auto equals = argument.find('='); equals != std::string_view::npos) {
    callText = argument.substr(equals + 1);
    std::string_view aliases = argument.substr(0, equals);
    // For "RELAY,WIDE" the first pass finds the comma at 5 and reads RELAY; the second finds none,
    // so substr takes all of WIDE and the loop ends. An empty piece, as in "RELAY,,WIDE", still
    // goes through the callsign check.
    while (true) {
      auto comma = aliases.find(',');
      digipeater.aliases.push_back(readScriptCall(aliases.substr(0, comma), lineNumber));
      if (comma == std::string_view::npos) break;
      aliases = aliases.substr(comma + 1);
    }
  }
  digipeater.call = readScriptCall(callText, lineNumber);
  return digipeater;
}

void readScriptLine(std::string_view line, int lineNumber, Script& script) {
  auto firstTab = line.find('\t');
  if (firstTab == std::string_view::npos) {
    throw ScriptError(lineNumber, "expected SECONDS<TAB>WHAT<TAB>ARGUMENT");
  }
  double atSeconds = readSeconds(line.substr(0, firstTab), lineNumber);
  std::string_view rest = line.substr(firstTab + 1);
  // The second tab is optional here, so "5<TAB>disconnect" works with an empty argument. Tabs
  // after the second stay part of the argument.
  auto secondTab = rest.find('\t');
  std::string what = lowerCase(rest.substr(0, secondTab));
  std::string_view argument =
      secondTab == std::string_view::npos ? std::string_view() : rest.substr(secondTab + 1);

  ScriptEvent event;
  event.atSeconds = atSeconds;
  event.lineNumber = lineNumber;
  if (what == "heard") {
    std::string error;
    auto frame = parseTextFrame(argument, &error);
    if (!frame) throw ScriptError(lineNumber, "heard: " + error);
    event.kind = ScriptEventKind::heard;
    event.frame = *frame;
  } else if (what == "connect") {
    event.kind = ScriptEventKind::connect;
    event.station = readScriptCall(argument, lineNumber);
  } else if (what == "disconnect") {
    event.kind = ScriptEventKind::disconnect;
  } else if (what == "raw") {
    auto bytes = unescapeBytes(argument);
    if (!bytes)
      throw ScriptError(lineNumber, "raw: bad escape in \"" + std::string(argument) + "\"");
    event.kind = ScriptEventKind::raw;
    event.bytes = *bytes;
  } else if (what == "digipeater") {
    script.digipeaters.push_back(readDigipeater(argument, atSeconds, lineNumber));
    // A digipeater is no event: its time has become activeFromSeconds, so nothing is queued for
    // playback.
    return;
  } else {
    throw ScriptError(lineNumber, "unknown event \"" + what + "\"");
  }
  script.events.push_back(event);
}

}  // namespace

Script parseScript(std::string_view text) {
  Script script;
  int lineNumber = 0;
  while (!text.empty()) {
    auto newline = text.find('\n');
    std::string_view line = text.substr(0, newline);
    text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // The trimmed copy only decides whether the line is blank or a comment. The untrimmed line is
    // what gets parsed, so a leading tab there means an empty seconds field and an error.
    std::string_view content = line;
    while (!content.empty() && (content.front() == ' ' || content.front() == '\t')) {
      content.remove_prefix(1);
    }
    if (content.empty() || content.front() == '#') continue;
    readScriptLine(line, lineNumber, script);
  }
  // Lines may stand in any time order in the script, but playback walks the events by index and
  // needs them ascending. The stable sort keeps lines with equal times in file order.
  std::stable_sort(
      script.events.begin(), script.events.end(),
      [](const ScriptEvent& a, const ScriptEvent& b) { return a.atSeconds < b.atSeconds; });
  return script;
}

std::optional<std::string> unescapeBytes(std::string_view text) {
  std::string fault;
  return velt::unescapeText(text, fault);
}

std::string escapeControlBytes(std::string_view text) {
  std::string result;
  for (char c : text) {
    // Where char is signed, bytes from 128 up would be negative and pass for control bytes in the
    // test below; as unsigned they are copied unchanged.
    auto byte = static_cast<unsigned char>(c);
    if (c == '\r') {
      result += "\\r";
    } else if (c == '\n') {
      result += "\\n";
    } else if (c == '\t') {
      result += "\\t";
    } else if (byte < 32 || byte == 127) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", byte);
      result += hex;
    } else {
      result += c;
    }
  }
  return result;
}

ScriptedChannel::ScriptedChannel(Script script, std::FILE* transmittedLog)
    : script_(std::move(script)), transmittedLog_(transmittedLog) {}

// Each pass delivers one item, the earlier of the next script event and the first repeat, with the
// script winning ties. Both are looked up afresh every time because a listener may transmit during
// a callback and so add repeats. The listener is given nowSeconds, not the time the item was due.
void ScriptedChannel::deliverDue(double nowSeconds, ChannelListener& listener) {
  while (true) {
    bool scriptDue =
        nextEvent_ < script_.events.size() && script_.events[nextEvent_].atSeconds <= nowSeconds;
    bool repeatDue = !repeats_.empty() && repeats_.begin()->first <= nowSeconds;
    if (!scriptDue && !repeatDue) return;
    if (scriptDue &&
        (!repeatDue || script_.events[nextEvent_].atSeconds <= repeats_.begin()->first)) {
      const ScriptEvent& event = script_.events[nextEvent_++];
      switch (event.kind) {
        case ScriptEventKind::heard:
          listener.frameHeard(event.frame, nowSeconds);
          break;
        case ScriptEventKind::connect:
          listener.stationConnected(event.station, nowSeconds);
          break;
        case ScriptEventKind::disconnect:
          listener.stationDisconnected(nowSeconds);
          break;
        case ScriptEventKind::raw:
          listener.portBytes(event.bytes, nowSeconds);
          break;
      }
    } else {
      auto first = repeats_.begin();
      double heardAt = first->first;
      // The frame is copied because erasing the entry destroys the original.
      Frame frame = first->second;
      repeats_.erase(first);
      // The next scripted digipeater of the path hears this repeat too.
      scheduleRepeats(frame, heardAt);
      listener.frameHeard(frame, nowSeconds);
    }
  }
}

std::optional<double> ScriptedChannel::nextEventSeconds() const {
  std::optional<double> next;
  if (nextEvent_ < script_.events.size()) next = script_.events[nextEvent_].atSeconds;
  if (!repeats_.empty() && (!next || repeats_.begin()->first < *next)) {
    next = repeats_.begin()->first;
  }
  return next;
}

void ScriptedChannel::transmit(const Frame& frame, double nowSeconds) {
  if (transmittedLog_ != nullptr) {
    std::fprintf(transmittedLog_, "%.1f\t%s\n", nowSeconds,
                 escapeControlBytes(textFrame(frame)).c_str());
    std::fflush(transmittedLog_);
  }
  scheduleRepeats(frame, nowSeconds);
}

void ScriptedChannel::scheduleRepeats(const Frame& frame, double sentAtSeconds) {
  for (const ScriptedDigipeater& digipeater : script_.digipeaters) {
    // Activity is judged when the frame is sent, not when the repeat is due: a digipeater active
    // from 30 ignores a frame sent at 29.5.
    if (digipeater.activeFromSeconds > sentAtSeconds) continue;
    std::vector<Address> names = digipeater.aliases;
    names.push_back(digipeater.call);
    if (auto repeated = repeatedFrame(frame, names)) {
      repeats_.emplace(sentAtSeconds + digipeaterDelaySeconds, *repeated);
    }
  }
}

// Nobody on the scripted channel answers a connect request on its own; a "connect" line of the
// script may answer it.
void ScriptedChannel::requestConnect(const Address&, double) {}

// Does nothing; on this channel the listener hears of a disconnect only through a "disconnect"
// line of the script.
void ScriptedChannel::requestDisconnect(double) {}

}  // namespace velttnc
