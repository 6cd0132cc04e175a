// The TNC-2 in front of a KISS modem, as the station and the modem see it: the station's text
// dialogue is answered as a TNC-2 answers it, frames from the modem become monitor lines, and
// converse lines, beacons and digipeated frames go to the modem as KISS frames.
#include "ax25/kiss_tnc.h"

#include <gtest/gtest.h>

#include <string>

#include "ax25/frame_codec.h"
#include "ax25/hex_bytes.h"
#include "ax25/kiss.h"
#include "ax25/monitor_format.h"

namespace velt::ax25 {
namespace {

using testing::hexBytes;
using testing::hexText;

// The KISS bytes of a frame in TNC-2 text form.
std::string kissOf(const char* text) {
  auto frame = parseTextFrame(text, nullptr);
  EXPECT_TRUE(frame) << text;
  return kissEncode(encodeFrame(frame.value_or(Frame{})).value_or(""));
}

// The frames in KISS bytes, in TNC-2 text form, one a line; other KISS frames as "type:hex".
std::string framesIn(const std::string& kiss) {
  KissDecoder decoder;
  std::string texts;
  for (const KissFrame& frame : decoder.feed(kiss)) {
    if (frame.command != 0) {
      texts += std::to_string(frame.command) + ":" + hexText(frame.data) + "\n";
      continue;
    }
    auto decoded = decodeFrame(frame.data, nullptr);
    texts += (decoded ? textFrame(*decoded) : "undecodable") + "\n";
  }
  return texts;
}

class KissTncTest : public ::testing::Test {
 protected:
  std::string type(std::string_view bytes, double now = 0) {
    tnc.computerBytes(bytes, now);
    return tnc.takeComputerOutput();
  }
  std::string hearBytes(const std::string& kiss, double now = 0) {
    tnc.modemBytes(kiss, now);
    return tnc.takeComputerOutput();
  }
  // The station's own set-up for a VHF station: quiet, bare CRs, the path via RELAY.
  void setUp() {
    type(
        "\x03"
        "AUTOLF off\rEcho off\rMYCALL N0VLT-7\rUN VELT via RELAY,WIDE\rMYA RELAY\r");
    tnc.takeModemOutput();
  }

  KissTnc tnc{0};
};

TEST_F(KissTncTest, AnswersTheCommandDialogueAsATnc2Does) {
  EXPECT_EQ(type("MYCALL\r"), "MYCALL\r\nMYCALL   NOCALL\r\ncmd:");
  EXPECT_EQ(type("MYCALL n0vlt-7\r"), "MYCALL n0vlt-7\r\nMYCALL   was NOCALL\r\ncmd:");
  EXPECT_EQ(type("E off\r"), "E off\r\nECHO     was ON\r\ncmd:");
  EXPECT_EQ(type("UN VELT via RELAY,WIDE\r"), "cmd:");
  EXPECT_EQ(type("UN \r"), "UNPROTO  VELT VIA RELAY,WIDE\r\ncmd:");
  EXPECT_EQ(type("XYZZY\r"), "?EH\r\ncmd:");
  EXPECT_EQ(type("conv\r"), "");
  EXPECT_EQ(tnc.mode(), TncMode::converse);
  EXPECT_EQ(type("abc\x03"), "cmd:");
  EXPECT_EQ(tnc.mode(), TncMode::command);
  EXPECT_EQ(type("K\r"), "");
  EXPECT_EQ(tnc.mode(), TncMode::converse);
}

TEST_F(KissTncTest, FramesFromTheModemBecomeMonitorLines) {
  setUp();
  // Legend: the frame the modem heard, and the monitor line the station reads.
  const std::pair<const char*, const char*> cases[] = {
      {"K1ABC>VELT:hello", "K1ABC>VELT:hello\r"},
      {"K1ABC-9>VELT,N2GH,WIDE2-1:!", "K1ABC-9>VELT,N2GH,WIDE2-1:!\r"},
      {"K1ABC-9>VELT,N2GH*,WIDE2-1:!", "K1ABC-9>VELT,N2GH*,WIDE2-1:!\r"},
      {"K1ABC-9>VELT,N2GH*,W2UB-3*:>", "K1ABC-9>VELT,N2GH,W2UB-3*:>\r"},
  };
  for (const auto& [heard, line] : cases) EXPECT_EQ(hearBytes(kissOf(heard)), line) << heard;
  // Two frames in one read, split anywhere.
  const std::string two = kissOf("W1AW>VELT:one") + kissOf("W1AW>VELT:two");
  std::string lines = hearBytes(two.substr(0, 9));
  lines += hearBytes(two.substr(9));
  EXPECT_EQ(lines, "W1AW>VELT:one\rW1AW>VELT:two\r");
}

TEST_F(KissTncTest, ConverseLinesGoToTheModemFromMycallViaTheUnprotoPath) {
  setUp();
  type("conv\r");
  type("=3856.00N/07702.00W-station\r");
  EXPECT_EQ(framesIn(tnc.takeModemOutput()),
            "N0VLT-7>VELT,RELAY,WIDE:=3856.00N/07702.00W-station\n");
  // The exact bytes of a short line.
  type("x\r");
  EXPECT_EQ(hexText(tnc.takeModemOutput()),
            "C0 00 AC 8A 98 A8 40 40 E0 9C 60 AC 98 A8 40 6E A4 8A 98 82 B2 40 60 AE 92 88 8A 40 "
            "40 61 03 F0 78 C0");
}

TEST_F(KissTncTest, NothingGoesOutBeforeMycallIsSet) {
  type("E OFF\rconv\r?VELT?\r\x03MYCALL N0VLT\rconv\r?VELT?\r");
  EXPECT_EQ(framesIn(tnc.takeModemOutput()), "1:1E\nN0VLT>CQ:?VELT?\n");
}

TEST_F(KissTncTest, TxdelayReachesTheModemAtTheStartAndWhenItChanges) {
  EXPECT_EQ(hexText(tnc.takeModemOutput()), "C0 01 1E C0");
  type("TXD 50\r");
  EXPECT_EQ(hexText(tnc.takeModemOutput()), "C0 01 32 C0");
  type("TXD 50\r");
  EXPECT_EQ(tnc.takeModemOutput(), "");
  tnc.modemReconnected();
  EXPECT_EQ(hexText(tnc.takeModemOutput()), "C0 01 32 C0");
}

TEST_F(KissTncTest, DigipeatsForMyaliasAndBeaconsAsSet) {
  setUp();
  EXPECT_EQ(hearBytes(kissOf("K1ABC>VELT,RELAY,WIDE:x")), "K1ABC>VELT,RELAY,WIDE:x\r");
  EXPECT_EQ(framesIn(tnc.takeModemOutput()), "K1ABC>VELT,RELAY*,WIDE:x\n");
  type("BT beacon text\rB E 1\r", 0);
  tnc.tick(9);
  EXPECT_EQ(tnc.takeModemOutput(), "");
  ASSERT_TRUE(tnc.nextTimerSeconds());
  EXPECT_EQ(*tnc.nextTimerSeconds(), 10);
  tnc.tick(10);
  EXPECT_EQ(framesIn(tnc.takeModemOutput()), "N0VLT-7>VELT,RELAY,WIDE:beacon text\n");
}

TEST_F(KissTncTest, OtherPortsAndCommandFramesAreNotShownAndABadFrameIsToldOnce) {
  setUp();
  std::string frame = encodeFrame(*parseTextFrame("K1ABC>VELT:x", nullptr)).value();
  EXPECT_EQ(hearBytes(kissEncode(frame, 1)), "");
  EXPECT_EQ(hearBytes(kissEncode("\x05", 0, KissCommand::txDelay)), "");
  EXPECT_EQ(tnc.takeDropReason(), "");
  EXPECT_EQ(hearBytes(kissEncode("not a frame")), "");
  EXPECT_EQ(tnc.takeDropReason(), "a frame that is not AX.25 (an address field without an end)");
  EXPECT_EQ(hearBytes(hexBytes("C0 00 41 DB 00 C0")), "");
  EXPECT_EQ(tnc.takeDropReason(), "a spoilt KISS frame (a bad escape, or too long)");
  EXPECT_EQ(hearBytes(kissEncode(frame)), "K1ABC>VELT:x\r");
}

TEST_F(KissTncTest, AConnectRequestFindsNobodyAnswering) {
  setUp();
  type("FRACK 1\rRETRY 1\rC K1ABC\r", 0);
  EXPECT_EQ(tnc.takeModemOutput(), "");
  tnc.tick(5);
  EXPECT_EQ(tnc.takeComputerOutput(), "*** retry count exceeded\r*** DISCONNECTED\rcmd:");
}

}  // namespace
}  // namespace velt::ax25
