// What the station knows of the names in its folders: a DOS name is matched without regard to
// case, and a folder of 100,000 files is read once, not at every new name.
#pragma once

#include <ctime>
#include <filesystem>
#include <map>
#include <string>

namespace velt {

class FolderNames {
 public:
  // The entry of the folder with this name: the exact name when it exists, otherwise the first
  // name (in sorted order) equal to it without regard to case, otherwise the name as written. The
  // folder is read the first time and again only when it was changed other than through added.
  std::string entry(const std::filesystem::path& folder, const std::string& name);
  // The program itself has just made this name in the folder (a file created, or renamed to it),
  // or, with an empty name, changed the folder without adding a name (a rename over a file there,
  // a temporary file removed again).
  void added(const std::filesystem::path& folder, const std::string& name);
  // Names have gone from the folder: it is read again when next needed.
  void forget(const std::filesystem::path& folder);

 private:
  struct Folder {
    std::timespec modified{};              // the folder's change time when its names were known
    // The names not in capitals alone, by their capitals: the first such entry.
    std::map<std::string, std::string> byUpperCase;
  };
  std::map<std::string, Folder, std::less<>> folders_;
};

}  // namespace velt
