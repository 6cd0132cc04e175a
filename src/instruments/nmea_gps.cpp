// The NMEA reader: one decoder per sentence type, a field scan shared by all of them, and the
// record that a fix becomes.
#include "instruments/nmea_gps.h"

#include <cctype>
#include <cmath>
#include <string>
#include <string_view>

#include "base/calendar.h"
#include "base/text_helpers.h"
#include "core/number_text.h"
#include "decode/position_reports.h"
#include "decode/station_table.h"
#include "decode/transmit_schedule.h"
#include "instruments/instrument_store.h"
#include "instruments/port_sharing.h"
#include "platform/ega_colours.h"
#include "platform/screen_geometry.h"
#include "tnc/serial_ports.h"

namespace velt {

namespace {

constexpr int complaintColumn = 17;  // " BAD NMEA L/L: " and the clock notice
constexpr float complaintLeftPx = 132;
constexpr float complaintRightPx = 402;
constexpr int complaintWidth = 34;  // columns 17 to 50
constexpr const char* gettingFixText = " Getting NMEA fix... ";
constexpr const char* noTimeText = "*******";

// --- The field scan -------------------------------------------------------------------------

// Moves the cursor to the start of the next field. Raises the error flag when no comma follows,
// when the field is empty, or when the cursor has run past the scanned columns (" Can't find
// comma " then, and the scan starts again at column 1).
void nextField(InstrumentStore& store) {
  GpsState& gps = store.gps;
  if (gps.fieldCursor < 1 || gps.fieldCursor > lastScannedColumn) {
    store.platform.screen().print(" Can't find comma ", false);
    gps.fieldCursor = 1;
    gps.fieldError = true;
  }
  const int comma = findFrom(gps.nmeaLine, gps.fieldCursor, ",");
  if (comma == 0) {
    gps.fieldError = true;
    gps.fieldCursor = static_cast<int>(gps.nmeaLine.size()) + 1;
    return;
  }
  gps.fieldCursor = comma + 1;
  // An empty field: another comma, the checksum mark or the end of the line follows at once.
  const std::string next = midText(gps.nmeaLine, gps.fieldCursor, 1);
  if (next.empty() || next == "," || next == "*") gps.fieldError = true;
}

// The field at the cursor: up to the next comma, the checksum mark or the end of the line.
std::string fieldText(const InstrumentStore& store) {
  const GpsState& gps = store.gps;
  std::string text = midText(gps.nmeaLine, gps.fieldCursor);
  const std::size_t end = text.find_first_of(",*\r\n");
  if (end != std::string::npos) text.resize(end);
  return text;
}

std::string readField(InstrumentStore& store) {
  nextField(store);
  return fieldText(store);
}

// A course or speed field as the record keeps it: the whole degrees or knots in three digits with
// leading zeros, however the receiver pads its field ("084.4" and "84.4" are "084", "5.2" is
// "005"). Empty when the field is not a number.
std::string courseSpeedDigits(const std::string& field) {
  const std::size_t dot = field.find('.');
  const std::string whole = field.substr(0, dot);
  const std::string decimals = dot == std::string::npos ? "" : field.substr(dot + 1);
  if (whole.empty() && decimals.empty()) return {};
  if ((!whole.empty() && !allDigits(whole)) || (!decimals.empty() && !allDigits(decimals))) {
    return {};
  }
  return threeDigits(textValue(whole));
}

// --- The checksum ---------------------------------------------------------------------------

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// A sentence may end in "*" and two hexadecimal digits, the exclusive or of every character
// between the "$" and the "*". One that has them must match: a sentence garbled on the line is
// not taken for a fix. A sentence without them (older receivers), or whose line was cut within
// them (a TNC breaks its lines at 80 characters), cannot be checked and is taken on its fields.
bool checksumHolds(const GpsState& gps) {
  const std::string& line = gps.nmeaLine;
  const std::size_t dollar = static_cast<std::size_t>(gps.lineOffset);
  const std::size_t star = line.find('*', dollar + 1);
  if (star == std::string::npos) return true;
  std::size_t end = line.size();
  while (end > star + 1 && (line[end - 1] == ' ' || line[end - 1] == '\r' || line[end - 1] == '\n'))
    --end;
  const std::size_t digits = end - star - 1;
  if (digits < 2) return digits == 0 || hexDigit(line[star + 1]) >= 0;
  if (digits != 2) return false;
  const int high = hexDigit(line[star + 1]);
  const int low = hexDigit(line[star + 2]);
  if (high < 0 || low < 0) return false;
  int sum = 0;
  for (std::size_t i = dollar + 1; i < star; ++i) sum ^= static_cast<unsigned char>(line[i]);
  return sum == high * 16 + low;
}

// --- Messages on row 1 ----------------------------------------------------------------------

void frameRowOne(InstrumentStore& store, float leftPx, float rightPx, int colour) {
  store.platform.screen().box(leftPx, 0, rightPx, store.program.rows.h, colour);
}

// A notice on row 1, columns 17 to 50: the whole of the last one is written over.
void writeNotice(InstrumentStore& store, const std::string& text) {
  Screen& screen = store.platform.screen();
  screen.locate(1, complaintColumn);
  screen.print(padded(text, complaintWidth), false);
}

void complain(InstrumentStore& store, const std::string& text) {
  GpsState& gps = store.gps;
  gps.staleShown = false;  // whatever stood there is written over
  gps.complaintShown = true;
  gps.complaintTime = store.platform.seconds();
  writeNotice(store, text);
  frameRowOne(store, complaintLeftPx, complaintRightPx, colour::warningFrame);
}

void showBadPosition(InstrumentStore& store) {
  std::string position = store.geo.cursorPosition;
  position.resize(cursorPositionLength, ' ');
  complain(store, " BAD NMEA L/L: " + position);
}

// The own GPS gave no fix (the receiver has none, or is silent): the own record keeps its last
// one, and row 1 says since when (its report time), where the countdown display does not write
// over it, until the next fix clears it again.
void showStaleFix(InstrumentStore& store) {
  complain(store,
           " STALE FIX: " + store.stations.stationRecord[0].columns(markedTimeColumns) + " ");
  store.gps.staleShown = true;
  store.gps.complaintShown = false;
}

void clearStaleFix(InstrumentStore& store) {
  if (!store.gps.staleShown) return;
  store.gps.staleShown = false;
  Screen& screen = store.platform.screen();
  screen.locate(1, complaintColumn);
  screen.print(std::string(complaintWidth, ' '), false);
  frameRowOne(store, complaintLeftPx, complaintRightPx, colour::black);
}

// --- Position and time ----------------------------------------------------------------------

// A latitude (degreeDigits 2) or longitude (3) field as the record keeps it: degrees, minutes and
// two decimals of minutes, further decimals cut off. Empty when the field is no such number or is
// out of range (a latitude of 91, minutes of 75).
std::string degreesAndMinutes(const std::string& field, int degreeDigits) {
  const std::size_t whole = static_cast<std::size_t>(degreeDigits) + 2;
  const std::size_t dot = field.find('.');
  const std::string integer = field.substr(0, dot);
  const std::string decimals = dot == std::string::npos ? "" : field.substr(dot + 1);
  if (integer.size() != whole || !allDigits(integer)) return {};
  if (!decimals.empty() && !allDigits(decimals)) return {};
  const int degrees = std::stoi(integer.substr(0, degreeDigits));
  const int minutes = std::stoi(integer.substr(degreeDigits, 2));
  std::string hundredths = (decimals + "00").substr(0, 2);
  const int limit = degreeDigits == 2 ? 90 : 180;
  if (minutes > 59 || degrees > limit) return {};
  if (degrees == limit && (minutes != 0 || hundredths != "00")) return {};
  return integer + "." + hundredths;
}

// Latitude, N/S, longitude, E/W into cursorPosition. On a missing field or a position that is no
// position, " BAD NMEA L/L: " and what was read, and false.
bool readLatLon(InstrumentStore& store) {
  GpsState& gps = store.gps;
  const std::string latitudeField = readField(store);
  std::string latitude = midText(latitudeField, 1, 7);
  const std::string north = midText(readField(store), 1, 1);
  const std::string longitudeField = readField(store);
  std::string longitude = midText(longitudeField, 1, 8);
  const std::string west = midText(readField(store), 1, 1);
  store.geo.cursorPosition = "/" + latitude + north + "/" + longitude + west;
  if (gps.fieldError) {
    showBadPosition(store);
    gps.positionRejected = !latitudeField.empty() || !longitudeField.empty();
    // Empty position fields are a receiver without a fix, which the stale notice says better.
    if (!gps.positionRejected) gps.complaintShown = false;
    return false;
  }
  latitude = degreesAndMinutes(latitudeField, 2);
  longitude = degreesAndMinutes(longitudeField, 3);
  if (latitude.empty() || longitude.empty() || (north != "N" && north != "S") ||
      (west != "E" && west != "W")) {
    showBadPosition(store);
    gps.positionRejected = true;
    return false;
  }
  store.geo.cursorPosition = "/" + latitude + north + "/" + longitude + west;
  return true;
}

// The UTC day of month of a UTC hour, from the local day of the stamp: a station west of
// Greenwich is still on the previous day when UTC has passed midnight, one east of it already on
// the next day before UTC has.
std::string utcDay(InstrumentStore& store, int utcHour) {
  int day = static_cast<int>(textValue(store.stamp.ddhhmm.substr(0, 2)));
  const float offset = store.settings.utcOffsetHours;
  const std::string date = store.platform.dateText();  // MM-DD-YYYY
  const int month = static_cast<int>(textValue(date.substr(0, 2)));
  const int year = static_cast<int>(textValue(date.substr(6, 4)));
  if (offset != 0 && utcHour + offset < 0) {
    day = day >= daysInMonth(year, month) ? 1 : day + 1;
  } else if (offset != 0 && utcHour + offset >= 24) {
    day = day <= 1 ? daysInMonth(year, month == 1 ? 12 : month - 1) : day - 1;
  }
  std::string text = std::to_string(day);
  return text.size() < 2 ? "0" + text : text;
}

// The operator asked for GPS time: the clock keeps its hour and takes the sentence's minutes and
// seconds.
void lockClockToGps(InstrumentStore& store, const std::string& timeField) {
  const std::string minutes = midText(timeField, 3, 2);
  const std::string seconds = midText(timeField, 5, 2);
  if (!allDigits(minutes + seconds) || minutes.size() + seconds.size() != 4) return;
  if (textValue(minutes) > 59 || textValue(seconds) > 59) return;
  Platform& platform = store.platform;
  platform.setTimeOfDay(platform.timeText().substr(0, 2) + ":" + minutes + ":" + seconds);
  store.settings.gpsTimeRequest = false;
  writeNotice(store, " * PC now locked to GPS time *");
  platform.bell();
}

// The time field of GGA and RMC into reportTime. A missing time gives "*******" and does not
// spoil the rest of the fix.
void readReportTime(InstrumentStore& store) {
  GpsState& gps = store.gps;
  const std::string field = readField(store);
  const std::string hoursMinutes = midText(field, 1, 4);
  const bool found = !gps.fieldError && allDigits(hoursMinutes) && hoursMinutes.size() == 4 &&
                     textValue(hoursMinutes.substr(0, 2)) < 24 &&
                     textValue(hoursMinutes.substr(2, 2)) < 60;
  gps.fieldError = false;
  if (!found) {
    gps.reportTime = noTimeText;
    return;
  }
  const int utcHour = static_cast<int>(textValue(hoursMinutes.substr(0, 2)));
  gps.reportTime = "z" + utcDay(store, utcHour) + hoursMinutes;
  if (store.settings.gpsTimeRequest) lockClockToGps(store, field);
}

// --- The record -----------------------------------------------------------------------------

// The symbol from the callsign's last character (an SSID of 5 to 9 names a kind of mobile), or
// the one the station announced between braces in its beacon text.
std::string symbolFor(const InstrumentStore& store, const std::string& name9) {
  std::string call = name9;
  while (!call.empty() && call.back() == ' ') call.pop_back();
  while (!call.empty() && call.front() == ' ') call.erase(0, 1);
  std::string symbol = "/";
  if (!call.empty()) {
    switch (call.back()) {
      case '5':
        symbol = "Y";
        break;
      case '6':
        symbol = "o";
        break;
      case '7':
        symbol = "'";
        break;
      case '8':
        symbol = "s";
        break;
      case '9':
        symbol = ">";
        break;
      default:
        break;
    }
  }
  const int heard = findHeard(store, name9);
  if (heard >= 0) {
    const HeardRecord& record = store.heard.heardRecord[heard];
    if (record.columns(18, 18) == "{" && record.columns(20, 20) == "}") {
      symbol = record.columns(19, 19);
    }
  }
  return symbol;
}

// Finds (or adds) the station of the call field and joins the pieces of the fix into its record.
// Returns the record; the station's index is left in currentStation.
std::string buildRecord(InstrumentStore& store, bool withAltitude) {
  GpsState& gps = store.gps;
  std::string callField = gps.callField;
  callField.resize(10, ' ');
  const std::string name9 = callField.substr(0, 9);
  int index = findStation(store, name9);
  if (index < 0) index = addStation(store, callField);
  store.work.currentStation = index;
  const std::string symbol = symbolFor(store, name9);
  if (symbol != "'") gps.altitudeComment.clear();
  std::string record = callField + store.stamp.withBlank + gps.reportTime +
                       store.geo.cursorPosition + symbol + gps.courseSpeed +
                       (withAltitude ? gps.altitudeComment : std::string()) + gps.label;
  record.resize(StationRecord::width, ' ');
  return record;
}

std::string callNine(const GpsState& gps) {
  std::string name9 = gps.callField;
  name9.resize(9, ' ');
  return name9;
}

// An RMC or VTG told the station's course and speed.
void keepCourseSpeed(InstrumentStore& store, const std::string& courseSpeed) {
  GpsState& gps = store.gps;
  gps.lastCourseSpeed = courseSpeed;
  gps.lastCourseCall = callNine(gps);
  gps.lastCourseTime = store.platform.seconds();
}

// The course and speed of a sentence that carries none: the station's last ones while they are
// recent, so that the record does not lose them between the receiver's sentences; else the
// placeholder.
std::string recentCourseSpeed(const InstrumentStore& store, const std::string& placeholder) {
  const GpsState& gps = store.gps;
  if (gps.lastCourseSpeed.empty() || gps.lastCourseCall != callNine(gps)) return placeholder;
  if (std::fabs(store.platform.seconds() - gps.lastCourseTime) > courseMergeSeconds) {
    return placeholder;
  }
  return gps.lastCourseSpeed;
}

// A GGA or GLL fix waits for its VTG.
void makePending(InstrumentStore& store, const std::string& record) {
  GpsState& gps = store.gps;
  gps.pendingFix = record;
  gps.pendingFixStation = store.work.currentStation;
  gps.pendingFixTime = store.platform.seconds();
  store.timers.deferredUpdateTime = gps.pendingFixTime;
}

// --- The sentences --------------------------------------------------------------------------

// $GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47
// 1 time, 2-3 latitude, 4-5 longitude, 6 fix quality, 7 satellites, 8 dilution, 9-10 altitude.
bool decodeGga(InstrumentStore& store) {
  GpsState& gps = store.gps;
  commitPendingFix(store);
  gps.fieldError = false;
  gps.courseSpeed = recentCourseSpeed(store, "GGA/NUL");
  gps.altitudeComment.clear();
  readReportTime(store);
  if (!readLatLon(store)) {
    gps.label = "/Bad LL";
    return false;
  }
  const int hemisphereAt = gps.fieldCursor;
  const std::string quality = midText(gps.nmeaLine, hemisphereAt + 2, 1);
  // Quality 0 is the receiver saying it has no fix: what stands in the fields is no position.
  if (quality == "0") {
    gps.label = "/No fix";
    return false;
  }
  gps.label = quality == "1" ? "/GGA FIX" : "/Last gps fix";
  gps.fieldCursor = hemisphereAt + 7;
  if (gps.fieldCursor >= static_cast<int>(gps.nmeaLine.size())) {
    gps.label = "/PACCOMM GGA report";
  } else {
    nextField(store);
    const int altitudeAt = gps.fieldCursor;
    nextField(store);
    std::string altitude = midText(gps.nmeaLine, altitudeAt);
    altitude.resize(std::min(altitude.size(), altitude.find_first_of(",*")));
    if (!altitude.empty() && !gps.fieldError) gps.altitudeComment = "'" + altitude + " Altitude";
  }
  makePending(store, buildRecord(store, true));
  return true;
}

// $GPGLL,4916.45,N,12311.12,W,225444,A
// 1-2 latitude, 3-4 longitude, then (in newer receivers) 5 time and 6 status.
bool decodeGll(InstrumentStore& store) {
  GpsState& gps = store.gps;
  commitPendingFix(store);
  gps.fieldError = false;
  gps.label = "/Last NMEA fix";
  gps.reportTime = store.stamp.marked;
  gps.courseSpeed = recentCourseSpeed(store, "GLL/NUL");
  gps.altitudeComment.clear();
  if (!readLatLon(store)) return false;
  // A newer receiver tells in field 6 that the position is not valid ("V").
  readField(store);
  const std::string status = readField(store);
  if (!gps.fieldError && status == "V") return false;
  if (midText(gps.nmeaLine, gps.lineOffset + 2, 2) == "LC") {
    gps.label = "/Last LORAN fix";
    store.parser.lineStatus = "LOR:";
  }
  makePending(store, buildRecord(store, false));
  return true;
}

// $GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A
// 1 time, 2 status, 3-4 latitude, 5-6 longitude, 7 speed in knots, 8 course.
bool decodeRmc(InstrumentStore& store) {
  GpsState& gps = store.gps;
  gps.fieldError = false;
  gps.altitudeComment.clear();
  readReportTime(store);
  // Status V: the receiver says the position is not valid.
  const std::string status = readField(store);
  if (status == "V") return false;
  gps.fieldError = false;
  if (!readLatLon(store)) return false;
  const std::string speed = courseSpeedDigits(readField(store));
  const std::string course = courseSpeedDigits(readField(store));
  if (gps.fieldError || speed.empty() || course.empty()) {
    gps.courseSpeed = recentCourseSpeed(store, "BAD/DAT");
  } else {
    gps.courseSpeed = course + "/" + speed;
    keepCourseSpeed(store, gps.courseSpeed);
  }
  gps.label = "/RMC Fix";
  store.work.pendingRecord = buildRecord(store, false);
  // The RMC takes the place of a GGA or GLL of the same station still waiting for its VTG.
  if (gps.pendingFixStation == store.work.currentStation) gps.pendingFix.clear();
  storePendingRecord(store);
  return true;
}

// The call field's station and its pending fix, if a VTG may still merge into it.
int stationWithPendingFix(InstrumentStore& store) {
  const GpsState& gps = store.gps;
  const int index = findStation(store, callNine(gps));
  if (index < 0 || gps.pendingFixStation != index || gps.pendingFix.empty()) return -1;
  if (store.platform.seconds() - gps.pendingFixTime > courseMergeSeconds) return -1;
  return index;
}

// Which sentence the line holds and where its "$" is: false when it is none.
bool locateSentence(GpsState& gps) {
  return midText(gps.nmeaLine, gps.lineOffset + 1, 1) == "$";
}

// The own GPS's call field: the first ten characters of the own record.
void takeOwnCallField(InstrumentStore& store) {
  store.gps.callField = store.stations.stationRecord[0].columns(nameAndBlankColumns);
}

// After the receiver's sentences, the own transmissions that have fallen due (a fix just taken
// goes out on its period).
void runTransmitCheck(InstrumentStore& store) {
  transmitScheduler(store);
}

}  // namespace

void dispatchSentence(InstrumentStore& store) {
  GpsState& gps = store.gps;
  if (!locateSentence(gps)) return;
  const int o = gps.lineOffset;
  const std::string type = midText(gps.nmeaLine, o + 4, 3);
  if (type != "GGA" && type != "GLL" && type != "RMC" && type != "VTG") return;
  if (!checksumHolds(gps)) {
    complain(store, " BAD NMEA CHECKSUM: " + type + " ");
    return;
  }
  gps.fieldCursor = o + 7;
  gps.positionRejected = false;
  if (type == "GGA") {
    if (decodeGga(store)) gps.positionObtained = true;
    pause(store, nmeaSentencePause);
  } else if (type == "GLL") {
    if (decodeGll(store)) gps.positionObtained = true;
    pause(store, nmeaSentencePause);
  } else if (type == "RMC") {
    if (decodeRmc(store)) {
      gps.positionObtained = true;
      gps.readComplete = true;
    }
  } else {
    mergeCourseSpeed(store);
    if (gps.positionObtained) gps.readComplete = true;
  }
  if (gps.positionObtained) {
    if (midText(gps.callField, 1, 9) == store.stations.stationRecord[0].columns(nameColumns)) {
      clearStaleFix(store);
    }
    store.settings.ownPositionUnset = false;
    store.timers.nmeaMark = store.platform.seconds();
  }
  if (gps.readComplete) handBack(store);
}

void commitDuePendingFix(InstrumentStore& store) {
  const GpsState& gps = store.gps;
  if (gps.pendingFix.empty()) return;
  if (store.platform.seconds() - gps.pendingFixTime > pendingFixSeconds) commitPendingFix(store);
}

void commitPendingFix(InstrumentStore& store) {
  GpsState& gps = store.gps;
  if (gps.pendingFix.empty()) return;
  const std::string record = gps.pendingFix;
  gps.pendingFix.clear();
  storePendingFix(store, record, gps.pendingFixStation);
}

// $GPVTG,054.7,T,034.4,M,005.5,N,010.2,K
// 1 course true, 3 course magnetic, 5 speed in knots, 7 speed in km/h.
void mergeCourseSpeed(InstrumentStore& store) {
  GpsState& gps = store.gps;
  gps.fieldError = false;
  const std::string course = courseSpeedDigits(readField(store));
  const bool courseFound = !gps.fieldError;
  gps.fieldError = false;
  for (int field = 2; field <= 4; ++field) nextField(store);
  gps.fieldError = false;
  const std::string speed = courseSpeedDigits(readField(store));
  const bool speedFound = !gps.fieldError;
  const bool told = courseFound && speedFound && !course.empty() && !speed.empty();
  if (told) keepCourseSpeed(store, course + "/" + speed);
  const int index = stationWithPendingFix(store);
  if (index < 0) return;
  const std::string courseSpeed = told ? course + "/" + speed : recentCourseSpeed(store, "BAD/DAT");
  std::string record = gps.pendingFix;
  record.replace(44, 7, courseSpeed);
  gps.pendingFix.clear();
  storePendingFix(store, record, index);
}

void dropOldSentences(InstrumentStore& store) {
  while (instrumentCharsWaiting(store) > nmeaFloodThreshold) {
    const bool read =
        trapStep(store, [&] { store.platform.channel(instrumentChannel).read(nmeaFloodDiscard); });
    if (!read) return;
  }
}

bool pollOwnGps(InstrumentStore& store) {
  GpsState& gps = store.gps;
  Platform& platform = store.platform;
  Screen& screen = platform.screen();
  // The readout on row 1 says a fix is being read.
  screen.locate(1, statusTextColumn);
  screen.print(gettingFixText, false);
  frameRowOne(store, statusBoxLeftPx, screenRightPx, colour::sharedPortFrame);
  dropOldSentences(store);
  // A new read: no position yet, started now.
  gps.positionObtained = false;
  gps.readComplete = false;
  gps.readStartTime = platform.seconds();
  // Sentences until a fix is complete, for at most the read limit.
  bool took = false;
  while (std::fabs(platform.seconds() - gps.readStartTime) <= nmeaReadLimitSeconds &&
         !gps.readComplete && instrumentCharsWaiting(store) >= nmeaReadThreshold) {
    std::string line;
    if (!readInstrumentLine(store, line)) break;
    took = true;
    gps.receiverHeard = true;
    // The line feed that ended the previous sentence stands in front of this one.
    int offset = 0;
    while (offset < static_cast<int>(line.size()) && static_cast<unsigned char>(line[offset]) < ' ')
      ++offset;
    gps.nmeaLine = line;
    gps.lineOffset = offset;
    takeOwnCallField(store);
    dispatchSentence(store);
  }
  if (took && !gps.positionObtained) watchForSilentReceiver(store);
  runTransmitCheck(store);
  return took;
}

void watchForSilentReceiver(InstrumentStore& store) {
  const GpsState& gps = store.gps;
  // Before the receiver's first sentence there is no fix to have gone stale.
  if (gps.staleShown || !gps.receiverHeard) return;
  const float now = store.platform.seconds();
  // A notice that says why the fix failed stands for a polling period before this one.
  if (gps.complaintShown &&
      std::fabs(now - gps.complaintTime) <= store.settings.instrumentPollSeconds) {
    return;
  }
  const float since = std::fabs(now - store.timers.nmeaMark);
  if (since > staleFixPeriods * store.settings.instrumentPollSeconds) showStaleFix(store);
}

void handleTncNmeaLine(InstrumentStore& store) {
  GpsState& gps = store.gps;
  gps.nmeaLine = store.link.rxLine;
  gps.lineOffset = 0;
  gps.receiverHeard = true;
  takeOwnCallField(store);
  dispatchSentence(store);
  // A complete fix ends this round of the GPS's sentences; the next round starts afresh, so that
  // it too is handed back only once it is complete.
  if (gps.readComplete) {
    gps.readComplete = false;
    gps.positionObtained = false;
  }
  runTransmitCheck(store);
}

void handleRelayedSentence(InstrumentStore& store) {
  GpsState& gps = store.gps;
  gps.nmeaLine = store.link.rxLine;
  gps.lineOffset = store.parser.headerEnd;
  gps.callField = store.parser.senderName;
  // Another station's fix is no part of a read of the own GPS.
  const bool positionObtained = gps.positionObtained;
  const bool readComplete = gps.readComplete;
  gps.positionObtained = false;
  gps.readComplete = false;
  gps.positionRejected = false;
  dispatchSentence(store);
  gps.positionObtained = positionObtained;
  gps.readComplete = readComplete;
  // The parser labels the line: no entry was taken for the position.
  if (gps.positionRejected) rejectPosition(store);
}

void handleSecondLineCourse(InstrumentStore& store) {
  GpsState& gps = store.gps;
  gps.nmeaLine = store.link.rxLine;
  gps.lineOffset = 0;
  gps.fieldCursor = 7;
  gps.callField = store.parser.senderName;
  mergeCourseSpeed(store);
}

}  // namespace velt
