// Fuzz target: the station's own packets in today's forms, made from records that came from
// outside: the own record (as a configuration file gives it) up to the first zero byte, and the
// stations and objects the TNC's lines after it put in the lists (objects heard are resent under
// network control). The first byte's bits 0-4 choose the UTC offset (-7.5 to +8 hours, in half
// hours), bit 5 whether the own record's time is UTC. Every position and object sent must be
// valid text of today: its time a real UTC day, hour and minute with "z", its position digits,
// point and hemisphere letters in place (blanks only as the decimals' ambiguity).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "decode/received_line_parser.h"
#include "fuzz_station.h"
#include "decode/air_forms.h"

namespace {

bool digit(char c) {
  return c >= '0' && c <= '9';
}

// "DDHHMMz" of a real day of a month, hour and minute.
void checkTime(std::string_view time) {
  if (time.size() != 7 || time[6] != 'z') std::abort();
  for (std::size_t i = 0; i < 6; ++i) {
    if (!digit(time[i])) std::abort();
  }
  const int day = (time[0] - '0') * 10 + (time[1] - '0');
  const int hour = (time[2] - '0') * 10 + (time[3] - '0');
  const int minute = (time[4] - '0') * 10 + (time[5] - '0');
  if (day < 1 || day > 31 || hour > 23 || minute > 59) std::abort();
}

void checkCoordinate(std::string_view text, char positive, char negative) {
  const std::size_t point = text.size() - 4;
  int blanks = 0;
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (i == point) {
      if (text[i] != '.') std::abort();
    } else if (text[i] == ' ') {
      if (i < point) std::abort();
      ++blanks;
    } else if (!digit(text[i]) || blanks > 0) {
      std::abort();  // a digit after a blank: the blanks must end the decimals
    }
  }
  if (text.back() != positive && text.back() != negative) std::abort();
}

// latitude + table + longitude at the start of the text.
void checkPosition(std::string_view text) {
  if (text.size() < 18) std::abort();
  checkCoordinate(text.substr(0, 8), 'N', 'S');
  checkCoordinate(text.substr(9, 9), 'W', 'E');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static velt::fuzz::FuzzStation station({.ownFolder = true});
  return station.run(data, size, [](velt::DataStore& store, const velt::fuzz::FuzzInput& input) {
    store.settings.airForms = velt::AirForms::today;
    store.settings.utcOffsetHours = static_cast<float>((input.switches & 31) - 15) / 2;
    store.settings.tncChannelEnabled = true;
    store.switches.otherPackets = true;
    const auto [own, lines] = input.splitAtZero();
    store.stations.stationRecord[0] = own;
    store.stations.stationRecord[0].setAt(18, input.bit(5) ? 'z' : '@');
    station.tnc().send(lines);
    velt::processReceivedLines(store);

    const std::string position = velt::todayPositionPayload(store);
    if (position.empty()) std::abort();
    if (position[0] == '@') {
      checkTime(std::string_view(position).substr(1, 7));
      checkPosition(std::string_view(position).substr(8));
    } else if (position[0] == '=') {
      checkPosition(std::string_view(position).substr(1));
    } else {
      std::abort();
    }
    if (velt::todayStatusPayload(store).front() != '>') std::abort();
    for (int i = 1; i <= store.stations.stationCount; ++i) {
      const std::string object = velt::todayObjectLine(store, i);
      if (object.size() < 1 + 9 + 1 + 7 + 18 || object[0] != ';') std::abort();
      if (object[10] != '*' && object[10] != '_') std::abort();
      checkTime(std::string_view(object).substr(11, 7));
      checkPosition(std::string_view(object).substr(18));
    }
  });
}
