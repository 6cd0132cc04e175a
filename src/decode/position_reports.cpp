// Position and status report decoding: time-stamped, plain and grid-square reports into station
// records, and the heard-list comment that goes with them.
#include "decode/position_reports.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>

#include "base/text_helpers.h"
#include "decode/decode_store.h"
#include "decode/station_table.h"
#include "geo/coordinates.h"
#include "geo/grid_squares.h"

namespace velt {

namespace {

// The rain gauge's resolution that asks the weather decoder for the raw rain counter.
constexpr float shortReportResolution = 99;

// The payload as a view into the line: valid while the line is not changed.
std::string_view payloadView(const DecodeStore& store) {
  return midView(store.link.rxLine, store.parser.headerEnd + 1);
}

// The last n characters of a text (the whole text when it is shorter), as a view.
std::string_view lastOf(std::string_view text, std::size_t n) {
  return text.size() <= n ? text : text.substr(text.size() - n);
}

}  // namespace

void composeRecord(std::string& record, const DecodeStore& store,
                   std::initializer_list<std::string_view> parts) {
  record.assign(store.parser.senderName, 0, 10);
  record.resize(nameAndBlankColumns.width(), ' ');
  record += store.stamp.withBlank;
  for (std::string_view part : parts) record += part;
  record.resize(StationRecord::width, ' ');
}

// "@211530/3855.20N/07702.10W>090/035/Heading for the Beltway": type, time, "/", position,
// symbol, optional "ccc/sss/" and the comment. "@21153_...(14 characters)" is short weather.
void decodeTimedReport(DecodeStore& store) {
  ParserState& parser = store.parser;
  std::string& pending = store.work.pendingRecord;
  // The line stays as it is until the record is stored.
  const std::string_view payload = payloadView(store);
  pending.assign(StationRecord::width, ' ');
  if (payload.size() == shortWeatherLength) {
    // The short weather report: the colon stands where a station line has its line feed. Only a
    // sender already in the position list has a position to give it.
    const DecoderOutput& output = store.decoderOutput;
    const std::string weather =
        output.weatherText ? output.weatherText(midText(store.link.rxLine, parser.headerEnd, 15),
                                                shortReportResolution)
                           : std::string();
    const int known = findStation(store, parser.senderName);
    if (known != -1 && !weather.empty()) {
      composeRecord(
          pending, store,
          {parser.reportType, store.stations.stationRecord[known].view().substr(18, 25), weather});
    }
  } else if (midView(payload, 8, 1) == "/" && midView(payload, 17, 1) == "/") {
    composeRecord(pending, store, {payload});
    parser.reportPrefix.assign(midView(payload, 1, 7));
    parser.reportPrefix.push_back('/');
    parser.commentColumn = midView(payload, 31, 1) == "/" ? 36 : 28;
  }
  if (!isBlankText(pending)) storeReport(store);
}

// "!3852.10N/07701.45W-Home station": the "!" may stand anywhere at or after line column 7.
void decodePlainReport(DecodeStore& store, int bang) {
  ParserState& parser = store.parser;
  if (bang - 1 != parser.headerEnd) {
    // Text before the "!": the whole payload as received is the comment.
    parser.commentColumn = parser.headerEnd - bang + 2;
  } else {
    parser.commentColumn = 21;
  }
  parser.headerEnd = bang - 1;
  composeRecord(store.work.pendingRecord, store,
                {"!******/", midView(store.link.rxLine, bang + 1)});
  parser.reportPrefix.clear();
  storeReport(store);
}

// "[FM18]Portable, grid only" or "[FM18lv]...": the square's reference point.
void decodeGridReport(DecodeStore& store) {
  ParserState& parser = store.parser;
  // The line stays as it is until the record is stored.
  const std::string_view payload = payloadView(store);
  if (midView(payload, 8, 1) == "]") parser.commentColumn = 9;
  if (midView(payload, 6, 1) == "]") parser.commentColumn = 7;
  if (midView(payload, 8, 1) != "]" && midView(payload, 6, 1) != "]") return;
  const GridReportPosition grid =
      gridReportPosition(store.link.rxLine, parser.headerEnd, midView(parser.senderName, 1, 9));
  if (grid.positionText.empty()) {
    // A square that names no place on the globe. (A "@" report with a "]" in its time is no
    // grid report; the timed decoder looks at it next.)
    if (parser.reportType == "[") rejectPosition(store);
    return;
  }
  // The group fills the report-time columns 18-25 even when the payload ends right after a
  // short square, so that the position stays at columns 26-43.
  char group[8];
  std::fill(std::begin(group), std::end(group), ' ');
  const std::string_view groupText = midView(payload, 1, 8);
  std::copy(groupText.begin(), groupText.end(), group);
  composeRecord(
      store.work.pendingRecord, store,
      {std::string_view(group, sizeof group), midView(grid.positionText, 2), grid.comment});
  parser.reportPrefix.clear();
  parser.reportType.clear();
  storeReport(store);
  // The payload is also the station's beacon text.
  store.work.pendingRecord.assign(StationRecord::width, ' ');
}

void rejectPosition(DecodeStore& store) {
  ParserState& parser = store.parser;
  parser.positionRejected = true;
  parser.lineStatus.assign(badPositionLabel);
  store.work.pendingRecord.assign(StationRecord::width, ' ');
}

void storeReport(DecodeStore& store) {
  ParserState& parser = store.parser;
  StationWork& work = store.work;
  const int lineSize = static_cast<int>(store.link.rxLine.size());
  parser.commentText.assign(parser.reportPrefix);
  parser.commentText += midView(store.link.rxLine, parser.headerEnd + parser.commentColumn);
  parser.commentLength = lineSize - parser.headerEnd - parser.commentColumn + 1;
  if (parser.commentLength < 0) parser.commentLength = 0;
  parser.lineStatus = "Pos:";
  work.currentStation = findStation(store, parser.senderName);
  if (parser.reportType == "-" && work.currentStation == -1) {
    // A kill for an object that is not in the list changes nothing.
    parser.lineStatus = "Kll:";
    return;
  }
  // A position that cannot be takes no entry and pushes no real station out of the list.
  if (!isPossiblePosition(work.pendingRecord)) {
    rejectPosition(store);
    return;
  }
  if (work.currentStation == -1) addStation(store, parser.senderName);
  storePendingRecord(store);
  // The top-row weather readout follows the station it shows.
  if (store.decoderOutput.stationWeatherChanged) {
    store.decoderOutput.stationWeatherChanged(work.currentStation);
  }
  const int heard = work.currentHeard;
  if (heard > 0 && heard <= heardCapacity) {
    HeardRecord& heardRecord = store.heard.heardRecord[heard];
    const std::string_view heardText = trimRight(heardRecord.view());
    if (endsWith(heardText, "NEW")) {
      // A station that has sent no beacon text yet shows the report's comment in the heard list.
      parser.payloadText = parser.commentText;
      work.pendingRecord.assign(StationRecord::width, ' ');
    }
    const std::size_t length = static_cast<std::size_t>(std::max(parser.commentLength, 0));
    if (lastOf(heardText, length) == lastOf(parser.commentText, length)) {
      heardRecord.setColumns(heardTimeColumns, store.stamp.ddhhmm);
    }
  }
}

}  // namespace velt
