// The PC's character set (code page 437): each byte's Unicode character, and text in UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace velt {

// The Unicode character that the PC shows for a byte (the graphic forms for 1-31 and 127; byte 0
// shows as a blank, so it maps to the space).
char32_t cp437Unicode(unsigned char c);

// Appends one character as UTF-8.
void appendUtf8(std::string& out, char32_t c);

// Text of CP437 bytes as UTF-8, one character per byte.
std::string cp437ToUtf8(std::string_view text);

}  // namespace velt
