// Text positions counted from 1, the way the line and record layouts count them.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace velt {

// count characters of text from position first (from 1); fewer, or none, past its end.
inline std::string midText(std::string_view text, int first, int count = -1) {
  if (first < 1) first = 1;
  if (first > static_cast<int>(text.size())) return {};
  const std::size_t available = text.size() - (first - 1);
  const std::size_t taken =
      count < 0 ? available : std::min<std::size_t>(available, static_cast<std::size_t>(count));
  return std::string(text.substr(first - 1, taken));
}

// The position (from 1) of the first what at or after position start, or 0.
inline int findFrom(std::string_view text, int start, std::string_view what) {
  if (start < 1) start = 1;
  if (start > static_cast<int>(text.size())) return 0;
  const std::size_t found = text.find(what, start - 1);
  return found == std::string_view::npos ? 0 : static_cast<int>(found) + 1;
}

inline bool beginsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

inline bool endsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Blank means no characters other than spaces.
inline bool isBlankText(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; });
}

inline std::string upperText(std::string_view text) {
  std::string upper(text);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return upper;
}

}  // namespace velt
