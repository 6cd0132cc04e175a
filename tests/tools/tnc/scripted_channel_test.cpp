// The scripted channel of velt-tnc: reading scripts, playing them on time, logging and repeating
// what the TNC transmits.
#include "tnc/scripted_channel.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ax25/monitor_format.h"
#include "ax25/recording_channel.h"

namespace velttnc {
namespace {

using velt::ax25::testing::RecordingListener;

// Feeds script text through parseScript into a ScriptedChannel and checks what comes out at the
// listener and in the log. Time moves only by the seconds given to transmit and deliverDue, so
// nothing waits. A transmitted frame goes to the log if there is one, and a matching digipeater
// queues a repeat that a later deliverDue hands over. Delivered events do not come again, so the
// order of the playUntil calls matters.
Frame frameOf(const char* text) {
  auto frame = parseTextFrame(text, nullptr);
  EXPECT_TRUE(frame) << text;
  // EXPECT_TRUE does not leave the function, so a failed parse still needs a value to return.
  return frame.value_or(Frame{});
}

// The listener is new for each call, so the result holds only what this call delivered. The texts
// begin with the time passed in, not the scripted one: an event due at 1 and played at 2 reads "2
// heard".
std::vector<std::string> playUntil(ScriptedChannel& channel, double seconds) {
  RecordingListener listener;
  channel.deliverDue(seconds, listener);
  return listener.events;
}

TEST(ScriptParsing, ReadsEveryKindOfLine) {
  Script script = parseScript(
      "# a comment\n"
      "\n"
      "0\tdigipeater\tRELAY,WIDE=N3XYZ-1\r\n"
      "2.5\theard\tK1ABC-9>VELT,RELAY*:hello\tthere\n"
      "1\traw\t$GPGGA\\x2C1\\r\\n\\t\\\\\n"
      "3\tconnect\tk2def\n"
      "4\tdisconnect\n"
      "  # an indented comment\n"
      "5\tdisconnect\t\n");
  ASSERT_EQ(script.events.size(), 5u);
  EXPECT_EQ(script.events[0].kind, ScriptEventKind::raw);  // sorted by time
  EXPECT_EQ(script.events[0].bytes, "$GPGGA,1\r\n\t\\");
  // Comments and blank lines count, and sorting keeps the number: the raw line is fifth in the
  // text although its event comes first.
  EXPECT_EQ(script.events[0].lineNumber, 5);
  EXPECT_EQ(script.events[1].kind, ScriptEventKind::heard);
  EXPECT_DOUBLE_EQ(script.events[1].atSeconds, 2.5);
  EXPECT_EQ(textFrame(script.events[1].frame), "K1ABC-9>VELT,RELAY*:hello\tthere");
  EXPECT_EQ(script.events[2].kind, ScriptEventKind::connect);
  EXPECT_EQ(addressText(script.events[2].station), "K2DEF");
  EXPECT_EQ(script.events[3].kind, ScriptEventKind::disconnect);
  EXPECT_EQ(script.events[4].kind, ScriptEventKind::disconnect);
  ASSERT_EQ(script.digipeaters.size(), 1u);
  EXPECT_EQ(addressText(script.digipeaters[0].call), "N3XYZ-1");
  ASSERT_EQ(script.digipeaters[0].aliases.size(), 2u);
  EXPECT_EQ(addressText(script.digipeaters[0].aliases[1]), "WIDE");
}

TEST(ScriptParsing, EventsAtTheSameTimeKeepTheirOrder) {
  // The two events at 1 stand on either side of the one at 0, so a sort that is not stable could
  // swap them.
  Script script = parseScript("1\theard\tA>B:first\n0\theard\tA>B:zero\n1\theard\tA>B:second\n");
  ASSERT_EQ(script.events.size(), 3u);
  EXPECT_EQ(script.events[0].frame.information, "zero");
  EXPECT_EQ(script.events[1].frame.information, "first");
  EXPECT_EQ(script.events[2].frame.information, "second");
}

// A script that must be refused, with the line, counted from 1, that the error has to name.
struct BadScript {
  const char* text;
  int line;
};

TEST(ScriptParsing, NamesTheLineItCannotUse) {
  // Each entry breaks one rule: the time, the kind, the tabs between fields, the frame, an escape,
  // a callsign, or the two sides of a digipeater's "=". The long path has nine digipeaters, one
  // more than the eight an AX.25 address field holds.
  const std::vector<BadScript> cases = {
      {"# fine\nsoon\theard\tA>B:c\n", 2},
      {"-1\theard\tA>B:c\n", 1},
      {"1\tsing\tla\n", 1},
      {"1 heard A>B:c\n", 1},
      {"1\theard\tnonsense\n", 1},
      {"1\theard\tA>B,C,D,E,F,G,H,I,J,K:x\n", 1},
      {"1\traw\t\\q\n", 1},
      {"1\traw\tcut \\x4\n", 1},
      {"1\traw\tends with \\\n", 1},
      {"1\tconnect\tTOOLONGCALL\n", 1},
      {"1\tconnect\n", 1},
      {"0\tdigipeater\tRELAY=\n", 1},
      {"0\tdigipeater\t=N3XYZ\n", 1},
  };
  for (const BadScript& c : cases) {
    try {
      parseScript(c.text);
      // ADD_FAILURE is not fatal, so the remaining cases still run.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const ScriptError& error) {
      EXPECT_EQ(error.lineNumber(), c.line) << c.text;
    }
  }
}

TEST(ScriptedChannel, DeliversEventsWhenTheyFallDue) {
  ScriptedChannel channel(parseScript("1\theard\tA>B:one\n"
                                      "2\tconnect\tK1ABC\n"
                                      "2\traw\tnoise\n"
                                      "3\tdisconnect\n"),
                          nullptr);
  EXPECT_EQ(channel.nextEventSeconds(), 1.0);
  EXPECT_TRUE(playUntil(channel, 0.9).empty());
  EXPECT_EQ(playUntil(channel, 2.0),
            (std::vector<std::string>{"2 heard A>B:one", "2 connect K1ABC", "2 raw noise"}));
  EXPECT_EQ(channel.nextEventSeconds(), 3.0);
  EXPECT_EQ(playUntil(channel, 10), std::vector<std::string>{"10 disconnect"});
  EXPECT_EQ(channel.nextEventSeconds(), std::nullopt);
}

TEST(ScriptedChannel, LogsTransmittedFramesOneALine) {
  std::FILE* log = std::tmpfile();
  ASSERT_NE(log, nullptr);
  ScriptedChannel channel(parseScript(""), log);
  channel.transmit(frameOf("K1ABC>VELT,RELAY:!4903.50N\\07201.75W#"), 12.5);
  Frame withControlBytes = frameOf("K1ABC>VELT:x");
  // The carriage return would split the log line, so control bytes are logged as escapes. The
  // backslash in the first frame is printable and is logged as it stands.
  withControlBytes.information = "a\rb\x01";
  channel.transmit(withControlBytes, 13);
  // A stream that was written must be repositioned before it is read; rewind does this and goes
  // back to the start.
  std::rewind(log);
  char buffer[256] = {};
  std::string text(buffer, std::fread(buffer, 1, sizeof buffer - 1, log));
  EXPECT_EQ(text,
            "12.5\tK1ABC>VELT,RELAY:!4903.50N\\07201.75W#\n"
            "13.0\tK1ABC>VELT:a\\rb\\x01\n");
  std::fclose(log);
}

TEST(ScriptedChannel, ScriptedDigipeatersRepeatTransmittedFramesBack) {
  ScriptedChannel channel(parseScript("0\tdigipeater\tRELAY=N3XYZ-1\n"
                                      "0\tdigipeater\tW2UB\n"),
                          nullptr);
  channel.transmit(frameOf("K1ABC>VELT,RELAY,W2UB,WIDE:hi"), 5);
  channel.transmit(frameOf("K1ABC>VELT,N3XYZ-1:direct"), 5);
  channel.transmit(frameOf("K1ABC>VELT,WIDE:nobody"), 5);
  channel.transmit(frameOf("K1ABC>VELT:no path"), 5);
  EXPECT_EQ(channel.nextEventSeconds(), 5 + digipeaterDelaySeconds);
  // RELAY is an alias and stays in the path under that name, with the used mark; N3XYZ-1 matches
  // by its own call. W2UB stands behind RELAY in the path, so it does not answer the original
  // frame.
  EXPECT_EQ(playUntil(channel, 6),
            (std::vector<std::string>{"6 heard K1ABC>VELT,RELAY*,W2UB,WIDE:hi",
                                      "6 heard K1ABC>VELT,N3XYZ-1*:direct"}));
  // W2UB hears RELAY's repeat and repeats it in turn; nobody answers to WIDE.
  EXPECT_EQ(playUntil(channel, 7),
            std::vector<std::string>{"7 heard K1ABC>VELT,RELAY,W2UB*,WIDE:hi"});
  EXPECT_TRUE(playUntil(channel, 100).empty());
}

TEST(ScriptedChannel, ADigipeaterRepeatsOnlyFromItsOwnTimeOn) {
  // The start time is inclusive: the frame sent at exactly 10 is repeated, while the one sent at 5
  // is lost, not held back until the digipeater starts.
  ScriptedChannel channel(parseScript("10\tdigipeater\tRELAY\n"), nullptr);
  channel.transmit(frameOf("K1ABC>VELT,RELAY:early"), 5);
  channel.transmit(frameOf("K1ABC>VELT,RELAY:late"), 10);
  EXPECT_EQ(playUntil(channel, 20), std::vector<std::string>{"20 heard K1ABC>VELT,RELAY*:late"});
}

TEST(RawEscapes, TurnIntoTheirBytes) {
  // The length of 7 is given because the text contains a zero byte, at which a plain C string
  // would end.
  EXPECT_EQ(unescapeBytes("a\\r\\n\\t\\\\\\x00\\xfF"), std::string("a\r\n\t\\\0\xFF", 7));
  EXPECT_EQ(unescapeBytes("plain"), "plain");
  EXPECT_EQ(unescapeBytes("\\xG0"), std::nullopt);
  EXPECT_EQ(unescapeBytes("\\"), std::nullopt);
}

}  // namespace
}  // namespace velttnc
