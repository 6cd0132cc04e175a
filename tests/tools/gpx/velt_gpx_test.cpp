// velt-gpx: track-history files and backups become GPX that an independent reader (gpsbabel)
// reads back to the same tracks, points and times.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using velt::test::TempFolder;

// A station record heard at stamp at a position text.
std::string record(const std::string& call, const std::string& stamp, const std::string& position) {
  // The layout is fixed-column: nine columns of callsign, a blank, the six-digit stamp, then the
  // position text. record("W1AW", "211215", ...) starts with "W1AW", six blanks and "211215".
  std::string name = call;
  // Resizing pads a short call with blanks, but would also cut a call longer than nine characters
  // without notice.
  name.resize(9, ' ');
  return name + " " + stamp + " !******/" + position + ">090/010 moving";
}

// A file that cannot be opened gives an empty string, not an error, so a missing output shows up
// in the comparison that follows.
std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs a command line; its exit status.
int run(const std::string& command) {
  // Every run overwrites stderr.txt in the current directory, so a test has to read the messages
  // of one run before it starts the next.
  const int status = std::system((command + " 2>stderr.txt").c_str());
  // The exit status is only meaningful after a normal exit; -1 for anything else matches none of
  // the statuses the tests expect.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Point {
  std::string track;
  double latitude, longitude;
  std::string time;  // "YYYY/MM/DD HH:MM:SS" UTC, as gpsbabel writes it
};

// Each test works inside its own temporary folder, which is why the tests can pass bare file names
// to velt-gpx and gpsbabel. The current directory belongs to the whole process, so these tests
// cannot share a process with others running at the same time.
class VeltGpxTest : public ::testing::Test {
 protected:
  VeltGpxTest() {
    previous = fs::current_path();
    fs::current_path(folder.path());
  }
  // The destructor body runs before the members are destroyed, so the process has left the folder
  // by the time the TempFolder object goes.
  ~VeltGpxTest() override { fs::current_path(previous); }
  // The tracks of a GPX file as gpsbabel reads them: names and coordinates from its GeoJSON,
  // times from its point list (both in the order of the file).
  std::vector<Point> readBack(const std::string& gpx) {
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value. If gpsbabel leaves no output, the JSON parse below throws and ends the
    // test.
    EXPECT_EQ(run("gpsbabel -t -i gpx -f " + gpx + " -o geojson -F back.json"), 0)
        << readAll("stderr.txt");
    EXPECT_EQ(run("gpsbabel -t -i gpx -f " + gpx + " -o unicsv,utc=0 -F back.csv"), 0)
        << readAll("stderr.txt");
    std::vector<Point> points;
    const nlohmann::json json = nlohmann::json::parse(readAll("back.json"));
    for (const auto& feature : json.at("features")) {
      const std::string name = feature.at("properties").at("name");
      // GeoJSON puts longitude first, hence index 1 for the latitude. The time stays empty until
      // the CSV pass fills it in.
      const auto& coordinates = feature.at("geometry").at("coordinates");
      // A track of one point is a LineString of one position.
      for (const auto& c : coordinates) points.push_back({name, c.at(1), c.at(0), ""});
    }
    std::istringstream csv(readAll("back.csv"));
    std::string line;
    std::getline(csv, line);  // the header
    // Row and point are paired purely by position. If the CSV ends early, the remaining points
    // keep an empty time and fail the caller's comparison.
    for (Point& point : points) {
      if (!std::getline(csv, line)) break;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      std::vector<std::string> fields;
      std::stringstream fieldText(line);
      for (std::string field; std::getline(fieldText, field, ',');) fields.push_back(field);
      if (fields.size() >= 5) point.time = fields[3] + " " + fields[4];
    }
    return points;
  }

  TempFolder folder;
  fs::path previous;
};

TEST_F(VeltGpxTest, TracksOfSeveralFilesComeBackPerCallsignInTimeOrder) {
  // Stamps are day, hour and minute in local time. With an offset of -5, "211215" is 12:15 on the
  // 21st and becomes 17:15 UTC. "4030.00N" is 40 degrees and 30 minutes, so 40.5.
  folder.write("TK211230.HST", record("W1AW", "211215", "4030.00N/10015.00W") + "\r\n" +
                                   record("K1ABC-9", "211216", "4100.00S/00130.50E") + "\r\n" +
                                   "short line\r\n" +
                                   record("W1AW", "211230", "4031.50N/10016.00W") + "\r\n" +
                                   record("W1AW", "211231", "0000.00N/00000.00W") + "\r\n");
  // A file joined from an earlier hour: its W1AW point comes first.
  folder.write("TK211100.HST", record("W1AW", "211105", "4029.00N/10014.00W") + "\r\n");
  folder.write("BAKS.BK", std::string(" 0  1  0  0 \r\n 40  100  64 \r\n") +
                              record("N0CALL", "211300", "3900.00N/07700.00W") + "\r\n");
  // The later file is named first, so the order of the arguments alone would put the 16:05 point
  // of W1AW last.
  ASSERT_EQ(run(std::string(VELT_GPX_BINARY) +
                " --month 2024-03 --utc-offset -5 -o out.gpx TK211230.HST TK211100.HST BAKS.BK"),
            0)
      << readAll("stderr.txt");
  // The two are "short line" and the record at zero latitude and longitude; the two number lines
  // that open the backup are not counted.
  EXPECT_NE(readAll("stderr.txt").find("2 line(s) without a position"), std::string::npos);
  EXPECT_EQ(readAll("out.gpx").rfind(
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx version=\"1.1\"", 0),
            0u);

  const std::vector<Point> points = readBack("out.gpx");
  const std::vector<Point> expected = {
      {"W1AW", 40.483333, -100.233333, "2024/03/21 16:05:00"},
      {"W1AW", 40.5, -100.25, "2024/03/21 17:15:00"},
      {"W1AW", 40.525, -100.266667, "2024/03/21 17:30:00"},
      {"K1ABC-9", -41.0, 1.508333, "2024/03/21 17:16:00"},
      {"N0CALL", 39.0, -77.0, "2024/03/21 18:00:00"},
  };
  // Fatal on purpose: the loop indexes both vectors and must not run when their sizes differ.
  ASSERT_EQ(points.size(), expected.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(points[i].track, expected[i].track);
    EXPECT_NEAR(points[i].latitude, expected[i].latitude, 1e-5);
    EXPECT_NEAR(points[i].longitude, expected[i].longitude, 1e-5);
    EXPECT_EQ(points[i].time, expected[i].time);
  }
}

TEST_F(VeltGpxTest, AMonthTurnKeepsTheOrderAndOddCallsignsAreEscaped) {
  // As plain numbers the stamps run backwards, 311230 to 010005. The day falling from 31 to 1
  // moves the second record into April, although --month names March.
  folder.write("TK.HST", record("A<&>B", "311230", "4030.00N/10015.00W") + "\r\n" +
                             record("A<&>B", "010005", "4031.00N/10015.00W") + "\n");
  ASSERT_EQ(run(std::string(VELT_GPX_BINARY) + " --month 2024-03 TK.HST > out.gpx"), 0);
  // The raw text is checked here and the decoded name below, so both the escaping and its reversal
  // by another reader are covered.
  EXPECT_NE(readAll("out.gpx").find("<name>A&lt;&amp;&gt;B</name>"), std::string::npos);
  const std::vector<Point> points = readBack("out.gpx");
  ASSERT_EQ(points.size(), 2u);
  EXPECT_EQ(points[0].track, "A<&>B");
  EXPECT_EQ(points[0].time, "2024/03/31 12:30:00");
  EXPECT_EQ(points[1].time, "2024/04/01 00:05:00");
}

TEST_F(VeltGpxTest, BadInputIsRefusedWithAReason) {
  folder.write("BROKEN.BK", " 5  5  0  0 \r\n 40  100  64 \r\nonly one line\r\n");
  folder.write("FEB.HST", record("K1ABC", "281230", "4030.00N/10015.00W") + "\r\n" +
                              record("K1ABC", "301230", "4031.00N/10015.00W") + "\r\n");
  const struct {
    std::string arguments;
    int status;
    const char* message;
  } cases[] = {
      {"", 2, "no input file"},
      {"--month 2024-13 X.HST", 2, "--month wants YYYY-MM"},
      {"--utc-offset east X.HST", 2, "--utc-offset wants hours"},
      {"MISSING.HST", 1, "cannot read MISSING.HST"},
      {"BROKEN.BK", 1, "BROKEN.BK is not a usable backup: it ends after 3 lines"},
      // a day the month does not have: no 30 February
      {"--month 2024-02 FEB.HST", 1,
       "FEB.HST line 2: 30 February 2024 does not exist: \"K1ABC     301230 !******/"},
      {"--month 2023-12 FEB.HST", 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    EXPECT_EQ(run(std::string(VELT_GPX_BINARY) + " " + c.arguments + " >/dev/null"), c.status);
    EXPECT_NE(readAll("stderr.txt").find(c.message), std::string::npos) << readAll("stderr.txt");
  }
}

}  // namespace
