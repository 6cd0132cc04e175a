// Weather: the own weather typed on the prompt row or read from a weather station, the station
// line decoder (also used for short weather reports heard in packets) and the weather readout.
#include "instruments/weather.h"

#include <cmath>
#include <string>

#include "core/data_store.h"
#include "core/error_trap.h"
#include "core/number_text.h"
#include "decode/text_positions.h"
#include "platform/ega_colours.h"
#include "tnc/serial_ports.h"
#include "ui/prompts.h"

namespace velt {

namespace {

constexpr float directionStepDegrees = 22.5f;  // the station's direction is in 16ths of a circle
constexpr float kilometresPerMile = 1.6f;
constexpr int temperatureOffset = 56;
constexpr int lineWaitThreshold = 19;  // lines are read while more than this many characters wait
constexpr std::int16_t largestRainCounter = 32767;  // what the 16-bit hourly memory holds
constexpr int readoutColumn = 17;
constexpr int readoutWidth = 34;  // columns 17-50, inside the readout frame
constexpr float readoutLeftPx = 132;
constexpr float readoutRightPx = 402;
constexpr char degreeSign = '\xF8';  // character 248 of the PC's character set
constexpr const char* gettingDataText = "     Getting WX station data      ";
constexpr const char* manualCommentGroup = "/WX rept                          ";
constexpr const char* automaticCommentGroup = "/U-II(auto)        ";
constexpr float weatherDuePeriod = 15;  // seconds: both own reports soon after a typed report

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;
}

bool isHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

// The hexadecimal value of count characters from position first (from 1).
int hexField(std::string_view line, int first, int count) {
  int value = 0;
  for (int i = 0; i < count; ++i) {
    const int position = first + i;
    const char c = position <= static_cast<int>(line.size()) ? line[position - 1] : ' ';
    value = value * 16 + hexValue(c);
  }
  return value;
}

std::string lastCharacters(const std::string& text, std::size_t count) {
  return text.size() <= count ? text : text.substr(text.size() - count);
}

// Three digits with leading zeros of a whole number that is not negative.
std::string threeDigits(float value) {
  return lastCharacters("000" + numberDigits(value), 3);
}

std::string temperatureText(int temperature) {
  if (temperature < 0) {
    return "-" + lastCharacters("00" + numberDigits(static_cast<float>(-temperature)), 2);
  }
  return threeDigits(static_cast<float>(temperature));
}

// The rain groups of an automatic reading; keeps the hourly memory.
std::string rainPart(DataStore& store, int rawCounter, float resolution) {
  if (resolution == 0) return "/None";
  if (resolution == rawRainCounter) return "/P" + threeDigits(static_cast<float>(rawCounter));
  float counterValue = std::floor(10 / resolution * static_cast<float>(rawCounter));
  // A gauge counting tenths can pass what the hourly memory holds; it then stays at the top.
  if (!(counterValue >= 0)) counterValue = 0;
  if (counterValue > largestRainCounter) counterValue = largestRainCounter;
  const auto counter = static_cast<std::int16_t>(counterValue);
  auto& memory = store.weather.weatherValues;
  const int minute = static_cast<int>(store.platform.seconds() / 60) % 60;
  const auto slot = static_cast<std::int16_t>(minute / 10);
  if (memory[rainSlotIndex] == rainMemoryEmpty) {
    for (int i = 0; i <= 5; ++i) memory[i] = counter;
    memory[rainSlotIndex] = slot;
  }
  // A gauge that was reset counts down from its last reading: no rain fell, none is reported.
  int hourly = counter - memory[slot];
  if (hourly < 0) hourly = 0;
  std::string part = "/R" + lastCharacters("00" + numberDigits(static_cast<float>(hourly)), 2) +
                     "/P" + threeDigits(counterValue);
  const std::int16_t countedSlot = memory[rainSlotIndex];
  if (slot != countedSlot) {
    if (countedSlot >= 0 && countedSlot <= 5) memory[countedSlot] = counter;
    memory[rainSlotIndex] = slot;
  }
  return part;
}

// The readout frame on row 1.
void frameReadout(DataStore& store, int colour) {
  store.platform.screen().box(readoutLeftPx, 0, readoutRightPx, store.geometry.h, colour);
}

// A line that is no station line, as the readout shows it: without its line ends and control
// characters, cut to the readout.
std::string shownLine(const std::string& line) {
  std::string shown;
  for (char c : line) {
    if (shown.size() >= readoutWidth) break;
    if (shown.empty() && (c == '\n' || c == '\r')) continue;
    shown += static_cast<unsigned char>(c) < 32 ? ' ' : c;
  }
  return shown;
}

std::string trimBlanks(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A whole number, optionally negative, and nothing else.
bool isWholeNumber(const std::string& text) {
  std::size_t start = text.size() > 1 && text[0] == '-' ? 1 : 0;
  if (start == text.size()) return false;
  for (std::size_t i = start; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  return true;
}

// One typed value on the prompt row. An empty answer is taken as it is; a value that is no whole
// number in the field's range is asked again, the range shown, since cutting it to the field would
// store another value than the one meant.
std::string askWeatherValue(DataStore& store, const std::string& prompt, float lowest,
                            float highest) {
  std::string question = prompt;
  for (;;) {
    clearPromptRow(store);
    std::string answer = trimBlanks(store.platform.lineEntry(question));
    if (answer.empty()) return answer;
    if (isWholeNumber(answer)) {
      const float value = textValue(answer);
      if (value >= lowest && value <= highest) return answer;
    }
    store.platform.bell();
    question = prompt + " (" + numberDigits(lowest) + " to " + numberDigits(highest) + ")";
  }
}

// "/T" + three characters; a one-digit negative value keeps its sign beside the digit (" -5").
std::string temperatureGroup(const std::string& letterGroup, const std::string& answer) {
  std::string group = letterGroup + lastCharacters("000" + answer, 3);
  if (group.size() > 3 && group[3] == '-') group[2] = ' ';
  return group;
}

}  // namespace

bool isStationLine(std::string_view line) {
  if (static_cast<int>(line.size()) != stationLineLength) return false;
  for (int i = 3; i <= stationLineLength; ++i) {
    if (!isHexDigit(line[i - 1])) return false;
  }
  return true;
}

std::string decodeStationLine(DataStore& store, std::string_view line, float resolution) {
  // 1.-4.
  const float direction =
      std::floor(static_cast<float>(hexField(line, 3, 1)) * directionStepDegrees);
  float speed = static_cast<float>(hexField(line, 4, 2));
  if (line.size() >= 2 && line[1] == '#') speed = std::floor(speed / kilometresPerMile);
  const int temperature = hexField(line, 6, 2) - temperatureOffset;
  const int rainCounter = hexField(line, 12, 4);
  // 5.-6.
  std::string directionText = threeDigits(direction);
  if (directionText == "000") directionText = "360";
  // 7.-8.
  return "_" + directionText + "/" + threeDigits(speed) + "/T" + temperatureText(temperature) +
         rainPart(store, rainCounter, resolution) + automaticCommentGroup;
}

void enterWeather(DataStore& store) {
  // 1.-6.
  const std::string direction = askWeatherValue(store, "Enter Wind direction", 0, 360);
  const std::string speed = askWeatherValue(store, "Enter Wind speed", 0, 999);
  const std::string temperature = askWeatherValue(store, "Enter Temperature", -99, 999);
  const std::string dewPoint = askWeatherValue(store, "Enter DewPoint", -99, 999);
  const std::string rain = askWeatherValue(store, "Enter Rainfall (10ths) in the last hour", 0, 99);
  const std::string pressure = askWeatherValue(
      store, "Barometric Pressure in tenths of Millibars (last 3 digits)", 0, 99999);
  std::string groups = "_" + lastCharacters("000" + direction, 3) + "/" +
                       lastCharacters("000" + speed, 3) + temperatureGroup("/T", temperature);
  std::string optional;
  if (!dewPoint.empty()) optional += temperatureGroup("/D", dewPoint);
  if (!pressure.empty()) optional += "/B" + lastCharacters("000" + pressure, 3);
  if (!rain.empty()) optional += "/R" + lastCharacters("00" + rain, 2);
  // 7.-8.
  StationRecord& own = store.stations.stationRecord[0];
  own.setColumns(11, 16, store.stamp.ddhhmm);
  own.setColumns(18, 24, store.stamp.marked);
  own.setColumns(44, groups);
  own.setColumns(57, optional + manualCommentGroup);
  // 9.
  clearPromptRow(store);
  const std::string conditions = store.platform.lineEntry("Enter any other WX conditions");
  HeardRecord& status = store.heard.heardRecord[0];
  status =
      status.columns(1, 10) + store.stamp.withBlank + "@" + store.stamp.ddhhmm + "/" + conditions;
  // 10.
  TransmitSchedule& schedule = store.schedule;
  schedule.positionPeriod = weatherDuePeriod;
  schedule.statusPeriod = weatherDuePeriod;
  schedule.nextPositionTime = store.platform.seconds();
  schedule.nextStatusTime = schedule.nextPositionTime;
  closePromptRow(store);
}

void readWeatherStation(DataStore& store) {
  Platform& platform = store.platform;
  Screen& screen = platform.screen();
  // 1.
  screen.locate(1, readoutColumn);
  screen.print(gettingDataText, false);
  // 2. The last whole line waiting is the reading.
  std::string line;
  while (instrumentCharsWaiting(store) > lineWaitThreshold) {
    std::string read;
    if (!trapStep(store, [&] { read = platform.channel(instrumentChannel).readLine(); })) {
      // More characters than a station line wait and none ends a line: noise (a wrong baud
      // rate), dropped so that it cannot fill the port.
      line = readAllWaiting(store, instrumentChannel);
      break;
    }
    line = read;
  }
  // 3.
  if (isStationLine(line)) {
    const std::string text = decodeStationLine(store, line, store.settings.rainGauge);
    StationRecord& own = store.stations.stationRecord[0];
    own.setColumns(44, text);
    if (!store.parser.gridMode) own.setColumns(19, 24, store.stamp.ddhhmm);
    showWeather(store, 0);
    return;
  }
  // 4. Anything else is shown and otherwise ignored; the own record keeps its last weather.
  if (line.empty()) return;
  screen.locate(1, readoutColumn);
  screen.print(shownLine(line), false);
  frameReadout(store, colour::lightMagenta);
}

void showWeather(DataStore& store, int index) {
  if (index < 0 || index >= static_cast<int>(store.stations.stationRecord.size())) return;
  const StationRecord& record = store.stations.stationRecord[index];
  // w is the record from column 44: its character k is column 43 + k.
  auto w = [&](int first, int count) { return record.mid(43 + first, count); };
  std::string text = " " + record.columns(1, 9);
  if (w(2, 3) == "NWS") {
    text += w(9, 30);
  } else {
    text += w(2, 3) + ":" + w(7, 2) + " MPH " + w(11, 3) + degreeSign + "F ";
    const std::string group = w(15, 1);
    if (group == "D") {
      text += "Dp " + w(16, 3) + degreeSign;
    } else if (group == "R") {
      text += w(16, 1) + "." + w(17, 1) + " in";
    } else {
      text += std::string(7, ' ');
    }
  }
  Screen& screen = store.platform.screen();
  screen.locate(1, readoutColumn);
  screen.print(text, false);
  frameReadout(store, colour::lightBlue);
}

}  // namespace velt
