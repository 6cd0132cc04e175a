// Translating SDL key presses and typed text into DOS key texts.
#include "platform/sdl/sdl_keys.h"

#include <map>

#include "platform/cp437.h"
#include "platform/keyboard.h"

namespace velt {
namespace {

// The navigation keys of the grey block and of the keypad with NumLock off.
enum class Navigation { none, up, down, left, right, home, end, pageUp, pageDown, insert, del };

// The dedicated keys are matched first, whatever NumLock says, and the keypad keys only with it
// off.
Navigation navigationOf(SDL_Keycode key, bool numLock, bool& keypad) {
  keypad = false;
  switch (key) {
    case SDLK_UP:
      return Navigation::up;
    case SDLK_DOWN:
      return Navigation::down;
    case SDLK_LEFT:
      return Navigation::left;
    case SDLK_RIGHT:
      return Navigation::right;
    case SDLK_HOME:
      return Navigation::home;
    case SDLK_END:
      return Navigation::end;
    case SDLK_PAGEUP:
      return Navigation::pageUp;
    case SDLK_PAGEDOWN:
      return Navigation::pageDown;
    case SDLK_INSERT:
      return Navigation::insert;
    case SDLK_DELETE:
      return Navigation::del;
    default:
      break;
  }
  // With NumLock on the keypad digits come as typed text; a key text returned for them here would
  // make handleEvent drop the digit and queue an arrow or the like instead.
  if (numLock) return Navigation::none;
  keypad = true;
  switch (key) {
    case SDLK_KP_8:
      return Navigation::up;
    case SDLK_KP_2:
      return Navigation::down;
    case SDLK_KP_4:
      return Navigation::left;
    case SDLK_KP_6:
      return Navigation::right;
    case SDLK_KP_7:
      return Navigation::home;
    case SDLK_KP_1:
      return Navigation::end;
    case SDLK_KP_9:
      return Navigation::pageUp;
    case SDLK_KP_3:
      return Navigation::pageDown;
    case SDLK_KP_0:
      return Navigation::insert;
    case SDLK_KP_PERIOD:
      return Navigation::del;
    default:
      return Navigation::none;
  }
}

// Shift wins over Ctrl on the arrows, so Ctrl+Shift+Left gives "4". Up and down ignore Ctrl, Home
// to Page Down ignore Shift, and Insert and Delete ignore both.
std::string navigationText(Navigation key, bool ctrl, bool shift) {
  switch (key) {
    case Navigation::up:
      return shift ? "8" : extendedKey(scanCode::up);
    case Navigation::down:
      return shift ? "2" : extendedKey(scanCode::down);
    case Navigation::left:
      if (shift) return "4";
      return extendedKey(ctrl ? scanCode::ctrlLeft : scanCode::left);
    case Navigation::right:
      if (shift) return "6";
      return extendedKey(ctrl ? scanCode::ctrlRight : scanCode::right);
    case Navigation::home:
      return extendedKey(ctrl ? scanCode::ctrlHome : scanCode::home);
    case Navigation::end:
      return extendedKey(ctrl ? scanCode::ctrlEnd : scanCode::end);
    case Navigation::pageUp:
      return extendedKey(ctrl ? scanCode::ctrlPageUp : scanCode::pageUp);
    case Navigation::pageDown:
      return extendedKey(ctrl ? scanCode::ctrlPageDown : scanCode::pageDown);
    case Navigation::insert:
      return extendedKey(scanCode::insert);
    case Navigation::del:
      return extendedKey(scanCode::del);
    case Navigation::none:
      break;
  }
  return {};
}

}  // namespace

std::string sdlKeyText(SDL_Keycode key, Uint16 modifiers) {
  const bool ctrl = (modifiers & KMOD_CTRL) != 0;
  const bool shift = (modifiers & KMOD_SHIFT) != 0;
  const bool alt = (modifiers & KMOD_ALT) != 0;
  const bool numLock = (modifiers & KMOD_NUM) != 0;

  // SDL numbers F1 to F10 in sequence, so F4 has index 3, added to the base code of its modifier.
  // Alt is tested before Ctrl and Ctrl before Shift: Ctrl+Alt+F4 counts as Alt+F4.
  if (key >= SDLK_F1 && key <= SDLK_F10) {
    const int index = static_cast<int>(key - SDLK_F1);
    if (alt) return extendedKey(scanCode::altF1 + index);
    if (ctrl) return extendedKey(scanCode::ctrlF1 + index);
    if (shift) return extendedKey(scanCode::shiftF1 + index);
    return extendedKey(scanCode::f1 + index);
  }
  // handleEvent keeps F11 for the window unless Ctrl, Alt or Shift is held, so from there only a
  // modified F11 arrives.
  if (key == SDLK_F11) return extendedKey(133);
  if (key == SDLK_F12) return extendedKey(134);

  bool keypad = false;
  const Navigation navigation = navigationOf(key, numLock, keypad);
  if (navigation != Navigation::none) {
    // On the keypad with NumLock off, Shift gives the digit (which comes as typed text only when
    // NumLock is on), so the digit is returned here for the grey arrows and the keypad alike.
    return navigationText(navigation, ctrl, shift);
  }

  switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return ctrl ? "\n" : "\r";
    case SDLK_ESCAPE:
      return "\x1b";
    case SDLK_TAB:
      return shift ? extendedKey(scanCode::shiftTab) : "\t";
    case SDLK_BACKSPACE:
      return ctrl ? "\x7f" : "\b";
    default:
      break;
  }

  if (key >= SDLK_a && key <= SDLK_z) {
    const char letter = static_cast<char>('A' + (key - SDLK_a));
    if (alt) return altLetter(letter);
    if (ctrl) return ctrlLetter(letter);
    // A plain or shifted letter is left to its text input event, which brings the right case and
    // keyboard layout; a text returned here would suppress it.
    return {};
  }
  if (alt && key >= SDLK_0 && key <= SDLK_9) {
    // Alt-1..Alt-9 are 120..128, Alt-0 is 129.
    return extendedKey(key == SDLK_0 ? 129 : 120 + static_cast<int>(key - SDLK_1));
  }
  return {};
}

std::string sdlTypedText(const char* utf8) {
  static const std::map<char32_t, unsigned char> cp437 = [] {
    std::map<char32_t, unsigned char> table;
    // Counting down lets the lowest code win where several share a character, as later entries
    // overwrite earlier ones. Codes below 32 stay out, so typed text yields no control byte of
    // that range.
    for (int c = 255; c >= 32; --c) table[cp437Unicode(static_cast<unsigned char>(c))] = c;
    return table;
  }();
  std::string out;
  const auto* p = reinterpret_cast<const unsigned char*>(utf8);
  while (*p) {
    char32_t code = *p;
    int extra = 0;
    // The lead byte tells how many bytes follow and holds the top bits. For the bytes C3 A9 it
    // leaves 3 and one extra byte; 3 * 64 + 41 gives 233, the code looked up.
    if (code >= 0xF0) {
      code &= 0x07;
      extra = 3;
    } else if (code >= 0xE0) {
      code &= 0x0F;
      extra = 2;
    } else if (code >= 0xC0) {
      code &= 0x1F;
      extra = 1;
    }
    ++p;
    // A byte that is no continuation ends the character early; the closing zero is one such, so a
    // sequence cut short is not read past the end.
    for (int i = 0; i < extra && (*p & 0xC0) == 0x80; ++i, ++p) code = (code << 6) | (*p & 0x3F);
    const auto found = cp437.find(code);
    // The byte 127 means Ctrl+Backspace in sdlKeyText, so typed text must not yield it.
    if (found != cp437.end() && found->second != 127) out += static_cast<char>(found->second);
  }
  return out;
}

}  // namespace velt
