// The names of the station's folders, read once and then kept up to date by the program's own
// writes.
#include "platform/folder_names.h"

#include <sys/stat.h>

#include <ctime>

#include "base/text_helpers.h"

namespace velt {

namespace fs = std::filesystem;

namespace {

// The folder's last change (of its names), false when it is no folder.
bool folderChanged(const fs::path& folder, std::timespec& modified) {
  struct stat status {};
  if (::stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) return false;
  modified = status.st_mtim;
  return true;
}

// The folder's key: its path without a "/" at the end ("home/" and "home" are one folder).
std::string folderKey(const fs::path& folder) {
  std::string key = folder.native();
  while (key.size() > 1 && key.back() == '/') key.pop_back();
  return key;
}

// The change time of a folder read too soon after a change: the next look reads it again.
constexpr std::timespec unknownTime{-1, 0};

bool sameTime(const std::timespec& a, const std::timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

}  // namespace

std::string FolderNames::entry(const fs::path& folder, const std::string& name) {
  std::error_code error;
  if (fs::exists(folder / name, error)) return name;
  // Capitals sort before small letters: the name in capitals, when it is there, is the first of
  // its kind. The station's own names are all capitals, so the kept names are only the others.
  const std::string upper = upperCase(name);
  if (upper != name && fs::exists(folder / upper, error)) return upper;
  std::timespec modified{};
  if (!folderChanged(folder, modified)) return name;
  auto known = folders_.find(folderKey(folder));
  if (known == folders_.end() || !sameTime(known->second.modified, modified)) {
    // Read with the change time taken before: a name made while reading makes the next look read
    // the folder again. So does a change within the last second, which a name made in the same
    // tick of the file system's clock would not change.
    Folder read;
    std::timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    read.modified = now.tv_sec - modified.tv_sec > 1 ? modified : unknownTime;
    for (const fs::directory_entry& item : fs::directory_iterator(folder, error)) {
      const std::string found = item.path().filename().string();
      const std::string foundUpper = upperCase(found);
      if (foundUpper == found) continue;
      auto [place, fresh] = read.byUpperCase.try_emplace(foundUpper, found);
      if (!fresh && found < place->second) place->second = found;
    }
    if (error) return name;
    known = folders_.insert_or_assign(folderKey(folder), std::move(read)).first;
  }
  const auto match = known->second.byUpperCase.find(upper);
  return match == known->second.byUpperCase.end() ? name : match->second;
}

void FolderNames::added(const fs::path& folder, const std::string& name) {
  const auto known = folders_.find(folderKey(folder));
  if (known == folders_.end()) return;
  std::timespec modified{};
  if (!folderChanged(folder, modified)) {
    folders_.erase(known);
    return;
  }
  // The program's own change is newer than the reading: from now on a change of the time is
  // another program's.
  known->second.modified = modified;
  const std::string upper = upperCase(name);
  if (name.empty() || upper == name) return;
  auto [place, fresh] = known->second.byUpperCase.try_emplace(upper, name);
  if (!fresh && name < place->second) place->second = name;
}

void FolderNames::forget(const fs::path& folder) {
  const auto known = folders_.find(folderKey(folder));
  if (known != folders_.end()) folders_.erase(known);
}

}  // namespace velt
