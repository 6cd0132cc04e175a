// Station tracks from track-history files and backups, written as GPX 1.1.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace veltgpx {

// One position of a station: where, and the day-hour-minute it was heard, in the order read.
struct TrackPoint {
  double latitude = 0, longitude = 0;  // degrees, north and east positive
  int day = 0, hour = 0, minute = 0;
  long monthsLater = 0;  // months after the month of the first record read
  long order = 0;        // the place in the input, for records of the same minute
};

struct Track {
  std::string callsign;
  std::vector<TrackPoint> points;  // in time order
};

struct TimeOptions {
  int year = 0, month = 0;    // the month of the first record; 0: the points carry no time
  double utcOffsetHours = 0;  // the station clock's offset from UTC (-5 for US Eastern)
};

class TrackCollector {
 public:
  // With a month the records' days are dated: a day that month does not have is refused.
  explicit TrackCollector(TimeOptions time = {}) : time_(time) {}
  // Adds the station records of a track-history file (one record a line); returns false (with
  // the reason, which names the line) at a record of a date that does not exist.
  bool addTrackHistory(std::string_view text, std::string& reason);
  // Adds the position list of a backup; returns false (with the reason) when it is not one, or
  // at a record of a date that does not exist.
  bool addBackup(std::string_view text, std::string& reason);
  // Every callsign's points in time order, callsigns in the order first heard.
  std::vector<Track> tracks() const;
  // Lines that held no position.
  long skipped() const { return skipped_; }

 private:
  bool addRecord(std::string_view record, std::string& reason);
  TimeOptions time_;
  std::vector<Track> tracks_;
  long order_ = 0;
  long skipped_ = 0;
  long monthsLater_ = 0;
  int lastDay_ = 0;
};

// The GPX 1.1 document of the tracks.
std::string gpxDocument(const std::vector<Track>& tracks, const TimeOptions& time);

}  // namespace veltgpx
