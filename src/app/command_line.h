// The command line of velt: the configuration extension and the options of a Linux run.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/settings.h"
#include "platform/platform.h"
#include "platform/station_conf.h"

namespace velt {

struct CommandLine {
  PlatformOptions platform;
  bool headless = false;
  bool help = false;
  bool version = false;
  // --home was given; without it the station is the current directory (when it holds one) or the
  // default station directory.
  bool homeGiven = false;
  // --new-station DIR: make a station there from the template and end.
  std::string newStation;
  // The options given, by their names ("com1"): velt.conf sets only the others.
  std::vector<std::string> givenOptions;
  // --air (or velt.conf's air): the forms on the air, over the configuration's setting; unset
  // without either.
  std::optional<AirForms> air;
  // The DOS command line handed to start-up: the "/XXX" argument, or empty.
  std::string dosCommandLine;
  // Empty when the command line is good; otherwise what is wrong with it.
  std::string error;
};

// Reads the arguments (without the program name). The first argument that begins with "/" and is
// not the value of an option selects the configuration extension; only the three characters after
// the "/" count.
CommandLine parseCommandLine(const std::vector<std::string>& arguments);

// Takes the settings of the station's velt.conf for which the command line gave no option.
// Throws StationConfError ("PATH:LINE: reason") for a value that cannot be used.
void applyStationConf(CommandLine& line, const StationConf& conf);

// The --help text.
std::string usageText();

// The --version text.
std::string versionLine();

}  // namespace velt
