// The symbol chooser of the object dialog.
#include "ui/symbol_choice.h"

#include <string>

#include "ui/ui_store.h"
#include "ui/prompts.h"

namespace velt {

namespace {

// The symbols of the keys "@" (64) to "Z" (90), in key order.
constexpr std::string_view letterSymbols = "@'[o#!:&)},+.]x/;-=s\\(>W%Yz";

void writeRow(UiStore& store, int row, const char* text) {
  Screen& screen = store.platform.screen();
  screen.locate(row, 1);
  screen.print(text, false);
}

}  // namespace

std::string symbolForKey(const std::string& key) {
  if (key.size() != 1) return {};
  const char c = key[0];
  if (c == '*' || c == '`') return key;
  if (c < '@' || c > 'Z') return {};
  return std::string(1, letterSymbols[static_cast<std::size_t>(c - '@')]);
}

std::string weatherSymbolForKey(const std::string& key) {
  if (key.size() != 1) return {};
  switch (key[0]) {
    case 'A':
      return "a";
    case 'C':
      return "(";
    case 'E':
      return "e";
    case 'F':
      return "w";
    case 'G':
      return "g";
    case 'K':
      return "b";
    case 'P':
      return "p";
    case 'R':
      return "\"";
    case 'S':
      return "*";
    case 'W':
      return "_";
    default:
      // An extended key is no symbol; any other key stands for itself.
      return static_cast<unsigned char>(key[0]) >= ' ' ? key : std::string();
  }
}

std::string chooseSymbol(UiStore& store) {
  writeRow(store, 24, symbolChoiceRow24);
  writeRow(store, 25, symbolChoiceRow25);
  clearPromptRow(store);
  store.platform.screen().print(symbolChoicePrompt, false);
  const std::string key = waitKey(store);
  if (key != "W") return symbolForKey(key);
  writeRow(store, 24, weatherChoiceRow24);
  writeRow(store, 25, weatherChoiceRow25);
  return weatherSymbolForKey(waitKey(store));
}

}  // namespace velt
