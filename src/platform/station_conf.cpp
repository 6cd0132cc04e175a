// velt.conf: read at start-up, before the station's ports are opened; written commented out by
// --new-station.
#include "platform/station_conf.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/text_helpers.h"

namespace velt {

namespace fs = std::filesystem;

namespace {

// A key of the file: letters, digits and "-".
bool keyCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
}

std::string keyList() {
  std::string list;
  const std::vector<std::string>& keys = stationConfKeys();
  for (std::size_t i = 0; i < keys.size(); ++i) {
    list += (i == 0 ? "" : i + 1 == keys.size() ? " and " : ", ") + keys[i];
  }
  return list;
}

}  // namespace

const std::vector<std::string>& stationConfKeys() {
  static const std::vector<std::string> keys = {"com1",  "com2", "com1-log", "com2-log",
                                                "scale", "air",  "keep-days"};
  return keys;
}

StationConfError stationConfError(const StationConf& conf, int line, const std::string& reason) {
  return StationConfError(conf.path + ":" + std::to_string(line) + ": " + reason);
}

StationConf parseStationConf(std::string_view text, const std::string& path) {
  StationConf conf;
  conf.path = path;
  int number = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view raw = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++number;
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    const std::string_view line = trimBlanksAndTabs(raw);
    if (line.empty() || line.front() == '#') continue;
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
      throw stationConfError(conf, number, "\"" + std::string(line) + "\" is not key = value");
    }
    StationSetting setting;
    setting.key = std::string(trimBlanksAndTabs(line.substr(0, equals)));
    setting.value = std::string(trimBlanksAndTabs(line.substr(equals + 1)));
    setting.line = number;
    if (setting.key.empty() || !std::all_of(setting.key.begin(), setting.key.end(), keyCharacter)) {
      throw stationConfError(conf, number, "\"" + std::string(line) + "\" is not key = value");
    }
    const std::vector<std::string>& keys = stationConfKeys();
    if (std::find(keys.begin(), keys.end(), setting.key) == keys.end()) {
      throw stationConfError(conf, number,
                             "unknown key \"" + setting.key + "\" (the keys are " + keyList() + ")");
    }
    for (const StationSetting& earlier : conf.settings) {
      if (earlier.key == setting.key) {
        throw stationConfError(conf, number,
                               setting.key + " is set again (first on line " +
                                   std::to_string(earlier.line) + ")");
      }
    }
    if (setting.value.empty()) throw stationConfError(conf, number, setting.key + " needs a value");
    conf.settings.push_back(std::move(setting));
  }
  return conf;
}

StationConf readStationConf(const std::string& stationDirectory) {
  const std::string path = stationDirectory.empty() || stationDirectory.back() == '/'
                               ? stationDirectory + stationConfName
                               : stationDirectory + "/" + stationConfName;
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (!fs::exists(status)) return StationConf{path, {}};
  if (fs::is_directory(status)) throw StationConfError(path + ": a folder has that name");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw StationConfError(path + ": cannot be read: " + std::strerror(errno));
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) throw StationConfError(path + ": cannot be read: " + std::strerror(errno));
  return parseStationConf(text.str(), path);
}

std::string stationConfText() {
  return R"(# velt.conf: the devices of this station, read every time velt starts.
# One "key = value" a line; a line beginning with "#" is a comment. Remove the "#" in front of
# a key to use it. An option on the command line (--com1, --scale, ...) wins over its key here.
# A relative file name here is taken from this station directory.

# The TNC: what stands behind "COM1:" (the port the first-time questions call 1).
#   a TNC that prints monitor lines, on a serial or USB port:   com1 = /dev/ttyUSB0
#   the same TNC on a network terminal server:                  com1 = tcp:192.168.1.20:4001
#   a KISS TNC on a serial or USB port (9600 baud unless @BAUD): com1 = kiss:/dev/ttyACM0@9600
#   a soundcard modem's KISS port on TCP:                       com1 = kiss-tcp:localhost:8001
#   a network feed (its passcode in PASSCODE.vlt, mode 0600):   com1 = feed:HOST:14580
#   a recording played back (SECONDS<TAB>TEXT lines):           com1 = replay:traffic.rpl
#   nothing:                                                    com1 = none
# Without this key COM1 is /dev/ttyS0.
# com1 = /dev/ttyUSB0

# The instrument (GPS, weather station, direction finder): what stands behind "COM2:".
#   an NMEA-0183 GPS on a serial or USB port:                   com2 = /dev/ttyUSB1
#   the GPS that gpsd serves on this machine (or gpsd:HOST:PORT): com2 = gpsd
#   nothing:                                                    com2 = none
# Without this key COM2 is /dev/ttyS1.
# com2 = none

# Every byte the station writes to a port, raw, in a file.
# com1-log = com1-written.log
# com2-log = com2-written.log

# The window: N times 640 x 480 (1 to 8). Without it the window opens at the size it had last.
# scale = 2

# The forms of the station's own packets: classic, or today (= @ positions, ; objects,
# :CALL     : messages). Without it the configuration's SETUP Air setting holds.
# air = today

# How many days of beacon logs (LOGS/BL*.LOG) and track histories (HSTS/TK*.HST) to keep: files
# older than that are removed at start-up and every hour. "all" (the default) keeps every file.
# keep-days = all
)";
}

}  // namespace velt
