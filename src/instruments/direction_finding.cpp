// Direction finding: the Doppler finder's readings and the operator's beam heading become the own
// bearing report; a temporary heading ends three hours after it was typed.
#include "instruments/direction_finding.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/data_store.h"
#include "core/error_trap.h"
#include "core/number_text.h"
#include "decode/station_table.h"
#include "decode/text_positions.h"
#include "platform/ega_colours.h"
#include "tnc/serial_ports.h"
#include "ui/prompts.h"

namespace velt {

namespace {

// Angles are measured with 57.3 degrees to the radian throughout, as the finder's codes are.
constexpr float degreesPerRadian = 57.3f;
constexpr float letterStep = 22.5f / 57.3f;   // 0.39267016: one letter code
constexpr float letterStart = 90.0f / 57.3f;  // 1.5706806: four steps exactly
constexpr int floodedCharacters = 254;        // a port holding this many is emptied first
constexpr int floodDiscardCharacters = 80;
constexpr int fewCharacters = 8;     // fewer waiting: a second for more to come
constexpr int numberCharacters = 6;  // numbers are read while this many wait
constexpr float largestReading = 361;
constexpr float largestCount = 8;
constexpr float temporaryHeadingSeconds = 10800;
constexpr float secondsPerDay = 86400;
constexpr int readoutColumn = 17;
constexpr float readoutLeftPx = 132;
constexpr float readoutRightPx = 402;
constexpr float typedHeadingPositionPeriod = 5;
constexpr const char* dopplerComment = "/Doppler DF Brg/Qual";
constexpr const char* typedComment = "/DF Bearing & Quality";
constexpr const char* headingQuestion = "Beam Heading (end with R if Relative)";
constexpr const char* qualityQuestion = "Enter 1 to 8 Quality (8)? _";
constexpr const char* permanenceQuestion =
    "(P)ermanent  or  (T)emporary (canceled after 3 hrs)(T)? _";
constexpr const char* weatherOffText =
    "Your WX reporting is NOW OFF.  You must ReSTART VELT to resume WX reporting...";
constexpr const char* cancelledText = "Beam heading canceled after 3 hours";

std::string lastCharacters(const std::string& text, std::size_t count) {
  return text.size() <= count ? text : text.substr(text.size() - count);
}

std::string threeDigits(float value) {
  return lastCharacters("000" + numberDigits(value), 3);
}

std::string firstDigit(float value) {
  return numberDigits(value).substr(0, 1);
}

void accumulate(DirectionFinding& readings, float angle) {
  readings.sumOfSines += std::sin(angle);
  readings.sumOfCosines += std::cos(angle);
  readings.readingCount += 1;
}

// The PELMA design: every waiting character; "@" to "O" and "`" to "o" are the 16 directions.
void readLetterCodes(DataStore& store, DirectionFinding& readings) {
  const std::string codes = readAllWaiting(store, instrumentChannel);
  for (const char c : codes) {
    const int code = static_cast<unsigned char>(c);
    if (code >= 64 && code <= 79) {
      accumulate(readings, letterStart - static_cast<float>(code - 64) * letterStep);
    } else if (code >= 96 && code <= 111) {
      accumulate(readings, letterStart - static_cast<float>(112 - code) * letterStep);
    }
  }
}

// The Doppler Systems unit: numbers separated by commas or line ends, used as radians.
void readNumbers(DataStore& store, DirectionFinding& readings) {
  Platform& platform = store.platform;
  while (instrumentCharsWaiting(store) >= numberCharacters) {
    float angle = 0;
    if (!trapStep(store, [&] { angle = platform.channel(instrumentChannel).readNumber(); })) {
      // The characters end no number (noise); the next read finds them again, and a port that
      // fills up is emptied before reading.
      break;
    }
    if (!std::isfinite(angle) || angle >= largestReading) continue;
    accumulate(readings, angle);
  }
}

void frameReadout(DataStore& store, int colour) {
  store.platform.screen().box(readoutLeftPx, 0, readoutRightPx, store.geometry.h, colour);
}

std::string trimBlanks(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// One key on the prompt row; Enter or 15 seconds give the default.
std::string askKey(DataStore& store, const char* question, const char* fallback) {
  clearPromptRow(store);
  store.platform.screen().print(question, false);
  std::string key = waitKey(store);
  return key.empty() ? fallback : key;
}

// The heading question: the bearing in whole degrees, 0 for no report. A value that is no
// bearing (negative, past 360) is asked again rather than cut into three other digits.
float askHeading(DataStore& store, const StationRecord& record) {
  std::string question = headingQuestion;
  for (;;) {
    clearPromptRow(store);
    std::string answer = trimBlanks(store.platform.lineEntry(question));
    bool relative = false;
    if (!answer.empty() && (answer.back() == 'R' || answer.back() == 'r')) {
      answer.pop_back();
      relative = true;
    }
    float bearing = std::floor(textValue(answer));
    if (bearing >= 0 && bearing <= 360) {
      if (relative) {
        bearing += textValue(record.columns(45, 47));
        if (bearing > 360) bearing -= 360;
      }
      return bearing;
    }
    store.platform.bell();
    question = std::string("Beam Heading 0 to 360 (end with R if Relative)");
  }
}

}  // namespace

std::string bearingReport(const DirectionFinding& readings, float pollSeconds, bool relative,
                          float courseDegrees) {
  const float count = readings.readingCount;
  if (count == 0) return noBearingReport;
  const float base = readings.sumOfCosines > 0 ? 90.0f : 270.0f;
  float ratio = readings.sumOfSines / readings.sumOfCosines;
  if (std::isnan(ratio)) ratio = 0;  // readings that cancel out to nothing
  float bearing = std::floor(base - degreesPerRadian * std::atan(ratio));
  // Single precision can put a bearing just short of north below 0.
  if (bearing < 0) bearing += 360;
  if (relative) {
    bearing += courseDegrees;
    if (bearing > 360) bearing -= 360;
  }
  const float perPeriod = pollSeconds > 0 ? std::floor(count / pollSeconds) : largestCount;
  const float hits = std::min(perPeriod, largestCount);
  const float length =
      readings.sumOfSines * readings.sumOfSines + readings.sumOfCosines * readings.sumOfCosines;
  const float quality = std::min(std::floor(length / (count * count) * 8), largestCount);
  return threeDigits(bearing) + "/" + firstDigit(hits) + "0" + firstDigit(quality);
}

std::string readDopplerFinder(DataStore& store) {
  Platform& platform = store.platform;
  // 1. Stale readings of a flooded port are dropped.
  while (instrumentCharsWaiting(store) >= floodedCharacters) {
    trapStep(store, [&] { platform.channel(instrumentChannel).read(floodDiscardCharacters); });
  }
  // 2.
  if (instrumentCharsWaiting(store) < fewCharacters) pause(store, 1);
  // 3.
  DirectionFinding& readings = store.directionFinding;
  readings.readingCount = 0;
  readings.sumOfSines = 0;
  readings.sumOfCosines = 0;
  if (store.settings.directionFinder == dopplerSystemsFinder) {
    readNumbers(store, readings);
  } else {
    readLetterCodes(store, readings);
  }
  // 4.
  StationRecord& own = store.stations.stationRecord[0];
  const std::string report = bearingReport(readings, store.settings.instrumentPollSeconds,
                                           store.settings.gps, textValue(own.columns(45, 47)));
  if (report == noBearingReport) return report;
  // 5.
  own.setAt(44, '\\');
  own.setColumns(52, 80, "/" + report + dopplerComment);
  Screen& screen = platform.screen();
  screen.locate(1, readoutColumn);
  screen.print(" DF Bearing/Hits-Quality = " + report, false);
  frameReadout(store, colour::lightMagenta);
  return report;
}

void askBeamHeading(DataStore& store, std::string& pending) {
  Platform& platform = store.platform;
  StationRecord record(pending);
  // 1.-2.
  const float bearing = askHeading(store, record);
  const std::string bbb = threeDigits(bearing);
  if (bbb != "000") {
    // 3.
    const std::string key = askKey(store, qualityQuestion, "8");
    const bool qualityDigit = key.size() == 1 && key[0] >= '1' && key[0] <= '8';
    const std::string nrq = qualityDigit ? "90" + key : "000";
    // 4.
    record.setAt(44, '\\');
    record.setColumns(52, 80, "/" + bbb + "/" + nrq + typedComment);
    // 5.
    if (askKey(store, permanenceQuestion, "T") != "P") {
      store.directionFinding.temporaryHeadingTime = platform.seconds();
    }
    // 6.
    store.schedule.nextPositionTime = platform.seconds();
    store.schedule.positionPeriod = typedHeadingPositionPeriod;
    closePromptRow(store);
  }
  // 7. A bearing report takes the weather's place in the own report.
  if (store.settings.weatherStation) {
    store.settings.weatherStation = false;
    platform.bell();
    clearPromptRow(store);
    platform.screen().print(weatherOffText, false);
    platform.bell();
  }
  pending = record.trimmed();
}

void enterBeamHeading(DataStore& store) {
  StationWork& work = store.work;
  work.currentStation = 0;
  const StationRecord& own = store.stations.stationRecord[0];
  work.pendingRecord =
      own.columns(1, 10) + store.stamp.withBlank + "+" + store.stamp.ddhhmm + own.columns(25, 80);
  askBeamHeading(store, work.pendingRecord);
  storePendingRecord(store);
}

void cancelTemporaryHeading(DataStore& store) {
  float& since = store.directionFinding.temporaryHeadingTime;
  if (since == 0) return;
  // Time since the entry, also when midnight came in between.
  float elapsed = store.platform.seconds() - since;
  if (elapsed < 0) elapsed += secondsPerDay;
  if (elapsed <= temporaryHeadingSeconds) return;
  store.stations.stationRecord[0].setColumns(45, 80, cancelledText);
  since = 0;
}

}  // namespace velt
