// The weather station and the direction finders end to end: velt-instrument turns readings into
// what each instrument sends, and velt, headless on the demo station with that instrument on its
// second port, shows the own weather or the own bearing report on row 1.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"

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

}  // namespace
}  // namespace velt::e2e
