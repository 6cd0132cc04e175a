// The symbol chooser of the object dialog: one letter for a symbol, "W" for the weather symbols.
#pragma once

#include <string>

namespace velt {

struct UiStore;

constexpr const char* symbolChoiceRow24 =
    " Air Bbs Circle Digi Emergency Fire Gateway Hump tcpIp  J  Kross Location Mbox ";
constexpr const char* symbolChoiceRow25 =
    " Node Object Portable Qth Rail Ship Triangle U Vehicle Weathr dXclustr Yacht Z ";
constexpr const char* weatherChoiceRow24 =
    " SPECIAL WEATHER SYMBOLS:  Advisory, Balloon, Cloudy, Flooding, Gale, biKe, fOg";
constexpr const char* weatherChoiceRow25 =
    " Hurricane, PartlyCdy, Quake, Rain, Snow, slEEt, $unny, Tstorm, Wx-report    ";
constexpr const char* symbolChoicePrompt = "Enter letter indicating object type? _";

// The symbol of a key of the first table ("@" to "Z" but "W", "*" and the grave accent); empty
// for any other key.
std::string symbolForKey(const std::string& key);
// The symbol of a key after "W": the weather symbols, any other key itself.
std::string weatherSymbolForKey(const std::string& key);

// Shows the symbol letters on rows 24 and 25, reads one key (and a second one after "W") and
// returns the symbol; empty on Enter, after 15 seconds or for a key that names no symbol (the
// symbol then stays as it was).
std::string chooseSymbol(UiStore& store);

}  // namespace velt
