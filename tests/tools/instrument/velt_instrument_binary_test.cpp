// Runs the velt-instrument binary on a pseudo-terminal link and listens to it the way the station
// does: what it plays, what it records, and a port that is closed and opened again.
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

#include "support/stand_in.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Generous limits for a loaded machine; the test only waits this long when something is wrong.
constexpr auto patience = 20s;

// A file that does not exist yet reads as empty, which lets a test poll the recording before the
// program has created it.
std::string readAll(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

class VeltInstrumentBinary : public ::testing::Test, public velt::test::StandIn {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X characters, so this has to be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/velt-instrument-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    link = dir / "gps";
    recorded = dir / "recorded.bin";
  }

  void TearDown() override {
    if (portDescriptor() >= 0) closePort();
    stop();
    fs::remove_all(dir);
  }

  void start(const std::string& input, std::vector<std::string> extra) {
    std::ofstream(dir / "input.txt", std::ios::binary) << input;
    std::vector<std::string> arguments = {"--pty",    link.string(),
                                          "--input",  (dir / "input.txt").string(),
                                          "--record", recorded.string()};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    startProgram(VELT_INSTRUMENT_BINARY, arguments);
    ASSERT_TRUE(waitForPath(link, 20)) << "no link at " << link;
  }

  fs::path dir, recorded;
  fs::path link;  // where velt-instrument links its pseudo-terminal
};

TEST_F(VeltInstrumentBinary, PlaysTheLogFromTheOpeningAndRecordsWhatTheStationWrites) {
  start(
      "$GPGGA,120000,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\n"
      "$GPGGA,120001,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*46\n",
      {"--from-open"});
  // Nothing is lost before the station opens the port.
  std::this_thread::sleep_for(1500ms);
  openPort(link);
  const auto opened = std::chrono::steady_clock::now();
  EXPECT_EQ(readUntil("*46\r\n"),
            "$GPGGA,120000,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n"
            "$GPGGA,120001,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*46\r\n");
  // The second sentence came a second after the first, at the log's pace.
  EXPECT_GE(std::chrono::steady_clock::now() - opened, 900ms);

  const std::string corrections("\x99\x01\x00\r\n DGPS", 10);
  ASSERT_EQ(write(portDescriptor(), corrections.data(), corrections.size()),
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
  openPort(link);
  EXPECT_NE(readUntil("WX two\r\n").find("WX two\r\n"), std::string::npos);
  closePort();
  std::this_thread::sleep_for(700ms);
  openPort(link);
  EXPECT_NE(readUntil("WX one\r\n").find("WX one\r\n"), std::string::npos);
}

TEST_F(VeltInstrumentBinary, PrintsAReplayFileAndRefusesWhatItCannotPlay) {
  std::ofstream(dir / "log.txt") << "$GPRMC,235959,A,4807.038,N,01131.000,E,,,230394,,*00\n"
                                    "$GPRMC,000000,A,4807.038,N,01131.000,E,,,240394,,*00\n";
  // These runs end by themselves, so they go through std::system, which waits for them and gives
  // their status, instead of start().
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
  // symlink_status looks at the link itself, so even a link whose target is gone would be found.
  // The refused script must leave none behind.
  EXPECT_FALSE(fs::exists(fs::symlink_status(link)));
  status = std::system((base + (dir / "log.txt").string() + " --mode radar --print-replay 2>" +
                        (dir / "err.txt").string())
                           .c_str());
  EXPECT_EQ(WEXITSTATUS(status), 2);
}

}  // namespace
