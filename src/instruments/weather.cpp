// Weather: the own weather typed on the prompt row or read from a weather station, the station
// line decoder (also used for short weather reports heard in packets) and the weather readout.
#include "instruments/weather.h"

#include <cmath>
#include <string>

#include "base/text_helpers.h"
#include "core/error_trap.h"
#include "core/number_text.h"
#include "instruments/instrument_store.h"
#include "platform/ega_colours.h"
#include "platform/screen_geometry.h"
#include "tnc/serial_ports.h"

namespace velt {

namespace {

constexpr float directionStepDegrees = 22.5f;  // the station's direction is in 16ths of a circle
constexpr float kilometresPerMile = 1.6f;
constexpr int temperatureOffset = 56;
constexpr int lineWaitThreshold = 19;  // lines are read while more than this many characters wait
constexpr std::int16_t largestRainCounter = 32767;  // what the 16-bit hourly memory holds
constexpr int readoutWidth = 34;                    // columns 17-50, inside the readout frame
constexpr char degreeSign = '\xF8';                 // character 248 of the PC's character set
constexpr const char* gettingDataText = "     Getting WX station data      ";
constexpr const char* automaticCommentGroup = "/U-II(auto)        ";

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

std::string temperatureText(int temperature) {
  if (temperature < 0) {
    return "-" + lastCharacters("00" + numberDigits(static_cast<float>(-temperature)), 2);
  }
  return threeDigits(static_cast<float>(temperature));
}

// The rain groups of an automatic reading; keeps the hourly memory.
std::string rainPart(InstrumentStore& store, int rawCounter, float resolution) {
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
void frameReadout(InstrumentStore& store, int colour) {
  store.platform.screen().box(instrumentBoxLeftPx, 0, instrumentBoxRightPx, store.geometry.h,
                              colour);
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

}  // namespace

bool isStationLine(std::string_view line) {
  if (static_cast<int>(line.size()) != stationLineLength) return false;
  for (int i = 3; i <= stationLineLength; ++i) {
    if (!isHexDigit(line[i - 1])) return false;
  }
  return true;
}

std::string decodeStationLine(InstrumentStore& store, std::string_view line, float resolution) {
  // Wind direction, wind speed (in miles an hour), temperature and the rain counter.
  const float direction =
      std::floor(static_cast<float>(hexField(line, 3, 1)) * directionStepDegrees);
  float speed = static_cast<float>(hexField(line, 4, 2));
  if (line.size() >= 2 && line[1] == '#') speed = std::floor(speed / kilometresPerMile);
  const int temperature = hexField(line, 6, 2) - temperatureOffset;
  const int rainCounter = hexField(line, 12, 4);
  // A north wind reads 360, not 000.
  std::string directionText = threeDigits(direction);
  if (directionText == "000") directionText = "360";
  // The weather payload of the own record.
  return "_" + directionText + "/" + threeDigits(speed) + "/T" + temperatureText(temperature) +
         rainPart(store, rainCounter, resolution) + automaticCommentGroup;
}

void readWeatherStation(InstrumentStore& store) {
  Platform& platform = store.platform;
  Screen& screen = platform.screen();
  // The readout on row 1 says data is being read.
  screen.locate(1, instrumentReadoutColumn);
  screen.print(gettingDataText, false);
  // The last whole line waiting is the reading.
  std::string line;
  while (instrumentCharsWaiting(store) > lineWaitThreshold) {
    SerialChannel& port = platform.channel(instrumentChannel);
    if (!port.lineWaiting()) {
      // More characters than a station line wait and none ends a line: noise (a wrong baud
      // rate), dropped so that it cannot fill the port.
      line = readAllWaiting(store, instrumentChannel);
      break;
    }
    if (!trapStep(store, [&] { line = port.readLine(); })) break;
  }
  // A station line becomes the own record's weather.
  if (isStationLine(line)) {
    const std::string text = decodeStationLine(store, line, store.settings.rainGauge);
    StationRecord& own = store.stations.stationRecord[0];
    own.setColumns(symbolColumn, text);
    if (!store.parser.gridMode) own.setColumns(reportTimeColumns, store.stamp.ddhhmm);
    showWeather(store, 0);
    return;
  }
  // Anything else is shown and otherwise ignored; the own record keeps its last weather.
  if (line.empty()) return;
  screen.locate(1, instrumentReadoutColumn);
  screen.print(shownLine(line), false);
  frameReadout(store, colour::lightMagenta);
}

void showWeather(InstrumentStore& store, int index) {
  if (index < 0 || index >= static_cast<int>(store.stations.stationRecord.size())) return;
  const StationRecord& record = store.stations.stationRecord[index];
  // w is the record from column 44: its character k is column 43 + k.
  auto w = [&](int first, int count) { return record.mid(43 + first, count); };
  std::string text = " " + record.columns(nameColumns);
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
  screen.locate(1, instrumentReadoutColumn);
  screen.print(text, false);
  frameReadout(store, colour::lightBlue);
}

}  // namespace velt
