// Text helpers that every layer shares: columns and positions counted from 1 (as the record and
// line layouts count them), case, blanks, padding, beginnings and ends. They need nothing but the
// standard library, so the platform layer and the tools use them too.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace velt {

// --- columns and positions, counted from 1 ---

// Columns first..last of a text; columns past its end read as blanks.
std::string recordColumns(std::string_view text, std::size_t first, std::size_t last);

// count characters of text from position first (all the rest when count < 0); fewer, or none,
// past its end. A first below 1 counts as 1.
std::string midText(std::string_view text, int first, int count = -1);

// midText as a view into the text (no copy): keep the text alive, and unchanged, while the view
// is used.
inline std::string_view midView(std::string_view text, int first, int count = -1) {
  if (first < 1) first = 1;
  if (first > static_cast<int>(text.size())) return {};
  const std::size_t start = static_cast<std::size_t>(first - 1);
  const std::size_t available = text.size() - start;
  const std::size_t taken = count < 0 || static_cast<std::size_t>(count) > available
                                ? available
                                : static_cast<std::size_t>(count);
  return std::string_view(text.data() + start, taken);
}

// Columns first..last of a text as far as the text reaches (a view, no blanks added past its end).
inline std::string_view columnsWithin(std::string_view text, std::size_t first, std::size_t last) {
  if (first < 1) first = 1;
  if (first > text.size() || last < first) return {};
  const std::size_t end = last < text.size() ? last : text.size();
  return std::string_view(text.data() + (first - 1), end - (first - 1));
}

// The position of the first what at or after position start, or 0.
int findFrom(std::string_view text, int start, std::string_view what);

// The character at a column, upper-cased; a blank past the end of the text.
char upperAt(std::string_view text, std::size_t column);

// The last n characters of a text (the whole text when it is shorter).
std::string lastCharacters(std::string_view text, std::size_t n);

// --- case (ASCII letters only; other bytes stay as they are) ---

std::string upperCase(std::string_view text);
std::string lowerCase(std::string_view text);

// --- blanks ---
// The trims give a view into the text they are given: keep that text alive while the view is used
// (std::string(trimBlanks(...)) keeps a copy).

// The text without its leading and trailing blanks (spaces).
std::string_view trimBlanks(std::string_view text);
// The text without its leading and trailing blanks and tabs.
std::string_view trimBlanksAndTabs(std::string_view text);
// The text without its leading and trailing white space (blanks, tabs, line ends, ...).
std::string_view trimWhiteSpace(std::string_view text);
// The text without its trailing blanks.
std::string_view trimRight(std::string_view text);
// Exactly width characters: cut, or padded with blanks.
std::string padded(std::string_view text, std::size_t width);
// A whole number of 0 or more as exactly width digits: leading zeros, the highest digits cut.
std::string zeroPadded(long value, std::size_t width);
// Blank means no characters other than spaces (an empty text is blank).
bool isBlankText(std::string_view text);
// True when the text is not empty and holds only the digits 0 to 9.
bool allDigits(std::string_view text);
// The text's words (separated by blanks) in lines of at most width characters, one blank between
// words; a word longer than width stands on a line of its own. No line for a blank text.
std::vector<std::string> wrapWords(std::string_view text, std::size_t width);

// --- bytes from outside ---

// What stands in for a control byte (below a blank, or DEL) of a text heard on the air when the
// text goes to the TNC or into a file: such a byte could put the TNC into command mode (byte 3)
// or end a line early (CR), and an escape sequence in a file would be run by the terminal that
// shows it.
constexpr char controlByteStandIn = '.';
// A control byte: below a blank, or DEL.
inline bool isControlByte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7F;
}
// The text with every control byte replaced by controlByteStandIn (columns stay where they are).
std::string withoutControlBytes(std::string_view text);

// A text file saved by an editor may begin with the UTF-8 byte-order mark: the text without it.
constexpr std::string_view utf8ByteOrderMark = "\xEF\xBB\xBF";
std::string_view withoutByteOrderMark(std::string_view text);

// --- beginnings and ends ---

inline bool beginsWith(std::string_view text, std::string_view prefix) {
  return text.starts_with(prefix);
}
inline bool endsWith(std::string_view text, std::string_view suffix) {
  return text.ends_with(suffix);
}

}  // namespace velt
