// KISS framing as the bytes on the line show it: escapes out, frames cut and unescaped in.
#include "ax25/kiss.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ax25/hex_bytes.h"

namespace velt::ax25 {
namespace {

using testing::hexBytes;
using testing::hexText;

TEST(KissEncode, EscapesFendAndFescAndFramesTheData) {
  // Legend: data, port, command, the bytes on the line.
  struct Case {
    const char* data;
    int port;
    KissCommand command;
    const char* line;
  };
  const Case cases[] = {
      {"41 42", 0, KissCommand::data, "C0 00 41 42 C0"},
      {"C0", 0, KissCommand::data, "C0 00 DB DC C0"},
      {"DB", 0, KissCommand::data, "C0 00 DB DD C0"},
      {"DB DC C0 DD", 0, KissCommand::data, "C0 00 DB DD DC DB DC DD C0"},
      {"", 0, KissCommand::data, "C0 00 C0"},
      {"41", 2, KissCommand::data, "C0 20 41 C0"},
      {"1E", 0, KissCommand::txDelay, "C0 01 1E C0"},
      {"05", 1, KissCommand::fullDuplex, "C0 15 05 C0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(hexText(kissEncode(hexBytes(c.data), c.port, c.command)), c.line) << c.line;
  }
}

std::vector<std::string> frameTexts(const std::vector<KissFrame>& frames) {
  std::vector<std::string> texts;
  for (const KissFrame& frame : frames) {
    texts.push_back(std::to_string(frame.port) + "/" + std::to_string(frame.command) + ":" +
                    hexText(frame.data));
  }
  return texts;
}

TEST(KissDecoder, CutsTheStreamIntoFrames) {
  // Legend: the bytes received, the frames they give as port/command:data.
  struct Case {
    const char* line;
    std::vector<std::string> frames;
  };
  const Case cases[] = {
      {"C0 00 41 42 C0", {"0/0:41 42"}},
      {"C0 00 DB DC DB DD C0", {"0/0:C0 DB"}},
      {"41 42 C0 00 43 C0", {"0/0:43"}},               // bytes before the first FEND are no frame
      {"C0 C0 C0 00 43 C0 C0", {"0/0:43"}},            // repeated FENDs are not empty frames
      {"C0 00 41 C0 00 42 C0", {"0/0:41", "0/0:42"}},  // one FEND between two frames
      {"C0 00 41 DB 41 C0 00 42 C0", {"0/0:42"}},      // a bad escape spoils its frame only
      {"C0 00 41 DB C0 00 42 C0", {"0/0:42"}},         // as does an escape cut off by FEND
      {"C0 31 07 C0", {"3/1:07"}},
      {"C0 FF C0", {"15/15:"}},
      {"C0 00 41 42", {}},  // not ended yet
  };
  for (const Case& c : cases) {
    KissDecoder decoder;
    EXPECT_EQ(frameTexts(decoder.feed(hexBytes(c.line))), c.frames) << c.line;
  }
}

TEST(KissDecoder, AFrameMayArriveInPiecesSplitAnywhere) {
  const std::string line = hexBytes("C0 00 41 DB DC 42 DB DD C0");
  for (std::size_t cut = 0; cut <= line.size(); ++cut) {
    KissDecoder decoder;
    std::vector<KissFrame> frames = decoder.feed(line.substr(0, cut));
    for (KissFrame& frame : decoder.feed(line.substr(cut))) frames.push_back(frame);
    EXPECT_EQ(frameTexts(frames), std::vector<std::string>{"0/0:41 C0 42 DB"}) << cut;
  }
}

TEST(KissDecoder, DropsAnOverlongFrameAndCountsWhatItDrops) {
  KissDecoder decoder;
  std::string line = hexBytes("C0 00") + std::string(kissFrameCapacity + 1, 'A') + hexBytes("C0");
  EXPECT_TRUE(decoder.feed(line).empty());
  EXPECT_EQ(decoder.droppedFrames(), 1);
  std::string longest = std::string(kissFrameCapacity, 'B');
  auto frames = decoder.feed(hexBytes("00") + longest + hexBytes("C0"));
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].data, longest);
  decoder.feed(hexBytes("C0 00 DB 00 C0"));
  EXPECT_EQ(decoder.droppedFrames(), 2);
}

}  // namespace
}  // namespace velt::ax25
