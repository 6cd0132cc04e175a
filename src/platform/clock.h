// The program clock: seconds since midnight, date and time texts, the run time and random numbers,
// on the real local clock or on a virtual clock that moves only when the program waits.
#pragma once

#include <cstdint>
#include <ctime>
#include <random>
#include <string>
#include <string_view>

namespace velt {

// The local wall-clock time as seconds whose UTC reading is the local reading: the clock of an
// emulated TNC (MSTAMP, DAYTIME).
std::time_t localClockNow();

class ProgramClock {
 public:
  // The real clock when virtualStart is empty; otherwise a virtual clock starting at virtualStart,
  // "YYYY-MM-DD HH:MM:SS" (throws std::invalid_argument when the text is not such a moment).
  explicit ProgramClock(std::string_view virtualStart = {});

  bool isVirtual() const { return virtual_; }

  // Seconds since midnight of the program clock, with fractions; 0 again at midnight.
  float secondsSinceMidnight() const;
  // "MM-DD-YYYY" and "HH:MM:SS" of the program clock.
  std::string dateText() const;
  std::string timeText() const;
  // Sets the time of day of the program clock only (an offset to the system clock, which is never
  // touched); the date stays. Throws PlatformError(5) when the text is not "HH:MM:SS" (hours 0-23,
  // minutes and seconds 0-59; "H:M:S" with one-digit fields is taken as well).
  void setTimeOfDay(std::string_view hhmmss);

  // Seconds of program time since the start of the run; never wraps and ignores setTimeOfDay.
  double runSeconds() const;
  // Moves the virtual clock on by the given seconds (negative values count as 0). The real clock
  // ignores it.
  void advance(double seconds);
  // Moves the virtual clock on to exactly that run time (an earlier time changes nothing).
  void advanceTo(double runSeconds);

  // A random number in [0, 1). The virtual clock draws from a fixed seed, so a run repeats exactly.
  float random();

  // Days since 1970-01-01 of a civil date and back (proleptic Gregorian calendar).
  static std::int64_t daysFromCivil(int year, int month, int day);
  static void civilFromDays(std::int64_t days, int& year, int& month, int& day);

 private:
  // Seconds since 1970-01-01 00:00 local time of the program clock.
  double localSeconds() const;

  bool virtual_;
  double virtualLocalSeconds_ = 0;  // the virtual clock's reading without the offset
  double advancedSeconds_ = 0;      // how far the virtual clock has moved
  double offsetSeconds_ = 0;        // setTimeOfDay's offset
  std::int64_t realStartNanoseconds_ = 0;
  std::mt19937 generator_;
};

}  // namespace velt
