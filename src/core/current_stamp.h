// The day-hour-minute stamp of the clock, "DDHHMM", and its forms, written into records and file
// names by every layer.
#pragma once

#include <string>

namespace velt {

struct CurrentStamp {
  std::string ddhhmm = "000000";
  std::string withBlank = "000000 ";
  std::string marked = "z000000";  // "z" or "@" + DDHHMM
  int day = 0, hour = 0, minute = 0;
};

}  // namespace velt
