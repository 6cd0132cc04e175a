// DOS key texts: what the keyboard service returns for each key, and the names scripts use for
// them.
//
// An ordinary key is one character (control keys are their control characters: Esc 27, Tab 9,
// Enter 13, Backspace 8, Ctrl-A..Ctrl-Z 1..26). An extended key is character 0 followed by the PC
// scan code: arrows, Home, End, PgUp, PgDn, Ins, Del, function keys and the Alt letters. With Shift
// the arrow keys of the keypad give the digits '8', '2', '4' and '6'.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velt {

namespace scanCode {
constexpr int home = 71;
constexpr int up = 72;
constexpr int pageUp = 73;
constexpr int left = 75;
constexpr int right = 77;
constexpr int end = 79;
constexpr int down = 80;
constexpr int pageDown = 81;
constexpr int insert = 82;
constexpr int del = 83;
constexpr int f1 = 59;       // F1..F10 are 59..68
constexpr int shiftF1 = 84;  // Shift-F1..F10 are 84..93
constexpr int ctrlF1 = 94;   // Ctrl-F1..F10 are 94..103
constexpr int altF1 = 104;   // Alt-F1..F10 are 104..113
constexpr int shiftTab = 15;
constexpr int ctrlLeft = 115;
constexpr int ctrlRight = 116;
constexpr int ctrlEnd = 117;
constexpr int ctrlPageDown = 118;
constexpr int ctrlHome = 119;
constexpr int ctrlPageUp = 132;
}  // namespace scanCode

namespace keyChar {
constexpr char backspace = 8;
constexpr char tab = 9;
constexpr char enter = 13;
constexpr char escape = 27;
}  // namespace keyChar

// Character 0 followed by the scan code.
std::string extendedKey(int scanCode);
// Function key 1..10.
std::string functionKey(int number);
// The PC scan code of a letter key (either case; 'S' gives 31, 'X' 45), or 0 for other characters.
int letterScanCode(char letter);
// Alt with a letter: character 0 and the letter's scan code ("" for other characters).
std::string altLetter(char letter);
// Ctrl with a letter: the control character 1..26 ("" for other characters).
std::string ctrlLetter(char letter);

// The key text of a key name as the --keys script writes it between braces, without the braces:
// "Enter", "Esc", "Tab", "Bksp", "Up", "Down", "Left", "Right", "Home", "End", "PgUp", "PgDn",
// "Ctrl-PgUp", "Ctrl-PgDn", "Ins", "Del", "F1".."F10", "Alt-A".."Alt-Z", "Ctrl-A".."Ctrl-Z",
// "Shift-Up", "Shift-Down", "Shift-Left", "Shift-Right". Names are matched without regard to case.
// Nothing for an unknown name.
std::optional<std::string> keyTextOfName(std::string_view name);

// A readable name for a key text, for messages and test output ("{Up}", "{Alt-S}", "A", "{27}").
std::string describeKeyText(std::string_view keyText);

}  // namespace velt
