// The --keys script: keystrokes to type, with timed pauses and screen photographs between them.
//
// Characters stand for themselves; a key name between braces ("{Enter}", "{Alt-S}", see
// keyTextOfName) is that key; "{wait N}" holds the next key back N seconds of program time;
// "{shot NAME}" writes NAME.png and NAME.txt at the moment the program next reads the keyboard;
// "{{" is a literal "{". An unknown name or an unclosed brace is refused.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace velt {

struct KeyScriptStep {
  enum class Kind { key, wait, shot };
  Kind kind = Kind::key;
  std::string text;    // the key text (key) or the file name without extension (shot)
  double seconds = 0;  // wait
};

struct KeyScriptError : std::invalid_argument {
  using std::invalid_argument::invalid_argument;
};

// The steps of a script, in order. Throws KeyScriptError naming the fault and its position.
std::vector<KeyScriptStep> parseKeyScript(std::string_view script);

}  // namespace velt
