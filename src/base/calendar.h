// The calendar's one rule: the days of a month, leap years included (through <chrono>).
#pragma once

namespace velt {

constexpr int minutesPerDay = 24 * 60;
constexpr double secondsPerDay = 24 * 60 * 60;

// The days of month 1..12 of a year of the Gregorian calendar (29 in the February of a leap
// year); 31 for a month outside 1..12.
int daysInMonth(int year, int month);

}  // namespace velt
