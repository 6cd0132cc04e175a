// KISS framing: the byte stream between a computer and a KISS TNC (on a serial line or a TCP
// connection), cut into frames by FEND with FESC escapes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace velt::ax25 {

inline constexpr unsigned char kissFend = 0xC0;   // frame end
inline constexpr unsigned char kissFesc = 0xDB;   // frame escape
inline constexpr unsigned char kissTfend = 0xDC;  // an escaped FEND
inline constexpr unsigned char kissTfesc = 0xDD;  // an escaped FESC

// The low nibble of the type byte (the high nibble is the TNC's port).
enum class KissCommand {
  data = 0,
  txDelay = 1,  // in 10 ms units
  persistence = 2,
  slotTime = 3,
  txTail = 4,
  fullDuplex = 5,
  setHardware = 6,
};
// The type byte 0xFF (C0 FF C0) tells the TNC to leave KISS mode.
inline constexpr unsigned char kissReturn = 0xFF;

// The longest frame content the decoder keeps: a frame of ten addresses and a long information
// field fits many times over; anything longer is line noise and is dropped.
inline constexpr std::size_t kissFrameCapacity = 2048;

struct KissFrame {
  int port = 0;
  int command = 0;   // KissCommand, or 15 for the return byte's low nibble
  std::string data;  // unescaped
};

// FEND, the type byte, the data with C0 sent as DB DC and DB as DB DD, FEND.
std::string kissEncode(std::string_view data, int port = 0,
                       KissCommand command = KissCommand::data);

// Cuts a received byte stream into frames. Bytes before the first FEND are not part of a frame;
// repeated FENDs are not empty frames; a FESC followed by anything but TFEND or TFESC spoils its
// frame, which is dropped at the next FEND, as is a frame longer than kissFrameCapacity.
class KissDecoder {
 public:
  // Feeds received bytes; returns the frames they completed, in order.
  std::vector<KissFrame> feed(std::string_view bytes);
  // Frames dropped so far as spoilt or too long.
  int droppedFrames() const { return dropped_; }

 private:
  bool inFrame_ = false;
  bool escaped_ = false;
  bool spoilt_ = false;
  std::string frame_;  // type byte and data so far
  int dropped_ = 0;
};

}  // namespace velt::ax25
