// Text helpers that every layer shares.
#include "base/text_helpers.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace velt {

namespace {

// The text between the first and the last character that is not one of the given ones.
std::string_view trimmedOf(std::string_view text, bool (*isTrimmed)(unsigned char)) {
  std::size_t first = 0, last = text.size();
  while (first < last && isTrimmed(static_cast<unsigned char>(text[first]))) ++first;
  while (last > first && isTrimmed(static_cast<unsigned char>(text[last - 1]))) --last;
  // When every character is trimmed, first and last meet and the view is empty.
  return text.substr(first, last - first);
}

bool isBlank(unsigned char c) {
  return c == ' ';
}
bool isBlankOrTab(unsigned char c) {
  return c == ' ' || c == '\t';
}
bool isWhiteSpace(unsigned char c) {
  // std::isspace follows the C locale and needs a value in unsigned char range, hence the
  // parameter type.
  return std::isspace(c) != 0;
}

}  // namespace

std::string recordColumns(std::string_view text, std::size_t first, std::size_t last) {
  // Checked first because the unsigned length below would wrap around.
  if (last < first) return {};
  std::string out(last - first + 1, ' ');
  // The result starts as blanks and only columns the text has are copied: columns 3 to 6 of "ABCD"
  // give "CD" and two blanks. first must be at least 1, as column - 1 is the index.
  for (std::size_t column = first; column <= last && column <= text.size(); ++column) {
    out[column - first] = text[column - 1];
  }
  return out;
}

std::string midText(std::string_view text, int first, int count) {
  return std::string(midView(text, first, count));
}

int findFrom(std::string_view text, int start, std::string_view what) {
  if (start < 1) start = 1;
  // A start past the end finds nothing, even when what is empty.
  if (start > static_cast<int>(text.size())) return 0;
  const std::size_t found = text.find(what, static_cast<std::size_t>(start - 1));
  // Back to counting from 1, which leaves 0 free for "not found": "AB" in "ABCAB" from position 2
  // is found at index 3 and gives 4.
  return found == std::string_view::npos ? 0 : static_cast<int>(found) + 1;
}

char upperAt(std::string_view text, std::size_t column) {
  // Column 0 reads as a blank too, which keeps column - 1 from wrapping.
  if (column == 0 || column > text.size()) return ' ';
  return static_cast<char>(std::toupper(static_cast<unsigned char>(text[column - 1])));
}

std::string lastCharacters(std::string_view text, std::size_t n) {
  return std::string(text.size() <= n ? text : text.substr(text.size() - n));
}

bool allDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

std::string zeroPadded(long value, std::size_t width) {
  std::string text(width, '0');
  for (std::size_t i = width; i > 0 && value > 0; --i) {
    text[i - 1] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
  return text;
}

std::string upperCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    // The range is compared by hand so that the locale has no say and bytes above ASCII stay
    // unchanged.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

std::string lowerCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

std::string_view trimBlanks(std::string_view text) {
  return trimmedOf(text, isBlank);
}

std::string_view trimBlanksAndTabs(std::string_view text) {
  return trimmedOf(text, isBlankOrTab);
}

std::string_view trimWhiteSpace(std::string_view text) {
  return trimmedOf(text, isWhiteSpace);
}

std::string_view trimRight(std::string_view text) {
  // Records end in long runs of blanks: eight at a time first.
  std::size_t end = text.size();
  while (end >= 8 && std::memcmp(text.data() + end - 8, "        ", 8) == 0) end -= 8;
  while (end > 0 && text[end - 1] == ' ') --end;
  // With "AB" and eleven blanks, end goes from 13 to 5 in one step of eight, then to 2 singly.
  return text.substr(0, end);
}

std::string padded(std::string_view text, std::size_t width) {
  std::string out(text.substr(0, std::min(width, text.size())));
  // The text is already cut to width, so this can only add blanks.
  out.resize(width, ' ');
  return out;
}

bool isBlankText(std::string_view text) {
  // Only spaces count: a tab makes the text not blank.
  return std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; });
}

std::vector<std::string> wrapWords(std::string_view text, std::size_t width) {
  std::vector<std::string> lines;
  std::string line;
  while (!text.empty()) {
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) break;
    text.remove_prefix(start);
    const std::string_view word = text.substr(0, text.find(' '));
    text.remove_prefix(word.size());
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      lines.push_back(std::move(line));
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

std::string withoutControlBytes(std::string_view text) {
  std::string out(text);
  std::replace_if(out.begin(), out.end(), isControlByte, controlByteStandIn);
  return out;
}

std::string_view withoutByteOrderMark(std::string_view text) {
  if (text.starts_with(utf8ByteOrderMark)) text.remove_prefix(utf8ByteOrderMark.size());
  return text;
}

}  // namespace velt
