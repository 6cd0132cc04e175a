// The operator's beam heading: the heading, quality and permanence questions on the prompt row.
#include "ui/beam_heading.h"

#include <cmath>
#include <string>

#include "base/text_helpers.h"
#include "core/number_text.h"
#include "decode/station_table.h"
#include "instruments/direction_finding.h"
#include "ui/prompts.h"
#include "ui/ui_store.h"

namespace velt {

namespace {

constexpr float typedHeadingPositionPeriod = 5;
constexpr const char* typedComment = "/DF Bearing & Quality";
constexpr const char* headingQuestion = "Beam Heading (end with R if Relative)";
constexpr const char* headingAgainQuestion = "Beam Heading 0 to 360 (end with R if Relative)";
constexpr const char* qualityQuestion = "Enter 1 to 8 Quality (8)? _";
constexpr const char* permanenceQuestion =
    "(P)ermanent  or  (T)emporary (canceled after 3 hrs)(T)? _";
constexpr const char* weatherOffText =
    "Your WX reporting is NOW OFF.  You must ReSTART VELT to resume WX reporting...";

// One key on the prompt row; Enter or 15 seconds give the default.
std::string askKey(UiStore& store, const char* question, const char* fallback) {
  clearPromptRow(store);
  store.platform.screen().print(question, false);
  std::string key = waitKey(store);
  return key.empty() ? fallback : key;
}

// The heading question: the bearing in whole degrees, 0 for no report. A value that is no
// bearing (negative, past 360) is asked again rather than cut into three other digits.
float askHeading(UiStore& store, const StationRecord& record) {
  std::string question = headingQuestion;
  for (;;) {
    clearPromptRow(store);
    std::string answer = std::string(trimBlanks(store.platform.lineEntry(question)));
    bool relative = false;
    if (!answer.empty() && (answer.back() == 'R' || answer.back() == 'r')) {
      answer.pop_back();
      relative = true;
    }
    float bearing = std::floor(textValue(answer));
    if (bearing >= 0 && bearing <= 360) {
      if (relative) {
        bearing += textValue(record.columns(courseColumns));
        if (bearing > 360) bearing -= 360;
      }
      return bearing;
    }
    store.platform.bell();
    question = headingAgainQuestion;
  }
}

}  // namespace

void askBeamHeading(UiStore& store, std::string& pending) {
  Platform& platform = store.platform;
  StationRecord record(pending);
  // The heading, asked until it is a bearing.
  const float bearing = askHeading(store, record);
  const std::string bbb = bearingDigits(bearing);
  if (bbb != "000") {
    // The quality of the heading.
    const std::string key = askKey(store, qualityQuestion, "8");
    const bool qualityDigit = key.size() == 1 && key[0] >= '1' && key[0] <= '8';
    const std::string nrq = qualityDigit ? "90" + key : "000";
    // The record becomes a direction finder's, with the bearing report as its comment.
    record.setAt(symbolColumn, '\\');
    record.setColumns(bearingGroupColumns, "/" + bbb + "/" + nrq + typedComment);
    // A temporary heading is cancelled after a while; a permanent one stays.
    if (askKey(store, permanenceQuestion, "T") != "P") {
      store.directionFinding.temporaryHeadingTime = platform.seconds();
    }
    // The own position is sent at once, then at the period of a typed heading.
    store.schedule.nextPositionTime = platform.seconds();
    store.schedule.positionPeriod = typedHeadingPositionPeriod;
    closePromptRow(store);
  }
  // A bearing report takes the weather's place in the own report.
  if (store.settings.weatherStation) {
    store.settings.weatherStation = false;
    platform.bell();
    clearPromptRow(store);
    platform.screen().print(weatherOffText, false);
    platform.bell();
  }
  pending = record.trimmed();
}

void enterBeamHeading(UiStore& store) {
  StationWork& work = store.work;
  work.currentStation = 0;
  const StationRecord& own = store.stations.stationRecord[0];
  work.pendingRecord = own.columns(nameAndBlankColumns) + store.stamp.withBlank + "+" +
                       store.stamp.ddhhmm + own.columns(reportSlashColumn, StationRecord::width);
  askBeamHeading(store, work.pendingRecord);
  storePendingRecord(store);
}

}  // namespace velt
