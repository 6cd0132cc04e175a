// The station's own packets in today's forms: position, objects and their kills, status, messages
// and acknowledgments, and the weather report carried by the position.
#include "decode/air_forms.h"

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "base/calendar.h"
#include "base/text_helpers.h"
#include "core/number_text.h"
#include "decode/decode_store.h"

namespace velt {

namespace {

constexpr std::size_t latitudeWidth = 8;
constexpr std::size_t longitudeWidth = 9;
constexpr std::size_t positionWidth = latitudeWidth + 1 + longitudeWidth;
constexpr const char* tncOffText = "VELT off. TNC only";

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

int twoDigitsAt(std::string_view text, std::size_t at) {
  return (text[at] - '0') * 10 + (text[at + 1] - '0');
}

// "DDHHMM" of a day 1 to 31, an hour 0 to 23 and a minute 0 to 59.
bool isDayHourMinute(std::string_view time) {
  if (time.size() != 6 || !allDigits(time)) return false;
  const int day = twoDigitsAt(time, 0);
  return day >= 1 && day <= 31 && twoDigitsAt(time, 2) < 24 && twoDigitsAt(time, 4) < 60;
}

// Blanks that end the two decimals of a coordinate whose point is in place: 0, 1 or 2.
int trailingDecimalBlanks(std::string_view coordinate) {
  const std::size_t point = coordinate.size() - 4;  // DDMM.mmN and DDDMM.mmW alike
  if (coordinate[point] != '.') return 0;
  if (coordinate[point + 2] != ' ') return 0;
  return coordinate[point + 1] == ' ' ? 2 : 1;
}

// A coordinate with a digit (or, for the last `ambiguity` decimals, a blank) in every digit's
// place, its point and its hemisphere letter.
std::string validCoordinate(std::string_view coordinate, int ambiguity, char positive,
                            char negative) {
  std::string out(coordinate);
  const std::size_t point = out.size() - 4;
  const std::size_t letter = out.size() - 1;
  for (std::size_t i = 0; i < letter; ++i) {
    if (i == point) {
      out[i] = '.';
    } else if (i > point && static_cast<int>(letter - i) <= ambiguity) {
      out[i] = ' ';
    } else if (!isDigit(out[i])) {
      out[i] = '0';
    }
  }
  const char hemisphere = static_cast<char>(std::toupper(static_cast<unsigned char>(out[letter])));
  out[letter] = hemisphere == negative ? negative : positive;
  return out;
}

char symbolTable(char separator) {
  const bool capital = separator >= 'A' && separator <= 'Z';
  return separator == '/' || separator == '\\' || isDigit(separator) || capital ? separator : '/';
}

// Days of the month `offset` months from the program clock's month ("MM-DD-YYYY").
int daysInMonth(DecodeStore& store, int offset) {
  using namespace std::chrono;
  const std::string date = store.platform.dateText();
  const int month = static_cast<int>(textValue(date.substr(0, 2)));
  const int year = static_cast<int>(textValue(date.substr(6, 4)));
  year_month when =
      year_month{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)}} +
      months{offset};
  return static_cast<int>(static_cast<unsigned>(year_month_day_last{when / last}.day()));
}

// The course-and-speed group of a record ("ccc/sss" in columns 45-51 and "/" in 52) as today's
// extension when the speed is not zero ("" when standing), and the comment after it; a record
// without the group has its comment from column 45.
void extensionAndComment(const StationRecord& record, std::string& extension,
                         std::string& comment) {
  extension.clear();
  if (record.at(courseSlashColumn) != '/' || record.at(speedSlashColumn) != '/') {
    comment = std::string(trimRight(record.columns(commentColumns)));
    return;
  }
  comment = std::string(trimRight(record.columns(afterGroupColumns)));
  const std::string course = record.columns(courseColumns);
  const std::string speed = record.columns(speedColumns);
  if (!allDigits(course) || !allDigits(speed) || speed == "000") return;
  extension = (course == "000" ? std::string("360") : course) + "/" + speed;
}

// A weather number of the record as today's field of the given width (a negative one with "-"
// and one digit fewer), or dots when it is unknown or does not fit.
std::string weatherField(std::string_view text, int width, float scale) {
  const std::string_view digits = trimBlanks(text);
  bool any = false;
  for (char c : digits) any = any || isDigit(c);
  const std::size_t size = static_cast<std::size_t>(width);
  const std::string unknown(size, '.');
  if (!any) return unknown;
  const double value = std::round(static_cast<double>(textValue(digits)) * scale);
  const double limit = std::pow(10.0, value < 0 ? width - 1 : width);
  if (!(std::fabs(value) < limit)) return unknown;
  const long whole = static_cast<long>(value);
  return whole < 0 ? "-" + zeroPadded(-whole, size - 1) : zeroPadded(whole, size);
}

// The pressure of a "/B" group (tenths of a millibar, its last three digits) as the five digits
// of today's "b" field: the station's pressure lies between 950.0 and 1049.9 hPa.
std::string pressureField(std::string_view lastThree) {
  if (lastThree.size() != 3 || !allDigits(lastThree)) return "";
  const int tenths = static_cast<int>(textValue(lastThree));
  const int whole = tenths >= 500 ? 9000 + tenths : 10000 + tenths;
  return zeroPadded(whole, 5);
}

// The weather text of a record (from column 45: "ddd/sss/T" + temperature and the "/" groups)
// in today's fields: "ddd/sss" + "g..." + "t" + temperature, then rain of the last hour ("r", in
// hundredths of an inch) and pressure ("b"); the groups today has no field for stay in the comment.
std::string todayWeather(const StationRecord& record) {
  std::string direction = record.columns(courseColumns);
  std::string speed = record.columns(speedColumns);
  if (!allDigits(direction)) direction = "...";
  if (!allDigits(speed)) speed = "...";
  std::string fields = direction + "/" + speed + "g...";
  std::string temperature = "...";
  std::string rain;
  std::string pressure;
  std::string comment;
  const std::string rest = std::string(trimRight(record.columns(afterGroupColumns)));
  std::size_t start = 0;
  while (start <= rest.size()) {
    std::size_t slash = rest.find('/', start);
    if (slash == std::string::npos) slash = rest.size();
    const std::string group = rest.substr(start, slash - start);
    start = slash + 1;
    if (group.empty()) continue;
    const std::string_view value = std::string_view(group).substr(1);
    if (group[0] == 'T') {
      temperature = weatherField(value, 3, 1);
    } else if (group[0] == 'R' && allDigits(value)) {
      rain = "r" + weatherField(value, 3, 10);  // tenths of an inch to hundredths
    } else if (group[0] == 'B' && !pressureField(value).empty()) {
      pressure = "b" + pressureField(value);
    } else {
      comment += (comment.empty() ? "" : "/") + group;
    }
  }
  return fields + "t" + temperature + rain + pressure + comment;
}

// The position text, symbol and what follows them, for a record in today's forms.
std::string todayReportBody(const StationRecord& record) {
  std::string body = todayPositionText(record.columns(positionColumns)) + record.at(symbolColumn);
  if (record.at(symbolColumn) == '_') return body + todayWeather(record);
  // A bearing report's "ccc/sss/BBB/NRQ" is today's form of one already.
  if (record.at(symbolColumn) == '\\' && record.at(courseSlashColumn) == '/' &&
      record.at(speedSlashColumn) == '/' && record.at(56) == '/') {
    return body + std::string(trimRight(record.columns(commentColumns)));
  }
  std::string extension;
  std::string comment;
  extensionAndComment(record, extension, comment);
  return body + extension + comment;
}

}  // namespace

std::string_view airFormsName(AirForms forms) {
  return forms == AirForms::today ? "today" : "classic";
}

bool readAirFormsName(std::string_view text, AirForms& forms) {
  const std::string name = lowerCase(std::string(trimBlanks(text)));
  if (name == "today") {
    forms = AirForms::today;
  } else if (name == "classic") {
    forms = AirForms::classic;
  } else {
    return false;
  }
  return true;
}

std::string todayPositionText(std::string_view eraPosition) {
  std::string position(eraPosition.substr(0, std::min(eraPosition.size(), positionWidth)));
  position.resize(positionWidth, ' ');
  const std::string_view latitude = std::string_view(position).substr(0, latitudeWidth);
  const std::string_view longitude = std::string_view(position).substr(latitudeWidth + 1);
  const int latitudeBlanks = trailingDecimalBlanks(latitude);
  const int ambiguity = latitudeBlanks == trailingDecimalBlanks(longitude) ? latitudeBlanks : 0;
  return validCoordinate(latitude, ambiguity, 'N', 'S') + symbolTable(position[latitudeWidth]) +
         validCoordinate(longitude, ambiguity, 'W', 'E');
}

std::string utcTimeText(DecodeStore& store, std::string_view ddhhmm, bool localTime) {
  std::string time(ddhhmm);
  const std::string date = store.platform.dateText();  // MM-DD-YYYY
  const int today = static_cast<int>(textValue(date.substr(3, 2)));
  if (!isDayHourMinute(time)) {
    time = date.substr(3, 2) + store.platform.timeText().substr(0, 2) +
           store.platform.timeText().substr(3, 2);
    localTime = true;
  }
  const int day = twoDigitsAt(time, 0);
  int minutes = day * minutesPerDay + twoDigitsAt(time, 2) * 60 + twoDigitsAt(time, 4);
  if (localTime) {
    minutes -= static_cast<int>(std::lround(store.settings.utcOffsetHours * 60));
  }
  // A day well after today's is one of the month before.
  const int month = day > today + 1 ? -1 : 0;
  int utcDay =
      minutes >= 0 ? minutes / minutesPerDay : -((-minutes + minutesPerDay - 1) / minutesPerDay);
  const int ofDay = minutes - utcDay * minutesPerDay;
  if (utcDay < 1) utcDay += daysInMonth(store, month - 1);
  if (utcDay > daysInMonth(store, month)) utcDay -= daysInMonth(store, month);
  return zeroPadded(utcDay, 2) + zeroPadded(ofDay / 60, 2) + zeroPadded(ofDay % 60, 2) + "z";
}

std::string todayPositionPayload(DecodeStore& store) {
  const StationRecord& own = store.stations.stationRecord[0];
  const std::string time = own.columns(reportTimeColumns);
  const char mark = own.at(reportTypeColumn);
  std::string payload;
  if (isDayHourMinute(time)) {
    payload = "@" + utcTimeText(store, time, mark != 'z' && mark != 'Z');
  } else {
    payload = "=";
  }
  return std::string(trimRight(payload + todayReportBody(own)));
}

std::string todayObjectLine(DecodeStore& store, int index) {
  const StationRecord& record = store.stations.stationRecord[index];
  const char type = record.at(reportTypeColumn) == '_' ? '_' : '*';
  return std::string(trimRight(";" + record.columns(nameColumns) + type +
                               utcTimeText(store, record.columns(reportTimeColumns), true) +
                               todayReportBody(record)));
}

std::string todayStatusPayload(const DecodeStore& store) {
  const HeardRecord& own = store.heard.heardRecord[0];
  const std::size_t from =
      own.at(reportSlashColumn) == '/' ? latitudeColumns.first : heardPayloadColumn;
  return ">" + std::string(trimRight(own.columns(from, HeardRecord::width)));
}

std::string airMessageLine(const DecodeStore& store, const std::string& classicPayload) {
  return store.settings.airForms == AirForms::today ? ":" + classicPayload : classicPayload;
}

std::string todayTncBeaconText(DecodeStore& store) {
  const StationRecord& own = store.stations.stationRecord[0];
  return "=" + todayPositionText(own.columns(positionColumns)) + own.at(symbolColumn) + tncOffText;
}

}  // namespace velt
