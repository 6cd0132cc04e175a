// The Morse table and the CW timing.
#include "ui/cw_sender.h"

#include <cctype>
#include <string>

#include "platform/ega_colours.h"
#include "platform/platform.h"
#include "platform/screen_geometry.h"
#include "platform/sound.h"

namespace velt {

// Sends a text as Morse code through the platform's speaker. Each table entry is a character
// followed by its pattern, in which every position lasts one time unit: "-" is tone and a blank is
// silence, so a dot is one dash sign and a dash is three. sendCw looks up each character with
// morsePattern, queues its units as tones and adds up their length, then waits that long.
const std::array<std::string_view, 42> morseTable = {
    "         ",  // the word space: eight units of silence
    "A- ---",
    "B--- - - -",
    "C--- - --- -",
    "D--- - -",
    "E-",
    "F- - --- -",
    "G--- --- -",
    "H- - - -",
    "I- -",
    "J- --- --- ---",
    "K--- - ---",
    "L- --- - -",
    "M--- ---",
    "N--- -",
    "O--- --- ---",
    "P- --- --- -",
    "Q--- --- - ---",
    "R- --- -",
    "S- - -",
    "T---",
    "U- - ---",
    "V- - - ---",
    "W- --- ---",
    "X--- - - ---",
    "Y--- - --- ---",
    "Z--- --- - -",
    ".- --- - --- - ---",
    ",--- --- - - --- ---",
    "=--- - - - ---",
    "/--- - - --- -",
    "1- --- --- --- ---",
    "2- - --- --- ---",
    "3- - - --- ---",
    "4- - - - ---",
    "5- - - - -",
    "6--- - - - -",
    "7--- --- - - -",
    "8--- --- --- - -",
    "9--- --- --- --- -",
    "0--- --- --- --- ---",
    "?- - --- --- - -",
};

namespace {

constexpr float cwToneHertz = 800;
constexpr float characterGapTicks = 3;  // not scaled by the speed
constexpr int pausedColumn = 60;
// A report row: characters 13 to 28 lie between the callsign and the text and are not sent,
// unless character 14 is the ":" of a message row.
constexpr int skipFrom = 13;
constexpr int skipTo = 29;
constexpr int messageMarkColumn = 14;

void showPaused(Platform& platform) {
  Screen& screen = platform.screen();
  screen.locate(1, pausedColumn);
  screen.print(" Paused - Sending CW", false);
  screen.box(statusBoxLeftPx, 0, screenRightPx, static_cast<float>(screen.rowHeightPx() - 1),
             colour::statusFrame);
}

}  // namespace

// Letters match in either case. A character not in the table gives an empty pattern, which sendCw
// passes over without even a gap.
std::string_view morsePattern(char character) {
  const char wanted = static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
  for (std::string_view entry : morseTable) {
    if (entry.front() == wanted) return entry.substr(1);
  }
  return {};
}

void sendCw(Platform& platform, std::string_view text, float speed) {
  showPaused(platform);
  // The unit is in ticks, and a larger speed value sends more slowly. At 15 a unit is one tick, so
  // "A" takes 5 ticks plus the gap of 3.
  const float unit = speed / 15;
  const int length = static_cast<int>(text.size());
  float totalTicks = 0;
  for (int b = 1; b <= length; ++b) {
    // A 40-character row sends characters 1 to 12 and 29 to 40. The length is tested first so that
    // character 14 is read only if it exists; a row ending before 29 stops here.
    if (b == skipFrom && (length < messageMarkColumn || text[messageMarkColumn - 1] != ':')) {
      b = skipTo;
      if (b > length) break;
    }
    const std::string_view pattern = morsePattern(text[b - 1]);
    if (pattern.empty()) continue;
    for (char element : pattern) {
      platform.tone(element == '-' ? cwToneHertz : silenceHertz, unit);
      totalTicks += unit;
    }
    platform.tone(silenceHertz, characterGapTicks);
    totalTicks += characterGapTicks;
  }
  // The station waits while the speaker sends.
  platform.wait(static_cast<float>(totalTicks / ticksPerSecond));
}

}  // namespace velt
