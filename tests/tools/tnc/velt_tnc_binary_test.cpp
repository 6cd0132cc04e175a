// Runs the velt-tnc binary on a pseudo-terminal link and talks to it the way the station does.
#include <sys/wait.h>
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

#include "ax25/frame_codec.h"
#include "ax25/kiss.h"
#include "ax25/monitor_format.h"

#include "support/stand_in.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class VeltTncBinary : public ::testing::Test, public velt::test::StandIn {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name into this array, so it cannot be a pointer to a literal.
    char pattern[] = "/tmp/velt-tnc-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    link = dir / "tnc";
    transmitted = dir / "transmitted.txt";
  }

  void TearDown() override {
    if (portDescriptor() >= 0) closePort();
    stop();
    fs::remove_all(dir);
  }

  void start(const std::string& script, const std::vector<std::string>& more = {}) {
    std::ofstream(dir / "script.txt") << script;
    std::vector<std::string> arguments = {"--pty",         link.string(),
                                          "--script",      (dir / "script.txt").string(),
                                          "--transmitted", transmitted.string()};
    arguments.insert(arguments.end(), more.begin(), more.end());
    startProgram(VELT_TNC_BINARY, arguments);
    ASSERT_TRUE(waitForPath(link, 20)) << "no link at " << link;
  }

  // Gives an empty string when the file cannot be opened. Call it once the repeat of a frame has
  // been read, because only then is the frame known to have been sent.
  std::string transmittedLog() {
    std::ifstream file(transmitted);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }

  fs::path dir;
  fs::path link;  // where velt-tnc links its pseudo-terminal
  fs::path transmitted;
};

TEST_F(VeltTncBinary, AnswersCommandsAndPrintsScriptedTrafficOnItsPort) {
  start(
      "# heard once the test has the port open\n"
      "0\tdigipeater\tRELAY=N3XYZ-1\n"
      "2\theard\tK1ABC-9>VELT,N2GH*,WIDE:!4903.50N/07201.75W-hello\n");
  openPort(link);
  send("MYCALL\r");
  EXPECT_EQ(readUntil("cmd:"), "MYCALL\r\nMYCALL   NOCALL\r\ncmd:");
  EXPECT_EQ(readUntil("hello\r\n"), "K1ABC-9>VELT,N2GH*,WIDE:!4903.50N/07201.75W-hello\r\n");

  // What the station sends in converse mode goes out through the path and, repeated by the
  // scripted digipeater, comes back as a monitor line.
  send("E OFF\rMYC K2DEF\rUN VELT VIA RELAY\rconv\r>status\r");
  EXPECT_NE(readUntil("K2DEF>VELT,RELAY*:>status\r\n").find("K2DEF>VELT,RELAY*:>status\r\n"),
            std::string::npos);
  std::string log = transmittedLog();
  EXPECT_NE(log.find("\tK2DEF>VELT,RELAY:>status\n"), std::string::npos) << log;
}

TEST_F(VeltTncBinary, KeepsWorkingWhenThePortIsOpenedAgain) {
  start("");
  openPort(link);
  send("MYCALL K1ABC\r");
  EXPECT_EQ(readUntil("cmd:"), "MYCALL K1ABC\r\nMYCALL   was NOCALL\r\ncmd:");
  closePort();
  openPort(link);
  send("\x03MY\r");
  EXPECT_EQ(readUntil("cmd:"), "MY\r\nMYCALL   K1ABC\r\ncmd:");
  // A command written by a program that closes the port at once still takes effect.
  closePort();
  openPort(link);
  send("E OFF\rMYCALL K2DEF\r");
  closePort();
  openPort(link);
  send("MY\r");
  EXPECT_TRUE(readUntil("K2DEF\r\ncmd:").ends_with("MYCALL   K2DEF\r\ncmd:"));
}

TEST_F(VeltTncBinary, DropsWhatWasPrintedWhileThePortWasClosed) {
  start(
      "0.2\theard\tK1ABC>VELT:while closed\n"
      "4\theard\tK1ABC>VELT:while open\n");
  // Well after the first line and well before the second.
  std::this_thread::sleep_for(2s);
  openPort(link);
  EXPECT_EQ(readUntil("while open\r\n"), "K1ABC>VELT:while open\r\n");
}

TEST_F(VeltTncBinary, RemovesItsLinkWhenTerminated) {
  start("");
  EXPECT_EQ(stop(), 0);
  EXPECT_FALSE(fs::exists(fs::symlink_status(link)));
}

TEST_F(VeltTncBinary, RefusesABadScriptNamingTheLine) {
  std::ofstream(dir / "bad.txt") << "# fine\n1\tsing\tla\n";
  // start is not used because the program must end on its own; std::system waits for that and
  // returns its status.
  std::string command = std::string(VELT_TNC_BINARY) + " --pty " + link.string() + " --script " +
                        (dir / "bad.txt").string() + " 2>" + (dir / "err.txt").string();
  int status = std::system(command.c_str());
  EXPECT_EQ(WEXITSTATUS(status), 2);
  std::ifstream error(dir / "err.txt");
  std::stringstream text;
  text << error.rdbuf();
  EXPECT_NE(text.str().find("line 2"), std::string::npos) << text.str();
  EXPECT_FALSE(fs::exists(fs::symlink_status(link)));
}

// The KISS bytes of a frame in TNC-2 text form.
std::string kissOf(const char* text) {
  auto frame = velt::ax25::parseTextFrame(text, nullptr);
  EXPECT_TRUE(frame) << text;
  // The fallbacks here and below keep a failed conversion from reading an empty optional; the
  // failure is already recorded.
  auto bytes = velt::ax25::encodeFrame(frame.value_or(velt::ax25::Frame{}));
  EXPECT_TRUE(bytes) << text;
  return velt::ax25::kissEncode(bytes.value_or(""));
}

TEST_F(VeltTncBinary, AsAKissModemItsPortCarriesFramesBothWays) {
  start(
      "0\tdigipeater\tRELAY=N3XYZ-1\n"
      "2\theard\tK1ABC-9>VELT,N2GH*,WIDE:!4903.50N/07201.75W-hello\n"
      "2.5\theard\tK1ABC>K2DEF <C C P>\n",
      {"--kiss"});
  openPort(link);
  const std::string heard =
      kissOf("K1ABC-9>VELT,N2GH*,WIDE:!4903.50N/07201.75W-hello") + kissOf("K1ABC>K2DEF <C C P>");
  EXPECT_EQ(readUntil(heard), heard);

  // A frame the computer sends is transmitted, and the scripted digipeater's repeat comes back.
  send(kissOf("N0VLT>VELT,RELAY:>status") +
       velt::ax25::kissEncode("\x32", 0, velt::ax25::KissCommand::txDelay));
  const std::string repeat = kissOf("N0VLT>VELT,RELAY*:>status");
  EXPECT_EQ(readUntil(repeat), repeat);
  std::string log = transmittedLog();
  EXPECT_NE(log.find("\tN0VLT>VELT,RELAY:>status\n"), std::string::npos) << log;
}

TEST(VeltTncCommandLine, RefusesKissOptionsThatDoNotGoTogether) {
  // Legend: the arguments after the script, the message's beginning.
  const std::pair<const char*, const char*> cases[] = {
      {"--kiss", "velt-tnc: --kiss needs --pty"},
      {"--kiss-tcp 80x", "velt-tnc: --kiss-tcp needs a TCP port (0 to 65535), not \"80x\""},
      {"--kiss-tcp 70000", "velt-tnc: --kiss-tcp needs a TCP port (0 to 65535), not \"70000\""},
      {"--kiss-tcp 0 --aea", "velt-tnc: --aea is a text TNC's style; a KISS modem has none"},
      {"--kiss-tcp 0 --pty /tmp/velt-tnc-refused",
       "velt-tnc: --pty with --kiss-tcp needs --kiss: both ports speak KISS"},
  };
  for (const auto& [arguments, message] : cases) {
    // /dev/null is an empty script, so only the options can be at fault. popen reads standard
    // output alone, hence the 2>&1.
    const std::string command =
        std::string(VELT_TNC_BINARY) + " --script /dev/null " + arguments + " 2>&1";
    FILE* output = popen(command.c_str(), "r");
    ASSERT_NE(output, nullptr);
    std::string text;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, output) != nullptr) text += buffer;
    const int status = pclose(output);
    EXPECT_EQ(WEXITSTATUS(status), 2) << arguments;
    // rfind with position 0 can match only at the very start, so whatever follows the message is
    // free to change.
    EXPECT_EQ(text.rfind(message, 0), 0u) << arguments << ": " << text;
  }
}

}  // namespace
