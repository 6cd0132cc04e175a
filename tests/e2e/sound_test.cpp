// The station's voice through the real program: a new beacon announced in Morse, written to the
// run's WAV file and read back by an independent Morse decoder.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "e2e/e2e_support.h"

namespace velt::e2e {
namespace {

namespace fs = std::filesystem;

TEST(SoundRun, ANewBeaconAnnouncedInMorseDecodesToItsCallsignFromTheWavFile) {
  StationDirectory station;
  for (const char* folder : {"station", "demo"}) {
    fs::copy(fs::path(VELT_SOURCE_DIR) / "data" / folder, station.path(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }
  station.write("traffic.replay", "5\tW3XYZ>BEACON:Portable\\r\n");
  const std::string wav = station.file("run.wav");
  // CONTROLS, CW: the announcements on; the beacon arrives four seconds later.
  RunResult run = runVelt({"--headless", "--home", station.path(), "--com1",
                           "replay:" + station.file("traffic.replay"), "--com2", "none",
                           "--virtual-clock", "2024-03-21 15:30:00", "--keys", "{wait 1}CC",
                           "--run-for", "12", "--sound-wav", wav, "/DEM"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;

  // multimon-ng reads raw samples at 22050 a second: the WAV's samples without its header.
  const std::string bytes = station.read("run.wav");
  ASSERT_GT(bytes.size(), 44u);
  EXPECT_EQ(bytes.substr(0, 4), "RIFF");
  station.write("run.raw", bytes.substr(44));
  const std::string command =
      "multimon-ng -q -c -a MORSE_CW -t raw '" + station.file("run.raw") + "' 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr) << "multimon-ng (scripts/install-deps.sh installs it) did not start";
  std::string decoded;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe)) decoded += buffer;
  ASSERT_EQ(::pclose(pipe), 0) << decoded;
  EXPECT_NE(decoded.find("DE W3XYZ"), std::string::npos) << decoded;
}

}  // namespace
}  // namespace velt::e2e
