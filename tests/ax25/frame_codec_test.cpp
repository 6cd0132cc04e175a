// AX.25 frames as bytes: the address encoding (shifted callsigns, SSID, the C and H bits, the end
// of the address field), the control field and PID, and the frames a decoder must refuse.
#include "ax25/frame_codec.h"

#include <gtest/gtest.h>

#include <string>

#include "ax25/hex_bytes.h"
#include "ax25/monitor_format.h"

namespace velt::ax25 {
namespace {

using testing::hexBytes;
using testing::hexText;

// Legend: the frame in TNC-2 text form (connected-mode frames with their control text), and its
// bytes.
struct CodecCase {
  const char* text;
  const char* bytes;
};
const CodecCase codecCases[] = {
    // A UI frame heard directly: destination with the C bit (E0), source with the end mark (61).
    {"K1ABC>VELT:hi", "AC 8A 98 A8 40 40 E0 96 62 82 84 86 40 61 03 F0 68 69"},
    // SSIDs in bits 4-1; the first digipeater has repeated the frame (its H bit, E0).
    {"K1ABC-9>VELT,N2GH*,WIDE2-1:!",
     "AC 8A 98 A8 40 40 E0 96 62 82 84 86 40 72 9C 64 8E 90 40 40 E0 AE 92 88 8A 64 40 63 03 F0 "
     "21"},
    // Eight digipeaters, the most a frame carries; SSID 15; no information.
    {"W2UB-15>VELT,R1,R2,R3,R4,R5,R6,R7*,R8:",
     "AC 8A 98 A8 40 40 E0 AE 64 AA 84 40 40 7E A4 62 40 40 40 40 E0 A4 64 40 40 40 40 E0 A4 66 40 "
     "40 40 40 E0 A4 68 40 40 40 40 E0 A4 6A 40 40 40 40 E0 A4 6C 40 40 40 40 E0 A4 6E 40 40 40 40 "
     "E0 A4 70 40 40 40 40 61 03 F0"},
    // Connected mode: a connect request (SABM, poll), its answer (UA, final: the response has the
    // C bit on the source), an I frame with its sequence numbers, a receive-ready response.
    {"K1ABC>K2DEF <C C P>", "96 64 88 8A 8C 40 E0 96 62 82 84 86 40 61 3F"},
    {"K2DEF>K1ABC <UA R F>", "96 62 82 84 86 40 60 96 64 88 8A 8C 40 E1 73"},
    {"K1ABC>K2DEF <I C P S2R2>:x", "96 64 88 8A 8C 40 E0 96 62 82 84 86 40 61 54 F0 78"},
    {"K2DEF>K1ABC <RR R F R3>", "96 62 82 84 86 40 60 96 64 88 8A 8C 40 E1 71"},
};

TEST(FrameCodec, EncodesAndDecodesTheTable) {
  for (const CodecCase& c : codecCases) {
    SCOPED_TRACE(c.text);
    auto frame = parseTextFrame(c.text, nullptr);
    ASSERT_TRUE(frame);
    auto bytes = encodeFrame(*frame);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(hexText(*bytes), c.bytes);
    std::string error;
    auto decoded = decodeFrame(hexBytes(c.bytes), &error);
    ASSERT_TRUE(decoded) << error;
    EXPECT_EQ(textFrame(*decoded), c.text);
  }
}

TEST(FrameCodec, ReadsWhatOtherSendersVary) {
  // Legend: bytes as other stations send them, and the frame they are.
  const CodecCase cases[] = {
      // Reserved bits clear, a UI frame with the poll bit and another PID: still a UI frame.
      {"K1ABC>VELT:hi", "AC 8A 98 A8 40 40 80 96 62 82 84 86 40 01 13 CF 68 69"},
      // A UI frame cut off after its control byte.
      {"K1ABC>VELT:", "AC 8A 98 A8 40 40 E0 96 62 82 84 86 40 61 03"},
      // A first-version frame (both C bits clear) counts as a command.
      {"K1ABC>K2DEF <D C P>", "96 64 88 8A 8C 40 60 96 62 82 84 86 40 61 53"},
      {"K1ABC>K2DEF <DM C>", "96 64 88 8A 8C 40 E0 96 62 82 84 86 40 61 0F"},
      {"K1ABC>K2DEF <REJ C R7>", "96 64 88 8A 8C 40 E0 96 62 82 84 86 40 61 E9"},
      {"K1ABC>K2DEF <RNR C R0>", "96 64 88 8A 8C 40 E0 96 62 82 84 86 40 61 05"},
  };
  for (const CodecCase& c : cases) {
    std::string error;
    auto decoded = decodeFrame(hexBytes(c.bytes), &error);
    ASSERT_TRUE(decoded) << c.text << ": " << error;
    EXPECT_EQ(textFrame(*decoded), c.text);
  }
}

TEST(FrameCodec, RefusesFramesThatAreNotAx25) {
  // Legend: bytes, and the reason given.
  struct Refusal {
    const char* bytes;
    const char* reason;
  };
  const Refusal cases[] = {
      {"", "an address field without an end"},
      {"AC 8A 98 A8 40 40 E0 96 62 82 84 86 40 60 03 F0", "an address field without an end"},
      {"AC 8A 98 A8 40 40 E1 03 F0", "no source address"},
      {"AC 8A 98 A8 40 40 E0 96 62 82 84 86 40 61", "no control field"},
      // Lower case, a blank inside the call, a low bit set in a character, an empty call.
      {"EC 8A 98 A8 40 40 E0 96 62 82 84 86 40 61 03 F0",
       "a callsign with characters an address cannot carry"},
      {"AC 40 98 A8 40 40 E0 96 62 82 84 86 40 61 03 F0",
       "a callsign with characters an address cannot carry"},
      {"AD 8A 98 A8 40 40 E0 96 62 82 84 86 40 61 03 F0",
       "a callsign with characters an address cannot carry"},
      {"40 40 40 40 40 40 E0 96 62 82 84 86 40 61 03 F0", "an empty callsign"},
      // Nine digipeaters.
      {"82 A0 A4 A6 40 40 E0 AE 64 AA 84 40 40 7E A4 62 40 40 40 40 E0 A4 64 40 40 40 40 E0 A4 66 "
       "40 40 40 40 E0 A4 68 40 40 40 40 E0 A4 6A 40 40 40 40 E0 A4 6C 40 40 40 40 E0 A4 6E 40 40 "
       "40 40 E0 A4 70 40 40 40 40 60 A4 72 40 40 40 40 61 03 F0",
       "more than 8 digipeaters"},
      // An unnumbered frame of no known kind.
      {"96 64 88 8A 8C 40 E0 96 62 82 84 86 40 61 FF", "an unknown control field"},
  };
  for (const Refusal& c : cases) {
    std::string error;
    EXPECT_FALSE(decodeFrame(hexBytes(c.bytes), &error)) << c.bytes;
    EXPECT_EQ(error, c.reason) << c.bytes;
  }
}

TEST(FrameCodec, EncodesNothingForAControlTextThatNamesNoFrame) {
  for (const char* text : {"K1ABC>K2DEF <X C>", "K1ABC>K2DEF <I C>", "K1ABC>K2DEF <RR C R8>",
                           "K1ABC>K2DEF <UA>", "K1ABC>K2DEF <UA R F R1>"}) {
    auto frame = parseTextFrame(text, nullptr);
    ASSERT_TRUE(frame) << text;
    EXPECT_FALSE(encodeFrame(*frame)) << text;
  }
}

}  // namespace
}  // namespace velt::ax25
