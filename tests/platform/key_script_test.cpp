// The --keys script: which keys, waits and photographs a script text stands for.
#include "platform/key_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velt {
namespace {

using Kind = KeyScriptStep::Kind;
using namespace std::string_literals;

// A step as one readable text: the key text itself, "wait:N" or "shot:NAME".
std::vector<std::string> describe(const std::vector<KeyScriptStep>& steps) {
  // The steps become plain texts so that a whole script can be compared at once and a failure can
  // be read. to_string writes six decimals, which is why a wait of 2 is expected as
  // "wait:2.000000".
  std::vector<std::string> out;
  for (const KeyScriptStep& step : steps) {
    switch (step.kind) {
      case Kind::key:
        out.push_back(step.text);
        break;
      case Kind::wait:
        out.push_back("wait:" + std::to_string(step.seconds));
        break;
      case Kind::shot:
        out.push_back("shot:" + step.text);
        break;
    }
  }
  return out;
}

// The script and the steps are std::string because an extended key begins with a zero byte. As a
// plain C string such a text would end before its first character, hence the s suffix in the
// tables.
struct ScriptCase {
  const char* legend;
  std::string script;
  std::vector<std::string> steps;
};

// A key without a character of its own is a zero byte and its scan code, two characters in one
// step: {Up} is 0 and 0x48. Ctrl with a letter is the letter's place in the alphabet, so Ctrl-Z is
// 26, 0x1a. A doubled opening brace types one brace, and a closing brace on its own stands for
// itself.
TEST(KeyScript, TextStandsForTheKeysItNames) {
  const std::vector<ScriptCase> cases = {
      {"plain characters, blanks included", "Ab 1", {"A", "b", " ", "1"}},
      {"control keys", "{Enter}{Esc}{Tab}{Bksp}", {"\r", "\x1b", "\t", "\b"}},
      {"arrows", "{Up}{Down}{Left}{Right}", {"\0\x48"s, "\0\x50"s, "\0\x4b"s, "\0\x4d"s}},
      {"navigation keys",
       "{Home}{End}{PgUp}{PgDn}{Ins}{Del}",
       {"\0\x47"s, "\0\x4f"s, "\0\x49"s, "\0\x51"s, "\0\x52"s, "\0\x53"s}},
      {"zoom keys with Ctrl", "{Ctrl-PgUp}{Ctrl-PgDn}", {"\0\x84"s, "\0\x76"s}},
      {"function keys", "{F1}{F4}{F10}", {"\0\x3b"s, "\0\x3e"s, "\0\x44"s}},
      {"Alt letters by their scan codes",
       "{Alt-S}{Alt-G}{Alt-D}{Alt-X}{Alt-L}",
       {"\0\x1f"s, "\0\x22"s, "\0\x20"s, "\0\x2d"s, "\0\x26"s}},
      {"Ctrl letters", "{Ctrl-A}{Ctrl-S}{Ctrl-Z}", {"\x01", "\x13", "\x1a"}},
      {"shifted arrows are the keypad digits",
       "{Shift-Up}{Shift-Down}{Shift-Left}{Shift-Right}",
       {"8", "2", "4", "6"}},
      {"names without regard to case", "{enter}{ALT-s}{pgup}", {"\r", "\0\x1f"s, "\0\x49"s}},
      {"a doubled brace is the brace", "{{x}", {"{", "x", "}"}},
      {"waits", "a{wait 2}b{wait 0.5}", {"a", "wait:2.000000", "b", "wait:0.500000"}},
      {"photographs", "{shot menu}x{shot out/after}", {"shot:menu", "x", "shot:out/after"}},
      {"an empty script", "", {}},
  };
  for (const ScriptCase& c : cases) {
    EXPECT_EQ(describe(parseKeyScript(c.script)), c.steps) << c.legend;
  }
}

// One bad part refuses the whole script: "abc{Enter" throws and does not hand back the three good
// keys before the brace. A name counts only if the key can be typed, so {F11} and {Alt-1} are
// refused like a misspelt one.
TEST(KeyScript, RefusesWhatItCannotType) {
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"unknown name", "{Enterr}"},        {"unclosed brace", "abc{Enter"},
      {"F-key beyond 10", "{F11}"},        {"Alt with a digit", "{Alt-1}"},
      {"wait without a number", "{wait}"}, {"wait with a word", "{wait soon}"},
      {"negative wait", "{wait -1}"},      {"shot without a name", "{shot }"},
  };
  for (const auto& [legend, script] : cases) {
    EXPECT_THROW(parseKeyScript(script), KeyScriptError) << legend;
  }
}

}  // namespace
}  // namespace velt
