// Text helpers that every layer shares: columns of a record, case, blanks, the last characters.
// They need nothing but the standard library, so the platform layer and the tools use them too.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velt {

// Columns first..last (counted from 1) of a text; columns past its end read as blanks.
std::string recordColumns(std::string_view text, std::size_t first, std::size_t last);

// The character at a column (from 1), upper-cased; a blank past the end of the text.
char upperAt(std::string_view text, std::size_t column);

// The text with its letters upper-cased (ASCII letters only; other bytes stay as they are).
std::string upperCase(std::string_view text);

// The last n characters of a text (the whole text when it is shorter).
std::string lastCharacters(std::string_view text, std::size_t n);

}  // namespace velt
