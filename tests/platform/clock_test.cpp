// The program clock: seconds since midnight, date and time texts, the offset of setTimeOfDay.
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <ctime>
#include <stdexcept>

#include "platform/platform_error.h"

namespace velt {
namespace {

TEST(VirtualClock, StartsAtTheGivenMomentAndMovesOnlyWhenAdvanced) {
  ProgramClock clock("2024-03-09 13:45:30");
  EXPECT_TRUE(clock.isVirtual());
  EXPECT_FLOAT_EQ(clock.secondsSinceMidnight(), 13 * 3600 + 45 * 60 + 30);
  EXPECT_EQ(clock.dateText(), "03-09-2024");
  EXPECT_EQ(clock.timeText(), "13:45:30");
  EXPECT_EQ(clock.runSeconds(), 0);
  clock.advance(2.5);
  EXPECT_FLOAT_EQ(clock.secondsSinceMidnight(), 13 * 3600 + 45 * 60 + 32.5f);
  // timeText drops the half second that secondsSinceMidnight keeps: 30 + 2.5 = 32.5 reads as 32.
  EXPECT_EQ(clock.timeText(), "13:45:32");
  EXPECT_DOUBLE_EQ(clock.runSeconds(), 2.5);
  clock.advance(-10);  // time never runs back
  EXPECT_DOUBLE_EQ(clock.runSeconds(), 2.5);
}

// A null date marks a start text that must be refused. That case differs from a good moment only
// by the full stop after the seconds, so the whole text has to fit the format.
TEST(VirtualClock, MidnightWrapsTheSecondsAndAdvancesTheDate) {
  const struct {
    const char* legend;
    const char* start;
    double advance;
    const char* date;
    const char* time;
  } cases[] = {
      {"an ordinary night", "2024-03-09 23:59:58", 3, "03-10-2024", "00:00:01"},
      {"end of a month", "2023-04-30 23:59:59", 1, "05-01-2023", "00:00:00"},
      {"leap day", "2024-02-28 23:00:00", 3600, "02-29-2024", "00:00:00"},
      {"end of the year", "1999-12-31 23:59:59.", 0, nullptr, nullptr},
      {"new year", "1999-12-31 23:59:59", 2, "01-01-2000", "00:00:01"},
      {"a whole day on", "2024-03-09 10:00:00", 86400, "03-10-2024", "10:00:00"},
  };
  for (const auto& c : cases) {
    if (!c.date) {
      EXPECT_THROW(ProgramClock{c.start}, std::invalid_argument) << c.legend;
      continue;
    }
    ProgramClock clock(c.start);
    clock.advance(c.advance);
    EXPECT_EQ(clock.dateText(), c.date) << c.legend;
    EXPECT_EQ(clock.timeText(), c.time) << c.legend;
  }
  // Two seconds before midnight plus 3 gives 86401 seconds, and taking off the day's 86400 leaves
  // 1.
  ProgramClock clock("2024-03-09 23:59:58");
  clock.advance(3);
  EXPECT_FLOAT_EQ(clock.secondsSinceMidnight(), 1);
}

// The first five have the right form but name a day, month, hour or minute that does not exist,
// such as 29 February in 2023, which is no leap year. The last three break the form: no time,
// another date order, and a T in place of the blank.
TEST(VirtualClock, RefusesMomentsThatDoNotExist) {
  for (const char* start :
       {"2024-02-30 00:00:00", "2023-02-29 12:00:00", "2024-13-01 00:00:00", "2024-01-01 24:00:00",
        "2024-01-01 12:60:00", "2024-01-01", "01-01-2024 12:00:00", "2024-01-01T12:00:00"}) {
    EXPECT_THROW(ProgramClock{start}, std::invalid_argument) << start;
  }
}

// The clock stands at 23:59:51.25 when the time is set. The jump back to 08:15 neither changes the
// date nor counts as time run, and later advances go on from the new time.
TEST(VirtualClock, SetTimeOfDayMovesTheTimeButNotTheDateOrTheRunTime) {
  ProgramClock clock("2024-03-09 23:59:50");
  clock.advance(1.25);
  clock.setTimeOfDay("08:15:00");
  EXPECT_EQ(clock.timeText(), "08:15:00");
  EXPECT_EQ(clock.dateText(), "03-09-2024");
  EXPECT_FLOAT_EQ(clock.secondsSinceMidnight(), 8 * 3600 + 15 * 60);
  EXPECT_DOUBLE_EQ(clock.runSeconds(), 1.25);
  clock.advance(60);
  EXPECT_EQ(clock.timeText(), "08:16:00");
}

// A refused text must leave the clock as it was, which the last check proves after seven refusals.
// The form is strict: missing seconds or one trailing blank are enough for error 5.
TEST(VirtualClock, SetTimeOfDayRefusesTextThatIsNoTime) {
  ProgramClock clock("2024-03-09 12:00:00");
  for (const char* text : {"24:00:00", "12:60:00", "12:00:60", "12:00", "noon", "", "12:00:00 "}) {
    try {
      clock.setTimeOfDay(text);
      // Reached only when setTimeOfDay did not throw. An exception of another type is not caught
      // here and fails the test as well.
      ADD_FAILURE() << "accepted \"" << text << "\"";
    } catch (const PlatformError& error) {
      EXPECT_EQ(error.number(), 5) << text;
    }
  }
  EXPECT_EQ(clock.timeText(), "12:00:00");
}

TEST(RealClock, SetTimeOfDayLeavesTheSystemClockAlone) {
  ProgramClock clock;
  EXPECT_FALSE(clock.isVirtual());
  const std::time_t before = std::time(nullptr);
  tm local{};
  localtime_r(&before, &local);
  // Twelve hours away from now, so the program clock is plainly not the system clock.
  const int hour = (local.tm_hour + 12) % 24;
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", hour, local.tm_min, local.tm_sec);
  clock.setTimeOfDay(text);
  // Only the hour is compared, because minutes and seconds can move on between setting the clock
  // and reading it.
  EXPECT_EQ(clock.timeText().substr(0, 2), std::string(text).substr(0, 2));
  const std::time_t after = std::time(nullptr);
  EXPECT_LT(after - before, 3600);  // the system clock did not jump by twelve hours
  // The offset belongs to the one ProgramClock object. A new one starts from the system time
  // again, so its hour must differ from the hour set above.
  ProgramClock fresh;
  EXPECT_NE(fresh.timeText().substr(0, 2), std::string(text).substr(0, 2));
}

// Two clocks with the same start must give the same sequence, which keeps runs on the virtual
// clock repeatable. Zero is a permitted value, 1 is not.
TEST(Clock, RandomNumbersLieInZeroToOneAndRepeatOnTheVirtualClock) {
  ProgramClock first("2024-03-09 12:00:00"), second("2024-03-09 12:00:00");
  for (int i = 0; i < 10000; ++i) {
    const float value = first.random();
    ASSERT_GE(value, 0.0f);
    ASSERT_LT(value, 1.0f);
    ASSERT_EQ(value, second.random());
  }
}

TEST(Clock, CivilDaysRoundTrip) {
  EXPECT_EQ(ProgramClock::daysFromCivil(1970, 1, 1), 0);
  // The 30 years to 1 January 2000 have 30 x 365 days plus 7 leap days, 10957. January's 31 and
  // the 29 of February 2000 bring that to 11017, so the leap day of a century year is counted.
  EXPECT_EQ(ProgramClock::daysFromCivil(2000, 3, 1), 11017);
  // The range reaches about 2190 years to either side of 1970, so it includes negative day numbers
  // and years before year 1. Steps of 997 days keep the loop short while landing on changing days
  // and months.
  for (std::int64_t day = -800000; day < 800000; day += 997) {
    int y, m, d;
    ProgramClock::civilFromDays(day, y, m, d);
    ASSERT_EQ(ProgramClock::daysFromCivil(y, m, d), day);
  }
}

}  // namespace
}  // namespace velt
