// Direction finding: the Doppler finder's readings become the own bearing report; a temporary
// heading ends three hours after it was typed.
#include "instruments/direction_finding.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/calendar.h"
#include "core/error_trap.h"
#include "core/number_text.h"
#include "geo/coordinates.h"
#include "instruments/instrument_store.h"
#include "platform/ega_colours.h"
#include "platform/screen_geometry.h"
#include "tnc/serial_ports.h"

namespace velt {

namespace {

// Angles are measured with 57.3 degrees to the radian throughout, as the finder's codes are.
constexpr float letterStep = 22.5f / 57.3f;   // 0.39267016: one letter code
constexpr float letterStart = 90.0f / 57.3f;  // 1.5706806: four steps exactly
constexpr int floodedCharacters = 254;        // a port holding this many is emptied first
constexpr int floodDiscardCharacters = 80;
constexpr int fewCharacters = 8;     // fewer waiting: a second for more to come
constexpr int numberCharacters = 6;  // numbers are read while this many wait
constexpr float largestReading = 361;
constexpr float largestHitsAndQuality = 8;  // the finder reports both as 0-8
// Readings that all agree come out a hair under a whole quality in single precision (three equal
// readings give 7.99999905); so little is no disagreement of the readings.
constexpr float qualityRoundingSlack = 0.001f;
constexpr float temporaryHeadingSeconds = 10800;
constexpr const char* dopplerComment = "/Doppler DF Brg/Qual";
constexpr const char* cancelledText = "Beam heading canceled after 3 hours";

std::string firstDigit(float value) {
  return numberDigits(value).substr(0, 1);
}

void accumulate(DirectionFinding& readings, float angle) {
  readings.sumOfSines += std::sin(angle);
  readings.sumOfCosines += std::cos(angle);
  readings.readingCount += 1;
}

// The PELMA design: every waiting character; "@" to "O" and "`" to "o" are the 16 directions.
void readLetterCodes(InstrumentStore& store, DirectionFinding& readings) {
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
void readNumbers(InstrumentStore& store, DirectionFinding& readings) {
  Platform& platform = store.platform;
  while (instrumentCharsWaiting(store) >= numberCharacters) {
    float angle = 0;
    if (!trapStep(store, [&] {
          angle = textValue(platform.channel(instrumentChannel).readNumberItem());
        })) {
      // The characters end no number (noise); the next read finds them again, and a port that
      // fills up is emptied before reading.
      break;
    }
    if (!std::isfinite(angle) || angle >= largestReading) continue;
    accumulate(readings, angle);
  }
}

void frameReadout(InstrumentStore& store, int colour) {
  store.platform.screen().box(instrumentBoxLeftPx, 0, instrumentBoxRightPx, store.geometry.h,
                              colour);
}

}  // namespace

std::string bearingDigits(float bearing) {
  return threeDigits(bearing);
}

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
  const float perPeriod = pollSeconds > 0 ? std::floor(count / pollSeconds) : largestHitsAndQuality;
  const float hits = std::min(perPeriod, largestHitsAndQuality);
  const float length =
      readings.sumOfSines * readings.sumOfSines + readings.sumOfCosines * readings.sumOfCosines;
  const float quality = std::min(std::floor(length / (count * count) * 8 + qualityRoundingSlack),
                                 largestHitsAndQuality);
  return bearingDigits(bearing) + "/" + firstDigit(hits) + "0" + firstDigit(quality);
}

std::string readDopplerFinder(InstrumentStore& store) {
  Platform& platform = store.platform;
  // Stale readings of a flooded port are dropped.
  while (instrumentCharsWaiting(store) >= floodedCharacters) {
    trapStep(store, [&] { platform.channel(instrumentChannel).read(floodDiscardCharacters); });
  }
  // A port with few characters waiting gets a second to fill.
  if (instrumentCharsWaiting(store) < fewCharacters) pause(store, 1);
  // The readings of the poll period, summed as sines and cosines of the bearings.
  DirectionFinding& readings = store.directionFinding;
  readings.readingCount = 0;
  readings.sumOfSines = 0;
  readings.sumOfCosines = 0;
  if (store.settings.directionFinder == dopplerSystemsFinder) {
    readNumbers(store, readings);
  } else {
    readLetterCodes(store, readings);
  }
  // The bearing report; without a bearing the own record stays as it is.
  StationRecord& own = store.stations.stationRecord[0];
  const std::string report =
      bearingReport(readings, store.settings.instrumentPollSeconds, store.settings.gps,
                    textValue(own.columns(courseColumns)));
  if (report == noBearingReport) return report;
  // The bearing goes into the own record's comment and the readout on row 1.
  own.setAt(symbolColumn, '\\');
  own.setColumns(bearingGroupColumns, "/" + report + dopplerComment);
  Screen& screen = platform.screen();
  screen.locate(1, instrumentReadoutColumn);
  screen.print(" DF Bearing/Hits-Quality = " + report, false);
  frameReadout(store, colour::lightMagenta);
  return report;
}

void cancelTemporaryHeading(InstrumentStore& store) {
  float& since = store.directionFinding.temporaryHeadingTime;
  if (since == 0) return;
  // Time since the entry, also when midnight came in between.
  float elapsed = store.platform.seconds() - since;
  if (elapsed < 0) elapsed += secondsPerDay;
  if (elapsed <= temporaryHeadingSeconds) return;
  store.stations.stationRecord[0].setColumns(commentColumns, cancelledText);
  since = 0;
}

}  // namespace velt
