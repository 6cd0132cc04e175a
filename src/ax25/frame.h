// The AX.25 addresses and frames a TNC hears and transmits, and how callsigns are read.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velt::ax25 {

// The longest callsign an AX.25 address can carry, and the highest SSID.
inline constexpr std::size_t callsignCapacity = 6;
inline constexpr int highestSsid = 15;
// A frame carries at most this many digipeater addresses.
inline constexpr std::size_t digipeaterCapacity = 8;

struct Address {
  std::string call;  // upper case, 1 to 6 letters or digits
  int ssid = 0;
  bool repeated = false;  // the has-been-repeated mark of a digipeater address

  // Same station: call and SSID (the repeated mark does not count).
  bool sameStation(const Address& other) const { return call == other.call && ssid == other.ssid; }
};

struct Frame {
  Address source;
  Address destination;
  std::vector<Address> digipeaters;
  // Empty for a UI frame; otherwise the connected-mode control text shown between "<" and ">"
  // ("C C P", "UA R F", "I" ...).
  std::string control;
  std::string information;
};

// Why a callsign text was refused.
enum class CallProblem {
  none,
  badCharacters,  // a character that is not a letter or digit, or an SSID that is not a number
  badCall,        // empty, longer than 6 characters, or an SSID above 15
};

struct CallReading {
  std::optional<Address> address;
  CallProblem problem = CallProblem::none;
};

// Reads "K1ABC" or "k1abc-9" (case-insensitive; stored in upper case). A trailing "*" is not
// accepted here; frame parsing strips it first.
CallReading readCallsign(std::string_view text);

// "K1ABC-9", or "K1ABC" when the SSID is 0.
std::string addressText(const Address& address);

// The first digipeater that has not repeated the frame yet, or nullptr when every one has (or
// there are none).
const Address* firstUnrepeated(const Frame& frame);
Address* firstUnrepeated(Frame& frame);

// The digipeater of the path that listeners heard last: the last one with the repeated mark.
// Returns -1 when no digipeater has repeated the frame (it was heard from the source directly).
int lastRepeatedIndex(const Frame& frame);

}  // namespace velt::ax25
