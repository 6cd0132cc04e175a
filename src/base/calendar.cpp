// The calendar's one rule: the days of a month, leap years included (through <chrono>).
#include "base/calendar.h"

#include <chrono>

namespace velt {

int daysInMonth(int year, int month) {
  using namespace std::chrono;
  if (month < 1 || month > 12) return 31;
  const year_month_day_last last{std::chrono::year{year} /
                                 std::chrono::month{static_cast<unsigned>(month)} /
                                 std::chrono::last};
  return static_cast<int>(static_cast<unsigned>(last.day()));
}

}  // namespace velt
