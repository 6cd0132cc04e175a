// The shared text helpers: columns and positions from 1, case, blanks and padding.
#include "base/text_helpers.h"

#include <gtest/gtest.h>

#include <string>

namespace velt {
namespace {

// recordColumns takes a first and a last column and pads, so 5 to 9 gives five characters; midText
// takes a start and a length and returns less when the text runs out. findFrom counts from the
// start of the text, not from where the search begins, and 0 means not found.
TEST(TextHelpers, ColumnsAndPositionsCountFromOne) {
  EXPECT_EQ(recordColumns("N0CALL", 1, 3), "N0C");
  EXPECT_EQ(recordColumns("N0CALL", 5, 9), "LL   ");  // past the end: blanks
  EXPECT_EQ(midText("ABCDEF", 2, 3), "BCD");
  EXPECT_EQ(midText("ABCDEF", 5), "EF");
  EXPECT_EQ(midText("ABCDEF", 7, 2), "");
  EXPECT_EQ(midText("ABCDEF", 0, 2), "AB");  // below 1 counts as 1
  EXPECT_EQ(findFrom("A:B:C", 3, ":"), 4);
  EXPECT_EQ(findFrom("A:B:C", 5, ":"), 0);
  EXPECT_EQ(upperAt("abc", 2), 'B');
  EXPECT_EQ(upperAt("abc", 4), ' ');
  EXPECT_EQ(lastCharacters("W3ABC-9", 3), "C-9");
  EXPECT_EQ(lastCharacters("W3", 3), "W3");
  EXPECT_EQ(lastCharacters("W3", 0), "");
}

// The bytes E9 and C9 are a small and a capital letter in Latin-1, yet both pass unchanged.
TEST(TextHelpers, CaseTouchesOnlyAsciiLetters) {
  EXPECT_EQ(upperCase("n0call-9 \xE9"), "N0CALL-9 \xE9");
  EXPECT_EQ(lowerCase("WIDE2-2 \xC9"), "wide2-2 \xC9");
}

TEST(TextHelpers, BlanksTabsAndWhiteSpace) {
  // The tab stops the trimming at the right: the blank after it goes, the blank before it stays.
  EXPECT_EQ(trimBlanks("  N0CALL \t "), "N0CALL \t");
  EXPECT_EQ(trimBlanksAndTabs(" \tCOM1: \t"), "COM1:");
  EXPECT_EQ(trimWhiteSpace("\r\n wait 5 \n"), "wait 5");
  EXPECT_EQ(trimRight("  text  "), "  text");
  EXPECT_EQ(trimBlanks("    "), "");
  EXPECT_EQ(padded("AB", 4), "AB  ");
  EXPECT_EQ(padded("ABCDEF", 4), "ABCD");
  EXPECT_TRUE(isBlankText("   "));
  EXPECT_TRUE(isBlankText(""));
  EXPECT_FALSE(isBlankText(" x "));
  EXPECT_TRUE(beginsWith("cmd:rest", "cmd:"));
  EXPECT_FALSE(beginsWith("cm", "cmd:"));
  EXPECT_TRUE(endsWith("NAME.BK", ".BK"));
}

}  // namespace
}  // namespace velt
