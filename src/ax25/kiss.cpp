// KISS framing: escaping on the way out, frame cutting and unescaping on the way in.
#include "ax25/kiss.h"

namespace velt::ax25 {

// Wraps data for a KISS modem and cuts the modem's byte stream back into frames. The decoder works
// byte by byte and keeps its flags and partial frame between calls, so a frame may arrive in any
// number of pieces and is returned once its closing FEND comes.
std::string kissEncode(std::string_view data, int port, KissCommand command) {
  std::string out;
  out.reserve(data.size() + 4);
  out += static_cast<char>(kissFend);
  out += static_cast<char>(((port & 0x0F) << 4) | static_cast<int>(command));
  for (char c : data) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == kissFend) {
      out += static_cast<char>(kissFesc);
      out += static_cast<char>(kissTfend);
    } else if (byte == kissFesc) {
      out += static_cast<char>(kissFesc);
      out += static_cast<char>(kissTfesc);
    } else {
      out += c;
    }
  }
  out += static_cast<char>(kissFend);
  return out;
}

std::vector<KissFrame> KissDecoder::feed(std::string_view bytes) {
  std::vector<KissFrame> frames;
  for (char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == kissFend) {
      if (inFrame_ && !frame_.empty()) {
        // escaped_ still set here means the FEND came straight after a FESC, so the escape was
        // never completed.
        if (spoilt_ || escaped_) {
          ++dropped_;
        } else {
          const auto type = static_cast<unsigned char>(frame_[0]);
          frames.push_back(KissFrame{type >> 4, type & 0x0F, frame_.substr(1)});
        }
      }
      // The same FEND that closes one frame opens the next, so a single one between frames is
      // enough.
      inFrame_ = true;
      escaped_ = false;
      spoilt_ = false;
      frame_.clear();
      continue;
    }
    if (!inFrame_ || spoilt_) continue;
    if (escaped_) {
      escaped_ = false;
      if (byte == kissTfend) {
        c = static_cast<char>(kissFend);
      } else if (byte == kissTfesc) {
        c = static_cast<char>(kissFesc);
      } else {
        spoilt_ = true;
        continue;
      }
    } else if (byte == kissFesc) {
      escaped_ = true;
      continue;
    }
    // The extra one is the type byte, which frame_ holds ahead of the data.
    if (frame_.size() >= kissFrameCapacity + 1) {
      spoilt_ = true;
      continue;
    }
    frame_ += c;
  }
  return frames;
}

}  // namespace velt::ax25
