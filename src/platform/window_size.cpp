// The window size kept between runs.
#include "platform/window_size.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/station_home.h"

namespace velt {

namespace fs = std::filesystem;

std::string windowSizeFile() {
  return (fs::path(userDirectory("XDG_CONFIG_HOME", ".config")) / "velt/window-size").string();
}

std::optional<WindowSize> readWindowSize(const std::string& path, std::string& fault) {
  // An empty fault with no size returned therefore means that the file could not be opened, while
  // a bad content sets a reason.
  fault.clear();
  std::ifstream file(path);
  if (!file) return std::nullopt;
  std::string line;
  std::getline(file, line);
  std::istringstream words(line);
  WindowSize size;
  std::string rest;
  // The extra read has to fail: "640 480 x" is refused for its third word, "640x480" because no
  // number follows 640. Later lines are not looked at.
  const bool twoNumbers = static_cast<bool>(words >> size.width >> size.height) && !(words >> rest);
  if (!twoNumbers) {
    fault = "not a window size (\"WIDTH HEIGHT\")";
    return std::nullopt;
  }
  if (size.width < smallestWindowSize.width || size.height < smallestWindowSize.height ||
      size.width > largestWindowSize.width || size.height > largestWindowSize.height) {
    fault = "the window size " + std::to_string(size.width) + " x " + std::to_string(size.height) +
            " is outside 320 x 240 to 5120 x 3840";
    return std::nullopt;
  }
  return size;
}

bool writeWindowSize(const std::string& path, WindowSize size, std::string& fault) {
  const fs::path target(path);
  std::error_code error;
  // For a bare file name there is no folder to make, and the error code stays clear.
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), error);
  if (error) {
    fault = "cannot make " + target.parent_path().string() + ": " + error.message();
    return false;
  }
  // The temporary file lies in the target's own folder, so the rename need not cross file systems.
  const std::string temporary = path + ".new";
  {
    // The inner scope closes the file before it is renamed.
    std::ofstream file(temporary, std::ios::trunc);
    file << size.width << ' ' << size.height << '\n';
    // Flushing brings a failed write, such as on a full disk, into the stream state before it is
    // tested.
    file.flush();
    if (!file) {
      fault = "cannot write " + temporary + ": " + std::strerror(errno);
      std::remove(temporary.c_str());
      return false;
    }
  }
  fs::rename(temporary, target, error);
  if (error) {
    fault = "cannot replace " + path + ": " + error.message();
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace velt
