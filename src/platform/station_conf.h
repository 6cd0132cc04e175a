// velt.conf: the station's devices and keeping rules, kept in its station directory.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace velt {

// The file's name in the station directory.
constexpr const char* stationConfName = "velt.conf";

// One "key = value" line of the file.
struct StationSetting {
  std::string key;
  std::string value;
  int line = 0;  // its line number, from 1
};

struct StationConf {
  std::string path;  // the file as the user names it (the station directory + "/velt.conf")
  std::vector<StationSetting> settings;  // in the order of the file
};

// A line of the file that cannot be read; what() is "PATH:LINE: reason".
class StationConfError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The message of a setting the program cannot use: "PATH:LINE: reason".
StationConfError stationConfError(const StationConf& conf, int line, const std::string& reason);

// The keys the file may hold, in the order the commented file names them.
const std::vector<std::string>& stationConfKeys();

// Reads velt.conf of the station directory. A missing file gives no settings. Blank lines and
// lines whose first character other than a blank is "#" are passed over; every other line is
// "key = value" (blanks around both removed) with a key of stationConfKeys, each key at most once.
// Throws StationConfError for any other line and for a file that is there but cannot be read.
StationConf readStationConf(const std::string& stationDirectory);
// The same rules for the text of a file, whose messages name it as path.
StationConf parseStationConf(std::string_view text, const std::string& path);

// The file a new station starts with: every key commented out, with what it does.
std::string stationConfText();

}  // namespace velt
