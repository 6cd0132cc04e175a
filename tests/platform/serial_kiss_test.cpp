// The KISS devices: the station speaks TNC-2 text on its port while KISS frames pass on the serial
// line or TCP connection behind it.
#include <netinet/in.h>
#include <poll.h>
#include <pty.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ax25/frame_codec.h"
#include "ax25/kiss.h"
#include "ax25/monitor_format.h"
#include "platform/headless/headless_platform.h"
#include "platform/platform_error.h"

namespace velt {
namespace {

using namespace std::string_literals;

// Gives 0 when the action ends without an error, so a comparison with 57 or 64 also fails if
// nothing was thrown. Exceptions of other types pass through to the test.
int errorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const PlatformError& error) {
    return error.number();
  }
  return 0;
}

// Stops early on a timeout, a closed end or a read error and returns what it has, so a missing
// byte shows as a failed comparison instead of a hang. The two seconds apply to each wait, not to
// the whole read.
std::string readFrom(int fd, std::size_t count) {
  std::string out;
  while (out.size() < count) {
    pollfd probe{fd, POLLIN, 0};
    if (::poll(&probe, 1, 2000) <= 0) break;
    char buffer[4096];
    // Never takes more than was asked for: bytes of a following frame stay in the descriptor for
    // the next call.
    const ssize_t got = ::read(fd, buffer, std::min(sizeof buffer, count - out.size()));
    if (got <= 0) break;
    out.append(buffer, static_cast<std::size_t>(got));
  }
  return out;
}

// A short write counts as a failure. The assertion leaves only this helper, so the calling test
// goes on after it.
void writeAll(int fd, const std::string& bytes) {
  ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

// What the station reads once count characters are waiting (or after a few tries).
std::string stationReads(Platform& platform, int count) {
  // Up to 200 tries 5 ms apart, about a second of real time. The count is a minimum: everything
  // waiting is read, so surplus text shows up in the comparison.
  int waiting = 0;
  for (int i = 0; i < 200 && waiting < count; ++i) {
    waiting = platform.channel(1).waiting();
    if (waiting < count) ::usleep(5000);
  }
  return platform.channel(1).read(waiting);
}

// The text must parse, as the result is dereferenced unchecked.
std::string kissOf(const char* text) {
  return ax25::kissEncode(ax25::encodeFrame(*ax25::parseTextFrame(text, nullptr)).value());
}

// A KISS frame between two C0 marks: command 1 (TXDELAY) with the value 0x1E = 30.
constexpr const char* txDelay30 = "\xC0\x01\x1E\xC0";
// The literal is split after \x03 because A is a hex digit and would otherwise become part of the
// escape.
constexpr const char* stationSetUp =
    "\x03"
    "AUTOLF off\rEcho off\rMYCALL N0VLT\rUN VELT via RELAY\rconv\r";
// The first command is echoed with CR LF because AUTOLF is still on; its answer already ends in CR
// alone. MYCALL is not echoed, as echo is off by then. The last prompt answers UN, and conv gives
// none.
constexpr const char* setUpAnswers =
    "AUTOLF off\r\nAUTOLF   was ON\rcmd:Echo off\rECHO     was ON\rcmd:MYCALL   was NOCALL\rcmd:"
    "cmd:";

// Plays the modem's side on a loopback listener. The backlog lets a connection complete before
// accept is called, so one thread can open the channel and then accept it.
class KissTcpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    listener = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port is still zero here, so the system picks a free one, which getsockname reads back.
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 1), 0);
    socklen_t length = sizeof address;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
  }
  // Runs after a failed assertion too; -1 marks a descriptor that is not open.
  void TearDown() override {
    if (modem >= 0) ::close(modem);
    if (listener >= 0) ::close(listener);
  }
  int listener = -1, modem = -1, port = 0;
};

TEST_F(KissTcpTest, TheStationSpeaksTnc2TextWhileKissFramesPass) {
  PlatformOptions options;
  options.virtualClockStart = "2024-03-09 12:00:00";
  options.com1Device = "kiss-tcp:127.0.0.1:" + std::to_string(port);
  HeadlessPlatform platform(options);
  platform.openChannel(1, "COM1:9600,N,8,1", 2048);
  modem = ::accept(listener, nullptr, nullptr);
  ASSERT_GE(modem, 0);
  EXPECT_EQ(readFrom(modem, 4), txDelay30);

  platform.channel(1).write(stationSetUp);
  EXPECT_EQ(stationReads(platform, static_cast<int>(std::string(setUpAnswers).size())),
            setUpAnswers);
  // The set-up left the TNC in converse mode, so this line goes out as a packet with the call and
  // path given there.
  platform.channel(1).write("hello\r");
  const std::string sent = kissOf("N0VLT>VELT,RELAY:hello");
  EXPECT_EQ(readFrom(modem, sent.size()), sent);
  writeAll(modem, kissOf("K1ABC-9>APRS,N2GH*,WIDE2-1:!3856.00N/07702.00W-"));
  EXPECT_EQ(stationReads(platform, 44), "K1ABC-9>APRS,N2GH*,WIDE2-1:!3856.00N/07702.00W-\r");

  // The modem's connection drops: error 57 once, then it is made again a second later, told
  // TXDELAY again, and the TNC keeps its settings.
  ::close(modem);
  // Keeps TearDown from closing the same descriptor twice.
  modem = -1;
  ::testing::internal::CaptureStderr();
  int number = 0;
  // The close needs real time to reach the channel, so this polls until the error appears.
  for (int i = 0; i < 200 && number == 0; ++i) {
    number = errorOf([&] { platform.channel(1).waiting(); });
    if (number == 0) ::usleep(5000);
  }
  ASSERT_EQ(number, 57);
  EXPECT_EQ(platform.titleText(), "VELT - COM1 lost, reopening");
  platform.idle(1000);
  platform.channel(1).waiting();
  EXPECT_EQ(platform.titleText(), "VELT");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "velt: COM1: the KISS TNC has gone away (reopening it)\nvelt: COM1: reopened\n");
  modem = ::accept(listener, nullptr, nullptr);
  ASSERT_GE(modem, 0);
  EXPECT_EQ(readFrom(modem, 4), txDelay30);
  platform.channel(1).write("again\r");
  const std::string again = kissOf("N0VLT>VELT,RELAY:again");
  EXPECT_EQ(readFrom(modem, again.size()), again);
}

TEST_F(KissTcpTest, AModemSpeakingSomethingElseIsToldOnce) {
  PlatformOptions options;
  options.com1Device = "kiss-tcp:127.0.0.1:" + std::to_string(port);
  HeadlessPlatform platform(options);
  platform.openChannel(1, "COM1:9600,N,8,1", 2048);
  modem = ::accept(listener, nullptr, nullptr);
  ASSERT_GE(modem, 0);
  ::testing::internal::CaptureStderr();
  // Both payloads are plain text in valid KISS framing, and only one message may result. The good
  // frame comes last, so once it is read the bad ones have been handled.
  writeAll(modem, ax25::kissEncode("K1ABC>VELT:hello") + ax25::kissEncode("again"));
  writeAll(modem, kissOf("K1ABC>VELT:hi"));
  // AUTOLF was not turned off in this test, hence the LF after the CR.
  EXPECT_EQ(stationReads(platform, 14), "K1ABC>VELT:hi\r\n");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "velt: the KISS TNC sent a frame that is not AX.25 (an address field without an end); "
            "such frames are not shown\n");
}

TEST(KissSerial, ASerialKissTncGetsFramesWithTheirEscapes) {
  // The test holds the master end as the modem; the platform opens the slave end by its name.
  int master = -1, slave = -1;
  char name[256];
  ASSERT_EQ(::openpty(&master, &slave, name, nullptr, nullptr), 0);
  ::close(slave);
  PlatformOptions options;
  options.com1Device = "kiss:"s + name + "@19200";
  HeadlessPlatform platform(options);
  platform.openChannel(1, "COM1:4800,N,8,1", 2048);
  EXPECT_EQ(readFrom(master, 4), txDelay30);
  // No UN is given, so the destination is CQ. The text holds the two bytes that KISS must escape.
  platform.channel(1).write("E OFF\rAUTOLF OFF\rMY N0VLT\rK\r\xC0\xDB\r");
  const std::string sent = kissOf("N0VLT>CQ:\xC0\xDB");
  EXPECT_EQ(readFrom(master, sent.size()), sent);
  // C0 travels as DB DC and DB as DB DD; this pins the expected bytes themselves, which come from
  // the same encoder.
  EXPECT_NE(sent.find("\xDB\xDC\xDB\xDD"), std::string::npos);
  ::close(master);
}

TEST(KissSerial, MalformedDeviceTextsAreError64) {
  // Missing path, empty speed, speed that is no number, speed without a path, host without a port,
  // and nothing at all.
  for (const char* device : {"kiss:", "kiss:/dev/ttyUSB0@", "kiss:/dev/ttyUSB0@fast", "kiss:@9600",
                             "kiss-tcp:nohostport", "kiss-tcp:"}) {
    PlatformOptions options;
    options.com1Device = device;
    HeadlessPlatform platform(options);
    EXPECT_EQ(errorOf([&] { platform.openChannel(1, "COM1:9600,N,8,1", 2048); }), 64) << device;
  }
}

}  // namespace
}  // namespace velt
