// The station reports of today's network into station records.
#include "decode/station_reports.h"

#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "base/calendar.h"
#include "base/text_helpers.h"
#include "core/number_text.h"
#include "decode/decode_store.h"
#include "decode/position_forms.h"
#include "decode/position_reports.h"
#include "decode/received_line_parser.h"
#include "decode/station_table.h"
#include "decode/weather_fields.h"

namespace velt {

namespace {

constexpr std::size_t timeLength = 7;
constexpr std::size_t objectNameLength = 9;
constexpr std::size_t objectPositionAt = 18;  // ";" + name + "*" + time
constexpr std::size_t shortestItemName = 3;
constexpr std::size_t weatherTimeLength = 8;  // "MMDDHHMM" after the "_"
constexpr std::size_t courseSpeedLength = 7;  // "ccc/sss"
constexpr double mphPerKnot = 1.15078;
constexpr const char* noReportTime = "!******/";

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// Two digits at text[at] as a number from low to high, or -1.
int twoDigits(std::string_view text, std::size_t at, int low, int high) {
  if (!isDigit(text[at]) || !isDigit(text[at + 1])) return -1;
  const int value = (text[at] - '0') * 10 + (text[at + 1] - '0');
  return value >= low && value <= high ? value : -1;
}

bool isPrintable(std::string_view text) {
  for (char c : text) {
    if (c < ' ' || c > '~') return false;
  }
  return true;
}

// The killed/live character of an object and the length of its name, or nothing.
std::optional<std::size_t> itemNameLength(std::string_view payload) {
  const std::size_t mark = payload.find_first_of("!_", 1);
  if (mark == std::string_view::npos || mark - 1 < shortestItemName ||
      mark - 1 > objectNameLength || !isPrintable(payload.substr(1, mark - 1))) {
    return std::nullopt;
  }
  return mark - 1;
}

bool isObject(std::string_view payload) {
  return payload.size() > objectPositionAt && isPrintable(payload.substr(1, objectNameLength)) &&
         (payload[10] == '*' || payload[10] == '_') &&
         isReportTime(payload.substr(11, timeLength)) &&
         isPositionForm(payload.substr(objectPositionAt));
}

// "_MMDDHHMM" + "c" + direction + "s" + speed.
bool isPositionlessWeather(std::string_view payload) {
  constexpr std::size_t shortest = 1 + weatherTimeLength + 8;
  return payload.size() >= shortest && twoDigits(payload, 1, 1, 12) >= 0 &&
         twoDigits(payload, 3, 1, 31) >= 0 && twoDigits(payload, 5, 0, 23) >= 0 &&
         twoDigits(payload, 7, 0, 59) >= 0 && payload[9] == 'c' && payload[13] == 's';
}

// A day, hour and minute moved by a number of minutes, as "DDHHMM". The day is taken to lie in
// the month of the station's clock, or in the next or the one before when it lies more than half a
// month away from today; the move wraps at that month's ends.
std::string shiftedStamp(DecodeStore& store, int day, int hour, int minute, long shiftMinutes) {
  const std::string date = store.platform.dateText();  // MM-DD-YYYY
  int month = static_cast<int>(textValue(midView(date, 1, 2)));
  int year = static_cast<int>(textValue(midView(date, 7, 4)));
  const int today = static_cast<int>(textValue(midView(date, 4, 2)));
  constexpr int halfMonth = 15;
  auto step = [&](int months) {
    month += months;
    if (month < 1) {
      month = 12;
      --year;
    } else if (month > 12) {
      month = 1;
      ++year;
    }
  };
  if (day < today - halfMonth) step(1);
  if (day > today + halfMonth) step(-1);
  long total = hour * 60 + minute + shiftMinutes;
  while (total < 0) {
    total += minutesPerDay;
    --day;
  }
  while (total >= minutesPerDay) {
    total -= minutesPerDay;
    ++day;
  }
  if (day < 1) {
    step(-1);
    day = daysInMonth(year, month);
  } else if (day > daysInMonth(year, month)) {
    day = 1;
  }
  return zeroPadded(day, 2) + zeroPadded(total / 60, 2) + zeroPadded(total % 60, 2);
}

long utcOffsetMinutes(const DecodeStore& store) {
  return std::lround(store.settings.utcOffsetHours * 60);
}

// Today's UTC day of month, from the station's clock (its "DDHHMM" stamp) and its offset from UTC.
int utcDay(DecodeStore& store) {
  const std::string_view now = store.stamp.ddhhmm;
  const auto part = [&](int first) { return static_cast<int>(textValue(midView(now, first, 2))); };
  const std::string utc = shiftedStamp(store, part(1), part(3), part(5), -utcOffsetMinutes(store));
  return static_cast<int>(textValue(midView(utc, 1, 2)));
}

// The report type and time of a position report: "z" + DDHHMM for a UTC time, the type character
// + DDHHMM for a local one, and "/".
std::string positionTypeTime(DecodeStore& store, char type, std::string_view time) {
  const char suffix = time[6];
  if (suffix == '/') return type + std::string(time.substr(0, 6)) + "/";
  if (suffix == 'z') return "z" + std::string(time.substr(0, 6)) + "/";
  return "z" + zeroPadded(utcDay(store), 2) + std::string(time.substr(0, 4)) + "/";
}

// An object's time in local time, "DDHHMM".
std::string objectLocalTime(DecodeStore& store, std::string_view time) {
  const char suffix = time[6];
  if (suffix == '/') return std::string(time.substr(0, 6));
  const int first = twoDigits(time, 0, 0, 31), second = twoDigits(time, 2, 0, 59),
            third = twoDigits(time, 4, 0, 59);
  if (suffix == 'z') return shiftedStamp(store, first, second, third, utcOffsetMinutes(store));
  return shiftedStamp(store, utcDay(store), first, second, utcOffsetMinutes(store));
}

std::string courseSpeedText(int course, int speed) {
  return zeroPadded(course, 3) + "/" + zeroPadded(speed, 3) + "/";
}

// The record from the symbol column on, for the position read at payload index `at`; `at` moves
// to where the free comment begins.
std::string symbolAndRest(FormPosition& position, std::string_view payload, std::size_t& at) {
  const bool compressed = position.length != 19;
  std::string_view rest = payload.substr(at);
  if (!compressed && readCourseSpeed(rest, position)) {
    const std::string_view direction = rest.substr(0, 3), speed = rest.substr(4, 3);
    at += courseSpeedLength;
    rest = payload.substr(at);
    if (!rest.empty() && rest[0] == '/') {
      // The separator that the era's reports put between speed and comment.
      at += 1;
    } else if (position.symbol == '_') {
      return weatherText(direction, speed, rest);
    }
    return position.symbol + courseSpeedText(position.course, position.speed) +
           std::string(payload.substr(at));
  }
  if (position.symbol == '_' && (position.hasCourse || beginsWithWeatherField(rest))) {
    // The wind of a compressed weather report is sent as course and speed in knots.
    const std::string direction = position.hasCourse ? zeroPadded(position.course, 3) : "...";
    const std::string speed =
        position.hasCourse ? zeroPadded(std::lround(position.speed * mphPerKnot), 3) : "...";
    return weatherText(direction, speed, rest);
  }
  std::string text(1, position.symbol);
  if (position.hasCourse) text += courseSpeedText(position.course, position.speed);
  return text + position.extraText + std::string(rest);
}

// Composes the record of a report whose position begins at payload index `at`; false when there
// is no position there.
bool composePosition(DecodeStore& store, const std::string& typeTime, std::size_t at) {
  ParserState& parser = store.parser;
  const std::string_view payload = midView(store.link.rxLine, parser.headerEnd + 1);
  std::optional<FormPosition> position = readPosition(payload.substr(at));
  if (!position) return false;
  at += position->length;
  const std::string rest = symbolAndRest(*position, payload, at);
  composeRecord(store.work.pendingRecord, store,
                {typeTime, position->latitude, std::string_view(&position->table, 1),
                 position->longitude, rest});
  parser.reportType.assign(1, typeTime[0]);
  parser.reportPrefix = typeTime == noReportTime ? std::string() : typeTime;
  parser.commentColumn = static_cast<int>(at) + 1;
  return true;
}

// The sender's mark in columns 76-80 of an object's record: "<" + its last 3 characters + ">".
void markObjectSender(DecodeStore& store) {
  const std::string mark = "<" + lastCharacters(store.parser.sourceCall, 3) + ">";
  store.work.pendingRecord.replace(75, mark.size(), mark);
}

bool decodePosition(DecodeStore& store) {
  const ParserState& parser = store.parser;
  const std::string_view payload = midView(store.link.rxLine, parser.headerEnd + 1);
  const char type = payload[0];
  const bool composed =
      type == '!' || type == '='
          ? composePosition(store, noReportTime, 1)
          : composePosition(store, positionTypeTime(store, type, payload.substr(1, timeLength)),
                            1 + timeLength);
  if (!composed) return false;
  storeReport(store);
  return true;
}

// An object or item: the line now speaks for it, with the type "*" live or "-" killed.
bool decodeObject(DecodeStore& store, std::size_t nameLength, std::size_t positionAt,
                  const std::string& time) {
  ParserState& parser = store.parser;
  const std::string_view payload = midView(store.link.rxLine, parser.headerEnd + 1);
  const bool killed = payload[1 + nameLength] == '_';
  parser.senderName = padded(payload.substr(1, nameLength), objectNameLength) + " ";
  if (namesOwnStation(store)) {
    // An object under the own callsign would replace the own record.
    parser.lineStatus = "My:";
    return true;
  }
  if (!composePosition(store, (killed ? "-" : "*") + time + "/", positionAt)) return false;
  markObjectSender(store);
  storeReport(store);
  return true;
}

bool decodePositionlessWeather(DecodeStore& store) {
  ParserState& parser = store.parser;
  const std::string_view payload = midView(store.link.rxLine, parser.headerEnd + 1);
  const int known = findStation(store, parser.senderName);
  // Only a station already in the position list has a place for its weather.
  if (known < 1) return true;
  const std::string_view stored = store.stations.stationRecord[known].view();
  const std::string weather =
      weatherText(payload.substr(10, 3), payload.substr(14, 3), payload.substr(17));
  composeRecord(store.work.pendingRecord, store,
                {"z", payload.substr(3, 6), "/", stored.substr(25, 18), weather});
  parser.reportType = "z";
  parser.reportPrefix.clear();
  parser.commentColumn = 1;
  storeReport(store);
  return true;
}

bool decodeDestinationPosition(DecodeStore& store) {
  ParserState& parser = store.parser;
  StationWork& work = store.work;
  const std::string_view payload = midView(store.link.rxLine, parser.headerEnd + 1);
  const std::optional<DestinationPosition> decoded =
      readDestinationPosition(parser.destinationCall, payload);
  if (!decoded) return false;
  const FormPosition& position = decoded->position;
  std::string rest =
      courseSpeedText(position.course, position.speed) + decoded->status + position.extraText;
  const std::string_view comment = payload.substr(decoded->commentStart);
  if (!comment.empty()) rest += " " + std::string(comment);
  composeRecord(work.pendingRecord, store,
                {noReportTime, position.latitude, std::string_view(&position.table, 1),
                 position.longitude, std::string_view(&position.symbol, 1), rest});
  parser.reportType = "!";
  parser.reportPrefix.clear();
  parser.commentColumn = static_cast<int>(decoded->commentStart) + 1;
  storeReport(store);
  if (decoded->emergency && !parser.positionRejected && work.currentStation > 0) {
    // An emergency sounds the alarm for its sender and brings it onto the map.
    work.alarmStation = work.currentStation;
    work.alarmPending = true;
  }
  return true;
}

// A position report (its position at payload index `at` already found valid) written just as the
// era writes it: a text position in the primary table without blanked digits, and no course and
// speed of today's form (the era puts a "/" after the speed).
bool isWrittenAsEra(std::string_view payload, std::size_t at) {
  if (!isDigit(payload[at]) || payload[at + 8] != '/' ||
      payload.substr(at, 18).find(' ') != std::string_view::npos) {
    return false;
  }
  const std::string_view rest = payload.substr(at + 19);
  FormPosition courseSpeed;
  return !readCourseSpeed(rest, courseSpeed) ||
         (rest.size() > courseSpeedLength && rest[courseSpeedLength] == '/');
}

}  // namespace

bool isReportTime(std::string_view time) {
  if (time.size() != timeLength) return false;
  const char suffix = time[6];
  if (suffix == 'z' || suffix == '/') {
    return twoDigits(time, 0, 1, 31) >= 0 && twoDigits(time, 2, 0, 23) >= 0 &&
           twoDigits(time, 4, 0, 59) >= 0;
  }
  if (suffix == 'h') {
    return twoDigits(time, 0, 0, 23) >= 0 && twoDigits(time, 2, 0, 59) >= 0 &&
           twoDigits(time, 4, 0, 59) >= 0;
  }
  return false;
}

bool isKillReport(ReportForm form, std::string_view payload) {
  if (form == ReportForm::object) return payload[10] == '_';
  if (form != ReportForm::item) return false;
  const std::optional<std::size_t> name = itemNameLength(payload);
  return name && payload[1 + *name] == '_';
}

ReportForm reportFormOf(std::string_view payload, std::string_view destination) {
  if (payload.empty()) return ReportForm::none;
  switch (payload[0]) {
    case '!':
      if (!isPositionForm(payload.substr(1))) return ReportForm::none;
      return isWrittenAsEra(payload, 1) ? ReportForm::eraPosition : ReportForm::position;
    case '=':
      return isPositionForm(payload.substr(1)) ? ReportForm::position : ReportForm::none;
    case '/':
    case '@': {
      if (payload.size() <= 1 + timeLength || !isReportTime(payload.substr(1, timeLength)) ||
          !isPositionForm(payload.substr(1 + timeLength))) {
        return ReportForm::none;
      }
      const bool localTime = payload[timeLength] == '/';
      return localTime && isWrittenAsEra(payload, 1 + timeLength) ? ReportForm::eraPosition
                                                                  : ReportForm::position;
    }
    case ';':
      return isObject(payload) ? ReportForm::object : ReportForm::none;
    case ')': {
      const std::optional<std::size_t> name = itemNameLength(payload);
      return name && isPositionForm(payload.substr(*name + 2)) ? ReportForm::item
                                                               : ReportForm::none;
    }
    case ':':
      return payload.size() > 10 && payload[10] == ':' ? ReportForm::message : ReportForm::none;
    case '>':
      return ReportForm::status;
    case '_':
      return isPositionlessWeather(payload) ? ReportForm::weather : ReportForm::none;
    case '`':
    case '\'':
      return readDestinationPosition(destination, payload) ? ReportForm::destinationPosition
                                                           : ReportForm::none;
    case '}': {
      // "SRC>DEST,PATH:payload": a source before the ">", a header before the colon.
      const std::size_t arrow = payload.find('>'), colon = payload.find(':');
      return arrow != std::string_view::npos && arrow > 1 && colon != std::string_view::npos &&
                     arrow < colon
                 ? ReportForm::thirdParty
                 : ReportForm::none;
    }
    default:
      return ReportForm::none;
  }
}

bool isCallsign(std::string_view destination) {
  constexpr std::size_t longestCall = 6;
  constexpr int highestSsid = 15;
  const std::size_t dash = destination.find('-');
  const std::string_view call = destination.substr(0, dash);
  if (call.empty() || call.size() > longestCall) return false;
  for (char c : call) {
    if (!isDigit(c) && !(c >= 'A' && c <= 'Z')) return false;
  }
  if (dash == std::string_view::npos) return true;
  const std::string_view ssid = destination.substr(dash + 1);
  if (ssid.empty() || ssid.size() > 2) return false;
  int value = 0;
  for (char c : ssid) {
    if (!isDigit(c)) return false;
    value = value * 10 + (c - '0');
  }
  return value <= highestSsid;
}

bool decodeStationReport(DecodeStore& store) {
  ParserState& parser = store.parser;
  const std::string_view payload = midView(store.link.rxLine, parser.headerEnd + 1);
  switch (parser.reportForm) {
    case ReportForm::position:
      return decodePosition(store);
    case ReportForm::object:
      return decodeObject(store, objectNameLength, objectPositionAt,
                          objectLocalTime(store, payload.substr(11, timeLength)));
    case ReportForm::item: {
      const std::optional<std::size_t> name = itemNameLength(payload);
      if (!name) return false;
      return decodeObject(store, *name, *name + 2, "******");
    }
    case ReportForm::weather:
      return decodePositionlessWeather(store);
    case ReportForm::destinationPosition:
      return decodeDestinationPosition(store);
    default:
      return false;
  }
}

}  // namespace velt
