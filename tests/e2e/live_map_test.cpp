// The live map end to end: the demo traffic (its first ten minutes, as the TNC prints it) replayed
// on COM1 on the virtual clock, and velt, headless on the demo station, draws the demo area's map
// with the stations' symbols, callsigns and the moving stations' course vectors where their
// reports put them; the whole screen is the checked-in one. And the demo as shipped moves within
// its first half-minute.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "e2e/e2e_support.h"

namespace velt::e2e {
namespace {

namespace fs = std::filesystem;

constexpr double leadSeconds = 15;  // the station's start-up and TNC set-up come first
constexpr double lastScriptSecond = 620;
constexpr double runSeconds = 650;
// The program clock at the start of the run, as --virtual-clock takes it and as seconds.
constexpr const char* clockStart = "2026-12-22 14:00:00";
const std::time_t clockStartSeconds = [] {
  std::tm parts{};
  parts.tm_year = 2026 - 1900;
  parts.tm_mon = 11;
  parts.tm_mday = 22;
  parts.tm_hour = 14;
  return timegm(&parts);
}();
// The view of the test: the demo station's centre, at 32 miles.
constexpr float centreLatitude = 38.8977f, centreLongitude = 77.0365f, rangeMiles = 32;
constexpr float utcOffsetHours = -5;

// "DDHHMM" of a moment of the program clock (calendar seconds as timegm counts them).
std::string stampAt(std::time_t moment) {
  std::tm parts{};
  gmtime_r(&moment, &parts);
  char text[16];
  std::snprintf(text, sizeof text, "%02d%02d%02d", parts.tm_mday, parts.tm_hour, parts.tm_min);
  return text;
}

// Replaces every match of a pattern "MARK DDHHMM /" by the mark, the stamp and "/".
std::string restamp(const std::string& text, const std::regex& pattern, const std::string& stamp) {
  std::string out;
  std::size_t done = 0;
  for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it) {
    const std::size_t at = static_cast<std::size_t>(it->position());
    out += text.substr(done, at - done) + text[at] + stamp + "/";
    done = at + static_cast<std::size_t>(it->length());
  }
  return out + text.substr(done);
}

// "HHMMSS" of a moment of the program clock in UTC as the demo station's offset gives it.
std::string nmeaTimeAt(std::time_t moment) {
  const std::time_t utc = moment - static_cast<std::time_t>(utcOffsetHours * 3600);
  std::tm parts{};
  gmtime_r(&utc, &parts);
  char text[16];
  std::snprintf(text, sizeof text, "%02d%02d%02d", parts.tm_hour, parts.tm_min, parts.tm_sec);
  return text;
}

// A relayed sentence's checksum made again after its time changed: the exclusive or of what stands
// between "$" and "*" (for the bare body of a GGA, of "GPGGA," and the body), so that the station
// does not refuse it as garbled.
std::string withChecksum(std::string frame) {
  const std::size_t star = frame.rfind('*');
  if (star == std::string::npos || star + 3 != frame.size()) return frame;
  const std::size_t dollar = frame.find("$GP");
  const std::size_t bare = frame.find("*:");
  std::string body;
  if (dollar != std::string::npos && dollar < star) {
    body = frame.substr(dollar + 1, star - dollar - 1);
  } else if (bare != std::string::npos && bare + 2 < star) {
    body = "GPGGA," + frame.substr(bare + 2, star - bare - 2);
  } else {
    return frame;
  }
  int sum = 0;
  for (char c : body) sum ^= static_cast<unsigned char>(c);
  char digits[4];
  std::snprintf(digits, sizeof digits, "%02X", sum);
  frame.replace(star + 1, 2, digits);
  return frame;
}

// Replaces the time field of relayed NMEA (an RMC sentence, or the bare body of a GGA right after
// the header's colon) by the time of arrival, so that dead reckoning starts from now.
std::string restampNmea(const std::string& text, const std::string& hhmmss) {
  static const std::regex nmeaTime(R"((\$GPRMC,|\*:)\d{6}(,\d{4}\.|,A,))");
  std::smatch found;
  if (!std::regex_search(text, found, nmeaTime)) return text;
  return withChecksum(found.prefix().str() + found[1].str() + hhmmss + found[2].str() +
                      found.suffix().str());
}

// The demo traffic up to its tenth minute as a replay, with every report stamped at the time of
// the program clock it will arrive ("z" stamps and NMEA times in UTC as the demo station's offset
// gives it), so that the stations' ages are those of live traffic.
std::string demoTraffic() {
  std::ifstream in(fs::path(VELT_SOURCE_DIR) / "data" / "demo" / "traffic.txt");
  const std::regex localStamp(R"([@*]\d{6}/)"), utcStamp(R"(z\d{6}/)");
  std::string line, script;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    // The aircraft and the car of the first minutes report every ten seconds and would write
    // their callsigns over the fixed stations' at this range; the picture is of the others.
    if (line.find("\tN3FLY-11>") != std::string::npos || line.find("\tK3CAR-9>") != std::string::npos) {
      continue;
    }
    const std::size_t tab = line.find('\t');
    const double second = std::stod(line.substr(0, tab));
    if (second > lastScriptSecond) continue;
    const std::time_t at = clockStartSeconds + static_cast<std::time_t>(leadSeconds + second);
    std::string rest = restamp(line.substr(tab), localStamp, stampAt(at));
    rest = restamp(rest, utcStamp, stampAt(at - static_cast<std::time_t>(utcOffsetHours * 3600)));
    rest = restampNmea(rest, nmeaTimeAt(at));
    script += line.substr(0, tab) + rest + "\n";
  }
  return replayOfScript(script, leadSeconds);
}

// Where the map puts a position (degrees, west positive).
struct Pixel {
  float x, y;
};
Pixel project(float latitude, float longitude) {
  const float C = std::cos(centreLatitude / 57.296f);
  const float K = 10000 / rangeMiles;
  float x = (centreLongitude - longitude) * K;
  x = x * (1.3714286f * C);
  float y = (centreLatitude - latitude) * K;
  return {x + 320, y + 175};
}
float degrees(int whole, float minutes) {
  return static_cast<float>(whole) + minutes / 60;
}

int countNear(const Framebuffer& picture, Pixel p, int radius, int colour) {
  int count = 0;
  for (int y = static_cast<int>(p.y) - radius; y <= static_cast<int>(p.y) + radius; ++y) {
    for (int x = static_cast<int>(p.x) - radius; x <= static_cast<int>(p.x) + radius; ++x) {
      count += picture.get(x, y) == colour ? 1 : 0;
    }
  }
  return count;
}

TEST(LiveMapTest, TheDemoTrafficAppearsOnTheDemoAreaMap) {
  StationDirectory station;
  copyDemoStation(station);
  // The demo's view at 32 miles, which holds Baltimore and every station of the traffic.
  station.write("CFIG501.DEM", demoConfigurationAt(station.read("CFIG501.DEM"), 32));
  station.write("traffic.replay", demoTraffic());

  const std::string shot = station.file("live.png"), dump = station.file("live.txt");
  RunResult run = runVelt({"--headless", "--home", station.path(), "--com1",
                           "replay:" + station.file("traffic.replay"), "--com2", "none",
                           "--virtual-clock", clockStart, "--run-for",
                           std::to_string(static_cast<int>(runSeconds)), "--screenshot", shot,
                           "--text-dump", dump, "/DEM"});
  ASSERT_EQ(run.exitCode, 0) << run.errors << run.output << station.read("live.txt");
  // Kept in the build tree to be looked at (not in whatever folder the test was started from).
  fs::copy_file(shot, fs::path(VELT_BUILD_DIR) / "live_map.png",
                fs::copy_options::overwrite_existing);

  const std::vector<std::string> rows = readTextDump(dump);
  ASSERT_EQ(rows.size(), 25u);
  Framebuffer picture;
  ASSERT_TRUE(readScreenshot(shot, picture));
  const std::string all = joinedRows(rows);
  expectGoldenDump(rows, "live_map");

  // The demo area's map: its place labels and its vector layers.
  for (const char* place : {"Alexandria", "Rockville", "Baltimore"}) {
    EXPECT_NE(all.find(place), std::string::npos) << place << "\n" << all;
  }
  int mapPixels = 0;
  for (int colour : {6, 11, 12, 4}) mapPixels += countNear(picture, {320, 175}, 150, colour);
  EXPECT_GT(mapPixels, 500);

  // Fixed stations: the callsign starts 3 columns right of the station's pixel, on its row (the
  // stations whose labels no later label covers).
  struct Fixed {
    const char* call;
    int latDegrees;
    float latMinutes;
    int lonDegrees;
    float lonMinutes;
  };
  const Fixed fixed[] = {{"N3FDX", 38, 59.60f, 77, 1.90f},
                         {"WB3DIG", 38, 57.12f, 77, 4.56f},
                         {"K3WXA", 38, 56.30f, 77, 9.80f},
                         {"W3DCA", 38, 54.20f, 77, 2.05f}};
  for (const Fixed& f : fixed) {
    SCOPED_TRACE(f.call);
    const Pixel p =
        project(degrees(f.latDegrees, f.latMinutes), degrees(f.lonDegrees, f.lonMinutes));
    const int row = static_cast<int>(std::nearbyint(p.y / 14));
    const int column = static_cast<int>(std::nearbyint(p.x / 8 + 3));
    const std::string call = f.call;
    ASSERT_GE(row, 1);
    EXPECT_EQ(rows[static_cast<std::size_t>(row - 1)].substr(static_cast<std::size_t>(column - 1),
                                                             call.size()),
              call)
        << all;
  }
  // The weather station's ring is light blue.
  EXPECT_GT(countNear(picture, project(degrees(38, 56.30f), degrees(77, 9.80f)), 10, 9), 0);

  // The moving stations: the car on I-66 (course 259, speed 51) and the sailboat (194, 7) are
  // drawn in light cyan, dead-reckoned by less than a minute, with their white course vectors:
  // 9 x ln(speed + 2) pixels along the course, stretched across by 1 / C.
  const float C = std::cos(centreLatitude / 57.296f);
  struct Moving {
    const char* call;
    Pixel at;
    float course, speed;
  };
  const Moving moving[] = {
      {"KC3MOB-9", project(degrees(38, 52.96f), degrees(77, 9.45f)), 259, 51},
      {"W3SAIL", project(degrees(38, 51.02f), degrees(77, 1.51f)), 194, 7},
  };
  for (const Moving& m : moving) {
    SCOPED_TRACE(m.call);
    EXPECT_GT(countNear(picture, m.at, 8, 11), 0);
    const float length = 9 * std::log(m.speed + 2);
    const float a = (90 - m.course) / 57.3f;
    const Pixel along = {m.at.x + 0.8f * std::cos(a) * length / C,
                         m.at.y - 0.8f * std::sin(a) * length};
    EXPECT_GT(countNear(picture, along, 5, 15), 0);
    EXPECT_NE(all.find(m.call), std::string::npos);
  }
}

// The demo as it is shipped (its 8-mile view): the aircraft and the car of its first seconds are
// seen to move before the first half-minute is over, each callsign standing somewhere on the map
// at 30 seconds where it did not stand at 10.
TEST(LiveMapTest, TheDemoMovesWithinItsFirstThirtySeconds) {
  StationDirectory station;
  copyDemoStation(station);
  std::ifstream in(fs::path(VELT_SOURCE_DIR) / "data" / "demo" / "traffic.txt");
  std::string line, script;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    if (std::stod(line.substr(0, line.find('\t'))) <= 30) script += line + "\n";
  }
  station.write("traffic.replay", replayOfScript(script));
  const std::string early = station.file("early"), late = station.file("late");
  const RunResult run = runVelt({"--headless", "--home", station.path(), "--com1",
                                 "replay:" + station.file("traffic.replay"), "--com2", "none",
                                 "--virtual-clock", clockStart, "--keys",
                                 "{wait 10}{shot " + early + "}{wait 20}{shot " + late + "}",
                                 "--run-for", "31", "/DEM"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const std::vector<std::string> before = readTextDump(early + ".txt");
  const std::vector<std::string> after = readTextDump(late + ".txt");
  ASSERT_EQ(before.size(), 25u);
  ASSERT_EQ(after.size(), 25u);
  EXPECT_NE(before[0].find("Rng   8 Miles"), std::string::npos) << before[0];
  // Where a callsign stands on the map's rows (above the status rows): row and column.
  const auto placesOf = [](const std::vector<std::string>& rows, const std::string& call) {
    std::vector<std::pair<std::size_t, std::size_t>> places;
    for (std::size_t row = 0; row < 22; ++row) {
      for (std::size_t at = rows[row].find(call); at != std::string::npos;
           at = rows[row].find(call, at + 1)) {
        places.emplace_back(row, at);
      }
    }
    return places;
  };
  for (const std::string call : {"N3FLY-11", "K3CAR-9"}) {
    const auto earlier = placesOf(before, call);
    bool movedOn = false;
    for (const auto& place : placesOf(after, call)) {
      movedOn = movedOn || std::find(earlier.begin(), earlier.end(), place) == earlier.end();
    }
    EXPECT_FALSE(earlier.empty()) << call << "\n" << joinedRows(before);
    EXPECT_TRUE(movedOn) << call << "\n" << joinedRows(before) << "\n" << joinedRows(after);
  }
}

}  // namespace
}  // namespace velt::e2e
