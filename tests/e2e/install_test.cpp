// The installed program: cmake --install into a temporary prefix puts the programs, the station
// template, the window module, the man pages and the desktop entry in place, and the installed
// velt makes its stations from its own template and loads its own window module.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"

namespace velt::e2e {
namespace {

namespace fs = std::filesystem;

// Installs the build once for the whole suite, then checks the result from three sides: which
// paths exist under the prefix, what the installed velt prints and writes when it makes stations,
// and which error it gives without a display. The prefix and the install's result are static
// members shared by the tests, which only read them. Tests that need a station make it in a
// StationDirectory of their own, so one test's files do not reach another. The runs that go
// through the main loop use these arguments, with no ports and a fixed clock.
const std::vector<std::string> quietRun = {
    "--headless", "--com1", "none", "--com2", "none", "--virtual-clock", "2024-03-21 15:30:00"};

// A run of a program in a directory of its own with XDG_DATA_HOME set (through env -C).
RunResult runIn(const std::string& directory, const std::string& dataHome,
                const std::string& program, std::vector<std::string> arguments) {
  // env reads its own options first, then NAME=value settings, then the program; whatever follows
  // the program name goes to the program. The order here therefore matters.
  std::vector<std::string> all = {"-C", directory, "XDG_DATA_HOME=" + dataHome, program};
  all.insert(all.end(), arguments.begin(), arguments.end());
  return runProgram("/usr/bin/env", all);
}

// Counts newline characters, so a last line without one is not counted: "a\nb" gives 1 and empty
// text gives 0.
int lineCount(const std::string& text) {
  int lines = 0;
  for (char c : text) lines += c == '\n';
  return lines;
}

class Installed : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    prefix_ = new StationDirectory;
    // The exit code is only stored here; SetUp checks it before each test.
    install_ = new RunResult(
        runProgram(VELT_CMAKE_COMMAND, {"--install", VELT_BUILD_DIR, "--prefix", prefix_->path()}));
  }
  static void TearDownTestSuite() {
    delete install_;
    delete prefix_;
  }
  // A fatal failure in SetUp keeps the test body from running, so a failed install shows cmake's
  // own messages instead of a list of absent files.
  void SetUp() override {
    ASSERT_EQ(install_->exitCode, 0) << install_->output << install_->errors;
  }

  // Valid only after SetUpTestSuite, since prefix_ is null until then.
  static std::string installed(const std::string& name) { return prefix_->file(name); }

  static StationDirectory* prefix_;
  static RunResult* install_;
};

StationDirectory* Installed::prefix_ = nullptr;
RunResult* Installed::install_ = nullptr;

TEST_F(Installed, PutsEveryPieceInItsUsualPlace) {
  for (const char* name :
       {"bin/velt", "bin/velt-tnc", "bin/velt-mapgen", "share/velt/station/MAPLIST.vlt",
        "share/velt/station/MAPS/DCAREA.MAP", "share/velt/station/MAPS/WORLD.MAP",
        "share/velt/station/HSTS", "share/velt/station/LOGS", "share/velt/station/BAKS",
        "share/velt/demo/traffic.txt", "share/velt/LICENSE", "share/man/man1/velt.1",
        "share/man/man1/velt-tnc.1", "share/man/man1/velt-mapgen.1",
        "share/applications/velt.desktop", "share/icons/hicolor/scalable/apps/velt.svg"}) {
    EXPECT_TRUE(fs::exists(installed(name))) << name;
  }
  // The library directory comes from the build's configuration because its name differs between
  // systems. The module belongs there and must not land beside the programs.
  EXPECT_TRUE(fs::exists(installed(std::string(VELT_LIB_DIR) + "/velt/velt-sdl.so")));
  EXPECT_FALSE(fs::exists(installed("bin/velt-sdl.so")));
  // These two tools are optional in a build: each is required in the prefix, with its man page,
  // only if the build directory holds it.
  for (const char* tool : {"velt-instrument", "velt-gpx"}) {
    if (fs::exists(fs::path(VELT_BUILD_DIR) / tool)) {
      EXPECT_TRUE(fs::exists(installed(std::string("bin/") + tool))) << tool;
      EXPECT_TRUE(fs::exists(installed(std::string("share/man/man1/") + tool + ".1"))) << tool;
    }
  }
  // The newlines on both sides make this match the whole line, so "TryExec=velt" or an Exec line
  // with further arguments would not pass.
  EXPECT_NE(prefix_->read("share/applications/velt.desktop").find("\nExec=velt\n"),
            std::string::npos);
}

TEST_F(Installed, NewStationComesFromTheInstalledTemplateAndIsNeverOverwritten) {
  StationDirectory work;
  // The space in the name also checks that such a path survives intact.
  const std::string station = work.file("my station");
  RunResult made = runProgram(installed("bin/velt"), {"--new-station", station});
  ASSERT_EQ(made.exitCode, 0) << made.errors;
  EXPECT_EQ(made.output, "velt: made a new station in " + station + " from " +
                             installed("share/velt/station") + "\n");
  EXPECT_EQ(work.read("my station/MAPLIST.vlt"), prefix_->read("share/velt/station/MAPLIST.vlt"));
  EXPECT_TRUE(work.exists("my station/MAPS/DCAREA.MAP"));
  EXPECT_TRUE(fs::is_directory(work.file("my station/HSTS")));

  // The marker differs from the template's map list, so a second copy over the station would show
  // in the last read below.
  work.write("my station/MAPLIST.vlt", "mine\n");
  RunResult again = runProgram(installed("bin/velt"), {"--new-station", station});
  EXPECT_EQ(again.exitCode, 1);
  EXPECT_NE(again.errors.find("already holds a station"), std::string::npos) << again.errors;
  EXPECT_EQ(work.read("my station/MAPLIST.vlt"), "mine\n");

  // From the build directory the template is the source tree's.
  const std::string fromBuild = work.file("from-build");
  RunResult built = runVelt({"--new-station", fromBuild});
  ASSERT_EQ(built.exitCode, 0) << built.errors;
  EXPECT_NE(built.output.find(std::string(VELT_SOURCE_DIR) + "/data/station"), std::string::npos)
      << built.output;
  EXPECT_TRUE(work.exists("from-build/MAPLIST.vlt"));
}

TEST_F(Installed, WithoutAStationTheFirstRunMakesTheDefaultOneAndSaysSoOnce) {
  StationDirectory work;
  // A working directory without a station, so that velt has to fall back to the data directory.
  fs::create_directories(work.file("elsewhere"));
  const std::string dataHome = work.file("data");
  std::vector<std::string> run = quietRun;
  for (const char* a : {"--run-for", "5", "--text-dump"}) run.push_back(a);
  run.push_back(work.file("t.txt"));

  RunResult first = runIn(work.file("elsewhere"), dataHome, installed("bin/velt"), run);
  ASSERT_EQ(first.exitCode, 0) << first.errors;
  EXPECT_EQ(first.output, "velt: made a new station in " + dataHome + "/velt/station from " +
                              installed("share/velt/station") + "\n");
  EXPECT_EQ(lineCount(first.output), 1);
  EXPECT_TRUE(work.exists("data/velt/station/MAPS/DCAREA.MAP"));
  std::vector<std::string> rows = readTextDump(work.file("t.txt"));
  ASSERT_EQ(rows.size(), 25u);
  // Index 1 means the question starts in the second column of the row.
  EXPECT_EQ(rows[22].find("Enter your  CALLSIGN or USERID ?"), 1u) << rows[22];

  // The same command again: the station made by the first run is now found, so the notice must not
  // be repeated.
  RunResult second = runIn(work.file("elsewhere"), dataHome, installed("bin/velt"), run);
  ASSERT_EQ(second.exitCode, 0) << second.errors;
  EXPECT_EQ(second.output, "");

  // A station in the current directory is the one used; nothing is made.
  RunResult here =
      runIn(work.file("data/velt/station"), work.file("unused"), installed("bin/velt"), run);
  ASSERT_EQ(here.exitCode, 0) << here.errors;
  EXPECT_EQ(here.output, "");
  // The test never creates this directory, so its absence shows that velt made no default station
  // there.
  EXPECT_FALSE(work.exists("unused"));
}

TEST_F(Installed, TheInstalledProgramFindsItsWindowModule) {
  // The module says that there is no display; a program without its module would say that.
  StationDirectory work;
  // Without --headless velt needs its window module. Unsetting SDL_VIDEODRIVER as well keeps a
  // driver chosen in the caller's environment, such as SDL's dummy one, from opening a window
  // without a display.
  RunResult run = runProgram("/usr/bin/env", {"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u",
                                              "SDL_VIDEODRIVER", installed("bin/velt"), "--home",
                                              work.path(), "--com1", "none", "--com2", "none"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.errors.find("no display to open the window on"), std::string::npos) << run.errors;
}

}  // namespace
}  // namespace velt::e2e
