// Fuzz target: a station's velt.conf, read and taken into a command line as start-up takes it.
// Whatever the file holds, a setting the reader keeps is a known key with a value without blanks
// around it, once, in the order of its lines; a refusal names the file and a line.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "app/command_line.h"
#include "platform/station_conf.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string path = "/station/velt.conf";
  velt::StationConf conf;
  try {
    conf = velt::parseStationConf(text, path);
  } catch (const velt::StationConfError& error) {
    if (std::string_view(error.what()).substr(0, path.size() + 1) != path + ":") std::abort();
    return 0;
  }
  const auto& keys = velt::stationConfKeys();
  std::set<std::string> seen;
  int lastLine = 0;
  for (const velt::StationSetting& setting : conf.settings) {
    if (std::find(keys.begin(), keys.end(), setting.key) == keys.end()) std::abort();
    if (!seen.insert(setting.key).second) std::abort();
    if (setting.value.empty() || setting.value.front() == ' ' || setting.value.back() == ' ') {
      std::abort();
    }
    if (setting.line <= lastLine) std::abort();
    lastLine = setting.line;
  }
  velt::CommandLine line = velt::parseCommandLine({"--home", "/station", "--scale", "2"});
  try {
    velt::applyStationConf(line, conf);
  } catch (const velt::StationConfError& error) {
    if (std::string_view(error.what()).substr(0, path.size() + 1) != path + ":") std::abort();
    return 0;
  }
  // The command line's --scale wins over the file's.
  if (line.platform.windowScale != 2) std::abort();
  return 0;
}
