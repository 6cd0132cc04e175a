// Bytes written as text in the replay files, traffic scripts and playlists of the station and its
// stand-ins: \r \n \t \\ and \xHH (two hexadecimal digits) stand for bytes; every other
// character for itself.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velt {

// The bytes an escaped text stands for; nothing when an escape is malformed, with what is wrong in
// fault ("unknown escape \"\\q\"", ...).
std::optional<std::string> unescapeText(std::string_view text, std::string& fault);

// Bytes as an escaped text that unescapeText reads back: CR, LF, TAB and the backslash by their
// escapes, other bytes outside printable ASCII as \xHH.
std::string escapeText(std::string_view bytes);

}  // namespace velt
