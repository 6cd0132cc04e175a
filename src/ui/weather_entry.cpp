// The operator's weather questions: each typed value on the prompt row, cut to its field as the
// record holds it, and the observations file of the weather service.
#include "ui/weather_entry.h"

#include <string>

#include "base/text_helpers.h"
#include "core/number_text.h"
#include "instruments/weather_service.h"
#include "ui/prompts.h"
#include "ui/ui_store.h"

namespace velt {

namespace {

constexpr const char* manualCommentGroup = "/WX rept                          ";
constexpr float weatherDuePeriod = 15;  // seconds: both own reports soon after a typed report
constexpr const char* observationsQuestion =
    "Enter filename for NWS data if other than NWSDATA.TXT";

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
std::string askWeatherValue(UiStore& store, const std::string& prompt, float lowest,
                            float highest) {
  std::string question = prompt;
  for (;;) {
    clearPromptRow(store);
    std::string answer = std::string(trimBlanks(store.platform.lineEntry(question)));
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

void enterWeather(UiStore& store) {
  // The readings, each asked within its range; the optional ones only when given.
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
  // The own record stamped now, with the weather groups.
  StationRecord& own = store.stations.stationRecord[0];
  own.setColumns(heardTimeColumns, store.stamp.ddhhmm);
  own.setColumns(markedTimeColumns, store.stamp.marked);
  own.setColumns(symbolColumn, groups);
  own.setColumns(57, optional + manualCommentGroup);
  // The other conditions become the status text.
  clearPromptRow(store);
  const std::string conditions = store.platform.lineEntry("Enter any other WX conditions");
  HeardRecord& status = store.heard.heardRecord[0];
  status = status.columns(nameAndBlankColumns) + store.stamp.withBlank + "@" + store.stamp.ddhhmm +
           "/" + conditions;
  // Position and status are sent at once, then at the weather period.
  TransmitSchedule& schedule = store.schedule;
  schedule.positionPeriod = weatherDuePeriod;
  schedule.statusPeriod = weatherDuePeriod;
  schedule.nextPositionTime = store.platform.seconds();
  schedule.nextStatusTime = schedule.nextPositionTime;
  closePromptRow(store);
}

std::string askObservationsFile(UiStore& store) {
  clearPromptRow(store);
  std::string name = std::string(trimBlanks(store.platform.lineEntry(observationsQuestion)));
  closePromptRow(store);
  return name.empty() ? observationsFileName : name;
}

}  // namespace velt
