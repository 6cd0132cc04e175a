// velt-gpx: the station tracks of track-history files (and the position list of backups) as GPX.
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "base/command_options.h"
#include "gpx_tracks.h"

namespace {

// Turns the files named on the command line into one GPX document. The options are checked first;
// then each file, in the order given, is read whole and handed to a single TrackCollector, as a
// backup when its name ends in .BK and as a track history otherwise. The order matters, since the
// collector carries its month count and its list of callsigns from one file to the next. A file
// that cannot be used ends the run with status 1 before any GPX is written; skipped records only
// give a note on standard error.
const velt::CommandOption gpxOptions[] = {
    {"", 0, "FILE...", "track-history files (HSTS/TK*.HST) and backups (BAKS/*.BK)"},
    {"month", 0, "YYYY-MM",
     "the year and month of the first record; the points then carry their\n"
     "times (records hold only day, hour and minute)"},
    {"utc-offset", 0, "HOURS",
     "the offset of the station clock from UTC (-5 for US Eastern); 0 when\n"
     "the station clock runs on UTC (the default)"},
    {"output", 'o', "FILE", "write the GPX there instead of to the standard output"},
};

const velt::CommandDescription gpxCommand{
    "velt-gpx", "velt-gpx [--month YYYY-MM] [--utc-offset HOURS] [-o FILE] FILE...",
    "Writes the tracks of track-history files (HSTS/TK*.HST) and the position lists of backups\n"
    "(BAKS/*.BK) as one GPX 1.1 document: one track per callsign, its points in time order.\n",
    gpxOptions, ""};

bool endsWithBk(const std::string& name) {
  if (name.size() < 3) return false;
  std::string tail = name.substr(name.size() - 3);
  // The cast is needed because toupper is undefined for negative values other than EOF, which a
  // plain char may hold.
  for (char& c : tail) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return tail == ".BK";
}

bool readWhole(const std::string& path, std::string& contents) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  contents = text.str();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const velt::GivenArguments given = velt::readArguments(gpxCommand, argc, argv);
  if (auto status = velt::answerHelpVersionOrFault(gpxCommand, given)) return *status;
  veltgpx::TimeOptions time;
  std::string output;
  for (const velt::GivenOption& option : given.options) {
    const std::string& value = option.value;
    if (option.name == "month") {
      int year = 0, month = 0;
      char rest = 0;
      if (std::sscanf(value.c_str(), "%4d-%2d%c", &year, &month, &rest) != 2 || year < 1970 ||
          month < 1 || month > 12) {
        return velt::refuseCommandLine(gpxCommand.program,
                                       "--month wants YYYY-MM, not \"" + value + "\"");
      }
      time.year = year;
      time.month = month;
    } else if (option.name == "utc-offset") {
      char* end = nullptr;
      time.utcOffsetHours = std::strtod(value.c_str(), &end);
      if (end == value.c_str() || *end != '\0' || time.utcOffsetHours < -14 ||
          time.utcOffsetHours > 14) {
        return velt::refuseCommandLine(
            gpxCommand.program, "--utc-offset wants hours from -14 to 14, not \"" + value + "\"");
      }
    } else if (option.name == "output") {
      output = value;
    }
  }
  const std::vector<std::string>& inputs = given.operands;
  if (inputs.empty()) return velt::refuseCommandLine(gpxCommand.program, "no input file");

  veltgpx::TrackCollector collector(time);
  for (const std::string& path : inputs) {
    std::string contents;
    if (!readWhole(path, contents)) {
      std::cerr << "velt-gpx: cannot read " << path << ": " << std::strerror(errno) << "\n";
      return 1;
    }
    if (endsWithBk(path)) {
      std::string reason;
      if (!collector.addBackup(contents, reason)) {
        std::cerr << "velt-gpx: " << path << " is not a usable backup: " << reason << "\n";
        return 1;
      }
    } else {
      std::string reason;
      if (!collector.addTrackHistory(contents, reason)) {
        std::cerr << "velt-gpx: " << path << " " << reason << "\n";
        return 1;
      }
    }
  }
  if (collector.skipped() > 0) {
    std::cerr << "velt-gpx: " << collector.skipped()
              << " line(s) without a position or time left out\n";
  }
  const std::string gpx = veltgpx::gpxDocument(collector.tracks(), time);
  if (output.empty()) {
    std::cout << gpx;
    return std::cout ? 0 : 1;
  }
  // Written whole: a new file beside the old, then renamed over it.
  const std::string temporary = output + ".part";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << gpx;
    out.close();
    if (!out) {
      std::cerr << "velt-gpx: cannot write " << output << "\n";
      std::remove(temporary.c_str());
      return 1;
    }
  }
  if (std::rename(temporary.c_str(), output.c_str()) != 0) {
    std::cerr << "velt-gpx: cannot write " << output << "\n";
    std::remove(temporary.c_str());
    return 1;
  }
  return 0;
}
