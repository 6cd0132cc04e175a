// DOS key texts and the key names of the --keys script.
#include "platform/keyboard.h"

#include <array>
#include <cctype>
#include <string>

namespace velt {
namespace {

// The texts are written with the sv suffix because extended keys begin with character 0: built
// from a plain literal, the view would end there and be empty.
struct NamedKey {
  std::string_view name;
  std::string_view text;
};

using namespace std::string_view_literals;

// Keys that are neither a function key nor an Alt or Ctrl letter.
constexpr std::array namedKeys = {
    NamedKey{"Enter", "\r"sv},         NamedKey{"Esc", "\x1b"sv},
    NamedKey{"Tab", "\t"sv},           NamedKey{"Bksp", "\b"sv},
    NamedKey{"Up", "\0\x48"sv},        NamedKey{"Down", "\0\x50"sv},
    NamedKey{"Left", "\0\x4b"sv},      NamedKey{"Right", "\0\x4d"sv},
    NamedKey{"Home", "\0\x47"sv},      NamedKey{"End", "\0\x4f"sv},
    NamedKey{"PgUp", "\0\x49"sv},      NamedKey{"PgDn", "\0\x51"sv},
    NamedKey{"Ctrl-PgUp", "\0\x84"sv}, NamedKey{"Ctrl-PgDn", "\0\x76"sv},
    NamedKey{"Ins", "\0\x52"sv},       NamedKey{"Del", "\0\x53"sv},
    NamedKey{"Shift-Up", "8"sv},       NamedKey{"Shift-Down", "2"sv},
    NamedKey{"Shift-Left", "4"sv},     NamedKey{"Shift-Right", "6"sv},
};

// Scan codes of the letter keys A..Z on the PC keyboard.
constexpr std::array<int, 26> letterScans = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                             49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

// The casts matter: tolower is undefined for negative values, which a plain char above 127 can
// have.
bool equalNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && equalNoCase(text.substr(0, prefix.size()), prefix);
}

}  // namespace

// The result contains a zero character, so it must be handled by its length, never as a C string.
std::string extendedKey(int scanCode) {
  return std::string(1, '\0') + static_cast<char>(scanCode);
}

std::string functionKey(int number) {
  // Number 1 gives 59 and 10 gives 68. The range is not checked here; keyTextOfName checks it
  // before calling.
  return extendedKey(scanCode::f1 + number - 1);
}

// 0 can stand for "no letter" because no entry of letterScans is 0. 'c' becomes 'C', index 2, scan
// code 46.
int letterScanCode(char letter) {
  const int upper = std::toupper(static_cast<unsigned char>(letter));
  if (upper < 'A' || upper > 'Z') return 0;
  return letterScans[upper - 'A'];
}

std::string altLetter(char letter) {
  const int scan = letterScanCode(letter);
  return scan == 0 ? std::string() : extendedKey(scan);
}

std::string ctrlLetter(char letter) {
  const int upper = std::toupper(static_cast<unsigned char>(letter));
  if (upper < 'A' || upper > 'Z') return {};
  // 'C' is the third letter and gives character 3.
  return std::string(1, static_cast<char>(upper - 'A' + 1));
}

std::optional<std::string> keyTextOfName(std::string_view name) {
  for (const NamedKey& key : namedKeys) {
    if (equalNoCase(name, key.name)) return std::string(key.text);
  }
  // Two or three characters cover F1 to F10. None of the names tried further down has that length,
  // so a failure here is final.
  if ((name.size() == 2 || name.size() == 3) && (name[0] == 'F' || name[0] == 'f')) {
    int number = 0;
    for (char c : name.substr(1)) {
      if (c < '0' || c > '9') return std::nullopt;
      number = number * 10 + (c - '0');
    }
    // "F10" builds up as 1, then 1 * 10 + 0 = 10. The test on name[1] refuses a leading zero such
    // as "F05".
    if (number >= 1 && number <= 10 && name[1] != '0') return functionKey(number);
    return std::nullopt;
  }
  // The exact length leaves one character after the dash. If it is no letter, as in "Alt-1",
  // altLetter returns an empty text and the name ends up unknown.
  if (name.size() == 5 && startsWithNoCase(name, "Alt-")) {
    std::string text = altLetter(name[4]);
    if (!text.empty()) return text;
  }
  if (name.size() == 6 && startsWithNoCase(name, "Ctrl-")) {
    std::string text = ctrlLetter(name[5]);
    if (!text.empty()) return text;
  }
  return std::nullopt;
}

// Works backwards from the tables that keyTextOfName uses. The specific names are tried before the
// general forms, and a code without a name is shown as its number.
std::string describeKeyText(std::string_view keyText) {
  if (keyText.size() == 2 && keyText[0] == '\0') {
    const int scan = static_cast<unsigned char>(keyText[1]);
    for (const NamedKey& key : namedKeys) {
      if (key.text == keyText) return "{" + std::string(key.name) + "}";
    }
    // Scan code 61 gives 61 - 59 + 1 = 3, shown as "{F3}".
    if (scan >= scanCode::f1 && scan < scanCode::f1 + 10) {
      return "{F" + std::to_string(scan - scanCode::f1 + 1) + "}";
    }
    for (int i = 0; i < 26; ++i) {
      if (letterScans[i] == scan) return std::string("{Alt-") + static_cast<char>('A' + i) + "}";
    }
    // Shift-F1, scan code 84, has no name in the tables and comes out as "{0+84}".
    return "{0+" + std::to_string(scan) + "}";
  }
  if (keyText.size() == 1) {
    const auto c = static_cast<unsigned char>(keyText[0]);
    for (const NamedKey& key : namedKeys) {
      // The limit to control characters keeps the digits 8, 2, 4 and 6 as digits; their texts are
      // the same as those of the Shift-arrow names.
      if (key.text == keyText && c < 32) return "{" + std::string(key.name) + "}";
    }
    // Comes after the named keys, so 13 reads "{Enter}" and not "{Ctrl-M}", though both names give
    // the same text.
    if (c >= 1 && c <= 26) return std::string("{Ctrl-") + static_cast<char>('A' + c - 1) + "}";
    if (c < 32 || c >= 127) return "{" + std::to_string(c) + "}";
    return std::string(keyText);
  }
  std::string out;
  // Each call gets a single character and so returns from the branch above, which keeps the
  // recursion one level deep. An empty text gives an empty result.
  for (char c : keyText) out += describeKeyText(std::string_view(&c, 1));
  return out;
}

}  // namespace velt
