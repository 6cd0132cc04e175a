// The names of what occupies the screen (`screenName` of the program values) and the questions
// the modules ask of them.
#pragma once

#include <string_view>

namespace velt::screen_name {

constexpr std::string_view other = "OTHR";  // start-up, file listings and anything without a name
constexpr std::string_view none = "none";   // a track replay from a file runs
constexpr std::string_view map = "MAP";
constexpr std::string_view view = "VIEW";  // packet-viewing mode
// The list screens: a name beginning "LS" is a heard-list screen.
constexpr std::string_view latestBeacons = "LSL";
constexpr std::string_view heardLog = "LSH";
constexpr std::string_view digipeaters = "LSD";
constexpr std::string_view positions = "POSITS";
constexpr std::string_view allBeacons = "ALL";  // every beacon of one station
// The messages and the mail.
constexpr std::string_view messages = "MSGS";
constexpr std::string_view mail = "MAIL";
constexpr std::string_view mailCleared = "mail";  // the mail screen, cleared by a new message
// The help screens.
constexpr std::string_view help = "HELP";
constexpr std::string_view newUserHelp = "HELPNEW";
constexpr std::string_view moreHelp = "MORE";
constexpr std::string_view tncEquivalents = "AEA";
constexpr std::string_view digipeaterPath = "VIA";
constexpr std::string_view information = "INFO";

}  // namespace velt::screen_name

namespace velt {

// The map is on the screen.
constexpr bool isMapScreen(std::string_view name) {
  return name == screen_name::map;
}

// The map is on the screen, perhaps with the message area over its bottom rows.
constexpr bool isMapUnderneath(std::string_view name) {
  return isMapScreen(name) || name == screen_name::messages;
}

// Packet-viewing mode is on.
constexpr bool isViewScreen(std::string_view name) {
  return name == screen_name::view;
}

// A heard-list screen: a screen name that begins "LS".
constexpr bool isHeardListScreen(std::string_view name) {
  return name.substr(0, 2) == "LS";
}

// A screen on which the list keys (cursor arrows, PgUp, PgDn, Enter) act: "LS..." or "POSITS".
constexpr bool isListScreen(std::string_view name) {
  return isHeardListScreen(name) || name == screen_name::positions;
}

}  // namespace velt
