// Callsign reading and address helpers for the TNC's frames.
#include "ax25/frame.h"

#include <cctype>

namespace velt::ax25 {

// Turns typed callsigns into addresses and back into text, and tells how far a frame has come
// along its digipeater path. Reading checks the characters of both parts before length and range,
// so "K1ABCDEF-x" is reported as badCharacters although its call is also too long. The path
// helpers go by the repeated marks alone, and the pointers they return lead into the frame's own
// vector, so they last only until that vector changes.
CallReading readCallsign(std::string_view text) {
  CallReading reading;
  std::string_view callPart = text;
  std::string_view ssidPart;
  bool hasSsid = false;
  if (auto dash = text.find('-'); dash != std::string_view::npos) {
    callPart = text.substr(0, dash);
    ssidPart = text.substr(dash + 1);
    hasSsid = true;
  }
  for (char c : callPart) {
    if (!std::isalnum(static_cast<unsigned char>(c))) {
      reading.problem = CallProblem::badCharacters;
      return reading;
    }
  }
  int ssid = 0;
  if (hasSsid) {
    if (ssidPart.empty()) {
      reading.problem = CallProblem::badCharacters;
      return reading;
    }
    for (char c : ssidPart) {
      if (!std::isdigit(static_cast<unsigned char>(c))) {
        reading.problem = CallProblem::badCharacters;
        return reading;
      }
      // Three digits already exceed the highest SSID; stop counting before the number overflows.
      if (ssid <= highestSsid) ssid = ssid * 10 + (c - '0');
    }
  }
  // An empty text gets this far and is badCall, while "K1ABC-" was already refused above as
  // badCharacters.
  if (callPart.empty() || callPart.size() > callsignCapacity || ssid > highestSsid) {
    reading.problem = CallProblem::badCall;
    return reading;
  }
  Address address;
  for (char c : callPart)
    address.call += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  address.ssid = ssid;
  reading.address = address;
  return reading;
}

std::string addressText(const Address& address) {
  if (address.ssid == 0) return address.call;
  return address.call + "-" + std::to_string(address.ssid);
}

const Address* firstUnrepeated(const Frame& frame) {
  for (const Address& digi : frame.digipeaters) {
    if (!digi.repeated) return &digi;
  }
  return nullptr;
}

Address* firstUnrepeated(Frame& frame) {
  for (Address& digi : frame.digipeaters) {
    if (!digi.repeated) return &digi;
  }
  return nullptr;
}

int lastRepeatedIndex(const Frame& frame) {
  // Scans the whole path, so a gap does not stop it: marks yes, no, yes give 2.
  int last = -1;
  for (std::size_t i = 0; i < frame.digipeaters.size(); ++i) {
    if (frame.digipeaters[i].repeated) last = static_cast<int>(i);
  }
  return last;
}

}  // namespace velt::ax25
