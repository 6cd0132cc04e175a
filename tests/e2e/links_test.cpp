// The TNC link end to end: lines ended as any TNC ends them leave the keys their turn, and a TNC
// that goes away and comes back (on a pseudo-terminal, over TCP, a KISS modem started late) is
// set up again before the station sends it anything else.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/e2e_support.h"
#include "support/stand_in_server.h"

namespace velt::e2e {
namespace {

// The set-up of the demo station's TAPR TNC on VHF: its call first.
constexpr const char* demoSetUp =
    "\x03MYCALL N0VLT\rSCR 0\rLFadd off\rAUTOLF off\rMCOM off\rMON ON\rEcho off\rFLow off\r"
    "PACLen 128\rMSTamp off\rMRPT ON\rHEA off\rDIGi on\rB E 0\rUN VELT via RELAY\rMYA RELAY\r"
    "conv\r";

// Waits (real time) until done says yes; false after limitSeconds.
bool eventually(const std::function<bool()>& done, double limitSeconds = 60) {
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(int(limitSeconds * 1000));
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

// Non-empty lines of a file's text.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}


// A replay of lines at five a second for the given seconds, each ended by CR LF or CR NUL in
// turn, as a TNC-2 with AUTOLF on and a serial device server send them.
std::string fiveLinesASecond(int seconds) {
  std::string replay;
  for (int line = 0; line < seconds * 5; ++line) {
    const std::string call = "K1AB" + std::string(1, static_cast<char>('A' + line % 26));
    replay += std::to_string(line / 5) + "." + std::to_string(line % 5 * 2) + "\t" + call +
              ">VELT,RELAY*:>line " + std::to_string(line) + (line % 2 ? "\\r\\x00" : "\\r\\n") +
              "\n";
  }
  return replay;
}

TEST(LinkEndToEnd, LinesEndedByCrLfOrCrNulAtFiveASecondLeaveTheKeysTheirTurn) {
  StationDirectory station;
  copyDemoStation(station);
  station.write("lines.replay", fiveLinesASecond(40));
  // H, typed 20 seconds into the traffic, shows the heard log; the lines go on being decoded.
  RunResult run = runVelt({"--headless", "--home", station.path(), "--com1",
                           "replay:" + station.file("lines.replay"), "--com2", "none",
                           "--virtual-clock", "2024-03-21 15:30:00", "--keys", "{wait 20}H",
                           "--run-for", "40", "--text-dump", station.file("end.txt"), "/DEM"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const std::string screen = station.read("end.txt");
  EXPECT_NE(screen.find("HEARD LOG"), std::string::npos) << screen;
  EXPECT_NE(screen.find("New:K1ABR>VELT,RELAY*:>line 199"), std::string::npos) << screen;
}

#ifdef VELT_TNC_BINARY

// The frames a --transmitted log holds, without their times.
std::vector<std::string> framesOf(const std::string& log) {
  std::vector<std::string> frames;
  for (const std::string& line : linesOf(log)) {
    const std::size_t tab = line.find('\t');
    if (tab != std::string::npos) frames.push_back(line.substr(tab + 1));
  }
  return frames;
}

// Runs velt with the arguments on a thread of its own while the test plays the TNC.
class StationRun {
 public:
  explicit StationRun(std::vector<std::string> arguments)
      : thread_([this, arguments] { result_ = runVelt(arguments, 120); }) {}
  ~StationRun() {
    if (thread_.joinable()) thread_.join();
  }
  StationRun(const StationRun&) = delete;
  StationRun& operator=(const StationRun&) = delete;
  // Waits for the end of the run.
  const RunResult& result() {
    if (thread_.joinable()) thread_.join();
    return result_;
  }

 private:
  RunResult result_;
  std::thread thread_;
};

TEST(LinkRealTime, ATncOnAPtySwitchedOffAndOnIsSetUpAgainAndSendsWithItsPath) {
  StationDirectory station;
  copyDemoStation(station);
  station.write("quiet.txt", "# no traffic\n");
  const std::string link = station.file("tnc-link");
  auto tnc = std::make_unique<test::StandIn>(
      veltTncBinary(), std::vector<std::string>{"--pty", link, "--script", station.file("quiet.txt")});
  ASSERT_TRUE(tnc->waitForPath(link));
  // X, well after the TNC is back (its link is looked for after 1, 2 and 4 s), sends the status
  // and the position.
  StationRun run({"--headless", "--home", station.path(), "--com1", link, "--com1-log",
                  station.file("com1.bin"), "--com2", "none", "--keys", "{wait 15}X", "--run-for",
                  "19", "/DEM"});
  ASSERT_TRUE(eventually([&] { return station.read("com1.bin").find("conv\r") != std::string::npos; }));
  // The TNC is switched off and, a second later, on again: a fresh TNC, NOCALL, CQ, echo on.
  tnc.reset();
  std::this_thread::sleep_for(std::chrono::seconds(1));
  tnc = std::make_unique<test::StandIn>(
      veltTncBinary(), std::vector<std::string>{"--pty", link, "--script", station.file("quiet.txt"),
                                                "--transmitted", station.file("sent.txt")});
  ASSERT_TRUE(tnc->waitForPath(link));
  ASSERT_EQ(run.result().exitCode, 0) << run.result().errors;
  EXPECT_NE(run.result().errors.find("velt: COM1: reopened"), std::string::npos)
      << run.result().errors;
  // The whole set-up went to the TNC twice: at start-up and when it came back.
  const std::string bytes = station.read("com1.bin");
  const std::size_t first = bytes.find(demoSetUp);
  ASSERT_NE(first, std::string::npos) << bytes;
  EXPECT_NE(bytes.find(demoSetUp, first + 1), std::string::npos) << bytes;
  // And what the station sent after it went out from its call, to VELT, through its path.
  ASSERT_TRUE(eventually([&] { return framesOf(station.read("sent.txt")).size() >= 2; }, 30))
      << station.read("sent.txt");
  for (const std::string& frame : framesOf(station.read("sent.txt"))) {
    EXPECT_EQ(frame.rfind("N0VLT>VELT,RELAY:", 0), 0u) << frame;
  }
}

TEST(LinkRealTime, ATncOnTcpThatDropsTheConnectionGetsTheWholeSetUpOnTheNext) {
  StationDirectory station;
  copyDemoStation(station);
  test::StandInServer server;
  StationRun run({"--headless", "--home", station.path(), "--com1", "tcp:" + server.hostPort(),
                  "--com2", "none", "--run-for", "8", "/DEM"});
  ASSERT_TRUE(server.waitForReceived(1, "conv\r"));
  server.dropConnection();
  ASSERT_TRUE(server.waitForReceived(2, "conv\r"));
  EXPECT_EQ(server.received(2).rfind(demoSetUp, 0), 0u) << server.received(2);
  EXPECT_EQ(run.result().exitCode, 0) << run.result().errors;
}

TEST(LinkRealTime, KissFramesAfterALateModemCarryTheCallAndThePath) {
  StationDirectory station;
  copyDemoStation(station);
  station.write("quiet.txt", "# no traffic\n");
  const int port = test::freeLoopbackPort();
  // The station starts with no modem to speak to; the modem comes three seconds later; X then
  // sends the status and the position.
  StationRun run({"--headless", "--home", station.path(), "--com1",
                  "kiss-tcp:127.0.0.1:" + std::to_string(port), "--com2", "none", "--keys",
                  "{wait 12}X", "--run-for", "15", "/DEM"});
  std::this_thread::sleep_for(std::chrono::seconds(3));
  test::StandIn modem(veltTncBinary(), {"--kiss-tcp", std::to_string(port), "--script",
                                        station.file("quiet.txt"), "--transmitted",
                                        station.file("sent.txt")});
  ASSERT_EQ(run.result().exitCode, 0) << run.result().errors;
  ASSERT_TRUE(eventually([&] { return framesOf(station.read("sent.txt")).size() >= 2; }, 30))
      << run.result().errors;
  for (const std::string& frame : framesOf(station.read("sent.txt"))) {
    EXPECT_EQ(frame.rfind("N0VLT>VELT,RELAY:", 0), 0u) << frame;
  }
}

// A peer that dies without closing. The station and a KISS modem run in a network
// namespace of their own; its loopback is taken down (every packet between them is lost, nobody
// closes anything) and brought up again once the station has said the loss.
TEST(LinkRealTime, APeerThatStopsAnsweringIsSaidWithinAMinuteAndTheLinkComesBackWithIt) {
  std::string ip;
  for (const char* candidate : {"/usr/sbin/ip", "/sbin/ip", "/usr/bin/ip", "/bin/ip"}) {
    if (ip.empty() && ::access(candidate, X_OK) == 0) ip = candidate;
  }
  if (ip.empty() || runProgram("/usr/bin/unshare", {"-rn", "true"}, 10).exitCode != 0) {
    GTEST_SKIP() << "a network namespace of its own (unshare -rn, ip) is needed";
  }
  StationDirectory station;
  copyDemoStation(station);
  std::string script = "# heard before the loss, and from then on every two seconds\n"
                       "3\theard\tW1AW>VELT:>before\n";
  for (int at = 20; at <= 160; at += 2) {
    script += std::to_string(at) + "\theard\tW1AW>VELT:>after " + std::to_string(at) + "\n";
  }
  station.write("modem.txt", script);
  const std::string dir = station.path() + "/";
  // The station only receives (CONTROLS, X: transmit off), so that nothing it sends finds the
  // loss for it.
  station.write("outage.sh",
                ip + " link set lo up\n" + veltTncBinary() + " --kiss-tcp 0 --script " + dir +
                    "modem.txt >" + dir + "tnc.txt &\nMODEM=$!\n"
                    "for i in $(seq 300); do grep -q 'TCP port' " + dir + "tnc.txt && break; "
                    "sleep 0.1; done\n"
                    "PORT=$(sed -n 's/.*TCP port \\([0-9]*\\).*/\\1/p' " + dir + "tnc.txt)\n" +
                    VELT_BINARY + " --headless --home " + station.path() +
                    " --com1 kiss-tcp:127.0.0.1:$PORT --com2 none --keys 'CX' "
                    "--run-for 170 --text-dump " + dir + "end.txt /DEM 2>" + dir +
                    "errors.txt &\nVELT=$!\n"
                    "sleep 4\n" + ip + " link set lo down\ndate +%s >" + dir + "down.txt\n"
                    "for i in $(seq 900); do grep -q 'stopped answering' " + dir +
                    "errors.txt && break; sleep 0.1; done\n"
                    "date +%s >" + dir + "said.txt\n" + ip + " link set lo up\n"
                    "for i in $(seq 900); do grep -q 'reopened' " + dir +
                    "errors.txt && break; sleep 0.1; done\n"
                    "sleep 4\nkill -TERM $VELT\nwait $VELT\nkill $MODEM\n");
  const RunResult run =
      runProgram("/usr/bin/unshare", {"-rn", "/bin/sh", station.file("outage.sh")}, 240);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const std::string errors = station.read("errors.txt");
  EXPECT_NE(errors.find("velt: COM1: the KISS TNC has stopped answering (reopening it)"),
            std::string::npos)
      << errors;
  const long down = std::stol(station.read("down.txt"));
  const long said = std::stol(station.read("said.txt"));
  EXPECT_LE(said - down, 60) << errors;
  EXPECT_NE(errors.find("velt: COM1: reopened"), std::string::npos) << errors;
  // The modem is heard again, and the map no longer says the port is lost.
  const std::string screen = station.read("end.txt");
  EXPECT_NE(screen.find(">after "), std::string::npos) << screen;
  EXPECT_EQ(screen.find("lost"), std::string::npos) << screen;
}

#endif

}  // namespace
}  // namespace velt::e2e
