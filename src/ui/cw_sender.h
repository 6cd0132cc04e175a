// The Morse sender: new traffic announced in CW through the speaker.
#pragma once

#include <array>
#include <string_view>

namespace velt {

class Platform;

// The CW speed: 15 gives a unit of one clock tick (a dot of about 55 ms, about 22 words a
// minute). It is set at start-up and cannot be changed.
constexpr float cwSpeed = 15;

// Each entry is the character followed by its pattern, one pattern character a unit: "-" a unit
// of tone, a blank a unit of silence. Searched in this order; the first entry whose first
// character matches is used.
extern const std::array<std::string_view, 42> morseTable;

// The pattern of a character (upper-cased first), or an empty view when it has none.
std::string_view morsePattern(char character);

// Sends a text in Morse: " Paused - Sending CW" at row 1, column 60, framed in yellow; then each
// character's pattern at 800 Hz (a unit is speed / 15 ticks), each character followed by 3 ticks
// of silence; characters without a pattern are skipped without a gap. A text whose 14th character
// is not ":" skips its characters 13 to 28, so of a beacon-log row only the callsign and the text
// from column 29 are sent; a message row, with ":" there, is sent whole. Returns once the text has
// sounded: nothing else runs meanwhile.
void sendCw(Platform& platform, std::string_view text, float speed);

}  // namespace velt
