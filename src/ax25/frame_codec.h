// AX.25 frames as bytes (the content of a KISS data frame, without flags or checksum) and back:
// shifted addresses with SSID, command/response and has-been-repeated bits, the control field and
// the protocol identifier.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "ax25/frame.h"
#include "ax25/kiss.h"

namespace velt::ax25 {

inline constexpr std::size_t addressBytes = 7;
inline constexpr unsigned char uiControl = 0x03;
inline constexpr unsigned char noLayer3Pid = 0xF0;
// The seventh byte of an address: bit 7 the C bit (destination, source) or the has-been-repeated
// bit (digipeaters), bits 6-5 reserved and sent set, bits 4-1 the SSID, bit 0 set on the last
// address of the field.
inline constexpr unsigned char addressHighBit = 0x80;
inline constexpr unsigned char addressReservedBits = 0x60;
inline constexpr unsigned char addressLastBit = 0x01;

// The seven bytes of one address: the callsign's six characters padded with blanks, each shifted
// left one bit, then the SSID byte with the given high bit and end-of-field mark.
std::string encodeAddress(const Address& address, bool highBit, bool last);

// The frame as AX.25 bytes. A UI frame (empty control text) is a command: control 0x03 and PID
// 0xF0. A connected-mode frame is written from its control text as decodeFrame gives it ("I C
// S0R0", "RR R F R3", "C C P", "UA R F"; see there). Nothing for a control text that names no
// frame, or an address that does not fit.
std::optional<std::string> encodeFrame(const Frame& frame);

// Reads AX.25 bytes. The control text of a frame that is not UI is the TNC's monitor form: the
// frame type (I, RR, RNR, REJ, C for SABM, SABME, D for DISC, DM, UA, FRMR, XID, TEST), "C" for a
// command or "R" for a response, "P" or "F" when the poll/final bit is set, and the sequence
// numbers: "S2R5" for an I frame, "R5" for a supervisory one. A UI frame keeps its information
// whatever its PID. On failure returns nothing and says why in *error: too short, an address
// field without an end or with more than eight digipeaters, a callsign that is not 1 to 6 upper
// case letters and digits, an unknown control field. A frame that ends after its control byte has
// an empty information field.
std::optional<Frame> decodeFrame(std::string_view bytes, std::string* error);

// The AX.25 frames among received KISS bytes: each data frame of port 0 goes to heard, decoded;
// other ports and command frames are skipped; refused gets the reason for each frame that cannot
// be shown ("a frame that is not AX.25 (...)", "a spoilt KISS frame (...)").
void readKissFrames(KissDecoder& decoder, std::string_view bytes,
                    const std::function<void(const Frame&)>& heard,
                    const std::function<void(const std::string&)>& refused);

}  // namespace velt::ax25
