// The window of velt on a desktop: no display gives a message that names --headless; on an X
// display (Xvfb) --scale sizes the window and a missing sound device is one line.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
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

TEST(Window, ScaleOpensTheWindowAtTwiceTheSizeAndNoSoundDeviceIsOneLine) {
  if (::access("/usr/bin/Xvfb", X_OK) != 0 || ::access("/usr/bin/xwininfo", X_OK) != 0) {
    GTEST_SKIP() << "Xvfb and xwininfo are needed";
  }
  StationDirectory station;
  const std::string display = ":" + std::to_string(200 + ::getpid() % 700);
  BackgroundProgram xvfb("/usr/bin/Xvfb",
                         {display, "-screen", "0", "1600x1200x24", "-nolisten", "tcp"});
  ASSERT_TRUE(xvfb.waitForPath("/tmp/.X11-unix/X" + display.substr(1), 20));

  RunResult made = runVelt({"--new-station", station.file("s")});
  ASSERT_EQ(made.exitCode, 0) << made.errors;
  // ALSA with a sound card that is not there: the audio library fails as on a machine without one.
  std::vector<std::string> arguments = {"DISPLAY=" + display,
                                        "SDL_AUDIODRIVER=alsa",
                                        "ASAN_OPTIONS=detect_leaks=0",
                                        "AUDIODEV=hw:99,0",
                                        VELT_BINARY,
                                        "--home",
                                        station.file("s"),
                                        "--scale",
                                        "2",
                                        "--run-for",
                                        "6"};
  arguments.insert(arguments.end(), quietStation.begin(), quietStation.end());
  RunResult run;
  std::thread velt([&] { run = runProgram("/usr/bin/env", arguments, 60); });
  std::string geometry;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < deadline) {
    geometry = commandOutput("DISPLAY=" + display + " xwininfo -name VELT 2>/dev/null");
    if (geometry.find("Width:") != std::string::npos) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  velt.join();
  EXPECT_NE(geometry.find("Width: 1280\n"), std::string::npos) << geometry;
  EXPECT_NE(geometry.find("Height: 960\n"), std::string::npos) << geometry;
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(run.errors, "sound off: no audio device\n");
}

// A start-up that cannot go on keeps its screen in the window until a key (here the stop signal
// ends the wait), and for a few seconds when the keys come from a script; the reason is on the
// terminal and the status is a failure either way.
TEST(Window, AFatalStartStaysInViewUntilAKeyOrAFewSecondsOfAScript) {
  if (::access("/usr/bin/Xvfb", X_OK) != 0 || ::access("/usr/bin/xwininfo", X_OK) != 0) {
    GTEST_SKIP() << "Xvfb and xwininfo are needed";
  }
  StationDirectory station;  // no map list
  const std::string display = ":" + std::to_string(200 + (::getpid() + 350) % 700);
  BackgroundProgram xvfb("/usr/bin/Xvfb",
                         {display, "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
  ASSERT_TRUE(xvfb.waitForPath("/tmp/.X11-unix/X" + display.substr(1), 20));
  const std::string environment = "DISPLAY=" + display +
                                  " SDL_AUDIODRIVER=alsa AUDIODEV=hw:99,0 "
                                  "ASAN_OPTIONS=detect_leaks=0 ";
  const std::string velt =
      std::string(VELT_BINARY) + " --home " + station.path() + " --com1 none --com2 none";
  const auto windowShown = [&] {
    return commandOutput("DISPLAY=" + display + " xwininfo -name VELT 2>/dev/null")
               .find("Width:") != std::string::npos;
  };

  BackgroundProgram held(
      "/bin/sh", {"-c", "exec env " + environment + velt + " 2>" + station.file("errors.txt")});
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!windowShown() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_TRUE(windowShown());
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

}  // namespace
}  // namespace velt::e2e
