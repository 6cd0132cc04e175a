// Station tracks from track-history files and backups, written as GPX 1.1.
#include "gpx_tracks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "base/calendar.h"
#include "base/text_helpers.h"
#include "files/backup_file.h"
#include "geo/coordinates.h"

namespace veltgpx {

namespace {

// A day of the month that drops by more than this from one record to the next is in the next
// month: the files are written in the order the moves were heard.
constexpr int monthTurnDays = 15;

// Gives -1 for any character that is not a digit, a blank included, so that the range checks in
// addRecord turn the record down.
int digits(std::string_view text) {
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

std::string escaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      default:
        // Control bytes have no place in XML; bytes above 127 are CP437 and shown as "?".
        out +=
            (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) ? '?' : c;
    }
  }
  return out;
}

constexpr const char* monthNames[] = {"January",   "February", "March",    "April",
                                      "May",       "June",     "July",     "August",
                                      "September", "October",  "November", "December"};

std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6f", value);
  return text;
}

// The UTC time of a point, ISO 8601.
std::string timeText(const TrackPoint& point, const TimeOptions& options) {
  std::tm moment{};
  moment.tm_year = options.year - 1900;
  // This may pass 11, and timegm carries the excess into the year: year 2024, month 12 and
  // monthsLater 1 give 12 here, which becomes January 2025.
  moment.tm_mon = options.month - 1 + static_cast<int>(point.monthsLater);
  moment.tm_mday = point.day;
  moment.tm_hour = point.hour;
  moment.tm_min = point.minute;
  // timegm reads the fields as UTC, so the computer's own time zone plays no part. Subtracting the
  // offset then gives real UTC: at -5, 20:30 on the 31st becomes 01:30 the next day.
  const std::time_t local = timegm(&moment);
  const std::time_t utc =
      local - static_cast<std::time_t>(std::lround(options.utcOffsetHours * 3600));
  std::tm out{};
  gmtime_r(&utc, &out);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &out);
  return text;
}

}  // namespace

bool TrackCollector::addRecord(std::string_view record, std::string& reason) {
  const std::string callsign = std::string(velt::trimBlanks(velt::recordColumns(record, 1, 9)));
  const velt::LatLon position = velt::parsePosition(record);
  const int day = digits(velt::recordColumns(record, 11, 12));
  const int hour = digits(velt::recordColumns(record, 13, 14));
  const int minute = digits(velt::recordColumns(record, 15, 16));
  const bool timed = day >= 1 && day <= 31 && hour >= 0 && hour < 24 && minute >= 0 && minute < 60;
  const bool placed = (position.latitude != 0 || position.longitude != 0) &&
                      std::fabs(position.latitude) <= 90 && std::fabs(position.longitude) <= 180;
  if (callsign.empty() || !timed || !placed) {
    ++skipped_;
    return true;
  }
  const long monthsLater =
      order_ > 0 && day < lastDay_ - monthTurnDays ? monthsLater_ + 1 : monthsLater_;
  if (time_.year > 0) {
    const long months = time_.month - 1 + monthsLater;
    const int year = time_.year + static_cast<int>(months / 12);
    const int month = static_cast<int>(months % 12) + 1;
    if (day > velt::daysInMonth(year, month)) {
      reason = std::to_string(day) + " " + monthNames[month - 1] + " " + std::to_string(year) +
               " does not exist: \"" + std::string(velt::trimRight(record)) + "\"";
      return false;
    }
  }
  monthsLater_ = monthsLater;
  lastDay_ = day;
  TrackPoint point;
  point.latitude = position.latitude;
  point.longitude = -position.longitude;
  point.day = day;
  point.hour = hour;
  point.minute = minute;
  point.monthsLater = monthsLater_;
  point.order = order_++;
  auto track = std::find_if(tracks_.begin(), tracks_.end(),
                            [&](const Track& t) { return t.callsign == callsign; });
  if (track == tracks_.end()) {
    tracks_.push_back(Track{callsign, {}});
    track = tracks_.end() - 1;
  }
  track->points.push_back(point);
  return true;
}

bool TrackCollector::addTrackHistory(std::string_view text, std::string& reason) {
  // Each file starts its own run of days.
  lastDay_ = 0;
  int lineNumber = 0;
  for (const std::string& line : velt::textLines(text)) {
    ++lineNumber;
    if (!addRecord(line, reason)) {
      reason = "line " + std::to_string(lineNumber) + ": " + reason;
      return false;
    }
  }
  return true;
}

bool TrackCollector::addBackup(std::string_view text, std::string& reason) {
  const velt::BackupFile backup = velt::readBackup(velt::textLines(text));
  if (!backup.listsWhole) {
    reason = backup.fault.empty() ? "it is no backup" : backup.fault;
    return false;
  }
  lastDay_ = 0;
  int recordNumber = 0;
  for (const std::string& record : backup.stationRecords) {
    ++recordNumber;
    if (!addRecord(record, reason)) {
      reason = "position " + std::to_string(recordNumber) + ": " + reason;
      return false;
    }
  }
  return true;
}

std::vector<Track> TrackCollector::tracks() const {
  // Sorts a copy, so the collector keeps its reading order; the stable sort also leaves records of
  // the same minute in that order.
  std::vector<Track> sorted = tracks_;
  for (Track& track : sorted) {
    std::stable_sort(track.points.begin(), track.points.end(),
                     [](const TrackPoint& a, const TrackPoint& b) {
                       // Counts minutes in months of 32 days, more than any day number, so months
                       // cannot overlap: day 31 at 23:59 gives 46079, day 1 of the next month at
                       // 00:00 gives 47520.
                       const long ka = ((a.monthsLater * 32 + a.day) * 24 + a.hour) * 60 + a.minute;
                       const long kb = ((b.monthsLater * 32 + b.day) * 24 + b.hour) * 60 + b.minute;
                       return ka < kb;
                     });
  }
  return sorted;
}

std::string gpxDocument(const std::vector<Track>& tracks, const TimeOptions& time) {
  std::string gpx =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<gpx version=\"1.1\" creator=\"velt-gpx\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n";
  for (const Track& track : tracks) {
    gpx += "  <trk>\n    <name>" + escaped(track.callsign) + "</name>\n    <trkseg>\n";
    for (const TrackPoint& point : track.points) {
      gpx += "      <trkpt lat=\"" + number(point.latitude) + "\" lon=\"" +
             number(point.longitude) + "\">";
      if (time.year > 0) gpx += "<time>" + timeText(point, time) + "</time>";
      gpx += "</trkpt>\n";
    }
    gpx += "    </trkseg>\n  </trk>\n";
  }
  gpx += "</gpx>\n";
  return gpx;
}

}  // namespace veltgpx
