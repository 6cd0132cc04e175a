// FixedText: the fixed-width text of every record (padded or cut, columns from 1).
#include "core/fixed_text.h"

#include <gtest/gtest.h>

#include <string>

namespace velt {
namespace {

TEST(FixedText, AssignmentPadsWithBlanksOrCutsAtTheWidth) {
  FixedText<9> name("NOCALL");
  EXPECT_EQ(name.str(), "NOCALL   ");
  // Twelve characters go into a width of nine, so "XYZ" is lost without any fault.
  name = "N0CALL-15XYZ";
  EXPECT_EQ(name.str(), "N0CALL-15");
  FixedText<4> empty;
  EXPECT_EQ(empty.str(), "    ");
  EXPECT_TRUE(empty.blank());
}

// columns takes a first and a last column, mid a start and a length: columns 26 to 33 and mid(26,
// 8) are the same eight characters. Ranges are clipped, not padded: 79 to 90 gives two blanks, and
// 0 to 2 gives columns 1 and 2.
TEST(FixedText, ColumnsCountFromOneAndAreClippedToTheWidth) {
  FixedText<80> record("NOCALL    211530 z211530/3859.12N/07712.34W-");
  EXPECT_EQ(record.columns(1, 9), "NOCALL   ");
  EXPECT_EQ(record.columns(11, 16), "211530");
  EXPECT_EQ(record.at(18), 'z');
  EXPECT_EQ(record.columns(26, 33), "3859.12N");
  EXPECT_EQ(record.columns(35, 43), "07712.34W");
  EXPECT_EQ(record.mid(26, 8), "3859.12N");
  EXPECT_EQ(record.columns(79, 90), "  ");
  EXPECT_EQ(record.columns(0, 2), "NO");
  EXPECT_EQ(record.columns(5, 4), "");
  EXPECT_EQ(record.at(0), ' ');
  EXPECT_EQ(record.at(81), ' ');
  EXPECT_EQ(record.mid(81, 3), "");
}

TEST(FixedText, WritingColumnsKeepsTheRecordWidth) {
  FixedText<20> record("ABCDEFGHIJ");
  record.setColumns(3, "xy");
  EXPECT_EQ(record.str(), "ABxyEFGHIJ          ");
  // Only columns 19 and 20 exist from here on, so "12" is kept and the rest dropped.
  record.setColumns(19, "123456");
  EXPECT_EQ(record.str(), "ABxyEFGHIJ        12");
  // With a last column given, the whole range is replaced: "z" is padded to four characters and
  // overwrites "EFGH".
  record.setColumns(5, 8, "z");
  EXPECT_EQ(record.str(), "ABxyz   IJ        12");
  record.setColumns(1, 2, "longer");
  EXPECT_EQ(record.str(), "loxyz   IJ        12");
  record.setAt(20, '!');
  // Column 21 lies beyond the width, so this write changes nothing.
  record.setAt(21, '?');
  EXPECT_EQ(record.str(), "loxyz   IJ        1!");
}

TEST(FixedText, TrimmedDropsOnlyTrailingBlanks) {
  FixedText<12> label("  CENTRE");
  EXPECT_EQ(label.trimmed(), "  CENTRE");
  EXPECT_EQ(FixedText<5>().trimmed(), "");
  EXPECT_TRUE(label == "  CENTRE    ");
  // Short text is padded when stored, so it equals the same text written out to all 12 columns.
  EXPECT_TRUE(label == FixedText<12>("  CENTRE"));
}

}  // namespace
}  // namespace velt
