// velt-mapgen run as an operator runs it: files in, map file and map-list line out.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/mapgen/map_file_reader.h"

namespace fs = std::filesystem;

namespace {

struct RunResult {
  int status = -1;
  std::string out;
};

// The command goes through the shell, so quotes inside args group words as on a command line. Only
// standard output is collected; error messages are thrown away. A status of -1 means that the
// command could not be started or did not exit normally.
RunResult run(const std::string& args) {
  RunResult r;
  const std::string command = std::string(VELT_MAPGEN_BINARY) + " " + args + " 2>/dev/null";
  FILE* p = popen(command.c_str(), "r");
  if (!p) return r;
  char buf[512];
  while (fgets(buf, sizeof buf, p)) r.out += buf;
  const int status = pclose(p);
  // pclose returns a wait status, not the exit code, so the code has to be taken out of it.
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// Binary mode keeps the CR LF pairs for the reader to check. A file that cannot be opened gives an
// empty string, which readMapText reports as having fewer than 9 lines.
std::string slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class MapgenCli : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run side by side out of each other's directories.
    dir = fs::temp_directory_path() / ("velt-mapgen-test-" + std::to_string(getpid()));
    fs::create_directories(dir);
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete on disk before velt-mapgen is started.
    std::ofstream(dir / "coast.geojson")
        << R"({"type":"Feature","properties":{},"geometry":{"type":"LineString",)"
           R"("coordinates":[[-77.3,38.7],[-77.1,38.8],[-77.0,38.9],[-76.8,39.1]]}})";
    std::ofstream(dir / "counties.geojson")
        << R"({"type":"FeatureCollection","features":[{"type":"Feature","properties":{},)"
           R"("geometry":{"type":"Polygon","coordinates":[[[-77.2,38.8],[-77.0,38.8],)"
           R"([-77.0,39.0],[-77.2,39.0],[-77.2,38.8]]]}}]})";
    // The quoted name holds a comma and must be read as one field, or the latitude and longitude
    // would move one column along.
    std::ofstream(dir / "places.csv") << "name,lat,lon,population\n"
                                         "\"Washington, D.C.\",38.89511,-77.03637,601723\n"
                                         "Laurel,39.0993,-76.8483,25115\n";
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string path(const char* name) const { return (dir / name).string(); }
  fs::path dir;
};

}  // namespace

TEST_F(MapgenCli, WritesTheMapFileAndPrintsItsMapListLine) {
  const RunResult r = run(
      "--name DCTEST.MAP --out " + path("DCTEST.MAP") + " --bbox -77.4,38.6,-76.7,39.2" +
      " --layer coast=" + path("coast.geojson") + " --layer boundary=" + path("counties.geojson") +
      " --places " + path("places.csv") + " --title 'Test area' --preview " + path("dctest.png"));
  ASSERT_EQ(r.status, 0);
  // Half-height 18 minutes; the half-width of 21 minutes times cos 39.17 N allows 16.
  EXPECT_EQ(r.out, "DCTEST.MAP, 38.9, 77.05, 16, Test area\n");
  const auto read = mapgen_test::readMapText(slurp(dir / "DCTEST.MAP"));
  EXPECT_TRUE(read.allLinesCrLf);
  EXPECT_TRUE(read.faults.empty()) << read.faults.front();
  EXPECT_EQ(read.labels.size(), 2u);
  int boundaryStarts = 0, waterStarts = 0;
  for (const auto& p : read.points) {
    if (p.x == 0) {
      // The comparison adds 1 or 0. At a polyline start y is the colour: 6 for boundaries, 11 for
      // coasts.
      boundaryStarts += p.y == 6;
      waterStarts += p.y == 11;
    }
  }
  EXPECT_EQ(boundaryStarts, 1) << "the county ring is one polyline";
  EXPECT_EQ(waterStarts, 1);
  const std::string png = slurp(dir / "dctest.png");
  // A PNG file opens with one non-text byte followed by these three letters. If no preview was
  // written, substr throws on the empty string and the test fails.
  EXPECT_EQ(png.substr(1, 3), "PNG");
}

TEST_F(MapgenCli, BadArgumentsStopWithAnErrorAndWriteNothing) {
  const char* bad[] = {
      "--layer coast=x.geojson",                             // no name
      "--name A.MAP --bbox 1,2,3 --layer coast=COAST",       // three numbers
      "--name A.MAP --bbox 5,0,1,1 --layer coast=COAST",     // west above east
      "--name A.MAP --layer sea=COAST",                      // unknown kind
      "--name A.MAP --layer coast=/nonexistent.geojson",     // missing file
      "--name A.MAP --layer coast=COAST --max-points 2000",  // above the slot
      "--name A.MAP --layer coast=COAST --frobnicate 1",     // unknown option
      // latitude and longitude swapped: the box holds no line, and an empty map is no result
      "--name A.MAP --bbox 38.6,-77.4,39.2,-76.7 --layer coast=COAST",
  };
  for (const char* args : bad) {
    std::string a = args;
    const size_t at = a.find("COAST");
    if (at != std::string::npos) a.replace(at, 5, path("coast.geojson"));
    const RunResult r = run(a + " --out " + path("A.MAP"));
    EXPECT_NE(r.status, 0) << args;
    EXPECT_TRUE(r.out.empty()) << args;
    EXPECT_FALSE(fs::exists(dir / "A.MAP")) << args;
  }
}

TEST_F(MapgenCli, AnEmptyResultSaysWhy) {
  const std::string command =
      std::string(VELT_MAPGEN_BINARY) +
      " --name A.MAP --bbox 38.6,-77.4,39.2,-76.7 --layer coast=" + path("coast.geojson") +
      " --out " + path("A.MAP") + " 2>" + path("stderr.txt") + " >/dev/null";
  EXPECT_NE(std::system(command.c_str()), 0);
  EXPECT_NE(slurp(dir / "stderr.txt").find("no line of the layers lies in the box"),
            std::string::npos)
      << slurp(dir / "stderr.txt");
  EXPECT_NE(slurp(dir / "stderr.txt").find("latitude and longitude swapped"), std::string::npos);
}

TEST_F(MapgenCli, AreasAlongTheBoxEdgeKeepTheirBorder) {
  // 2000 areas side by side whose south sides lie exactly on the box's south edge: more
  // junctions than a map slot holds.
  std::ofstream areas(dir / "edge.geojson");
  areas << R"({"type":"FeatureCollection","features":[)";
  for (int i = 0; i < 2000; ++i) {
    const double west = -77.4 + 0.7 * i / 2000, east = -77.4 + 0.7 * (i + 1) / 2000;
    areas << (i ? "," : "") << R"({"type":"Feature","properties":{},"geometry":{"type":"Polygon",)"
          << R"("coordinates":[[[)" << west << ",38.6],[" << east << ",38.6],[" << east
          << ",38.65],[" << west << ",38.65],[" << west << ",38.6]]]}}";
  }
  areas << "]}";
  areas.close();
  const RunResult r =
      run("--name EDGE.MAP --bbox -77.4,38.6,-76.7,39.2 --layer boundary=" + path("edge.geojson") +
          " --out " + path("EDGE.MAP"));
  ASSERT_EQ(r.status, 0);
  const auto read = mapgen_test::readMapText(slurp(dir / "EDGE.MAP"));
  EXPECT_TRUE(read.faults.empty()) << read.faults.front();
  int westmost = 0, eastmost = 0;
  for (const auto& p : read.points) {
    if (p.x == 0) continue;  // a polyline start
    westmost = std::min(westmost, p.x);
    eastmost = std::max(eastmost, p.x);
  }
  EXPECT_LT(westmost, -30000) << "the border reaches the box's west end";
  EXPECT_GT(eastmost, 30000) << "and its east end";
}
