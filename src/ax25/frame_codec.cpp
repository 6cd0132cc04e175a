// AX.25 frames to bytes and back.
#include "ax25/frame_codec.h"

#include <array>
#include <vector>

namespace velt::ax25 {

namespace {

// Converts frames to AX.25 bytes and back, with the monitor text in Frame::control as the middle
// form for everything except UI frames. decodeFrame first finds the end of the address field, then
// decodes the addresses and names the control byte through controlText; encodeFrame goes the other
// way through readControlText. Both directions search the same two tables of kinds, so their names
// and bits stay in step. Nothing is remembered here between calls: a KISS frame still incomplete
// waits in the decoder handed to readKissFrames.
constexpr std::size_t addressCapacity = 2 + digipeaterCapacity;
constexpr unsigned char pollFinalBit = 0x10;
constexpr unsigned char uFrameBits = 0x03;
constexpr unsigned char sFrameBit = 0x01;

// The unnumbered frames by their control byte without the poll/final bit, with their monitor
// names.
struct UnnumberedKind {
  // Compared after bit 4 has been masked out, so an entry with that bit set could never match.
  unsigned char control;
  const char* name;
  // When false, decodeFrame drops whatever follows the control byte and reports no error.
  bool hasInformation;
};
constexpr std::array<UnnumberedKind, 8> unnumberedKinds = {{
    {0x2F, "C", false},  // SABM
    {0x6F, "SABME", false},
    {0x43, "D", false},  // DISC
    {0x0F, "DM", false},
    {0x63, "UA", false},
    {0x87, "FRMR", true},
    {0xAF, "XID", true},
    {0xE3, "TEST", true},
}};

struct SupervisoryKind {
  unsigned char bits;  // bits 3-2
  const char* name;
};
constexpr std::array<SupervisoryKind, 3> supervisoryKinds = {{
    {0x00, "RR"},
    {0x04, "RNR"},
    {0x08, "REJ"},
}};

bool callCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Undoes the one-bit shift of the callsign and splits up the SSID byte. The caller must pass all
// seven bytes and a non-null error. highBit is set only on success, and its meaning is left to the
// caller because it depends on the address's place in the field.
std::optional<Address> decodeAddress(std::string_view bytes, bool& highBit, std::string* error) {
  Address address;
  bool padding = false;
  for (std::size_t i = 0; i + 1 < addressBytes; ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    const char c = static_cast<char>(byte >> 1);
    // Bit 0 marks the end of the address field and may not appear inside a callsign. After the
    // first blank only blanks may follow: "K1ABC " gives K1ABC, but "K1 ABC" is refused.
    if ((byte & 1) != 0 || (c != ' ' && (!callCharacter(c) || padding))) {
      *error = "a callsign with characters an address cannot carry";
      return std::nullopt;
    }
    if (c == ' ') {
      padding = true;
    } else {
      address.call += c;
    }
  }
  if (address.call.empty()) {
    *error = "an empty callsign";
    return std::nullopt;
  }
  const auto last = static_cast<unsigned char>(bytes[addressBytes - 1]);
  // The SSID sits in bits 4-1: 0x72 shifted right is 0x39, and its low four bits give 9.
  address.ssid = (last >> 1) & 0x0F;
  highBit = (last & addressHighBit) != 0;
  return address;
}

std::string sequenceText(int number, char letter) {
  return std::string(1, letter) + std::to_string(number);
}

// The control text of a frame: type, command or response, poll/final, sequence numbers.
std::optional<std::string> controlText(unsigned char control, bool command, bool& hasPid,
                                       bool& hasInformation) {
  const bool pollFinal = (control & pollFinalBit) != 0;
  const std::string commandText = command ? " C" : " R";
  // One bit serves both ways: it reads as P in a command and as F in a response.
  const std::string pollText = pollFinal ? (command ? " P" : " F") : "";
  hasPid = false;
  hasInformation = false;
  if ((control & sFrameBit) == 0) {
    hasPid = true;
    hasInformation = true;
    // The send number is in bits 3-1 and the receive number in bits 7-5, so 0xB4 as a command
    // reads "I C P S2R5".
    return "I" + commandText + pollText + " " + sequenceText((control >> 1) & 7, 'S') +
           sequenceText(control >> 5, 'R');
  }
  if ((control & uFrameBits) == sFrameBit) {
    for (const SupervisoryKind& kind : supervisoryKinds) {
      if ((control & 0x0C) == kind.bits) {
        return kind.name + commandText + pollText + " " + sequenceText(control >> 5, 'R');
      }
    }
    // Bits 3-2 both set match no entry, and decodeFrame then refuses the frame.
    return std::nullopt;
  }
  for (const UnnumberedKind& kind : unnumberedKinds) {
    if ((control & ~pollFinalBit) == kind.control) {
      hasInformation = kind.hasInformation;
      return kind.name + commandText + pollText;
    }
  }
  return std::nullopt;
}

// Reads a number after its letter ("S2" -> 2), 0 to 7.
std::optional<int> sequenceNumber(std::string_view text, char letter) {
  if (text.size() != 2 || text[0] != letter || text[1] < '0' || text[1] > '7') return std::nullopt;
  return text[1] - '0';
}

// What encodeFrame needs to know from a control text: the byte itself, how to set the two C bits,
// and whether a PID byte follows.
struct ControlField {
  unsigned char control = 0;
  bool command = true;
  bool hasPid = false;
};

// The control text back to its byte: "TYPE C|R [P|F] [S<n>R<n> | R<n>]".
std::optional<ControlField> readControlText(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  for (char c : text) {
    // Runs of blanks count as one separator, since empty words are not stored.
    if (c == ' ') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(word);
  if (words.size() < 2 || (words[1] != "C" && words[1] != "R")) return std::nullopt;
  ControlField field;
  field.command = words[1] == "C";
  std::size_t next = 2;
  bool pollFinal = false;
  // P and F are taken alike for commands and responses, as both set the same bit.
  if (next < words.size() && (words[next] == "P" || words[next] == "F")) {
    pollFinal = true;
    ++next;
  }
  const unsigned char pollBits = pollFinal ? pollFinalBit : 0;
  const std::string& type = words[0];
  // The words left after the optional P or F. Each branch checks this count before it touches
  // words[next], which may lie past the end.
  const std::size_t rest = words.size() - next;
  if (type == "I") {
    if (rest != 1 || words[next].size() != 4) return std::nullopt;
    auto send = sequenceNumber(std::string_view(words[next]).substr(0, 2), 'S');
    auto receive = sequenceNumber(std::string_view(words[next]).substr(2), 'R');
    if (!send || !receive) return std::nullopt;
    // "I C P S2R5" gives 0xA0 | 0x10 | 0x04 = 0xB4, the byte controlText turns back into that
    // text.
    field.control = static_cast<unsigned char>(*receive << 5 | pollBits | *send << 1);
    field.hasPid = true;
    return field;
  }
  for (const SupervisoryKind& kind : supervisoryKinds) {
    if (type != kind.name) continue;
    if (rest != 1) return std::nullopt;
    auto receive = sequenceNumber(words[next], 'R');
    if (!receive) return std::nullopt;
    // "RR R F R3" gives 0x60 | 0x10 | 0x00 | 0x01 = 0x71.
    field.control = static_cast<unsigned char>(*receive << 5 | pollBits | kind.bits | sFrameBit);
    return field;
  }
  for (const UnnumberedKind& kind : unnumberedKinds) {
    if (type != kind.name) continue;
    if (rest != 0) return std::nullopt;
    field.control = kind.control | pollBits;
    return field;
  }
  return std::nullopt;
}

}  // namespace

// Checks nothing itself: a call beyond six characters is cut and the SSID keeps only its low four
// bits. encodeFrame therefore refuses such addresses before calling it.
std::string encodeAddress(const Address& address, bool highBit, bool last) {
  std::string bytes;
  for (std::size_t i = 0; i + 1 < addressBytes; ++i) {
    const char c = i < address.call.size() ? address.call[i] : ' ';
    bytes += static_cast<char>(static_cast<unsigned char>(c) << 1);
  }
  // SSID 9 on the last address with the high bit clear gives 0x60 | 0x12 | 0x01 = 0x73.
  unsigned char ssidByte =
      addressReservedBits | static_cast<unsigned char>((address.ssid & 0x0F) << 1);
  if (highBit) ssidByte |= addressHighBit;
  if (last) ssidByte |= addressLastBit;
  bytes += static_cast<char>(ssidByte);
  return bytes;
}

std::optional<std::string> encodeFrame(const Frame& frame) {
  const std::vector<const Address*> addresses = [&frame] {
    // The destination goes before the source in the bytes; the loop below and decodeFrame both
    // count on this order.
    std::vector<const Address*> all = {&frame.destination, &frame.source};
    for (const Address& digi : frame.digipeaters) all.push_back(&digi);
    return all;
  }();
  if (frame.digipeaters.size() > digipeaterCapacity) return std::nullopt;
  for (const Address* address : addresses) {
    if (address->call.empty() || address->call.size() > callsignCapacity || address->ssid < 0 ||
        address->ssid > highestSsid) {
      return std::nullopt;
    }
    for (char c : address->call) {
      // Lower case is refused here, not converted; readCallsign already stores upper case.
      if (!callCharacter(c)) return std::nullopt;
    }
  }
  // The UI case: a command with a PID. A control text replaces all three values below, so the PID
  // flag does not carry over to other frames.
  ControlField field{uiControl, true, true};
  if (!frame.control.empty()) {
    auto read = readControlText(frame.control);
    if (!read) return std::nullopt;
    field = *read;
  }
  std::string bytes;
  for (std::size_t i = 0; i < addresses.size(); ++i) {
    const bool last = i + 1 == addresses.size();
    bool highBit;
    if (i == 0) {
      // The two C bits are sent opposite: a command sets the destination's and clears the
      // source's, a response the reverse.
      highBit = field.command;
    } else if (i == 1) {
      highBit = !field.command;
    } else {
      highBit = addresses[i]->repeated;
    }
    bytes += encodeAddress(*addresses[i], highBit, last);
  }
  bytes += static_cast<char>(field.control);
  if (field.hasPid) bytes += static_cast<char>(noLayer3Pid);
  bytes += frame.information;
  return bytes;
}

std::optional<Frame> decodeFrame(std::string_view bytes, std::string* error) {
  std::string ignored;
  if (error == nullptr) error = &ignored;
  std::size_t count = 0;
  while (true) {
    // Checked before the end mark is read, so the index of the address's seventh byte stays inside
    // the input.
    if (bytes.size() < (count + 1) * addressBytes) {
      *error = "an address field without an end";
      return std::nullopt;
    }
    ++count;
    if ((static_cast<unsigned char>(bytes[count * addressBytes - 1]) & addressLastBit) != 0) break;
    // Tested after the end mark, so ten addresses pass when the tenth carries the mark.
    if (count == addressCapacity) {
      *error = "more than 8 digipeaters";
      return std::nullopt;
    }
  }
  if (count < 2) {
    *error = "no source address";
    return std::nullopt;
  }
  Frame frame;
  bool destinationBit = false, sourceBit = false;
  for (std::size_t i = 0; i < count; ++i) {
    bool highBit = false;
    auto address = decodeAddress(bytes.substr(i * addressBytes, addressBytes), highBit, error);
    if (!address) return std::nullopt;
    if (i == 0) {
      frame.destination = *address;
      destinationBit = highBit;
    } else if (i == 1) {
      frame.source = *address;
      sourceBit = highBit;
    } else {
      address->repeated = highBit;
      frame.digipeaters.push_back(*address);
    }
  }
  std::string_view rest = bytes.substr(count * addressBytes);
  if (rest.empty()) {
    *error = "no control field";
    return std::nullopt;
  }
  const auto control = static_cast<unsigned char>(rest[0]);
  rest.remove_prefix(1);
  // A frame with both C bits alike is of the first protocol version; it counts as a command.
  const bool command = destinationBit || !sourceBit;
  bool hasPid = false, hasInformation = false;
  // UI is caught before controlText and leaves frame.control empty, which is how encodeFrame
  // recognises it.
  if ((control & ~pollFinalBit) == uiControl) {
    hasPid = true;
    hasInformation = true;
  } else {
    auto text = controlText(control, command, hasPid, hasInformation);
    if (!text) {
      *error = "an unknown control field";
      return std::nullopt;
    }
    frame.control = *text;
  }
  // A frame cut off after its control byte is shown with an empty information field.
  if (hasPid && !rest.empty()) rest.remove_prefix(1);
  if (hasInformation) frame.information = std::string(rest);
  return frame;
}

void readKissFrames(KissDecoder& decoder, std::string_view bytes,
                    const std::function<void(const Frame&)>& heard,
                    const std::function<void(const std::string&)>& refused) {
  // The decoder's count runs over its whole life, so only a difference shows drops in these bytes.
  // However many there were, refused hears of them once, after the good frames.
  const int droppedBefore = decoder.droppedFrames();
  for (const KissFrame& kiss : decoder.feed(bytes)) {
    // Other ports of a multi-port modem, and command frames, are not this TNC's.
    if (kiss.port != 0 || kiss.command != static_cast<int>(KissCommand::data)) continue;
    std::string error;
    if (auto frame = decodeFrame(kiss.data, &error)) {
      heard(*frame);
    } else {
      refused("a frame that is not AX.25 (" + error + ")");
    }
  }
  if (decoder.droppedFrames() != droppedBefore) {
    refused("a spoilt KISS frame (a bad escape, or too long)");
  }
}

}  // namespace velt::ax25
