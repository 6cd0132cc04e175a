// The station directory when --home is not given, and new stations made from the template.
#pragma once

#include <string>

namespace velt {

// The station template: share/velt/station beside an installed program (PREFIX/bin/velt reads
// PREFIX/share/velt/station), else the source tree's data/station for a program run from its build
// directory. "" when neither is there.
std::string findStationTemplate();

// A folder of the user's after the XDG base directories: $VARIABLE when it is an absolute path,
// else ~/underHome (userDirectory("XDG_CONFIG_HOME", ".config") is ~/.config).
std::string userDirectory(const char* variable, const char* underHome);

// The station of a run without --home and without a station in the current directory:
// $XDG_DATA_HOME/velt/station, or ~/.local/share/velt/station when XDG_DATA_HOME is unset or not
// an absolute path.
std::string defaultStationDirectory();

// Whether the directory holds a station: a map list "MAPLIST.vlt" (in any case).
bool holdsStation(const std::string& directory);

// Makes a station in the directory (made with its parents when missing) from the template. A
// directory that already holds a station is refused; files already there are kept, never
// overwritten. Throws std::runtime_error with the reason when it cannot.
void makeStation(const std::string& directory, const std::string& templateDirectory);

}  // namespace velt
