// DOS key texts: what each key of the window's keyboard reaches the program as.
#include "platform/keyboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sdl/sdl_keys.h"

namespace velt {
namespace {

using namespace std::string_literals;

// An empty text means the key press itself gives nothing. Either the character arrives separately
// as typed text, which sdlTypedText converts, or the PC keyboard has no such key.
struct KeyCase {
  const char* legend;
  SDL_Keycode key;
  Uint16 modifiers;
  std::string text;
};

// Modifiers change which code is sent: F1 is 0x3b alone, 0x54 with Shift, 0x5e with Ctrl and 0x68
// with Alt. For letters Alt wins over Shift. With NumLock off a keypad digit acts as its
// navigation key, and Shift turns keypad 8 back into "8". With NumLock on the press must stay
// empty, or the digit would arrive twice, once more as typed text.
TEST(SdlKeys, KeyPressesBecomeDosKeyTexts) {
  const std::vector<KeyCase> cases = {
      {"up arrow", SDLK_UP, KMOD_NONE, "\0\x48"s},
      {"down arrow", SDLK_DOWN, KMOD_NONE, "\0\x50"s},
      {"left arrow", SDLK_LEFT, KMOD_NONE, "\0\x4b"s},
      {"right arrow", SDLK_RIGHT, KMOD_NONE, "\0\x4d"s},
      {"shifted up is keypad 8", SDLK_UP, KMOD_LSHIFT, "8"},
      {"shifted down is keypad 2", SDLK_DOWN, KMOD_RSHIFT, "2"},
      {"shifted left is keypad 4", SDLK_LEFT, KMOD_LSHIFT, "4"},
      {"shifted right is keypad 6", SDLK_RIGHT, KMOD_LSHIFT, "6"},
      {"home", SDLK_HOME, KMOD_NONE, "\0\x47"s},
      {"end", SDLK_END, KMOD_NONE, "\0\x4f"s},
      {"page up", SDLK_PAGEUP, KMOD_NONE, "\0\x49"s},
      {"page down", SDLK_PAGEDOWN, KMOD_NONE, "\0\x51"s},
      {"ctrl page up", SDLK_PAGEUP, KMOD_LCTRL, "\0\x84"s},
      {"ctrl page down", SDLK_PAGEDOWN, KMOD_RCTRL, "\0\x76"s},
      {"insert", SDLK_INSERT, KMOD_NONE, "\0\x52"s},
      {"delete", SDLK_DELETE, KMOD_NONE, "\0\x53"s},
      {"F1", SDLK_F1, KMOD_NONE, "\0\x3b"s},
      {"F3", SDLK_F3, KMOD_NONE, "\0\x3d"s},
      {"F4", SDLK_F4, KMOD_NONE, "\0\x3e"s},
      {"F10", SDLK_F10, KMOD_NONE, "\0\x44"s},
      {"shift F1", SDLK_F1, KMOD_LSHIFT, "\0\x54"s},
      {"ctrl F1", SDLK_F1, KMOD_LCTRL, "\0\x5e"s},
      {"alt F1 (104, which upper-cases to the up arrow)", SDLK_F1, KMOD_LALT, "\0\x68"s},
      {"alt S", SDLK_s, KMOD_LALT, "\0\x1f"s},
      {"alt G", SDLK_g, KMOD_LALT, "\0\x22"s},
      {"alt D", SDLK_d, KMOD_RALT, "\0\x20"s},
      {"alt X", SDLK_x, KMOD_LALT, "\0\x2d"s},
      {"alt L with shift too", SDLK_l, KMOD_LALT | KMOD_LSHIFT, "\0\x26"s},
      {"ctrl A", SDLK_a, KMOD_LCTRL, "\x01"},
      {"ctrl S", SDLK_s, KMOD_LCTRL, "\x13"},
      {"ctrl T", SDLK_t, KMOD_RCTRL, "\x14"},
      {"ctrl Z", SDLK_z, KMOD_LCTRL, "\x1a"},
      {"tab", SDLK_TAB, KMOD_NONE, "\t"},
      {"shift tab", SDLK_TAB, KMOD_LSHIFT, "\0\x0f"s},
      {"enter", SDLK_RETURN, KMOD_NONE, "\r"},
      {"keypad enter", SDLK_KP_ENTER, KMOD_NONE, "\r"},
      {"escape", SDLK_ESCAPE, KMOD_NONE, "\x1b"},
      {"backspace", SDLK_BACKSPACE, KMOD_NONE, "\b"},
      {"keypad 8 with NumLock off is up", SDLK_KP_8, KMOD_NONE, "\0\x48"s},
      {"keypad 8 with NumLock off and shift is 8", SDLK_KP_8, KMOD_LSHIFT, "8"},
      {"keypad 3 with NumLock off is page down", SDLK_KP_3, KMOD_NONE, "\0\x51"s},
      {"keypad 0 with NumLock off is insert", SDLK_KP_0, KMOD_NONE, "\0\x52"s},
      {"keypad 8 with NumLock on comes as typed text", SDLK_KP_8, KMOD_NUM, ""},
      {"a plain letter comes as typed text", SDLK_a, KMOD_NONE, ""},
      {"a shifted letter comes as typed text", SDLK_a, KMOD_LSHIFT, ""},
      {"a digit comes as typed text", SDLK_5, KMOD_NONE, ""},
      {"a key the PC lacks gives nothing", SDLK_PRINTSCREEN, KMOD_NONE, ""},
  };
  for (const KeyCase& c : cases) {
    EXPECT_EQ(sdlKeyText(c.key, c.modifiers), c.text) << c.legend;
  }
}

TEST(SdlKeys, EveryFunctionKeyAndEveryLetterWithAltOrCtrl) {
  for (int n = 0; n < 10; ++n) {
    // F1 to F10 have the consecutive scan codes 59 to 68, and SDL's key codes for them are
    // consecutive too, so one n serves both. The zero byte is built with a count because a "\0"
    // literal would give an empty string.
    EXPECT_EQ(sdlKeyText(SDLK_F1 + n, KMOD_NONE), std::string(1, '\0') + static_cast<char>(59 + n))
        << "F" << n + 1;
  }
  // The letter keys' scan codes, A to Z, as the PC keyboard numbers them.
  const int scans[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                         49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
  for (int i = 0; i < 26; ++i) {
    // SDL numbers the letter keys by their small ASCII letters, so adding i walks from a to z. The
    // scan codes follow the rows of the keyboard instead and need the table: S, i = 18, has scan
    // code 31.
    const SDL_Keycode key = SDLK_a + i;
    const char letter = static_cast<char>('A' + i);
    EXPECT_EQ(sdlKeyText(key, KMOD_LALT), std::string(1, '\0') + static_cast<char>(scans[i]))
        << "Alt-" << letter;
    // Ctrl gives the letter's place counted from 1: S is the 19th letter, so Ctrl-S is 19, 0x13.
    EXPECT_EQ(sdlKeyText(key, KMOD_LCTRL), std::string(1, static_cast<char>(i + 1)))
        << "Ctrl-" << letter;
  }
}

// SDL hands over typed text as UTF-8, and the program works with one byte per character. Plain
// ASCII passes unchanged, the two bytes of é become one, and a character without a place in the
// set is dropped, not replaced by another.
TEST(SdlKeys, TypedTextBecomesCp437Characters) {
  EXPECT_EQ(sdlTypedText("aZ5?"), "aZ5?");
  EXPECT_EQ(sdlTypedText(" "), " ");
  EXPECT_EQ(sdlTypedText("\xc3\xa9"), "\x82");  // é is 130 on the PC
  EXPECT_EQ(sdlTypedText("\xc2\xb0"), "\xf8");  // the degree sign is 248
  EXPECT_EQ(sdlTypedText("\xe2\x82\xac"), "");  // the euro sign is not in the PC's set
}

// These helpers build the texts the key tables expect: functionKey(1) is zero and 58 + 1 = 59,
// 0x3b. altLetter and ctrlLetter take small letters as well, and give an empty text for a
// character that is not a letter.
TEST(KeyTexts, ExtendedKeysAreZeroAndTheScanCode) {
  EXPECT_EQ(extendedKey(72), "\0\x48"s);
  EXPECT_EQ(functionKey(1), "\0\x3b"s);
  EXPECT_EQ(functionKey(10), "\0\x44"s);
  EXPECT_EQ(altLetter('s'), "\0\x1f"s);
  EXPECT_EQ(altLetter('1'), "");
  EXPECT_EQ(ctrlLetter('c'), "\x03");
  EXPECT_EQ(ctrlLetter('!'), "");
  const std::vector<std::pair<char, int>> scans = {{'Q', 16}, {'W', 17}, {'A', 30}, {'S', 31},
                                                   {'D', 32}, {'G', 34}, {'L', 38}, {'Z', 44},
                                                   {'X', 45}, {'C', 46}, {'M', 50}, {'P', 25}};
  for (const auto& [letter, scan] : scans) EXPECT_EQ(letterScanCode(letter), scan) << letter;
}

// The reverse direction, using the same names that key scripts accept. Carriage return is also
// Ctrl-M, 13, but is described as {Enter}; Ctrl-S has no key of its own and keeps its Ctrl name.
// An ordinary character is given back without braces.
TEST(KeyTexts, DescribedForReading) {
  EXPECT_EQ(describeKeyText("\0\x48"s), "{Up}");
  EXPECT_EQ(describeKeyText("\0\x1f"s), "{Alt-S}");
  EXPECT_EQ(describeKeyText("\0\x3c"s), "{F2}");
  EXPECT_EQ(describeKeyText("\r"), "{Enter}");
  EXPECT_EQ(describeKeyText("\x13"), "{Ctrl-S}");
  EXPECT_EQ(describeKeyText("a"), "a");
}

}  // namespace
}  // namespace velt
