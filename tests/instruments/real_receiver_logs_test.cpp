// The logs of eight real receivers, played on the instrument port at their own pace as the
// instrument stand-in plays them: the own record ends with the last good fix that a reference
// decoder took from each log (its .chk file), to the hundredth of a minute.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "core/number_text.h"
#include "instrument/modes.h"
#include "instruments/gps_station.h"
#include "tnc/serial_ports.h"

namespace velt::test {
namespace {

namespace fs = std::filesystem;

constexpr double knotsPerMetreSecond = 1.943844;
// The record cuts the minutes to hundredths: the reference may lie up to that much above.
constexpr double minuteTolerance = 0.0101;

const fs::path logFolder = fs::path(VELT_REALWORLD_DIR) / "nmea";

const char* const logs[] = {"GPSmap-76S", "beidou-gb", "bu353-glonass", "humminbird-M37",
                            "neo-m8n",    "nl551e",    "skytraq-dgps",  "telit-he910"};

std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::optional<double> jsonNumber(const std::string& line, const std::string& key) {
  const std::string quoted = "\"" + key + "\":";
  const std::size_t at = line.find(quoted);
  if (at == std::string::npos) return std::nullopt;
  return std::stod(line.substr(at + quoted.size()));
}

// The reference decoder's last report with a 2-D or 3-D fix.
struct ReferenceFix {
  double latitude = 0, longitude = 0;  // degrees, north and east positive
  std::optional<double> speedKnots, trackDegrees;
  int sentences = 0;  // the sentences of the log up to the one the report came after
};

std::optional<ReferenceFix> lastGoodFix(const std::string& check) {
  std::optional<ReferenceFix> fix;
  std::istringstream lines(check);
  std::string line;
  int sentences = 0;
  while (std::getline(lines, line)) {
    if (line.rfind("$", 0) == 0) ++sentences;
    if (line.rfind("{\"class\":\"TPV\"", 0) != 0) continue;
    const std::optional<double> mode = jsonNumber(line, "mode");
    const std::optional<double> latitude = jsonNumber(line, "lat");
    const std::optional<double> longitude = jsonNumber(line, "lon");
    if (!mode || *mode < 2 || !latitude || !longitude) continue;
    ReferenceFix found;
    found.latitude = *latitude;
    found.longitude = *longitude;
    if (std::optional<double> speed = jsonNumber(line, "speed")) {
      found.speedKnots = *speed * knotsPerMetreSecond;
    }
    found.trackDegrees = jsonNumber(line, "track");
    found.sentences = sentences;
    fix = found;
  }
  return fix;
}

// Degrees and minutes of a position text ("4807.03N", "01131.00E"), signed north and east.
double minutesOf(const std::string& text, int degreeDigits) {
  const double degrees = std::stod(text.substr(0, degreeDigits));
  const double minutes = std::stod(text.substr(degreeDigits, 5));
  const char side = text.back();
  const double total = degrees * 60 + minutes;
  return side == 'S' || side == 'W' ? -total : total;
}

// The first count sentences of a log (its header and empty lines left out).
std::string firstSentences(const std::string& log, int count) {
  std::istringstream lines(log);
  std::string line, taken;
  while (count > 0 && std::getline(lines, line)) {
    if (line.empty() || line[0] == '#' || line == "\r") continue;
    taken += line + "\n";
    --count;
  }
  return taken;
}

// Plays a log's sentences on the instrument port at its own pace, over a line of 4800 baud, and
// lets the station run on until everything has been read.
void play(GpsStation& station, const std::string& log) {
  veltinst::PaceOptions line;
  line.baud = 4800;
  const veltinst::Playlist playlist = veltinst::nmeaLogPlaylist(log, line);
  const double start = station.rig.runSeconds() + 1;
  for (const veltinst::Chunk& chunk : playlist) {
    station.rig.instrument().sendAt(start + chunk.seconds, chunk.bytes);
  }
  station.rig.runFor(playlist.back().seconds + 1);
  // Each read stops at its first complete fix, so the sentences of the last seconds take a read
  // or two more; then a fix still waiting for its VTG is stored.
  for (int second = 0; second < 60 && instrumentCharsWaiting(station.store()) >= 40; ++second) {
    station.rig.runFor(1);
  }
  station.rig.runFor(2);
}

TEST(RealReceiverLogs, EachLogLeavesTheOwnRecordAtItsLastGoodFix) {
  if (!fs::exists(logFolder)) GTEST_SKIP() << "no receiver logs at " << logFolder;
  for (const char* name : logs) {
    SCOPED_TRACE(name);
    const fs::path path = logFolder / (std::string(name) + ".log");
    const std::optional<ReferenceFix> reference = lastGoodFix(readAll(path.string() + ".chk"));
    ASSERT_TRUE(reference);
    GpsStation station;
    // The log up to the sentence of the reference's last good fix: what follows is no fix (the
    // receiver lost it), or a round of sentences the reference had not finished.
    play(station, firstSentences(readAll(path), reference->sentences));
    const std::string own = station.store().stations.stationRecord[0].str();
    ASSERT_NE(station.own(), ownRecordText) << "no fix taken";

    EXPECT_NEAR(minutesOf(own.substr(25, 8), 2), reference->latitude * 60, minuteTolerance) << own;
    EXPECT_NEAR(minutesOf(own.substr(34, 9), 3), reference->longitude * 60, minuteTolerance) << own;
    const std::string course = own.substr(44, 3);
    const std::string speed = own.substr(48, 3);
    if (reference->trackDegrees) {
      // Course and speed: the receiver's first three characters ("85." of 85.4, "0.0" of 0.07).
      EXPECT_NEAR(textValue(course), *reference->trackDegrees, 1.0) << own;
      ASSERT_TRUE(reference->speedKnots);
      EXPECT_NEAR(textValue(speed), *reference->speedKnots, 1.0) << own;
    } else {
      // No course known: the record says so rather than inventing one.
      const std::string courseSpeed = own.substr(44, 7);
      EXPECT_TRUE(courseSpeed == "BAD/DAT" || courseSpeed == "GGA/NUL" ||
                  courseSpeed == "GLL/NUL" || std::fabs(textValue(speed)) < 1.0)
          << own;
    }
    // A fix was taken, so row 1 shows no stale notice.
    EXPECT_EQ(station.rig.row(1).find("STALE"), std::string::npos) << station.rig.row(1);
  }
}

TEST(RealReceiverLogs, SentencesTheReaderDoesNotReadAreIgnoredWithoutAMessage) {
  if (!fs::exists(logFolder)) GTEST_SKIP() << "no receiver logs at " << logFolder;
  for (const char* name : logs) {
    SCOPED_TRACE(name);
    std::istringstream lines(readAll(logFolder / (std::string(name) + ".log")));
    std::string line, others;
    while (std::getline(lines, line)) {
      const std::string type = line.size() > 6 ? line.substr(3, 3) : "";
      if (type == "GGA" || type == "GLL" || type == "RMC" || type == "VTG") continue;
      others += line + "\n";
    }
    GpsStation station;
    play(station, others);
    EXPECT_EQ(station.own(), ownRecordText);
    const std::string rowOne = station.rig.row(1);
    EXPECT_EQ(rowOne.find("BAD"), std::string::npos) << rowOne;
    EXPECT_EQ(rowOne.find("comma"), std::string::npos) << rowOne;
  }
}

}  // namespace
}  // namespace velt::test
