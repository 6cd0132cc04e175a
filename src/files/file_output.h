// Writing a station file (track history, beacon log, backup) whole or not at all.
#pragma once

#include <string>
#include <string_view>

namespace velt {

struct DataStore;

// Writes contents as the file dosPath: a new file in the same folder, then renamed over the old
// one, so the old file stays whole until the new one is complete. Returns true when the file was
// written. A missing folder goes to the error trap ("ERROR! Check your VELT SUBDIRECTORIES"); any
// other failure (a full disk, a folder that may not be written, a bad name) writes its reason on
// row 23 in a warning frame and says that the old file is kept. Nothing in memory is changed.
bool writeStationFile(DataStore& store, std::string_view dosPath, std::string_view contents);

// The DOS path of a station file in its folder ("HSTS", "LOGS", "BAKS"): a name that begins with a
// drive letter and a colon, or with "\" or ".", is used as given.
std::string inStationFolder(std::string_view name, std::string_view folder);

}  // namespace velt
