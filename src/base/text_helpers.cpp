// Text helpers that every layer shares.
#include "base/text_helpers.h"

#include <cctype>

namespace velt {

std::string recordColumns(std::string_view text, std::size_t first, std::size_t last) {
  std::string out;
  for (std::size_t column = first; column <= last; ++column) {
    out.push_back(column <= text.size() ? text[column - 1] : ' ');
  }
  return out;
}

char upperAt(std::string_view text, std::size_t column) {
  if (column == 0 || column > text.size()) return ' ';
  return static_cast<char>(std::toupper(static_cast<unsigned char>(text[column - 1])));
}

std::string upperCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::string lastCharacters(std::string_view text, std::size_t n) {
  return std::string(text.size() <= n ? text : text.substr(text.size() - n));
}

}  // namespace velt
