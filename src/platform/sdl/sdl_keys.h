// SDL keyboard events as DOS key texts: one pure function for key presses, one for typed text.
#pragma once

#include <SDL.h>

#include <string>

namespace velt {

// The DOS key text of a key press: extended keys (character 0 and the scan code), control keys,
// Ctrl and Alt letters, and Shift with an arrow as the keypad digit ('8', '2', '4', '6'). Empty for
// keys whose character comes as typed text (letters, digits, punctuation, the keypad digits with
// NumLock on) and for keys the PC keyboard does not have.
std::string sdlKeyText(SDL_Keycode key, Uint16 modifiers);

// Typed text (UTF-8) as key texts of one CP437 character each, in order; characters the PC's
// character set does not have are dropped.
std::string sdlTypedText(const char* utf8);

}  // namespace velt
