// The received-line parser: every monitored line from the TNC, from header to payload dispatch.
#include "decode/received_line_parser.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <string_view>

#include "base/text_helpers.h"
#include "core/screen_names.h"
#include "decode/decode_store.h"
#include "decode/messages.h"
#include "decode/position_reports.h"
#include "decode/station_table.h"
#include "platform/alert_tones.h"
#include "platform/ega_colours.h"
#include "platform/screen_geometry.h"
#include "tnc/tnc_terminal.h"

namespace velt {

namespace {

// The heard record holds a beacon text from column 18 to its end (column 120).
constexpr int heardRecordWidth = 120;
constexpr int beaconTextColumn = 18;
constexpr int beaconTextWidth = heardRecordWidth - beaconTextColumn + 1;
constexpr float weatherQueryDelaySeconds = 10;
constexpr float longestParseSeconds = 0.25f;  // the most one call of the parser takes

// The program's own destination; lines to it are always decoded.
constexpr std::string_view ownDestination = "VELT";
constexpr std::string_view acceptedPrefixes[] = {"BE", "MA", "ID", "CQ", "DF", "SK", "QS", "GP"};

bool beaconsOnly(const DecodeStore& store) {
  // The status line shows "| BCNS " while this switch is on.
  return store.switches.otherPackets;
}

void frameViewRow(DecodeStore& store) {
  const LayoutRows& rows = store.program.rows;
  store.platform.screen().box(0, rows.h23, screenRightPx, rows.h24less1, colour::statusFrame);
}

std::string payloadOf(const DecodeStore& store) {
  return midText(store.link.rxLine, store.parser.headerEnd + 1);
}

// The payload as a view into the line: valid while the line is not changed.
std::string_view payloadView(const DecodeStore& store) {
  return midView(store.link.rxLine, store.parser.headerEnd + 1);
}

// A blank screen row.
constexpr std::string_view blankRow =
    "                                                                                ";
static_assert(blankRow.size() == 80);

// The own callsign as the parser compares it: trailing blanks removed.
std::string_view ownCallsign(const DecodeStore& store) {
  return trimRight(store.stations.stationRecord[0].view().substr(0, 9));
}

// The DGPS banner on row 1; with the GPS and DGPS relay on, the corrections go to the GPS.
void showDgpsBanner(DecodeStore& store) {
  Screen& screen = store.platform.screen();
  screen.locate(1, 60);
  screen.print(" DGPS ACTIVE ON FREQ", false);
  screen.box(statusBoxLeftPx, 0, screenRightPx, store.program.rows.h, colour::lightCyan);
  if (store.settings.gps && store.settings.dgps) {
    sendInstrumentText(store, payloadOf(store));
  }
}

// The sender's heard-list entry, header and packet count.
void creditSender(DecodeStore& store) {
  ParserState& parser = store.parser;
  StationWork& work = store.work;
  // The source call padded (or cut) to 9 characters, and a blank.
  parser.senderName.assign(parser.sourceCall, 0, 9);
  parser.senderName.resize(9, ' ');
  parser.senderName.push_back(' ');
  if (parser.senderName.compare(0, 6, "SATFAC") == 0) {
    parser.satfacHeardTime = store.platform.seconds();
  }
  if (!readAsEra(parser.reportForm)) {
    // A report of today's form is read by its first character; only the kill of an object or
    // item counts as "-" here, for the rule below.
    parser.reportType = isKillReport(parser.reportForm, payloadView(store)) ? "-" : "";
  } else {
    parser.reportType.assign(midView(store.link.rxLine, parser.headerEnd + 10, 1));
  }
  if (parser.reportType == "_") {
    // A killed object announced by its owner reads as a kill heard from another station.
    store.link.rxLine[parser.headerEnd + 10 - 1] = '-';
    parser.reportType = "-";
  }
  work.currentHeard = findHeard(store, parser.senderName);
  if (work.currentHeard >= 0 || parser.reportType != "-") {
    if (work.currentHeard == -1) work.currentHeard = addHeard(store, parser.senderName);
    store.heard.heardHeader[work.currentHeard] = midView(store.link.rxLine, 1, parser.headerEnd);
    countPacket(store, work.currentHeard);
  }
}

// The position decoders: each one that finds a position stores it at once.
void decodePositions(DecodeStore& store) {
  ParserState& parser = store.parser;
  if (parser.reportType == "[" || parser.reportType == "@") decodeGridReport(store);
  if (parser.reportType == "@" || parser.reportType == "z") decodeTimedReport(store);
  if (parser.reportType == "*" || parser.reportType == "-" || parser.reportType == "/" ||
      parser.reportType == "#") {
    decodeTimedReport(store);
  }
  const int bang = findFrom(store.link.rxLine, 7, "!");
  if (bang > 0 && midView(store.link.rxLine, bang + 9, 1) == "/" &&
      midView(store.link.rxLine, bang + 5, 1) == ".") {
    decodePlainReport(store, bang);
  }
}

// A payload with no position and no query is the sender's beacon text.
void storeBeaconText(DecodeStore& store) {
  ParserState& parser = store.parser;
  const int heard = store.work.currentHeard;
  // A kill heard from a station with no heard entry has no record to hold a text.
  if (heard < 0) return;
  HeardRecord& record = store.heard.heardRecord[heard];
  parser.sameBeacon = sameBeacon(store);
  const bool identification = parser.destPrefix == "ID";
  if (!identification || endsWith(trimRight(record.view()), "NEW") || parser.sameBeacon) {
    parser.lineStatus = "BCN:";
    // The entry keeps the name it was found under: after the object rewrite senderName holds the
    // object's name, and the sender's entry must not take it (its next packet would no longer
    // find it and would make a second entry).
    HeardRecord beacon = record.view().substr(0, 10);
    beacon.setColumns(heardTimeColumns.first, store.stamp.withBlank);
    beacon.setColumns(11 + store.stamp.withBlank.size(), parser.payloadText);
    record = beacon;
    if (!parser.sameBeacon && (beaconsOnly(store) || parser.gridMode)) {
      // The beacon log advances one row (writing its file when the table is full), and the row
      // receives the heard record.
      if (store.decoderOutput.logLine) store.decoderOutput.logLine(record.view());
      announceNewBeacon(store);
      parser.lineStatus = "New:";
      alertTone(store.platform, AlertEvent::newBeacon, store.settings.beepsOff);
    }
  }
  // The heard line is rewritten on the latest-beacons list, or the text shown on row 24; a
  // repeated identification beacon shows nothing.
  if (!identification || !parser.sameBeacon) {
    if (store.decoderOutput.showListLine) store.decoderOutput.showListLine(record.view(), "Bcn");
  }
}

void finishReport(DecodeStore& store);

// The payload by its shape: a relayed sentence, a position, a query or a beacon text.
void dispatchPayload(DecodeStore& store) {
  ParserState& parser = store.parser;
  StationWork& work = store.work;
  parser.positionRejected = false;
  if (!readAsEra(parser.reportForm)) {
    parser.lineStatus = "VLT:";
    parser.payloadText.assign(payloadView(store));
    parser.sameBeacon = false;
    work.pendingRecord.assign(StationRecord::width, ' ');
    if (decodeStationReport(store)) {
      finishReport(store);
      return;
    }
  }
  parser.reportType.assign(midView(store.link.rxLine, parser.headerEnd + 1, 1));
  if (parser.reportType != "$") fixBareGga(store);
  if (parser.reportType == "$") {
    // The relayed sentence stores the sender's position, or rejects one that cannot be.
    if (store.decoderOutput.relayedSentence) store.decoderOutput.relayedSentence();
    if (parser.positionRejected) return;
    parser.lineStatus = midText(store.link.rxLine, parser.headerEnd + 4, 3) + ":";
    if (isViewScreen(store.program.screenName)) frameViewRow(store);
    return;
  }
  parser.lineStatus = "VLT:";
  parser.payloadText.assign(payloadView(store));
  parser.sameBeacon = false;
  work.pendingRecord.assign(StationRecord::width, ' ');
  decodePositions(store);
  finishReport(store);
}

// After the decoders: a stored position frames the view row; otherwise the payload may be a
// query, or else it is beacon text.
void finishReport(DecodeStore& store) {
  ParserState& parser = store.parser;
  if (!isBlankText(store.work.pendingRecord)) {
    if (isViewScreen(store.program.screenName)) frameViewRow(store);
    return;
  }
  // A position that cannot be keeps its label; its payload is no beacon text either.
  if (parser.positionRejected) return;
  // "My:": an object under the own callsign is no beacon text either.
  if (parser.lineStatus == "My:") return;
  const std::string& payload = parser.payloadText;
  if (upperCase(midView(payload, 1, 6)) == "?VELT?") {
    answerQuery(store, 1);
  } else if (midView(payload, 1, 4) == "?WX?") {
    Platform& platform = store.platform;
    store.schedule.nextPositionTime =
        platform.seconds() + platform.random() * weatherQueryDelaySeconds;
  } else if (midView(payload, 1, 6) == "Ping! ") {
    // A test packet needs no answer.
  } else {
    storeBeaconText(store);
  }
}

// A relayed packet inside a relayed packet is followed this many times; deeper, the rest is text.
constexpr int deepestRelay = 2;

// A monitored packet: the header, the sender, and the payload by its kind. A relayed packet of
// today's network is then decoded as heard from its own source.
void handlePacket(DecodeStore& store) {
  ParserState& parser = store.parser;
  for (int relay = 0;; ++relay) {
    checkHeader(store);
    if (!parser.acceptLine) return;
    creditSender(store);
    if (parser.reportForm != ReportForm::thirdParty || relay == deepestRelay) break;
    store.link.rxLine.erase(0, static_cast<std::size_t>(parser.headerEnd) + 1);
    parser.lineLength = static_cast<int>(store.link.rxLine.size());
  }
  if (parser.reportForm == ReportForm::message) {
    parser.lineStatus = "Msg:";
    handleTodayMessage(store);
  } else if (readAsEra(parser.reportForm) && parser.reportType == ":") {
    parser.lineStatus = "Msg:";
    handleMessage(store);
  } else {
    if (readAsEra(parser.reportForm) && (parser.reportType == "*" || parser.reportType == "-")) {
      rewriteObjectLine(store);
    }
    if (namesOwnStation(store)) {
      // An object (or its kill) under the own callsign would replace the own record: only the
      // operator and the own instruments change it.
      parser.lineStatus = "My:";
    } else {
      dispatchPayload(store);
    }
  }
}

// One received line: read, shown on row 24, checked, credited to its sender and dispatched.
void processOneLine(DecodeStore& store) {
  ParserState& parser = store.parser;
  Screen& screen = store.platform.screen();
  parser.lineStatus = "Hrd:";
  readTncLine(store);
  if (isViewScreen(store.program.screenName)) {
    // Row 24 is blanked first, so that a shorter line keeps nothing of the one before.
    screen.locate(24, 1);
    screen.print(blankRow, false);
    screen.locate(24, 1);
    screen.print(store.link.rxLine, true);
  }
  // The TNC's command prompt and mailbox prompt may stand in front of a monitored line.
  if (beginsWith(store.link.rxLine, "cmd:") || beginsWith(store.link.rxLine, "pms:")) {
    store.link.rxLine.erase(0, 4);
  }
  parser.lineLength = static_cast<int>(store.link.rxLine.size());
  const std::string& line = store.link.rxLine;
  if (parser.lineLength > longestReceivedLine) {
    parser.lineStatus = "Long";
  } else if (store.settings.singlePort && beginsWith(line, "$") && midText(line, 7, 1) == ",") {
    // A sentence from the own GPS sharing the TNC port.
    parser.headerEnd = 0;
    parser.senderName = store.stations.stationRecord[0].columns(nameAndBlankColumns);
    // Decoded as the own station's fix; the transmit check follows.
    if (store.decoderOutput.ownGpsLine) store.decoderOutput.ownGpsLine();
  } else {
    if (parser.lineLength > shortestShownLine) showBottomLine(store, 5, line);
    if (beginsWith(line, "$GPVTG")) {
      // A second-line course and speed for the sender of the previous packet.
      parser.lineStatus = "LN2:";
      if (store.decoderOutput.secondLineCourse) store.decoderOutput.secondLineCourse();
    } else {
      handlePacket(store);
    }
  }
  if (parser.lineLength > shortestShownLine) showBottomLine(store, 1, parser.lineStatus);
}

// A complete line may wait in the reader's buffer although the channel itself is empty (two
// lines arrived in one read); it is handled now rather than when the next packet comes in. So is
// the start of a line left behind a complete one: the reader returns it at its carriage return or
// after its time-out, and it is never glued to the front of a later packet.
bool lineWaiting(DecodeStore& store) {
  return tncLineWaiting(store);
}

}  // namespace

void processReceivedLines(DecodeStore& store) {
  // A flood of lines still leaves the keys and the clock their turn: the lines of one call end
  // after a quarter of a second, and the rest wait on the channel for the next pass.
  Platform& platform = store.platform;
  const float start = platform.seconds();
  while (lineWaiting(store)) {
    processOneLine(store);
    if (std::fabs(platform.seconds() - start) > longestParseSeconds) break;
  }
  ParserState& parser = store.parser;
  if (beginsWith(store.link.rxLine, "*** CONN")) {
    // Another station has connected to the TNC.
    alertTone(store.platform, AlertEvent::connected, store.settings.beepsOff);
    parser.connectNotice = store.link.rxLine;
    openTncTerminal(store, parser.connectNotice);
  }
}

void checkHeader(DecodeStore& store) {
  ParserState& parser = store.parser;
  const std::string& line = store.link.rxLine;
  parser.acceptLine = false;
  parser.reportForm = ReportForm::none;
  parser.sourceEnd = findFrom(line, 4, ">") - 1;
  if (parser.sourceEnd < 3 || parser.sourceEnd > 9) {
    parser.lineStatus = "No>:";
    return;
  }
  parser.sourceCall.assign(line, 0, static_cast<std::size_t>(parser.sourceEnd));
  if (line[parser.sourceEnd - 1] == '*') parser.sourceCall.pop_back();
  if (parser.sourceCall == ownCallsign(store)) {
    parser.lineStatus = "My:";
    return;
  }
  parser.headerEnd = findFrom(line, 7, ":");
  // A line with no colon at all has no payload to decode either.
  if (parser.headerEnd == 0 || parser.headerEnd > parser.lineLength - 3) {
    parser.lineStatus = "Hdr?";
    return;
  }
  int marker = parser.sourceEnd;
  if (store.settings.aeaTnc) {
    // The AEA header lists every address between ">" marks; the destination is the last one
    // before the colon.
    int m = parser.sourceEnd;
    while (m != -1 && m <= parser.headerEnd) {
      marker = m;
      m = findFrom(line, m + 5, ">") - 1;
    }
    parser.sourceEnd = marker;
  }
  parser.destPrefix.assign(midView(line, marker + 2, 2));
  const std::string_view destination =
      midView(line, marker + 2, std::max(parser.headerEnd - marker - 2, 0));
  parser.destinationCall.assign(destination.substr(0, destination.find_first_of(",>")));
  if (midView(line, marker + 2, 4) == "DGPS") {
    showDgpsBanner(store);
    if (midView(payloadView(store), 20, 1) == ".") parser.acceptLine = true;
  }
  const std::string_view payload = payloadView(store);
  for (std::string_view prefix : acceptedPrefixes) {
    if (parser.destPrefix == prefix) parser.acceptLine = true;
  }
  if (parser.destPrefix == ownDestination.substr(0, 2)) parser.acceptLine = true;
  if (!beaconsOnly(store)) parser.acceptLine = true;
  // A report of today's network is decoded whatever its destination.
  parser.reportForm = reportFormOf(payload, parser.destinationCall);
  if (parser.reportForm != ReportForm::none && isCallsign(parser.destinationCall)) {
    parser.acceptLine = true;
  }
  // The short weather report is decoded whatever its destination.
  if (payload.size() == shortWeatherLength && (payload[0] == '*' || payload[0] == '#')) {
    parser.acceptLine = true;
  }
  if (!parser.acceptLine) parser.lineStatus = "To?:";
}

void rewriteObjectLine(DecodeStore& store) {
  ParserState& parser = store.parser;
  std::string name = midText(store.link.rxLine, parser.headerEnd + 1, 9);
  name.resize(9, ' ');
  parser.senderName = name + " ";
  const std::string header =
      midText(store.link.rxLine, parser.sourceEnd + 1, parser.headerEnd - parser.sourceEnd);
  store.link.rxLine = parser.senderName + header +
                      midText(store.link.rxLine, parser.headerEnd + 10) + std::string(80, ' ');
  parser.headerEnd = static_cast<int>(parser.senderName.size() + header.size());
  // The sender's mark lands in columns 76-80 of the object's station record.
  const std::string last3 = parser.sourceCall.size() > 3
                                ? parser.sourceCall.substr(parser.sourceCall.size() - 3)
                                : parser.sourceCall;
  const std::string mark = "<" + last3 + ">";
  for (std::size_t i = 0; i < mark.size(); ++i) {
    const std::size_t at = parser.headerEnd + 59 - 1 + i;
    if (at < store.link.rxLine.size()) store.link.rxLine[at] = mark[i];
  }
}

void fixBareGga(DecodeStore& store) {
  ParserState& parser = store.parser;
  const std::string& line = store.link.rxLine;
  const int o = parser.headerEnd;
  const std::string seventh = midText(line, o + 7, 1);
  if (seventh != "," && seventh != ".") return;
  const int k = findFrom(line, o + 7, ",");
  const int shift = (k >= o + 7 && k <= o + 10) ? k - (o + 7) : 0;
  const int north = findFrom(line, o + 12, ",");
  if (north == 0 || north > o + 17 + shift) return;
  const std::string hemisphere = midText(line, north, 3);
  if (hemisphere != ",N," && hemisphere != ",S,") return;
  const int west = findFrom(line, north + 8, ",");
  if (west == 0 || west > o + 30 + shift) return;
  const std::string side = midText(line, west, 3);
  if (side != ",W," && side != ",E,") return;
  parser.reportType = "$";
  store.link.rxLine = midText(line, 1, o) + "$GPGGA," + midText(line, o + 1);
}

void answerQuery(DecodeStore& store, int spread) {
  Platform& platform = store.platform;
  TransmitSchedule& schedule = store.schedule;
  const float f = store.timers.pathFactor;
  const float now = platform.seconds();
  const float d = f * 5 + std::floor(platform.random() * 60 * f) * spread;
  schedule.nextStatusTime = now + d;
  schedule.nextPositionTime = now + d;
  const int count = std::min(store.stations.stationCount, stationCapacity);
  for (int i = 1; i <= count; ++i) {
    if (schedule.nextTransmitTime[i] > now + d + 5) schedule.nextTransmitTime[i] = now + d + 5 + i;
  }
  // Outgoing messages due later follow two seconds apart (four on HF).
  MessageTables& messages = store.messages;
  for (int i = 1; i <= messages.outCount; ++i) {
    if (messages.messageNextTime[i] > now + d + 5) {
      messages.messageNextTime[i] = now + d + 5 + static_cast<float>(i) * 2 * f;
    }
  }
}

void showBottomLine(DecodeStore& store, int column, std::string_view text) {
  if (isViewScreen(store.program.screenName)) return;
  // A hooked station and the map-borders display use the bottom rows themselves.
  if (store.keys.hooked || store.toggles.borderDisplay) return;
  Screen& screen = store.platform.screen();
  const int room = 80 - column;
  const std::string_view shown = text.substr(0, room > 0 ? room : 0);
  if (column != 1 && column <= 80) {
    // The row is cleared and the text written in one pass, so each cell is drawn once; the
    // cursor is left where writing the text after the blanks would leave it.
    char row[80];
    std::fill(std::begin(row), std::end(row), ' ');
    std::copy(shown.begin(), shown.end(), row + (column - 1));
    screen.locate(25, 1);
    screen.print(std::string_view(row, sizeof row), false);
    screen.locate(25, column + static_cast<int>(shown.size()));
    return;
  }
  if (column != 1) {
    screen.locate(25, 1);
    screen.print(blankRow, false);
  }
  screen.locate(25, column);
  screen.print(shown, false);
}

void announceNewBeacon(DecodeStore& store) {
  if (!store.switches.cw) return;
  const BeaconLog& log = store.beaconLog;
  const int row = log.beaconLogCount;
  if (row < 0 || row >= static_cast<int>(log.beaconLogLines.size())) return;
  showBottomLine(store, 5, log.beaconLogLines[row].view());
  if (store.decoderOutput.sendCw) {
    store.decoderOutput.sendCw("de " + log.beaconLogLines[row].trimmed());
  }
}

bool namesOwnStation(const DecodeStore& store) {
  const std::string_view own = store.stations.stationRecord[0].view().substr(0, 9);
  return store.parser.senderName.compare(0, 9, own) == 0;
}

bool sameBeacon(const DecodeStore& store) {
  const int heard = store.work.currentHeard;
  if (heard < 0 || heard > heardCapacity) return false;
  // The text is compared as the record keeps it: cut where the record ends and without its
  // trailing blanks; otherwise such a text, sent again unchanged, would be logged as new every
  // time.
  const std::string_view text = trimRight(midView(store.parser.payloadText, 1, beaconTextWidth));
  const HeardRecord& record = store.heard.heardRecord[heard];
  // A text of blanks only is the same beacon only when the record holds no text either; every
  // record would otherwise "end with" it, and a first such beacon would never count as new.
  if (text.empty()) return isBlankText(record.view().substr(beaconTextColumn - 1));
  return endsWith(trimRight(record.view()), text);
}

}  // namespace velt
