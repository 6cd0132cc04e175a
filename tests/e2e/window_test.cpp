// The window of velt on a desktop: headless runs never load the window module or SDL; no display
// or no module gives a message that names --headless; on an X display (Xvfb) --scale sizes the
// window, a missing sound device is one line, F11 fills the screen (under a window manager) and
// the size the operator gives the window opens the next run's window.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "e2e/e2e_support.h"

namespace velt::e2e {
namespace {

namespace fs = std::filesystem;

const std::vector<std::string> quietStation = {"--com1", "none", "--com2", "none"};

// What a shell command prints (the test's own tools: xwininfo).
std::string commandOutput(const std::string& command) {
  std::string text;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) text += buffer;
    ::pclose(pipe);
  }
  return text;
}

TEST(Window, WithoutADisplayTheMessageNamesHeadless) {
  StationDirectory station;
  std::vector<std::string> arguments = {
      "-u",        "DISPLAY", "-u",           "WAYLAND_DISPLAY", "-u", "SDL_VIDEODRIVER",
      VELT_BINARY, "--home",  station.path(), "--run-for",       "5"};
  arguments.insert(arguments.end(), quietStation.begin(), quietStation.end());
  RunResult run = runProgram("/usr/bin/env", arguments);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.errors.find("no display"), std::string::npos) << run.errors;
  EXPECT_NE(run.errors.find("velt --headless"), std::string::npos) << run.errors;
}

TEST(Window, HeadlessRunsNeverLoadTheWindowLibraries) {
  StationDirectory station;
  ASSERT_EQ(runVelt({"--new-station", station.file("s")}).exitCode, 0);
  // The dynamic loader names every library it opens, including those opened at run time.
  std::vector<std::string> arguments = {"LD_DEBUG=files",  VELT_BINARY, "--headless", "--home",
                                        station.file("s"), "--run-for", "0"};
  arguments.insert(arguments.end(), quietStation.begin(), quietStation.end());
  RunResult run = runProgram("/usr/bin/env", arguments);
  EXPECT_EQ(run.exitCode, 0) << run.errors.substr(0, 2000);
  EXPECT_NE(run.errors.find("file=libc.so.6"), std::string::npos) << "LD_DEBUG said nothing";
  EXPECT_EQ(run.errors.find("libSDL2"), std::string::npos);
  EXPECT_EQ(run.errors.find("velt-sdl.so"), std::string::npos);
  EXPECT_EQ(commandOutput("ldd " + std::string(VELT_BINARY)).find("libSDL2"), std::string::npos);
}

TEST(Window, WithoutItsModuleTheMessageSaysWhatToDo) {
  StationDirectory station;
  // The program alone in a folder, without velt-sdl.so beside it or in ../lib/velt.
  fs::create_directories(station.file("alone/bin"));
  const std::string program = station.file("alone/bin/velt");
  std::error_code error;
  fs::create_hard_link(VELT_BINARY, program, error);
  if (error) fs::copy_file(VELT_BINARY, program);
  ASSERT_EQ(runVelt({"--new-station", station.file("s")}).exitCode, 0);
  std::vector<std::string> arguments = {"DISPLAY=:0",      program,     "--home",
                                        station.file("s"), "--run-for", "0"};
  arguments.insert(arguments.end(), quietStation.begin(), quietStation.end());
  RunResult run = runProgram("/usr/bin/env", arguments);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.errors.find("velt: the window module velt-sdl.so is missing (looked in " +
                            station.file("alone/bin") + " and "),
            std::string::npos)
      << run.errors;
  EXPECT_NE(run.errors.find("install velt again, or run velt --headless"), std::string::npos)
      << run.errors;
  // Headless it runs as ever.
  arguments.insert(arguments.begin() + 2, "--headless");
  EXPECT_EQ(runProgram("/usr/bin/env", arguments).exitCode, 0);
}

// An Xvfb display of its own for a test, with a window manager when one is asked for; the tests
// that need one are skipped when the X tools are not installed. The server picks a free display
// number itself (-displayfd): a number the test chose could be taken meanwhile by the server of
// another test running beside this one. It does not reset when its last client goes (-noreset):
// a window opened while a reset runs, as the next velt of a test may be on a loaded machine, finds
// no display.
class XDisplay {
 public:
  explicit XDisplay(bool windowManager = false)
      : xvfb_("/bin/sh", {"-c",
                          "exec /usr/bin/Xvfb -displayfd 3 -screen 0 1600x1200x24 "
                          "-nolisten tcp -noreset 3>" +
                              written_.file("display")}) {
    // The server writes its number once it takes clients.
    ready_ = waitFor([&] { return written_.read("display").find('\n') != std::string::npos; });
    const std::string number = written_.read("display");
    name_ = ":" + number.substr(0, number.find('\n'));
    if (ready_ && windowManager) {
      // Xvfb has no text fonts; the window manager draws no text and takes the cursor font.
      manager_ = std::make_unique<test::StandIn>(
          "/usr/bin/env",
          std::vector<std::string>{"DISPLAY=" + name_, "/usr/bin/evilwm", "-fn", "cursor"});
      ready_ = waitFor(
          [&] { return x("xprop -root _NET_SUPPORTED").find("FULLSCREEN") != std::string::npos; });
    }
  }
  static bool toolsThere(bool windowManager = false) {
    for (const char* tool :
         {"/usr/bin/Xvfb", "/usr/bin/xwininfo", "/usr/bin/xdotool", "/usr/bin/xprop"}) {
      if (::access(tool, X_OK) != 0) return false;
    }
    return !windowManager || ::access("/usr/bin/evilwm", X_OK) == 0;
  }
  bool ready() const { return ready_; }
  const std::string& name() const { return name_; }
  // What an X tool prints on this display.
  std::string x(const std::string& command) const {
    return commandOutput("DISPLAY=" + name_ + " " + command + " 2>/dev/null");
  }
  // The VELT window's size as xwininfo gives it ("1280 x 960"), "" while there is none.
  std::string windowSize() const {
    const std::string info = x("xwininfo -name VELT");
    const std::size_t width = info.find("Width: "), height = info.find("Height: ");
    if (width == std::string::npos || height == std::string::npos) return "";
    return std::to_string(std::atoi(info.c_str() + width + 7)) + " x " +
           std::to_string(std::atoi(info.c_str() + height + 8));
  }
  // Waits (real time, at most a minute: a loaded machine can be slow) until the condition holds.
  template <typename Condition>
  static bool waitFor(Condition condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
      if (condition()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return condition();
  }

 private:
  StationDirectory written_;  // where the server's number is written; made before the server
  test::StandIn xvfb_;
  std::string name_;
  std::unique_ptr<test::StandIn> manager_;
  bool ready_ = false;
};

// velt in its window on the display, with the config folder given, until stopped.
std::unique_ptr<test::StandIn> startWindow(const XDisplay& display, const std::string& home,
                                               const std::string& configHome,
                                               std::vector<std::string> more = {}) {
  std::vector<std::string> arguments = {"DISPLAY=" + display.name(),
                                        "XDG_CONFIG_HOME=" + configHome,
                                        "SDL_AUDIODRIVER=dummy",
                                        "ASAN_OPTIONS=detect_leaks=0",
                                        VELT_BINARY,
                                        "--home",
                                        home,
                                        "--run-for",
                                        "120"};
  arguments.insert(arguments.end(), quietStation.begin(), quietStation.end());
  arguments.insert(arguments.end(), more.begin(), more.end());
  return std::make_unique<test::StandIn>("/usr/bin/env", arguments);
}

TEST(Window, F11FillsTheScreenAndGivesTheWindowBack) {
  if (!XDisplay::toolsThere(true)) GTEST_SKIP() << "Xvfb, the X tools and evilwm are needed";
  XDisplay display(true);
  ASSERT_TRUE(display.ready());
  StationDirectory station;
  ASSERT_EQ(runVelt({"--new-station", station.file("s")}).exitCode, 0);
  auto velt = startWindow(display, station.file("s"), station.file("config"));
  ASSERT_TRUE(XDisplay::waitFor([&] { return display.windowSize() == "640 x 480"; }))
      << display.windowSize();
  const std::string key = "xdotool search --name '^VELT$' key --window %1 F11";
  display.x(key);
  EXPECT_TRUE(XDisplay::waitFor([&] { return display.windowSize() == "1600 x 1200"; }))
      << display.windowSize();
  EXPECT_NE(display.x("xprop -name VELT _NET_WM_STATE").find("_NET_WM_STATE_FULLSCREEN"),
            std::string::npos);
  display.x(key);
  EXPECT_TRUE(XDisplay::waitFor([&] { return display.windowSize() == "640 x 480"; }))
      << display.windowSize();
  EXPECT_EQ(velt->stop(), 0);
  // Full screen and back is no size of the operator's: nothing is kept.
  EXPECT_FALSE(station.exists("config/velt/window-size"));
}

TEST(Window, TheSizeTheOperatorGivesTheWindowOpensTheNextOne) {
  if (!XDisplay::toolsThere()) GTEST_SKIP() << "Xvfb and the X tools are needed";
  XDisplay display;
  ASSERT_TRUE(display.ready());
  StationDirectory station;
  ASSERT_EQ(runVelt({"--new-station", station.file("s")}).exitCode, 0);
  const std::string config = station.file("config");
  {
    auto velt = startWindow(display, station.file("s"), config);
    ASSERT_TRUE(XDisplay::waitFor([&] { return display.windowSize() == "640 x 480"; }));
    display.x("xdotool search --name '^VELT$' windowsize %1 900 700");
    ASSERT_TRUE(XDisplay::waitFor([&] { return display.windowSize() == "900 x 700"; }));
    EXPECT_EQ(velt->stop(), 0);
  }
  EXPECT_EQ(station.read("config/velt/window-size"), "900 700\n");
  {
    auto velt = startWindow(display, station.file("s"), config);
    EXPECT_TRUE(XDisplay::waitFor([&] { return display.windowSize() == "900 x 700"; }))
        << display.windowSize();
    EXPECT_EQ(velt->stop(), 0);
  }
  {
    // --scale wins over the kept size, and leaves it as it is.
    auto velt = startWindow(display, station.file("s"), config, {"--scale", "2"});
    EXPECT_TRUE(XDisplay::waitFor([&] { return display.windowSize() == "1280 x 960"; }))
        << display.windowSize();
    EXPECT_EQ(velt->stop(), 0);
  }
  EXPECT_EQ(station.read("config/velt/window-size"), "900 700\n");
  // A kept size that is no size is said once and passed over.
  station.write("config/velt/window-size", "big\n");
  std::vector<std::string> arguments = {"DISPLAY=" + display.name(),
                                        "XDG_CONFIG_HOME=" + config,
                                        "SDL_AUDIODRIVER=dummy",
                                        "ASAN_OPTIONS=detect_leaks=0",
                                        VELT_BINARY,
                                        "--home",
                                        station.file("s"),
                                        "--run-for",
                                        "1"};
  arguments.insert(arguments.end(), quietStation.begin(), quietStation.end());
  RunResult run = runProgram("/usr/bin/env", arguments);
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(run.errors, "velt: " + config +
                            "/velt/window-size: not a window size (\"WIDTH HEIGHT\"); the window "
                            "opens at 640 x 480\n");
}

TEST(Window, ScaleOpensTheWindowAtTwiceTheSizeAndNoSoundDeviceIsOneLine) {
  if (::access("/usr/bin/Xvfb", X_OK) != 0 || ::access("/usr/bin/xwininfo", X_OK) != 0) {
    GTEST_SKIP() << "Xvfb and xwininfo are needed";
  }
  StationDirectory station;
  XDisplay display;
  ASSERT_TRUE(display.ready());

  RunResult made = runVelt({"--new-station", station.file("s")});
  ASSERT_EQ(made.exitCode, 0) << made.errors;
  // ALSA with a sound card that is not there: the audio library fails as on a machine without one.
  // The window stays until the test has looked at it and stops the program.
  const std::string velt = std::string(VELT_BINARY) + " --home " + station.file("s") +
                           " --scale 2 --com1 none --com2 none";
  test::StandIn shown("/bin/sh", {"-c", "exec env DISPLAY=" + display.name() +
                                                " SDL_AUDIODRIVER=alsa AUDIODEV=hw:99,0"
                                                " ASAN_OPTIONS=detect_leaks=0 " +
                                                velt + " 2>" + station.file("errors.txt")});
  EXPECT_TRUE(XDisplay::waitFor([&] { return display.windowSize() == "1280 x 960"; }))
      << display.windowSize();
  EXPECT_EQ(shown.stop(SIGTERM), 0);
  EXPECT_EQ(station.read("errors.txt"), "sound off: no audio device\nvelt: ended by SIGTERM\n");
}

// A start-up that cannot go on keeps its screen in the window until a key (here the stop signal
// ends the wait), and for a few seconds when the keys come from a script; the reason is on the
// terminal and the status is a failure either way.
TEST(Window, AFatalStartStaysInViewUntilAKeyOrAFewSecondsOfAScript) {
  if (::access("/usr/bin/Xvfb", X_OK) != 0 || ::access("/usr/bin/xwininfo", X_OK) != 0) {
    GTEST_SKIP() << "Xvfb and xwininfo are needed";
  }
  StationDirectory station;  // no map list
  XDisplay display;
  ASSERT_TRUE(display.ready());
  const std::string environment = "DISPLAY=" + display.name() +
                                  " SDL_AUDIODRIVER=alsa AUDIODEV=hw:99,0 "
                                  "ASAN_OPTIONS=detect_leaks=0 ";
  const std::string velt =
      std::string(VELT_BINARY) + " --home " + station.path() + " --com1 none --com2 none";
  const auto windowShown = [&] { return !display.windowSize().empty(); };

  test::StandIn held(
      "/bin/sh", {"-c", "exec env " + environment + velt + " 2>" + station.file("errors.txt")});
  ASSERT_TRUE(XDisplay::waitFor(windowShown));
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  EXPECT_TRUE(windowShown()) << "the window closed without a key";
  EXPECT_EQ(held.stop(SIGTERM), 1);
  EXPECT_NE(station.read("errors.txt").find("velt: Can't run without MAPLIST.vlt file!"),
            std::string::npos)
      << station.read("errors.txt");

  RunResult scripted =
      runProgram("/bin/sh", {"-c", "exec env " + environment + velt + " --keys '{wait 1}'"}, 60);
  EXPECT_EQ(scripted.exitCode, 1) << scripted.errors;
  EXPECT_NE(scripted.errors.find("velt: Can't run without MAPLIST.vlt file!"), std::string::npos)
      << scripted.errors;
}

// The window's title says a port is lost until it is back (its TNC started after the station);
// a stop signal then ends the window as it ends a headless run: the end-of-run files, the backup,
// status 0.
TEST(Window, TheTitleShowsALostPortUntilItsBackAndAStopSignalEndsTheRunCleanly) {
  if (::access("/usr/bin/Xvfb", X_OK) != 0 || ::access("/usr/bin/xwininfo", X_OK) != 0 ||
      veltTncBinary().empty()) {
    GTEST_SKIP() << "Xvfb, xwininfo and velt-tnc are needed";
  }
  StationDirectory station;
  station.copyFixture("core/MAPLIST.vlt");
  station.copyFixture("core/MAPS/AREA.MAP", "MAPS/AREA.MAP");
  station.copyFixture("core/CFIG501.VLT", "CFIG501.CLB");
  station.write("BAKS/.keep", "");
  const std::string display = ":" + std::to_string(200 + (::getpid() + 175) % 700);
  test::StandIn xvfb("/usr/bin/Xvfb",
                         {display, "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
  ASSERT_TRUE(xvfb.waitForPath("/tmp/.X11-unix/X" + display.substr(1), 20));
  const std::string link = station.file("tnc-link");
  const std::string velt = "exec env DISPLAY=" + display +
                           " SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 " + VELT_BINARY +
                           " --home " + station.path() + " /CLB --com1 " + link +
                           " --com2 none --keys '{wait 2}{shot " + station.file("running") +
                           "}' --screenshot " + station.file("end.png") + " --text-dump " +
                           station.file("end.txt") + " 2>" + station.file("errors.txt");
  const auto titled = [&](const std::string& title) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
      if (commandOutput("DISPLAY=" + display + " xwininfo -name '" + title + "' 2>/dev/null")
              .find("Width:") != std::string::npos) {
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  };

  test::StandIn running("/bin/sh", {"-c", velt});
  EXPECT_TRUE(titled("VELT - COM1 lost, reopening"));
  station.write("quiet.txt", "# no traffic\n");
  test::StandIn tnc(veltTncBinary(), {"--pty", link, "--script", station.file("quiet.txt")});
  ASSERT_TRUE(tnc.waitForPath(link));
  EXPECT_TRUE(titled("VELT"));
  // The station runs on its map (its script has taken a picture there): the stop comes now.
  ASSERT_TRUE(running.waitForPath(station.file("running.txt")));
  EXPECT_EQ(running.stop(SIGTERM), 0);
  EXPECT_TRUE(station.exists("end.png"));
  EXPECT_EQ(readTextDump(station.file("end.txt")).size(), 25u);
  EXPECT_TRUE(station.exists("BAKS/BACKUP.BK"));
  const std::string errors = station.read("errors.txt");
  EXPECT_NE(errors.find("velt: COM1: reopened"), std::string::npos) << errors;
  EXPECT_NE(errors.find("velt: ended by SIGTERM; the situation is saved in " +
                        station.file("BAKS/BACKUP.BK") + "\n"),
            std::string::npos)
      << errors;
}

}  // namespace
}  // namespace velt::e2e
