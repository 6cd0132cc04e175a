// Bytes written as hex pairs in the AX.25 tests ("C0 00 AC 8A"), and back.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace velt::ax25::testing {

inline std::string hexBytes(std::string_view hex) {
  std::string bytes;
  std::string pair;
  for (char c : hex) {
    if (c == ' ') continue;
    pair += c;
    if (pair.size() == 2) {
      bytes += static_cast<char>(std::stoi(pair, nullptr, 16));
      pair.clear();
    }
  }
  return bytes;
}

inline std::string hexText(std::string_view bytes) {
  std::string text;
  for (char c : bytes) {
    char pair[4];
    std::snprintf(pair, sizeof pair, "%s%02X", text.empty() ? "" : " ",
                  static_cast<unsigned char>(c));
    text += pair;
  }
  return text;
}

}  // namespace velt::ax25::testing
