// The window size the operator chose, kept between runs in a small file of its own.
#pragma once

#include <optional>
#include <string>

namespace velt {

struct WindowSize {
  int width = 0;
  int height = 0;
  bool operator==(const WindowSize&) const = default;
};

// The smallest and largest sizes kept: a quarter of 640 x 480 up to eight times it.
constexpr WindowSize smallestWindowSize{320, 240};
constexpr WindowSize largestWindowSize{5120, 3840};

// Where the size is kept: $XDG_CONFIG_HOME/velt/window-size, or ~/.config/velt/window-size when
// XDG_CONFIG_HOME is unset or not an absolute path.
std::string windowSizeFile();

// The size kept in the file, one line "WIDTH HEIGHT". Nothing when the file is not there; a file
// that holds anything else (or a size outside the kept range) gives nothing and the reason in
// `fault`.
std::optional<WindowSize> readWindowSize(const std::string& path, std::string& fault);

// Keeps the size in the file, made with its folder, replaced whole (a temporary file renamed).
// False with the reason in `fault` when it cannot be written.
bool writeWindowSize(const std::string& path, WindowSize size, std::string& fault);

}  // namespace velt
