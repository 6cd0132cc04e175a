// The escapes of replay files and traffic scripts.
#include "base/escaped_text.h"

#include <algorithm>
#include <cstdio>

namespace velt {

namespace {

// The value 0 to 15, or -1 for a character that is no hexadecimal digit.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// On a fault the bytes read so far are dropped and nothing is returned; on success fault keeps
// whatever it held before.
std::optional<std::string> unescapeText(std::string_view text, std::string& fault) {
  std::string bytes;
  bytes.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      // The plain characters up to the next escape go over at once.
      const std::size_t escape = std::min(text.find('\\', i), text.size());
      bytes.append(text, i, escape - i);
      // One before the escape, because the loop's ++i then lands on it. In "ab\n" written with a
      // backslash, escape is 2, two characters are copied and i becomes 1. Without another escape
      // the min above ends the loop.
      i = escape - 1;
      continue;
    }
    if (i + 1 >= text.size()) {
      fault = "a \"\\\" ends the text";
      return std::nullopt;
    }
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
        // The bounds are checked before each read, so a text that ends after "\x4" gives -1 for
        // the low digit and is refused.
        const int high = i + 1 < text.size() ? hexDigit(text[i + 1]) : -1;
        const int low = i + 2 < text.size() ? hexDigit(text[i + 2]) : -1;
        if (high < 0 || low < 0) {
          fault = "\"\\x\" needs two hexadecimal digits";
          return std::nullopt;
        }
        // For "\x41" this is 4 * 16 + 1 = 65, the letter A.
        bytes += static_cast<char>(high * 16 + low);
        i += 2;
        break;
      }
      default:
        fault = std::string("unknown escape \"\\") + kind + "\"";
        return std::nullopt;
    }
  }
  return bytes;
}

std::string escapeText(std::string_view bytes) {
  std::string text;
  // Read as unsigned, since a negative char would be widened by the "%02X" below and print more
  // than two digits.
  for (const unsigned char c : bytes) {
    if (c == '\r') {
      text += "\\r";
    } else if (c == '\n') {
      text += "\\n";
    } else if (c == '\t') {
      text += "\\t";
    } else if (c == '\\') {
      text += "\\\\";
    } else if (c < 0x20 || c >= 0x7f) {
      // Room for the backslash, the x, two digits and the closing NUL.
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      text += hex;
    } else {
      text += static_cast<char>(c);
    }
  }
  return text;
}

}  // namespace velt
