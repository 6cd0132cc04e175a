// The escapes, the replay form and the pacing shared by every mode.
#include "instrument/playlist.h"

#include <cstdio>

namespace veltinst {

namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string decodeEscapes(std::string_view text) {
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      bytes += text[i];
      continue;
    }
    if (i + 1 >= text.size()) throw InputError(0, "a backslash ends the text");
    const char kind = text[++i];
    switch (kind) {
      case 'r':
        bytes += '\r';
        break;
      case 'n':
        bytes += '\n';
        break;
      case 't':
        bytes += '\t';
        break;
      case '\\':
        bytes += '\\';
        break;
      case 'x': {
        const int high = i + 1 < text.size() ? hexValue(text[i + 1]) : -1;
        const int low = i + 2 < text.size() ? hexValue(text[i + 2]) : -1;
        if (high < 0 || low < 0) throw InputError(0, "\\x needs two hexadecimal digits");
        bytes += static_cast<char>(high * 16 + low);
        i += 2;
        break;
      }
      default:
        throw InputError(0, std::string("unknown escape \\") + kind);
    }
  }
  return bytes;
}

std::string encodeEscapes(std::string_view bytes) {
  std::string text;
  for (unsigned char c : bytes) {
    switch (c) {
      case '\r':
        text += "\\r";
        break;
      case '\n':
        text += "\\n";
        break;
      case '\t':
        text += "\\t";
        break;
      case '\\':
        text += "\\\\";
        break;
      default:
        if (c < 0x20 || c >= 0x7f) {
          char hex[5];
          std::snprintf(hex, sizeof hex, "\\x%02X", c);
          text += hex;
        } else {
          text += static_cast<char>(c);
        }
    }
  }
  return text;
}

std::string replayText(const Playlist& playlist) {
  std::string text;
  for (const Chunk& chunk : playlist) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.3f", chunk.seconds);
    text += seconds;
    text += '\t';
    text += encodeEscapes(chunk.bytes);
    text += '\n';
  }
  return text;
}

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
  const double speed = pace.speed > 0 ? pace.speed : 1;
  for (Chunk& chunk : playlist) chunk.seconds = pace.startSeconds + chunk.seconds / speed;
}

}  // namespace veltinst
