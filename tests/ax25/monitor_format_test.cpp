// Monitor lines as the computer sees them, and the TNC-2 text form of frames.
#include "ax25/monitor_format.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace velt::ax25 {
namespace {

// Options, separated by blanks: aea, nopath (MRPT OFF), header (HEADERLN ON), stamp (MSTAMP ON at
// 22-Dec-26 00:57:22), mcom, noautolf (AUTOLF OFF), lfadd.
MonitorStyle styleFrom(const std::string& options) {
  MonitorStyle style;
  std::istringstream words(options);
  std::string word;
  // Each word sets one field and leaves the others at their defaults, so options combine in any
  // order. A word that matches none of the lines below is passed over without a failure, and its
  // case would then check the default style.
  while (words >> word) {
    if (word == "aea") style.aea = true;
    if (word == "nopath") style.showPath = false;
    if (word == "header") style.headerOwnLine = true;
    // The stamp goes in as finished text, so these cases need no clock; stampText has its own test
    // below.
    if (word == "stamp") style.stamp = "22-Dec-26  00:57:22";
    if (word == "mcom") style.showControl = true;
    if (word == "noautolf") style.autoLf = false;
    if (word == "lfadd") style.lfAdd = true;
  }
  return style;
}

struct MonitorCase {
  const char* frame;  // TNC-2 text form; "\r" inside the information stands for a CR
  const char* options;
  const char* expected;
};

TEST(MonitorFormat, LinesFollowTheSettings) {
  // The star is written once, after the last digipeater that repeated the frame: N2GH*,W2UB-3*
  // prints as N2GH,W2UB-3*. With "noautolf lfadd", a CR inside the information gets an LF while
  // the CR that closes the line stays bare, so "a", CR, "b" gives "a\r\nb\r". In AEA style the
  // source has the star when no digipeater has repeated the frame, but "aea nopath" prints no star
  // for a frame that came by WF7A.
  const std::vector<MonitorCase> cases = {
      // TNC-2 style, MRPT ON
      {"K1ABC>VELT:hello", "", "K1ABC>VELT:hello\r\n"},
      {"K1ABC-9>VELT,RELAY,WIDE:text", "", "K1ABC-9>VELT,RELAY,WIDE:text\r\n"},
      {"K1ABC-9>VELT,N2GH*,WIDE:text", "", "K1ABC-9>VELT,N2GH*,WIDE:text\r\n"},
      {"K1ABC-9>VELT,N2GH,W2UB-3*:text", "", "K1ABC-9>VELT,N2GH,W2UB-3*:text\r\n"},
      {"K1ABC-9>VELT,N2GH*,W2UB-3*:text", "", "K1ABC-9>VELT,N2GH,W2UB-3*:text\r\n"},
      {"K1ABC-0>VELT-0,RELAY-0*:x", "", "K1ABC>VELT,RELAY*:x\r\n"},
      {"K1ABC-15>NEWS-1,WIDE2-2:x", "", "K1ABC-15>NEWS-1,WIDE2-2:x\r\n"},
      // MRPT OFF leaves the path out
      {"K1ABC-9>VELT,N2GH*,WIDE:text", "nopath", "K1ABC-9>VELT:text\r\n"},
      // HEADERLN, MSTAMP
      {"K1ABC>VELT:hello", "header", "K1ABC>VELT:\r\nhello\r\n"},
      {"K1ABC>VELT:hello", "stamp", "K1ABC>VELT [22-Dec-26  00:57:22]:hello\r\n"},
      {"K1ABC>VELT,RELAY*:hi", "stamp header",
       "K1ABC>VELT,RELAY* [22-Dec-26  00:57:22]:\r\nhi\r\n"},
      // AUTOLF and LFADD; an information ending in CR gives an empty line
      {"K1ABC>VELT:hello", "noautolf", "K1ABC>VELT:hello\r"},
      {"K1ABC>VELT:hello\r", "noautolf", "K1ABC>VELT:hello\r\r"},
      {"K1ABC>VELT:hello\r", "", "K1ABC>VELT:hello\r\n\r\n"},
      {"K1ABC>VELT:a\rb", "noautolf lfadd", "K1ABC>VELT:a\r\nb\r"},
      {"K1ABC>VELT:hello", "header noautolf", "K1ABC>VELT:\rhello\r"},
      // AEA style: source, digipeaters, destination; the station heard directly has the star
      {"W2JUP-4>W1AW-4:text", "aea", "W2JUP-4*>W1AW-4:text\r\n"},
      {"K1ABC>VELT,WF7A*:text", "aea", "K1ABC>WF7A*>VELT:text\r\n"},
      {"K1ABC>VELT,RELAY:text", "aea", "K1ABC*>RELAY>VELT:text\r\n"},
      {"K1ABC>VELT,N2GH*,W2UB-3:t", "aea", "K1ABC>N2GH*>W2UB-3>VELT:t\r\n"},
      {"K1ABC>VELT,N2GH,W2UB-3*:t", "aea", "K1ABC>N2GH>W2UB-3*>VELT:t\r\n"},
      {"K1ABC>VELT,WF7A*:text", "aea nopath", "K1ABC>VELT:text\r\n"},
      {"K1ABC>VELT:hi", "aea stamp", "K1ABC*>VELT [22-Dec-26  00:57:22]:hi\r\n"},
      // connected-mode frames
      {"K1ABC>K2DEF <C C P>", "mcom", "K1ABC>K2DEF <C C P>\r\n"},
      {"K1ABC>K2DEF,RELAY* <UA R F>", "mcom", "K1ABC>K2DEF,RELAY* <UA R F>\r\n"},
      {"K1ABC>K2DEF <I C S0R0>:data", "mcom", "K1ABC>K2DEF <I C S0R0>:data\r\n"},
      {"K1ABC>K2DEF <I C S0R0>:data", "", "K1ABC>K2DEF:data\r\n"},
  };
  for (const MonitorCase& c : cases) {
    std::string text = c.frame;
    for (std::size_t at; (at = text.find("\\r")) != std::string::npos;) text.replace(at, 2, "\r");
    std::string error;
    auto frame = parseTextFrame(text, &error);
    // The frame is dereferenced next, so a text that does not parse must end the test here; a
    // wrong line further down only fails its own case.
    ASSERT_TRUE(frame) << c.frame << ": " << error;
    EXPECT_EQ(monitorLines(*frame, styleFrom(c.options)), c.expected)
        << c.frame << " [" << c.options << "]";
  }
}

TEST(MonitorFormat, StampShowsDayMonthYearAndTime) {
  std::tm time{};
  // A std::tm counts years from 1900 and months from 0, so 126 is 2026 and 11 is December.
  time.tm_year = 126;
  time.tm_mon = 11;
  time.tm_mday = 22;
  time.tm_hour = 0;
  time.tm_min = 57;
  time.tm_sec = 22;
  EXPECT_EQ(stampText(time), "22-Dec-26  00:57:22");
  // Minutes and seconds carry over from the first stamp. The new values check the padding: day 3
  // becomes 03, year 105 becomes 05, and month 0 is Jan.
  time.tm_mon = 0;
  time.tm_mday = 3;
  time.tm_year = 105;
  time.tm_hour = 23;
  EXPECT_EQ(stampText(time), "03-Jan-05  23:57:22");
}

TEST(TextFrame, ReadsAddressesPathAndInformation) {
  std::string error;
  // The first colon ends the header, so the later one in "a:b" belongs to the information.
  // Lower-case callsigns are accepted and stored in upper case.
  auto frame = parseTextFrame("k1abc-9>VELT,RELAY*,wide2-2:!4903.50N/07201.75W-a:b", &error);
  ASSERT_TRUE(frame) << error;
  EXPECT_EQ(frame->source.call, "K1ABC");
  EXPECT_EQ(frame->source.ssid, 9);
  EXPECT_EQ(frame->destination.call, "VELT");
  // The checks below index both digipeaters, so a wrong count has to stop the test first.
  ASSERT_EQ(frame->digipeaters.size(), 2u);
  EXPECT_TRUE(frame->digipeaters[0].repeated);
  EXPECT_FALSE(frame->digipeaters[1].repeated);
  EXPECT_EQ(frame->digipeaters[1].call, "WIDE2");
  EXPECT_EQ(frame->digipeaters[1].ssid, 2);
  EXPECT_EQ(frame->information, "!4903.50N/07201.75W-a:b");
  EXPECT_EQ(textFrame(*frame), "K1ABC-9>VELT,RELAY*,WIDE2-2:!4903.50N/07201.75W-a:b");
}

TEST(TextFrame, AStarMarksEveryEarlierDigipeaterAsRepeated) {
  // Only D carries a star, yet C must count as repeated too, because a frame passes its
  // digipeaters in order. A null error pointer is allowed when the reason is not wanted.
  auto frame = parseTextFrame("A>B,C,D*,E:x", nullptr);
  ASSERT_TRUE(frame);
  EXPECT_TRUE(frame->digipeaters[0].repeated);
  EXPECT_TRUE(frame->digipeaters[1].repeated);
  EXPECT_FALSE(frame->digipeaters[2].repeated);
}

TEST(TextFrame, EmptyInformationIsAllowed) {
  // The colon is what makes this a whole frame; "K1ABC>VELT" without one is refused in the next
  // test.
  auto frame = parseTextFrame("A>B:", nullptr);
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->information, "");
  EXPECT_EQ(textFrame(*frame), "A>B:");
}

TEST(TextFrame, RefusesMalformedFrames) {
  // Among the limits tried are nine digipeaters (A to I, one above the eight allowed), SSID 16
  // (one above 15), a star on the source, an empty digipeater after a comma and an empty control
  // field.
  for (const char* text :
       {"K1ABC", "K1ABC>VELT", "K1ABC:hello", ">VELT:x", "K1ABC>:x", "K1ABCDEFG>VELT:x",
        "K1ABC>VELT,A,B,C,D,E,F,G,H,I:x", "K1ABC>VELT,RE LAY:x", "K1ABC-16>VELT:x", "K1ABC*>VELT:x",
        "K1ABC>VELT,:x", "K1ABC>K2DEF <>"}) {
    // Declared inside the loop, so the reason given for an earlier text cannot satisfy the check
    // for this one.
    std::string error;
    EXPECT_FALSE(parseTextFrame(text, &error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

}  // namespace
}  // namespace velt::ax25
