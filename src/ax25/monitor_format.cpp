// Monitor lines in the TNC-2 and AEA styles, and the TNC-2 text form of frames.
#include "ax25/monitor_format.h"

#include <array>
#include <cstdio>

namespace velt::ax25 {

namespace {

// Indexed by tm_mon, which counts from 0, so entry 11 is "Dec".
constexpr std::array<const char*, 12> monthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// One digipeater at most gets the star, the last that repeated the frame, because parseTextFrame
// takes a star to cover those before it as well. With WF7A and N2GH repeated and WIDE not, the
// text ends in ",WF7A,N2GH*,WIDE".
std::string tnc2Addresses(const Frame& frame, bool showPath) {
  std::string text = addressText(frame.source) + ">" + addressText(frame.destination);
  if (!showPath) return text;
  int starred = lastRepeatedIndex(frame);
  for (std::size_t i = 0; i < frame.digipeaters.size(); ++i) {
    text += "," + addressText(frame.digipeaters[i]);
    if (static_cast<int>(i) == starred) text += "*";
  }
  return text;
}

// The station that was heard directly carries the star: the last digipeater that repeated the
// frame, or the source when none did.
std::string aeaAddresses(const Frame& frame, bool showPath) {
  // Without the path no star is written, even when a digipeater was the station heard.
  if (!showPath) return addressText(frame.source) + ">" + addressText(frame.destination);
  int starred = lastRepeatedIndex(frame);
  std::string text = addressText(frame.source);
  if (starred < 0) text += "*";
  for (std::size_t i = 0; i < frame.digipeaters.size(); ++i) {
    text += ">" + addressText(frame.digipeaters[i]);
    if (static_cast<int>(i) == starred) text += "*";
  }
  return text + ">" + addressText(frame.destination);
}

// CRs inside the information go to the computer as they stand, with a line feed after each when
// either line-feed setting asks for one.
std::string informationText(std::string_view information, const MonitorStyle& style) {
  std::string text;
  for (char c : information) {
    text += c;
    if (c == '\r' && (style.autoLf || style.lfAdd)) text += '\n';
  }
  return text;
}

}  // namespace

std::string stampText(const std::tm& time) {
  char text[32];
  // The month is checked because it indexes monthNames: a value outside 0 to 11 falls back to
  // "Jan" instead of reading past the array.
  int month = time.tm_mon >= 0 && time.tm_mon < 12 ? time.tm_mon : 0;
  // tm_year counts from 1900, so 126 becomes 2026 and prints as 26.
  std::snprintf(text, sizeof text, "%02d-%s-%02d  %02d:%02d:%02d", time.tm_mday, monthNames[month],
                (time.tm_year + 1900) % 100, time.tm_hour, time.tm_min, time.tm_sec);
  return text;
}

std::string monitorHeader(const Frame& frame, const MonitorStyle& style) {
  std::string header =
      style.aea ? aeaAddresses(frame, style.showPath) : tnc2Addresses(frame, style.showPath);
  if (!style.stamp.empty()) header += " [" + style.stamp + "]";
  if (!frame.control.empty() && style.showControl) header += " <" + frame.control + ">";
  return header;
}

std::string monitorLines(const Frame& frame, const MonitorStyle& style) {
  const std::string lineEnd = style.autoLf ? "\r\n" : "\r";
  std::string header = monitorHeader(frame, style);
  // A frame without control text gets its ":" even when the information is empty, as in
  // "K1ABC>VELT:". A control frame with nothing in it ends after the header.
  bool hasInformation = frame.control.empty() || !frame.information.empty();
  if (!hasInformation) return header + lineEnd;
  if (style.headerOwnLine) {
    return header + ":" + lineEnd + informationText(frame.information, style) + lineEnd;
  }
  return header + ":" + informationText(frame.information, style) + lineEnd;
}

std::string textFrame(const Frame& frame) {
  std::string text = tnc2Addresses(frame, true);
  if (!frame.control.empty()) {
    text += " <" + frame.control + ">";
    // The ":" may be left out here because the control text is enough for parseTextFrame, which
    // refuses a line that has neither.
    if (frame.information.empty()) return text;
  }
  return text + ":" + frame.information;
}

namespace {

// *starred is written on each call, so a caller can reuse one variable. When allowStar is false, a
// trailing star stays in the text handed to readCallsign.
std::optional<Address> readFrameAddress(std::string_view text, bool allowStar, bool* starred,
                                        std::string* error) {
  *starred = false;
  if (allowStar && !text.empty() && text.back() == '*') {
    *starred = true;
    text.remove_suffix(1);
  }
  CallReading reading = readCallsign(text);
  if (!reading.address) {
    *error = "bad address \"" + std::string(text) + "\"";
    return std::nullopt;
  }
  return reading.address;
}

}  // namespace

std::optional<Frame> parseTextFrame(std::string_view text, std::string* error) {
  std::string ignored;
  // A caller that passes no error string gets a local one, so the code below can write to *error
  // without testing it.
  if (error == nullptr) error = &ignored;
  Frame frame;
  std::string_view header = text;
  // The first colon splits the line and later ones belong to the information: "K1ABC>VELT:QTH:
  // hill" carries "QTH: hill".
  auto colon = text.find(':');
  bool hasInformation = colon != std::string_view::npos;
  if (hasInformation) {
    header = text.substr(0, colon);
    frame.information = std::string(text.substr(colon + 1));
  }
  // The search covers the header alone, so " <" inside the information is not taken for a control
  // text.
  if (auto open = header.find(" <"); open != std::string_view::npos) {
    // The shortest form accepted is " <X>", four characters from open to the end, so an empty "<>"
    // is refused.
    if (header.back() != '>' || header.size() < open + 4) {
      *error = "bad control text";
      return std::nullopt;
    }
    // The 3 stands for the blank and the two brackets. In "K1ABC>VELT <UA R F>" open is 10 and the
    // size 19, which leaves the 6 characters "UA R F".
    frame.control = std::string(header.substr(open + 2, header.size() - open - 3));
    header = header.substr(0, open);
  } else if (!hasInformation) {
    *error = "no \":\" before the information";
    return std::nullopt;
  }
  // This must come after the control text is cut off, or its closing ">" could pass for the arrow
  // of a header that has none.
  auto arrow = header.find('>');
  if (arrow == std::string_view::npos) {
    *error = "no \">\" after the source";
    return std::nullopt;
  }
  bool starred = false;
  auto source = readFrameAddress(header.substr(0, arrow), false, &starred, error);
  if (!source) return std::nullopt;
  frame.source = *source;
  std::string_view rest = header.substr(arrow + 1);
  std::vector<std::string_view> parts;
  // The loop pushes a part before it tests for the end, so parts has at least one element, if an
  // empty one. That makes parts[0] valid and keeps parts.size() - 1 from wrapping.
  while (true) {
    auto comma = rest.find(',');
    parts.push_back(rest.substr(0, comma));
    if (comma == std::string_view::npos) break;
    rest = rest.substr(comma + 1);
  }
  auto destination = readFrameAddress(parts[0], false, &starred, error);
  if (!destination) return std::nullopt;
  frame.destination = *destination;
  if (parts.size() - 1 > digipeaterCapacity) {
    *error = "more than 8 digipeaters";
    return std::nullopt;
  }
  int lastStarred = -1;
  for (std::size_t i = 1; i < parts.size(); ++i) {
    auto digi = readFrameAddress(parts[i], true, &starred, error);
    if (!digi) return std::nullopt;
    frame.digipeaters.push_back(*digi);
    // Parts count the destination as 0, digipeaters do not, hence i - 1. For
    // "VELT,RELAY,N2GH*,WIDE" the star is at part 2, lastStarred becomes 1, and RELAY and N2GH are
    // marked as repeated.
    if (starred) lastStarred = static_cast<int>(i - 1);
  }
  for (int i = 0; i <= lastStarred; ++i) frame.digipeaters[i].repeated = true;
  return frame;
}

}  // namespace velt::ax25
