// Runs the velt-instrument binary on a pseudo-terminal link and listens to it the way the station
// does: what it plays, what it records, and a port that is closed and opened again.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Generous limits for a loaded machine; the test only waits this long when something is wrong.
constexpr auto patience = 20s;

std::string readAll(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

class VeltInstrumentBinary : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/velt-instrument-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    link = dir / "gps";
    recorded = dir / "recorded.bin";
  }

  void TearDown() override {
    if (fd >= 0) close(fd);
    stop();
    fs::remove_all(dir);
  }

  void start(const std::string& input, std::vector<std::string> extra) {
    std::ofstream(dir / "input.txt", std::ios::binary) << input;
    std::vector<std::string> arguments = {
        VELT_INSTRUMENT_BINARY,       "--pty",    link.string(),    "--input",
        (dir / "input.txt").string(), "--record", recorded.string()};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    ASSERT_EQ(posix_spawn(&pid, VELT_INSTRUMENT_BINARY, nullptr, nullptr, argv.data(), environ), 0);
    auto deadline = std::chrono::steady_clock::now() + patience;
    while (!fs::is_symlink(link) && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(10ms);
    }
    ASSERT_TRUE(fs::is_symlink(link)) << "velt-instrument made no link";
  }

  int stop() {
    if (pid <= 0) return -1;
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    pid = 0;
    return status;
  }

  void openPort() {
    fd = open(link.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    termios settings{};
    ASSERT_EQ(tcgetattr(fd, &settings), 0);
    cfmakeraw(&settings);
    ASSERT_EQ(tcsetattr(fd, TCSANOW, &settings), 0);
  }

  void closePort() {
    close(fd);
    fd = -1;
  }

  std::string readUntil(const std::string& wanted) {
    std::string text;
    auto deadline = std::chrono::steady_clock::now() + patience;
    while (text.find(wanted) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
      pollfd entry{fd, POLLIN, 0};
      if (poll(&entry, 1, 50) > 0) {
        char buffer[512];
        ssize_t count = read(fd, buffer, sizeof buffer);
        if (count > 0) text.append(buffer, static_cast<std::size_t>(count));
      }
    }
    return text;
  }

  fs::path dir, link, recorded;
  pid_t pid = 0;
  int fd = -1;
};

TEST_F(VeltInstrumentBinary, PlaysTheLogFromTheOpeningAndRecordsWhatTheStationWrites) {
  start(
      "$GPGGA,120000,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\n"
      "$GPGGA,120001,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*46\n",
      {"--from-open"});
  // Nothing is lost before the station opens the port.
  std::this_thread::sleep_for(1500ms);
  openPort();
  const auto opened = std::chrono::steady_clock::now();
  EXPECT_EQ(readUntil("*46\r\n"),
            "$GPGGA,120000,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n"
            "$GPGGA,120001,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*46\r\n");
  // The second sentence came a second after the first, at the log's pace.
  EXPECT_GE(std::chrono::steady_clock::now() - opened, 900ms);

  const std::string corrections("\x99\x01\x00\r\n DGPS", 10);
  ASSERT_EQ(write(fd, corrections.data(), corrections.size()),
            static_cast<ssize_t>(corrections.size()));
  auto deadline = std::chrono::steady_clock::now() + patience;
  while (readAll(recorded).size() < corrections.size() &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(20ms);
  }
  EXPECT_EQ(readAll(recorded), corrections);
}

TEST_F(VeltInstrumentBinary, AScriptLoopsOnAPortThatIsUnpluggedAndPluggedBack) {
  start("0\tWX one\\r\\n\n0.2\tWX two\\r\\n\n",
        {"--mode", "script", "--loop", "--interval", "0.3"});
  openPort();
  EXPECT_NE(readUntil("WX two\r\n").find("WX two\r\n"), std::string::npos);
  closePort();
  std::this_thread::sleep_for(700ms);
  openPort();
  EXPECT_NE(readUntil("WX one\r\n").find("WX one\r\n"), std::string::npos);
}

TEST_F(VeltInstrumentBinary, PrintsAReplayFileAndRefusesWhatItCannotPlay) {
  std::ofstream(dir / "log.txt") << "$GPRMC,235959,A,4807.038,N,01131.000,E,,,230394,,*00\n"
                                    "$GPRMC,000000,A,4807.038,N,01131.000,E,,,240394,,*00\n";
  const std::string base = std::string(VELT_INSTRUMENT_BINARY) + " --input ";
  int status = std::system((base + (dir / "log.txt").string() + " --baud 0 --print-replay >" +
                            (dir / "replay.txt").string())
                               .c_str());
  ASSERT_EQ(WEXITSTATUS(status), 0);
  // Midnight is one second on.
  EXPECT_EQ(readAll(dir / "replay.txt"),
            "0.000\t$GPRMC,235959,A,4807.038,N,01131.000,E,,,230394,,*00\\r\\n\n"
            "1.000\t$GPRMC,000000,A,4807.038,N,01131.000,E,,,240394,,*00\\r\\n\n");

  std::ofstream(dir / "bad.txt") << "0\tfine\n1\tbad \\q\n";
  status = std::system((base + (dir / "bad.txt").string() + " --mode script --pty " +
                        link.string() + " 2>" + (dir / "err.txt").string())
                           .c_str());
  EXPECT_EQ(WEXITSTATUS(status), 2);
  EXPECT_NE(readAll(dir / "err.txt").find("line 2"), std::string::npos);
  EXPECT_FALSE(fs::exists(fs::symlink_status(link)));
  status = std::system((base + (dir / "log.txt").string() + " --mode radar --print-replay 2>" +
                        (dir / "err.txt").string())
                           .c_str());
  EXPECT_EQ(WEXITSTATUS(status), 2);
}

}  // namespace
