// The program clock: real local time or a virtual clock, with the time-of-day offset.
#include "platform/clock.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <stdexcept>

#include "base/calendar.h"
#include "platform/platform_error.h"

namespace velt {

// Keeps two measures of time: the local date and time of day, and the seconds the program has run.
// localSeconds puts the real and the virtual clock on one scale, local civil time counted in
// seconds from 1970-01-01, which dateText, timeText and secondsSinceMidnight split into days and
// remainder. A virtual clock moves its run time only through advance and advanceTo; a real one
// follows the system. setTimeOfDay changes offsetSeconds_ alone, so runSeconds does not jump with
// it. localClockNow stands apart: it encodes the system's local time as if it were UTC and knows
// neither virtual time nor offset.
std::time_t localClockNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return timegm(&local);
}
namespace {

// The steady clock ignores changes of the system time, but its origin is arbitrary, so only
// differences between two readings mean anything.
std::int64_t steadyNanoseconds() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Reads an unsigned field of 1..maxDigits digits at text[pos]; false when there is none.
bool readField(std::string_view text, std::size_t& pos, int maxDigits, int& value) {
  // Surplus digits stay unread for the next check to reject: "123" as an hour leaves "3" where the
  // colon is due. A single digit is accepted.
  int digits = 0;
  value = 0;
  while (pos < text.size() && digits < maxDigits && text[pos] >= '0' && text[pos] <= '9') {
    value = value * 10 + (text[pos] - '0');
    ++pos;
    ++digits;
  }
  return digits > 0;
}

bool expect(std::string_view text, std::size_t& pos, char c) {
  if (pos >= text.size() || text[pos] != c) return false;
  ++pos;
  return true;
}

std::string twoDigits(int value) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", value % 100);
  return text;
}

}  // namespace

// Days from 1970-01-01, negative before it. Years are counted from 1 March, which puts the leap
// day at the end of the year; 1970-01-01 thus lies in year 1969, era 4, at day 135080 of the era,
// and 4 x 146097 + 135080 - 719468 = 0.
std::int64_t ProgramClock::daysFromCivil(int year, int month, int day) {
  year -= month <= 2;
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const unsigned yearOfEra = static_cast<unsigned>(year - era * 400);
  // With March as month 0, (153 x month + 2) / 5 is the number of days before the month: 0 for
  // March, 31 for April, 61 for May.
  const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

void ProgramClock::civilFromDays(std::int64_t days, int& year, int& month, int& day) {
  days += 719468;
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const unsigned dayOfEra = static_cast<unsigned>(days - era * 146097);
  // The corrections take out the leap days before the division by 365. On the era's last day,
  // 146096 - 100 + 4 - 1 = 145999 still gives year 399; without the final 1 it would give 400.
  const unsigned yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const unsigned mp = (5 * dayOfYear + 2) / 153;
  day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(yearOfEra + era * 400 + (month <= 2));
}

ProgramClock::ProgramClock(std::string_view virtualStart)
    : virtual_(!virtualStart.empty()), realStartNanoseconds_(steadyNanoseconds()) {
  if (!virtual_) {
    generator_.seed(std::random_device{}());
    return;
  }
  // The fixed seed makes random() repeat the same sequence in every run with a virtual clock.
  generator_.seed(5489u);
  std::size_t pos = 0;
  int year, month, day, hour, minute, second;
  const bool shaped = readField(virtualStart, pos, 4, year) && expect(virtualStart, pos, '-') &&
                      readField(virtualStart, pos, 2, month) && expect(virtualStart, pos, '-') &&
                      readField(virtualStart, pos, 2, day) && expect(virtualStart, pos, ' ') &&
                      readField(virtualStart, pos, 2, hour) && expect(virtualStart, pos, ':') &&
                      readField(virtualStart, pos, 2, minute) && expect(virtualStart, pos, ':') &&
                      readField(virtualStart, pos, 2, second) && pos == virtualStart.size();
  // The shape test must come first: a failed field ends the chain above and leaves the later
  // variables unset. The month is likewise tested before daysInMonth uses it.
  if (!shaped || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) ||
      hour > 23 || minute > 59 || second > 59) {
    throw std::invalid_argument("the virtual clock needs \"YYYY-MM-DD HH:MM:SS\", not \"" +
                                std::string(virtualStart) + "\"");
  }
  virtualLocalSeconds_ = static_cast<double>(daysFromCivil(year, month, day)) * secondsPerDay +
                         hour * 3600.0 + minute * 60.0 + second;
}

double ProgramClock::localSeconds() const {
  if (virtual_) return virtualLocalSeconds_ + advancedSeconds_ + offsetSeconds_;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  // Rebuilding the count from local calendar fields makes whole multiples of secondsPerDay fall on
  // local midnight, which the splitting methods rely on.
  const double day =
      static_cast<double>(daysFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday));
  return day * secondsPerDay + local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec +
         now.tv_nsec * 1e-9 + offsetSeconds_;
}

float ProgramClock::secondsSinceMidnight() const {
  const double local = localSeconds();
  // floor keeps the remainder from going negative for dates before 1970, where the count itself is
  // negative.
  double sinceMidnight = local - std::floor(local / secondsPerDay) * secondsPerDay;
  auto seconds = static_cast<float>(sinceMidnight);
  // A reading a hair before midnight may round up to 86400 in single precision; it is midnight.
  if (seconds >= static_cast<float>(secondsPerDay)) seconds = 0;
  return seconds;
}

std::string ProgramClock::dateText() const {
  int year, month, day;
  civilFromDays(static_cast<std::int64_t>(std::floor(localSeconds() / secondsPerDay)), year, month,
                day);
  char text[16];
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", month, day, year);
  return text;
}

std::string ProgramClock::timeText() const {
  const double local = localSeconds();
  // The fraction is dropped, not rounded, so 23:59:59.9 still reads 23:59:59.
  const auto whole = static_cast<std::int64_t>(
      std::floor(local - std::floor(local / secondsPerDay) * secondsPerDay));
  const int sinceMidnight = static_cast<int>(whole % 86400);
  return twoDigits(sinceMidnight / 3600) + ":" + twoDigits(sinceMidnight / 60 % 60) + ":" +
         twoDigits(sinceMidnight % 60);
}

void ProgramClock::setTimeOfDay(std::string_view hhmmss) {
  std::size_t pos = 0;
  int hour, minute, second;
  const bool shaped = readField(hhmmss, pos, 2, hour) && expect(hhmmss, pos, ':') &&
                      readField(hhmmss, pos, 2, minute) && expect(hhmmss, pos, ':') &&
                      readField(hhmmss, pos, 2, second) && pos == hhmmss.size();
  if (!shaped || hour > 23 || minute > 59 || second > 59) {
    throw PlatformError(dosError::illegalFunctionCall,
                        "not a time of day: \"" + std::string(hhmmss) + "\"");
  }
  const double local = localSeconds();
  const double midnight = std::floor(local / secondsPerDay) * secondsPerDay;
  // The new reading is the given second of today, with the fraction starting at 0.
  offsetSeconds_ += midnight + hour * 3600.0 + minute * 60.0 + second - local;
}

double ProgramClock::runSeconds() const {
  if (virtual_) return advancedSeconds_;
  return static_cast<double>(steadyNanoseconds() - realStartNanoseconds_) * 1e-9;
}

// Does nothing on a real clock, and a negative step is ignored, so run time cannot go back.
void ProgramClock::advance(double seconds) {
  if (virtual_ && seconds > 0) advancedSeconds_ += seconds;
}

// The target is on the runSeconds scale, not a time of day; one already passed changes nothing, so
// advanceTo(10) at 12 leaves 12.
void ProgramClock::advanceTo(double runSeconds) {
  if (virtual_ && runSeconds > advancedSeconds_) advancedSeconds_ = runSeconds;
}

float ProgramClock::random() {
  // 24 random bits make every float of [0, 1) on a 2^-24 grid equally likely and never 1.
  return static_cast<float>(generator_() >> 8) * (1.0f / 16777216.0f);
}

}  // namespace velt
