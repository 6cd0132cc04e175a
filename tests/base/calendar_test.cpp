// The days of a month: the leap-year rule and the months outside the calendar.
#include "base/calendar.h"

#include <gtest/gtest.h>

namespace velt {
namespace {

TEST(DaysInMonth, FollowTheGregorianLeapYearRule) {
  struct Case {
    int year, month, days;
  } const cases[] = {
      {2027, 1, 31},  {2027, 2, 28},  {2027, 4, 30},
      {2027, 12, 31}, {2028, 2, 29},  {1900, 2, 28},  // a century is no leap year
      {2000, 2, 29},                                  // unless it divides by 400
      {2027, 0, 31},  {2027, 13, 31},                 // no month of the calendar
  };
  for (const Case& c : cases) {
    EXPECT_EQ(daysInMonth(c.year, c.month), c.days) << c.year << "-" << c.month;
  }
}

}  // namespace
}  // namespace velt
