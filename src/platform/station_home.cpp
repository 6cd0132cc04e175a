// Where the station lives: the installed template, the default station directory, new stations.
#include "platform/station_home.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "base/text_helpers.h"
#include "platform/station_conf.h"

namespace velt {

namespace fs = std::filesystem;

namespace {

bool isTemplate(const fs::path& directory) {
  // With an error code, a missing or unreadable path counts as no template instead of throwing.
  std::error_code ignored;
  return fs::is_directory(directory, ignored) && holdsStation(directory.string());
}

}  // namespace

std::string findStationTemplate() {
  std::error_code error;
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  if (!error) {
    // Drops the program's name and its directory, so /usr/bin/NAME looks under /usr. An absolute
    // VELT_DATA_DIR replaces that prefix altogether. Where the link cannot be read, only the
    // source tree is tried.
    const fs::path installed = program.parent_path().parent_path() / VELT_DATA_DIR / "velt/station";
    if (isTemplate(installed)) return installed.lexically_normal().string();
  }
  const fs::path source = fs::path(VELT_SOURCE_DIR) / "data/station";
  if (isTemplate(source)) return source.string();
  return {};
}

std::string userDirectory(const char* variable, const char* underHome) {
  const char* named = std::getenv(variable);
  // A relative value is ignored as if unset, so the result does not depend on the working
  // directory.
  if (named && fs::path(named).is_absolute()) return named;
  const char* home = std::getenv("HOME");
  // An unset or empty HOME falls back to the current directory.
  return (fs::path(home && *home ? home : ".") / underHome).string();
}

std::string defaultStationDirectory() {
  return (fs::path(userDirectory("XDG_DATA_HOME", ".local/share")) / "velt/station").string();
}

bool holdsStation(const std::string& directory) {
  std::error_code error;
  // A directory that is missing or cannot be opened yields no entries, so the answer is false.
  // Stepping with increment(error) keeps a read failure from throwing.
  for (fs::directory_iterator entry(directory, error), end; !error && entry != end;
       entry.increment(error)) {
    // Letter case is ignored, so "maplist.vlt" counts as well.
    if (upperCase(entry->path().filename().string()) == "MAPLIST.VLT") return true;
  }
  return false;
}

void makeStation(const std::string& directory, const std::string& templateDirectory) {
  if (templateDirectory.empty() || !isTemplate(templateDirectory)) {
    throw std::runtime_error("no station template (share/velt/station) was found");
  }
  if (holdsStation(directory)) {
    throw std::runtime_error(directory +
                             " already holds a station (MAPLIST.vlt); nothing was changed");
  }
  std::error_code error;
  fs::create_directories(directory, error);
  if (error) throw std::runtime_error("cannot make " + directory + ": " + error.message());
  fs::copy(templateDirectory, directory,
           fs::copy_options::recursive | fs::copy_options::skip_existing, error);
  if (error) {
    throw std::runtime_error("cannot copy the station template into " + directory + ": " +
                             error.message());
  }
  // The station's devices start commented out: the file says what each key does.
  const fs::path conf = fs::path(directory) / stationConfName;
  if (!fs::exists(conf, error)) {
    std::ofstream out(conf, std::ios::binary);
    out << stationConfText();
    if (!out) throw std::runtime_error("cannot write " + conf.string());
  }
  // The copies are the station's own: a template installed read-only must not leave files that
  // the station refuses to save over.
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(directory, error)) {
    fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add, error);
  }
}

}  // namespace velt
