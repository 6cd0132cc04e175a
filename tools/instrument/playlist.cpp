// The escapes, the replay form and the pacing shared by every mode.
#include "instrument/playlist.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "base/escaped_text.h"

namespace veltinst {

// The range and the whole-word test together decide: the message quotes the word, and a number of
// 0 leaves the line prefix out of it.
double readNumber(const std::string& word, int number, const char* what, double lowest,
                  double highest) {
  char* end = nullptr;
  const double value = std::strtod(word.c_str(), &end);
  // strtod stops at the first character it cannot use, so "12x" is refused because the end pointer
  // falls short of the word's end. An empty word would pass that test, hence its own check.
  if (word.empty() || end != word.c_str() + word.size() || value < lowest || value > highest) {
    throw InputError(number, "\"" + word + "\" is no " + what);
  }
  return value;
}

std::string decodeEscapes(std::string_view text) {
  std::string fault;
  std::optional<std::string> bytes = velt::unescapeText(text, fault);
  if (!bytes) throw InputError(0, fault);
  return *bytes;
}

std::string encodeEscapes(std::string_view bytes) {
  return velt::escapeText(bytes);
}

std::string replayText(const Playlist& playlist) {
  std::string text;
  for (const Chunk& chunk : playlist) {
    // Written in full, however large: a time cut short would replay at another moment.
    const int length = std::snprintf(nullptr, 0, "%.3f", chunk.seconds);
    std::string seconds(static_cast<std::size_t>(std::max(length, 0)), '\0');
    // The first call only measured: 12.5 becomes "12.500", length 6. The size passed is one more,
    // for the terminating zero; without it the last digit would be lost.
    std::snprintf(seconds.data(), seconds.size() + 1, "%.3f", chunk.seconds);
    text += seconds;
    text += '\t';
    text += encodeEscapes(chunk.bytes);
    text += '\n';
  }
  return text;
}

// Blank lines are kept as empty strings so that callers can count line numbers, but a final line
// end adds no extra line: "a\r\n\nb\n" gives "a", "" and "b".
std::vector<std::string> splitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(start, end - start));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

void applyPace(Playlist& playlist, const PaceOptions& pace) {
  // A speed of zero or less counts as 1, which also avoids dividing by zero. The start offset is
  // not scaled: start 5 and speed 2 move a chunk from 10 to 5 + 10 / 2 = 10.
  const double speed = pace.speed > 0 ? pace.speed : 1;
  for (Chunk& chunk : playlist) chunk.seconds = pace.startSeconds + chunk.seconds / speed;
}

}  // namespace veltinst
