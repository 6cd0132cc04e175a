// The escapes of replay files and traffic scripts, both ways.
#include "base/escaped_text.h"

#include <gtest/gtest.h>

namespace velt {
namespace {

TEST(EscapedText, ReadsEveryEscapeAndWritesWhatItReads) {
  std::string fault;
  // The length 7 is needed because the expected text holds a zero byte, where a plain C string
  // would end. The mixed-case \xfF shows that hexadecimal digits are read in either case.
  EXPECT_EQ(unescapeText("a\\r\\n\\t\\\\\\x00\\xfF", fault), std::string("a\r\n\t\\\0\xFF", 7));
  EXPECT_EQ(unescapeText("plain text", fault), "plain text");
  const std::string bytes("K1ABC>VELT:\x03\r\n\t\\\x7f\xe9");
  // Writing uses capital digits, so 7f becomes \x7F.
  EXPECT_EQ(escapeText(bytes), "K1ABC>VELT:\\x03\\r\\n\\t\\\\\\x7F\\xE9");
  EXPECT_EQ(unescapeText(escapeText(bytes), fault), bytes);
}

TEST(EscapedText, AMalformedEscapeIsRefusedWithItsFault) {
  // Legend: the text, and the fault.
  const struct {
    const char* text;
    const char* fault;
  } cases[] = {
      {"ends \\", "a \"\\\" ends the text"},
      {"\\x4", "\"\\x\" needs two hexadecimal digits"},
      {"\\xG0", "\"\\x\" needs two hexadecimal digits"},
      {"bad \\q", "unknown escape \"\\q\""},
  };
  for (const auto& c : cases) {
    std::string fault;
    // The result is empty as a whole: the good text before a bad escape, such as "bad ", is not
    // handed back.
    EXPECT_EQ(unescapeText(c.text, fault), std::nullopt) << c.text;
    EXPECT_EQ(fault, c.fault);
  }
}

}  // namespace
}  // namespace velt
