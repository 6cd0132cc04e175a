// Parsing the --keys script into keys, waits and screen photographs.
#include "platform/key_script.h"

#include <cctype>
#include <cstdlib>

#include "base/text_helpers.h"
#include "platform/keyboard.h"

namespace velt {
namespace {

// The word before the first blank, lower-cased ("wait", "shot"), and what follows it.
bool splitCommand(std::string_view inside, std::string_view word, std::string_view& argument) {
  // White space must follow the word directly, so "wait" alone or "waiting 3" is no command and
  // goes on to the key names.
  if (inside.size() <= word.size() ||
      !std::isspace(static_cast<unsigned char>(inside[word.size()]))) {
    return false;
  }
  for (std::size_t i = 0; i < word.size(); ++i) {
    // Only the script's side is lower-cased, so callers must pass word in lower case.
    if (std::tolower(static_cast<unsigned char>(inside[i])) != word[i]) return false;
  }
  argument = trimWhiteSpace(inside.substr(word.size()));
  return true;
}

double parseSeconds(std::string_view text, std::size_t position) {
  const std::string number(text);
  char* end = nullptr;
  const double seconds = std::strtod(number.c_str(), &end);
  if (number.empty() || *end != '\0' || !(seconds >= 0) || seconds > 1e9) {
    throw KeyScriptError("\"{wait " + number + "}\" at position " +
                         std::to_string(position + 1) + " needs a number of seconds");
  }
  return seconds;
}

}  // namespace

std::vector<KeyScriptStep> parseKeyScript(std::string_view script) {
  std::vector<KeyScriptStep> steps;
  std::size_t pos = 0;
  while (pos < script.size()) {
    const char c = script[pos];
    if (c != '{') {
      steps.push_back({KeyScriptStep::Kind::key, std::string(1, c), 0});
      ++pos;
      continue;
    }
    if (pos + 1 < script.size() && script[pos + 1] == '{') {
      steps.push_back({KeyScriptStep::Kind::key, "{", 0});
      pos += 2;
      continue;
    }
    const std::size_t close = script.find('}', pos + 1);
    if (close == std::string_view::npos) {
      throw KeyScriptError("the \"{\" at position " + std::to_string(pos + 1) +
                           " is not closed (write \"{{\" for the character itself)");
    }
    const std::string_view inside = script.substr(pos + 1, close - pos - 1);
    std::string_view argument;
    if (splitCommand(inside, "wait", argument)) {
      steps.push_back({KeyScriptStep::Kind::wait, {}, parseSeconds(argument, pos)});
    } else if (splitCommand(inside, "shot", argument)) {
      if (argument.empty()) {
        throw KeyScriptError("\"{shot}\" at position " + std::to_string(pos + 1) +
                             " needs a file name");
      }
      steps.push_back({KeyScriptStep::Kind::shot, std::string(argument), 0});
    } else if (auto text = keyTextOfName(trimWhiteSpace(inside))) {
      steps.push_back({KeyScriptStep::Kind::key, *text, 0});
    } else {
      throw KeyScriptError("unknown key \"{" + std::string(inside) + "}\" at position " +
                           std::to_string(pos + 1));
    }
    pos = close + 1;
  }
  return steps;
}

}  // namespace velt
