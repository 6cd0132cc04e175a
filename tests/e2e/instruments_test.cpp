// The weather station and the direction finders end to end: velt-instrument turns readings into
// what each instrument sends, and velt, headless on the demo station with that instrument on its
// second port, shows the own weather or the own bearing report on row 1.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"
#include "platform/framebuffer.h"

namespace velt::e2e {
namespace {

namespace fs = std::filesystem;

#ifdef VELT_INSTRUMENT_BINARY

// The demo station with an instrument on COM2: its configuration lines 16 (port), 19 (baud),
// 20 (weather switch), 21 (direction-finder switch), 22 (rain gauge) and 23 (polling period).
void makeInstrumentStation(const StationDirectory& station, const std::string& baud,
                           const std::string& weather, const std::string& finder,
                           const std::string& pollSeconds) {
  for (const char* folder : {"station", "demo"}) {
    fs::copy(fs::path(VELT_SOURCE_DIR) / "data" / folder, station.path(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }
  std::istringstream in(station.read("CFIG501.DEM"));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  ASSERT_GE(lines.size(), 23u);
  lines[15] = "COM2:";
  lines[18] = baud;
  lines[19] = weather;
  lines[20] = finder;
  lines[21] = " 100 ";
  lines[22] = pollSeconds;
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  station.write("CFIG501.DEM", text);
}

// What the instrument sends for the input, as a replay file of the station's second port.
std::string instrumentReplay(const StationDirectory& station, const std::string& mode,
                             const std::string& input) {
  station.write("instrument.txt", input);
  const RunResult made =
      runProgram(VELT_INSTRUMENT_BINARY,
                 {"--input", station.file("instrument.txt"), "--mode", mode, "--print-replay"});
  EXPECT_EQ(made.exitCode, 0) << made.errors;
  station.write("instrument.replay", made.output);
  return "replay:" + station.file("instrument.replay");
}

std::vector<std::string> runStation(const StationDirectory& station, const std::string& com2) {
  const RunResult run = runVelt({"--headless", "--home", station.path(), "--com1", "none", "--com2",
                                 com2, "/DEM", "--virtual-clock", "2024-03-21 15:30:00",
                                 "--run-for", "50", "--text-dump", station.file("end.txt")});
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  std::vector<std::string> rows = readTextDump(station.file("end.txt"));
  rows.resize(25);
  return rows;
}

TEST(InstrumentPort, AWeatherStationGivesTheOwnWeatherReadout) {
  StationDirectory station;
  makeInstrumentStation(station, "2400", "-1", " 0 ", " 20 ");
  // 180 degrees, 30 km/h (18 mph), 94 F, 100 hundredths of rain since the gauge was reset.
  const std::string com2 = instrumentReplay(station, "weather", "0 180 30 94 100 kmh\n");
  const std::vector<std::string> rows = runStation(station, com2);
  EXPECT_NE(rows[0].find(" N0VLT    180:18 MPH 094\u00B0F 0.0 in"), std::string::npos) << rows[0];
}

TEST(InstrumentPort, APelmaFinderGivesTheOwnBearingReport) {
  StationDirectory station;
  makeInstrumentStation(station, "2400", " 0 ", "-1", " 10 ");
  std::string input;
  for (int second = 0; second < 50; second += 2) input += std::to_string(second) + " 90 90 90\n";
  const std::vector<std::string> rows =
      runStation(station, instrumentReplay(station, "pelma", input));
  EXPECT_NE(rows[0].find(" DF Bearing/Hits-Quality = 090/"), std::string::npos) << rows[0];
}

TEST(InstrumentPort, ADopplerSystemsFinderGivesTheOwnBearingReport) {
  StationDirectory station;
  makeInstrumentStation(station, "300", " 0 ", " 99 ", " 10 ");
  std::string input;
  for (int second = 0; second < 50; second += 2) input += std::to_string(second) + " 200 200\n";
  const std::vector<std::string> rows =
      runStation(station, instrumentReplay(station, "doppler", input));
  const std::size_t at = rows[0].find(" DF Bearing/Hits-Quality = ");
  ASSERT_NE(at, std::string::npos) << rows[0];
  // 200 degrees, or one lower after single precision.
  const std::string bearing = rows[0].substr(at + 27, 3);
  EXPECT_TRUE(bearing == "200" || bearing == "199") << rows[0];
}

#endif

// Three finders' bearing reports on one hidden transmitter, replayed on the TNC port of the demo
// station (centre 38.8977 N, 77.0365 W, 32 miles): their yellow lines cross at the transmitter.
TEST(BearingReplay, ThreeFindersLinesCrossAtTheTransmitter) {
  StationDirectory station;
  for (const char* folder : {"station", "demo"}) {
    fs::copy(fs::path(VELT_SOURCE_DIR) / "data" / folder, station.path(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }
  // The demo station's view at 32 miles, where the three finders are on the picture.
  station.write("CFIG501.DEM", demoConfigurationAt(station.read("CFIG501.DEM"), 32));
  // The transmitter at 38 50.00 N, 76 58.00 W; the finders west (090), north (180) and south-east
  // of it (318 from 38 44 N, 76 51 W).
  station.write("df.replay",
                "25\tW3DF>VELT,RELAY*:@211528/3850.00N/07708.00W\\\\000/000/090/908/DF Bearing & "
                "Quality\\r\\n\n"
                "26\tK3FOX>VELT,RELAY*:@211528/3858.00N/07658.00W\\\\000/000/180/902/DF Bearing & "
                "Quality\\r\\n\n"
                "27\tN3HNT>VELT,RELAY*:@211528/3844.00N/07651.00W\\\\000/000/318/908/DF Bearing & "
                "Quality\\r\\n\n");
  const RunResult run =
      runVelt({"--headless", "--home", station.path(), "--com1",
               "replay:" + station.file("df.replay"), "--com2", "none", "/DEM", "--virtual-clock",
               "2024-03-21 15:30:00", "--run-for", "40", "--screenshot", station.file("df.png")});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  Framebuffer picture;
  ASSERT_TRUE(readScreenshot(station.file("df.png"), picture));
  // The demo view's projection (the map's own, at 32 miles).
  const float centreLatitude = 38.8977f, centreLongitude = 77.0365f, K = 10000.0f / 32;
  const float C = std::cos(centreLatitude / 57.296f);
  auto x = [&](float longitude) {
    return (centreLongitude - longitude) * K * 1.3714286f * C + 320;
  };
  auto y = [&](float latitude) { return (centreLatitude - latitude) * K + 175; };
  const int tx = static_cast<int>(std::lround(x(76 + 58.0f / 60)));
  const int ty = static_cast<int>(std::lround(y(38 + 50.0f / 60)));
  int yellow = 0;
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) yellow += picture.get(tx + dx, ty + dy) == 14;
  }
  EXPECT_GE(yellow, 3) << "the lines cross at " << tx << "," << ty;
  // The western finder's solid line runs on east of the crossing along the transmitter's row (its
  // callsign label covers the line beside the finder).
  int solid = 0;
  for (int px = tx + 4; px < tx + 100; ++px) solid += picture.get(px, ty) == 14;
  EXPECT_EQ(solid, 96);
  // The northern finder's quality 2: four pixels in every sixteen down the transmitter's column.
  const int northY = static_cast<int>(std::lround(y(38 + 58.0f / 60)));
  int dashes = 0;
  for (int py = northY + 12; py < northY + 12 + 16; ++py) dashes += picture.get(tx, py) == 14;
  EXPECT_EQ(dashes, 4);
}

}  // namespace
}  // namespace velt::e2e
