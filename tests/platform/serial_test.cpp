// Serial channels: what the station and the device behind a port see of each other.
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <pty.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ax25/frame_codec.h"
#include "ax25/kiss.h"
#include "ax25/monitor_format.h"
#include "core/number_text.h"
#include "platform/headless/headless_platform.h"
#include "platform/platform_error.h"
#include "platform/serial_device.h"
#include "platform/serial_memory.h"
#include "platform/serial_replay.h"
#include "platform/temp_folder.h"
#include "support/stand_in_server.h"

namespace velt {
namespace {

using namespace std::string_literals;

// Drives the serial side of HeadlessPlatform from both ends: a test opens a channel with a device
// string, acts as the device behind it, and compares what each side receives. The device is a
// memory peer, a replay file, a pty, a pipe or a loopback socket, picked through PlatformOptions
// or attached by the fixture. Failures surface as PlatformError numbers, which errorOf turns into
// plain integers, with 0 for an action that threw none. Tests on a virtual clock let idle jump to
// the next arrival or reopening attempt, while bytes crossing a real descriptor are awaited in
// real time by the polling helpers. A loss is noticed when the channel is looked at, so the order
// of idle and waiting calls matters.
int errorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const PlatformError& error) {
    return error.number();
  }
  return 0;
}

// How long, in real time, bytes may take to cross a pty, a pipe or a socket. Generous, for a
// loaded machine: every wait ends as soon as what it waits for has come.
constexpr auto patience = std::chrono::seconds(30);

// Looks again (a few milliseconds apart) until done says yes or the patience runs out.
bool eventually(const std::function<bool()>& done) {
  // The steady clock keeps the deadline right even if the system time is set during a run. The
  // condition is tried before the deadline is compared, so it runs at least once and a result that
  // is already there costs no sleep.
  const auto deadline = std::chrono::steady_clock::now() + patience;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    ::usleep(2000);
  }
  return true;
}

// Reads what the station wrote from the other end of a descriptor, waiting for up to count bytes.
std::string readFrom(int fd, std::size_t count) {
  // Comes back short on a timeout, a closed peer or a read error instead of failing by itself; the
  // caller's comparison then shows exactly which bytes did arrive.
  std::string out;
  const auto deadline = std::chrono::steady_clock::now() + patience;
  while (out.size() < count) {
    // Worked out anew on each round, so that all the rounds together share one deadline. A device
    // trickling single bytes cannot stretch the wait beyond the patience.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd probe{fd, POLLIN, 0};
    if (::poll(&probe, 1, static_cast<int>(left.count())) <= 0) break;
    char buffer[4096];
    // Asks for no more than is still missing. Bytes past count stay in the descriptor for the next
    // call, which lets a test read one message after another from the same stream.
    const ssize_t got = ::read(fd, buffer, std::min(sizeof buffer, count - out.size()));
    if (got <= 0) break;
    out.append(buffer, static_cast<std::size_t>(got));
  }
  return out;
}

// A write may take part of the bytes, so the rest is offered again from where it stopped. The
// assertion leaves this helper only: after a failed write the calling test is marked failed but
// carries on.
void writeAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
    ASSERT_GT(put, 0);
    done += static_cast<std::size_t>(put);
  }
}

// Counts waiting bytes on the channel until at least count have arrived (or the patience ran out).
int waitFor(Platform& platform, int channel, int count) {
  // Bytes are counted, not taken, so the caller still has them to read. A PlatformError from
  // waiting is not caught here and ends the test. The short idle lets the station run between
  // looks, and on a virtual clock it also moves the run time on by up to 0.01 s a round.
  int waiting = 0;
  eventually([&] {
    waiting = platform.channel(channel).waiting();
    if (waiting >= count) return true;
    platform.idle(0.01f);
    return false;
  });
  return waiting;
}

// The error that a look at channel 1 throws once its connection has closed on the other side
// (0 when none came within the patience).
int errorOnceTheConnectionHasClosed(Platform& platform) {
  // There is no idle in this loop, so it does not push a virtual clock forward itself. Callers
  // rely on that: the first reopening attempt is due one second after the loss, and they want to
  // step to it on their own.
  int number = 0;
  eventually([&] {
    number = errorOf([&] { platform.channel(1).waiting(); });
    return number != 0;
  });
  return number;
}

TEST(DeviceString, NamesThePortAndTheLineSettings) {
  const DeviceString tnc = parseDeviceString("COM1:9600,N,8,1,CS0,DS0,CD0");
  EXPECT_EQ(tnc.port, 1);
  EXPECT_EQ(tnc.baud, 9600);
  EXPECT_EQ(tnc.parity, 'N');
  EXPECT_EQ(tnc.dataBits, 8);
  EXPECT_EQ(tnc.stopBits, 1);
  // Letter case is ignored, and the parity letter comes back as a capital: "e" is stored as 'E'.
  const DeviceString gps = parseDeviceString("com2:4800,e,7,2");
  EXPECT_EQ(gps.port, 2);
  EXPECT_EQ(gps.baud, 4800);
  EXPECT_EQ(gps.parity, 'E');
  EXPECT_EQ(gps.dataBits, 7);
  EXPECT_EQ(gps.stopBits, 2);
  // Settings may be left out after the colon; the speed is then 300 baud.
  EXPECT_EQ(parseDeviceString("COM1:").baud, 300);
  // One fault per text: a port other than 1 or 2, another kind of device, no colon, a speed that
  // is no number, an unknown parity letter, 9 data bits, 3 stop bits, and nothing at all. Each
  // gives error 64.
  for (const char* bad : {"COM3:9600,N,8,1", "LPT1:", "COM1", "COM1:fast,N,8,1", "COM1:9600,X,8,1",
                          "COM1:9600,N,9,1", "COM1:9600,N,8,3", ""}) {
    EXPECT_EQ(errorOf([&] { parseDeviceString(bad); }), 64) << bad;
  }
}

// Channel 1 on a virtual clock with a device made of memory, so no test here waits for real bytes.
// The peer is attached in the constructor but the channel is left for the test to open. Members
// are destroyed in reverse order: the platform goes first, while the peer and the folder holding
// its log still exist.
class MemoryPeerTest : public ::testing::Test {
 protected:
  MemoryPeerTest() {
    PlatformOptions options;
    options.virtualClockStart = "2024-03-09 12:00:00";
    options.com1LogPath = folder / "com1.log";
    platform = std::make_unique<HeadlessPlatform>(options);
    platform->attachMemoryPeer(1, tnc);
  }
  test::TempFolder folder;
  std::shared_ptr<MemoryPeer> tnc = std::make_shared<MemoryPeer>();
  std::unique_ptr<HeadlessPlatform> platform;
};

TEST_F(MemoryPeerTest, BytesGoBothWaysUnchanged) {
  platform->openChannel(1, "COM1:9600,N,8,1,CS0,DS0,CD0", 2048);
  EXPECT_TRUE(tnc->attached());
  EXPECT_EQ(platform->channel(1).waiting(), 0);
  // The s suffix makes a std::string of the full length; a plain literal would end at the zero
  // byte. That gives 4 + 2 + 1 + 1 = 8 bytes waiting.
  tnc->send("cmd:\r\n\0\xff"s);
  EXPECT_EQ(platform->channel(1).waiting(), 8);
  EXPECT_EQ(platform->channel(1).read(4), "cmd:");
  // Asking for 10 with 4 left returns those 4: a read hands over what is there and does not wait
  // for the rest.
  EXPECT_EQ(platform->channel(1).read(10), "\r\n\0\xff"s);
  platform->channel(1).write("\x03MYCALL N0CALL\r");
  platform->channel(1).write("conv\r");
  EXPECT_EQ(tnc->takeWritten(), "\x03MYCALL N0CALL\rconv\r");
  EXPECT_EQ(tnc->takeWritten(), "");
  // The log is compared while the channel is still open, so written bytes must reach the file
  // without waiting for the close. Taking them from the peer does not remove them from the log.
  EXPECT_EQ(folder.read("com1.log"), "\x03MYCALL N0CALL\rconv\r");
  // A long run lets go of what it has taken: the peer keeps no copy.
  platform->channel(1).write("beacon\r");
  EXPECT_EQ(tnc->releaseWritten(), "beacon\r");
  EXPECT_EQ(tnc->written(), "");
  platform->closeChannel(1);
  EXPECT_FALSE(tnc->attached());
  EXPECT_EQ(errorOf([&] { platform->channel(1); }), 52);
}

TEST_F(MemoryPeerTest, APeerCanAnswerWhatTheStationWrites) {
  // The callback runs inside the station's write and sends from there, so the answer is already
  // waiting when write returns, with no idle in between. A peer that could not be sent to during
  // its own callback would break this.
  tnc->onWrite([this](std::string_view bytes) {
    if (bytes == "\x03") tnc->send("cmd:");
  });
  platform->openChannel(1, "COM1:9600,N,8,1", 2048);
  platform->channel(1).write("\x03");
  EXPECT_EQ(platform->channel(1).read(platform->channel(1).waiting()), "cmd:");
}

TEST_F(MemoryPeerTest, TheModemControlRegisterReachesThePeer) {
  platform->openChannel(1, "COM1:9600,N,8,1", 2048);
  SerialChannel& port = platform->channel(1);
  EXPECT_EQ(port.modemControl() & 3, 3);  // the port opens with DTR and RTS up
  // Bit 0 is DTR and bit 1 is RTS. Clearing bit 0 of 3 leaves 2, so the peer sees RTS alone.
  port.setModemControl(port.modemControl() & ~1);
  EXPECT_EQ(tnc->modemControl() & 3, 2);
  port.setModemControl(port.modemControl() | 3);
  EXPECT_EQ(tnc->modemControl() & 3, 3);
  // The state the port opens with is not recorded as a write; the two entries are the two calls
  // above.
  EXPECT_EQ(tnc->modemControlWrites().size(), 2u);
}

TEST_F(MemoryPeerTest, MoreThanTheBlockHoldsIsError69OnceAndTheBlockKeepsWhatFits) {
  platform->openChannel(1, "COM1:9600,N,8,1", 2048);
  std::string sent;
  for (int i = 0; i < 2100; ++i) sent += static_cast<char>('A' + i % 26);
  tnc->send(sent);
  // 2100 bytes meet a block of 2048: the first 2048 are kept, the last 52 are dropped, and the
  // look that finds this throws. The next look reports the full block normally.
  EXPECT_EQ(errorOf([&] { platform->channel(1).waiting(); }), 69);
  EXPECT_EQ(platform->channel(1).waiting(), 2048);
  EXPECT_EQ(platform->channel(1).read(2048), sent.substr(0, 2048));
  // Five waiting bytes, not 57, show that the dropped 52 were discarded and not held back until
  // there was room.
  tnc->send("after");
  EXPECT_EQ(platform->channel(1).waiting(), 5);
}

TEST_F(MemoryPeerTest, TheInstrumentChannelHoldsOnly1024) {
  auto gps = std::make_shared<MemoryPeer>();
  platform->attachMemoryPeer(2, gps);
  platform->openChannel(2, "COM2:4800,N,8,1", 1024);
  gps->send(std::string(1000, 'x'));
  EXPECT_EQ(platform->channel(2).waiting(), 1000);
  // 24 of these 100 bytes still fit beside the 1000 unread ones, which fills the block to 1024;
  // the other 76 are lost and reported as error 69.
  gps->send(std::string(100, 'y'));
  EXPECT_EQ(errorOf([&] { platform->channel(2).waiting(); }), 69);
  EXPECT_EQ(platform->channel(2).waiting(), 1024);
}

TEST_F(MemoryPeerTest, AHungUpDeviceIsError57OnceAndNeverHangs) {
  platform->openChannel(1, "COM1:9600,N,8,1", 2048);
  auto log = std::make_shared<std::ostringstream>();
  dynamic_cast<DeviceChannel&>(platform->channel(1)).setWriteLog(log);
  platform->channel(1).write("sent\r");
  tnc->send("partial");
  tnc->hangUp();
  EXPECT_EQ(errorOf([&] { platform->channel(1).waiting(); }), 57);
  EXPECT_EQ(platform->channel(1).waiting(), 0);
  EXPECT_EQ(errorOf([&] { platform->channel(1).write("lost\r"); }), 0);
  EXPECT_EQ(log->str(), "sent\r") << "the port's log holds what the device took";
  platform->idle(0.5f);
}

TEST_F(MemoryPeerTest, InstrumentLinesAndNumbers) {
  auto gps = std::make_shared<MemoryPeer>();
  platform->attachMemoryPeer(2, gps);
  platform->openChannel(2, "COM2:4800,N,8,1", 1024);
  SerialChannel& port = platform->channel(2);
  gps->send("$GPGGA,1,2\r\n$GPRMC,3");
  EXPECT_EQ(port.readLine(), "$GPGGA,1,2");
  EXPECT_EQ(errorOf([&] { port.readLine(); }), 57);  // no carriage return yet: nothing is taken
  gps->send(",4\r\n");
  EXPECT_EQ(port.readLine(), "\n$GPRMC,3,4");  // the line feed of the last line stays in front
  // A receiver that ends its lines with a carriage return or a line feed alone.
  gps->send("$GPVTG,5\r$GPGLL,6\n$GPGSA,7\n\n$GPGGA");
  EXPECT_EQ(port.readLine(), "\n$GPVTG,5");
  EXPECT_EQ(port.readLine(), "$GPGLL,6");
  EXPECT_EQ(port.readLine(), "$GPGSA,7");
  EXPECT_FALSE(port.lineWaiting());  // an empty line is a line feed in front of the next
  gps->send(",8\n");
  EXPECT_TRUE(port.lineWaiting());
  EXPECT_EQ(port.readLine(), "\n$GPGGA,8");
  gps->send("\n 12.5,-3\r\n7,");
  EXPECT_FLOAT_EQ(textValue(port.readNumberItem()), 12.5f);
  EXPECT_FLOAT_EQ(textValue(port.readNumberItem()), -3);
  EXPECT_FLOAT_EQ(textValue(port.readNumberItem()), 7);
  EXPECT_EQ(errorOf([&] { port.readNumberItem(); }), 57);
}

TEST_F(MemoryPeerTest, APortWhoseDeviceIsMemoryGetsAPeerOfItsOwn) {
  PlatformOptions options;
  options.com2Device = "memory";
  HeadlessPlatform other(options);
  // The peer comes into being when the port is opened, so a test has to open the channel before it
  // asks for the peer.
  EXPECT_EQ(other.memoryPeer(2), nullptr);
  other.openChannel(2, "COM2:4800,N,8,1", 1024);
  ASSERT_NE(other.memoryPeer(2), nullptr);
  other.memoryPeer(2)->send("x");
  EXPECT_EQ(other.channel(2).waiting(), 1);
}

TEST_F(MemoryPeerTest, TimedBytesArriveWhenTheVirtualClockGetsThere) {
  platform->openChannel(1, "COM1:9600,N,8,1", 2048);
  // Queued in the wrong order on purpose: arrival follows the time given, not the order of the
  // calls. Each idle(100) is cut short at the next arrival, first at 10 s and then at 30 s.
  tnc->sendAt(30, "late\r");
  tnc->sendAt(10, "early\r");
  platform->idle(100);
  EXPECT_DOUBLE_EQ(platform->runSeconds(), 10);
  EXPECT_EQ(platform->channel(1).read(100), "early\r");
  platform->idle(100);
  EXPECT_DOUBLE_EQ(platform->runSeconds(), 30);
  EXPECT_EQ(platform->channel(1).read(100), "late\r");
}

TEST(NoneDevice, TakesWritesAndNeverReceives) {
  PlatformOptions options;
  options.com1Device = "none";
  options.virtualClockStart = "2024-03-09 12:00:00";
  HeadlessPlatform platform(options);
  platform.openChannel(1, "COM1:9600,N,8,1,CS0,DS0,CD0", 2048);
  platform.channel(1).write("anything\r");
  platform.idle(60);
  EXPECT_EQ(platform.channel(1).waiting(), 0);
  // With no device behind the port, the register still keeps the value that was set.
  platform.channel(1).setModemControl(2);
  EXPECT_EQ(platform.channel(1).modemControl(), 2);
}

TEST(ReplayDevice, ChunksParseWithTheirEscapes) {
  // The comment line and the empty line give no chunk, the others come out sorted by time. A line
  // may end in CR LF without the CR joining the text, and "1" with nothing after its tab stays as
  // a chunk with empty text.
  const std::vector<ReplayChunk> chunks =
      parseReplayText("# a comment\n2.5\tN0CALL>VELT:hi\\r\\n\n\n0\t\\x03\\t\\\\\r\n1\t\n");
  ASSERT_EQ(chunks.size(), 3u);
  EXPECT_EQ(chunks[0].runSeconds, 0);
  EXPECT_EQ(chunks[0].text, "\x03\t\\");
  EXPECT_EQ(chunks[1].runSeconds, 1);
  EXPECT_EQ(chunks[1].text, "");
  EXPECT_EQ(chunks[2].runSeconds, 2.5);
  EXPECT_EQ(chunks[2].text, "N0CALL>VELT:hi\r\n");
  // In order: no tab, a time that is no number, a negative time, an unknown escape, a hex escape
  // with one digit, and a backslash with nothing after it. A bad file is error 57, the number for
  // a device that cannot be used, where a malformed device string gives 64.
  for (const char* bad :
       {"1 no tab\n", "x\ttext\n", "-1\ttext\n", "1\tbad \\q\n", "1\t\\x4\n", "1\tends \\\n"}) {
    EXPECT_EQ(errorOf([&] { parseReplayText(bad); }), 57) << bad;
  }
}

TEST(ReplayDevice, EachChunkArrivesAtItsTimeOnTheVirtualClock) {
  test::TempFolder folder;
  folder.write("traffic.txt", "5\tW1AW>VELT:one\\r\n12.5\tW1AW>VELT:two\\r\n12.5\tmore\n");
  PlatformOptions options;
  options.com1Device = "replay:" + (folder / "traffic.txt");
  options.virtualClockStart = "2024-03-09 23:59:58";
  HeadlessPlatform platform(options);
  platform.openChannel(1, "COM1:9600,N,8,1", 2048);
  SerialChannel& port = platform.channel(1);
  EXPECT_EQ(port.waiting(), 0);
  EXPECT_EQ(port.nextArrivalRunSeconds(), 5);
  platform.idle(3);
  EXPECT_EQ(port.waiting(), 0);
  platform.idle(60);  // the clock jumps to the arrival, not past it
  EXPECT_DOUBLE_EQ(platform.runSeconds(), 5);
  EXPECT_EQ(port.read(port.waiting()), "W1AW>VELT:one\r");
  // Five seconds after 23:59:58 the clock has passed midnight and reads 00:00:03.
  EXPECT_EQ(platform.timeText(), "00:00:03");
  platform.idle(60);
  EXPECT_DOUBLE_EQ(platform.runSeconds(), 12.5);
  // Two chunks share the time 12.5, so one jump brings both, joined in file order.
  EXPECT_EQ(port.read(port.waiting()), "W1AW>VELT:two\rmore");
  // A negative time means that no further arrival is planned.
  EXPECT_LT(port.nextArrivalRunSeconds(), 0);
  port.write("ignored\r");
}

TEST(ReplayDevice, AFileOutOfTimeOrderStillArrivesInTimeOrder) {
  // Legend: the file; the text waiting after 20 s. A file in order is read as the run goes, one
  // out of order is sorted first; both arrive the same way.
  const std::pair<const char*, const char*> cases[] = {
      {"1\ta\n# note\n2\tb\n\n2\tc\n30\tlate\n", "abc"},
      {"2\tb\n1\ta\n30\tlate\n2\tc\n", "abc"},
  };
  for (const auto& [file, arrived] : cases) {
    test::TempFolder folder;
    folder.write("traffic.txt", file);
    PlatformOptions options;
    options.com1Device = "replay:" + (folder / "traffic.txt");
    options.virtualClockStart = "2024-03-09 12:00:00";
    HeadlessPlatform platform(options);
    platform.openChannel(1, "COM1:9600,N,8,1", 2048);
    SerialChannel& port = platform.channel(1);
    // Known as soon as the port is open, before any time has passed. In the second file the line
    // for 1 s stands after the one for 2 s, so its first line alone would give the wrong answer.
    EXPECT_EQ(port.nextArrivalRunSeconds(), 1) << file;
    while (platform.runSeconds() < 20) platform.idle(20);
    // The idle above may stop at each arrival, hence the loop up to 20 s. In the second file b and
    // c share the time 2 with another line between them; sorting has to keep their file order to
    // give "abc".
    EXPECT_EQ(port.read(port.waiting()), arrived) << file;
    EXPECT_EQ(port.nextArrivalRunSeconds(), 30) << file;
  }
}

// Channel 1 on a real pseudo-terminal: the test holds the master end as the device, and the
// station opens the slave by its path like any serial port. The channel is already open when a
// test body starts. A test that closes the master itself must set it to -1, or TearDown would
// close that number a second time.
class PtyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    int slave = -1;
    char name[256];
    ASSERT_EQ(::openpty(&master, &slave, name, nullptr, nullptr), 0);
    ::close(slave);  // the station opens the slave itself, by its name
    PlatformOptions options;
    options.com1Device = name;
    options.com1LogPath = folder / "com1.log";
    platform = std::make_unique<HeadlessPlatform>(options);
    platform->openChannel(1, "COM1:9600,N,8,1,CS0,DS0,CD0", 2048);
  }
  void TearDown() override {
    // The station goes first, so it closes its end in the ordinary way and does not see its device
    // vanish during clean-up.
    platform.reset();
    if (master >= 0) ::close(master);
  }
  test::TempFolder folder;
  int master = -1;
  std::unique_ptr<HeadlessPlatform> platform;
};

TEST_F(PtyTest, RawBytesGoBothWays) {
  // Raw mode: no echo, no CR/LF translation, control characters pass.
  const std::string toStation = "cmd:\r\n\x03\x11\x13\x7f\x1a\xff\0end"s;
  // A terminal in its usual mode would act on several of these bytes: 0x03 interrupts, 0x11 and
  // 0x13 start and stop the output, 0x7f erases and 0x1a suspends. Their arrival in place is the
  // proof of raw mode.
  writeAll(master, toStation);
  ASSERT_EQ(waitFor(*platform, 1, static_cast<int>(toStation.size())),
            static_cast<int>(toStation.size()));
  EXPECT_EQ(platform->channel(1).read(static_cast<int>(toStation.size())), toStation);
  const std::string fromStation = "\x03MYCALL N0CALL\rconv\r\n\x11\x13\0\xfe"s;
  platform->channel(1).write(fromStation);
  EXPECT_EQ(readFrom(master, fromStation.size()), fromStation);
  EXPECT_EQ(folder.read("com1.log"), fromStation);
}

TEST_F(PtyTest, OverflowOfThe2048BlockIsError69OnceAndKeepsWhatFits) {
  std::string sent;
  for (int i = 0; i < 3000; ++i) sent += static_cast<char>('a' + i % 26);
  writeAll(master, sent);
  // Let every byte cross the pty first, so that they all reach the block at one look.
  const int fd = platform->channel(1).pollDescriptor();
  int queued = 0;
  eventually([&] {
    ::ioctl(fd, FIONREAD, &queued);
    return queued >= 3000;
  });
  ASSERT_EQ(queued, 3000);
  EXPECT_EQ(errorOf([&] { platform->channel(1).waiting(); }), 69);
  EXPECT_EQ(platform->channel(1).waiting(), 2048);
  EXPECT_EQ(platform->channel(1).read(2048), sent.substr(0, 2048));
  EXPECT_EQ(platform->channel(1).waiting(), 0);  // the excess is gone
}

TEST_F(PtyTest, TheOtherSideVanishingIsError57AndTheChannelGoesQuiet) {
  writeAll(master, "last words");
  // The wait does more than count: it brings the ten bytes into the station's block before the
  // master closes, which is why they outlive the device.
  ASSERT_EQ(waitFor(*platform, 1, 10), 10);
  ::close(master);
  master = -1;
  EXPECT_EQ(errorOf([&] { platform->channel(1).waiting(); }), 57);
  EXPECT_EQ(platform->channel(1).waiting(), 10);  // what arrived before stays readable
  EXPECT_EQ(platform->channel(1).read(10), "last words");
  EXPECT_EQ(errorOf([&] { platform->channel(1).write("nobody\r"); }), 0);
  // No descriptor is offered for a lost device, so nothing goes on polling a dead one.
  EXPECT_EQ(platform->channel(1).pollDescriptor(), -1);
  platform->idle(0.01f);
}

TEST_F(PtyTest, AVanishedDeviceIsNamedOnTheTerminalOnce) {
  ::close(master);
  master = -1;
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(errorOf([&] { platform->channel(1).waiting(); }), 57);
  EXPECT_EQ(platform->channel(1).waiting(), 0);
  platform->channel(1).write("nobody\r");
  // The look after the loss and the write add nothing to the terminal; the one line comes from the
  // look that threw.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "velt: COM1: the serial device has gone away (reopening it)\n");
}

TEST_F(PtyTest, APtyHasNoModemLinesSoTheRegisterIsKeptInMemory) {
  SerialChannel& port = platform->channel(1);
  EXPECT_EQ(port.modemControl(), openedModemControl);
  port.setModemControl(openedModemControl & ~dtrBit);
  EXPECT_EQ(port.modemControl(), openedModemControl & ~dtrBit);
  port.setModemControl(port.modemControl() | dtrBit | rtsBit);
  EXPECT_EQ(port.modemControl() & 3, 3);
}

// Every way a port can fail to open: the error number the station's trap sees, and whether the
// channel stays to be reopened (a device that may yet appear) or is refused for good. A file or
// folder named as the port is left as it was.
TEST(OpenFailure, EachDeviceThatCannotBeOpenedGivesItsErrorNumber) {
  test::TempFolder folder;
  folder.write("CFIG501.VLT", "N0CALL\r\nCOM1:\r\n");
  const std::string closedPort = "tcp:127.0.0.1:" + std::to_string(test::freeLoopbackPort());
  const std::string com1 = "COM1:9600,N,8,1";
  struct Case {
    std::string device;  // what --com1 names
    std::string port;    // the port text the station opens
    int channel;
    int error;
    bool reopened;  // the channel stays, to be opened again later
  };
  const Case cases[] = {
      {"replay:/nonexistent/velt/traffic.txt", com1, 1, 57, false},
      {"/dev/velt-no-such-port", com1, 1, 57, true},
      {"/dev/velt-no-such-port", "COM3:9600,N,8,1", 1, 64, false},
      {"/dev/velt-no-such-port", com1, 3, 52, false},
      {folder / "CFIG501.VLT", com1, 1, 57, false},
      {folder.path(), com1, 1, 57, false},
      // The null device swallows everything and is always readable: it is refused like a file.
      {"/dev/null", com1, 1, 57, false},
      {closedPort, com1, 1, 57, true},
      {"tcp:nohostport", com1, 1, 64, false},
      {"kiss:", com1, 1, 64, false},
      {"kiss:/dev/ttyUSB0@", com1, 1, 64, false},
      {"kiss:/dev/ttyUSB0@fast", com1, 1, 64, false},
      {"kiss:@9600", com1, 1, 64, false},
      {"kiss-tcp:nohostport", com1, 1, 64, false},
      {"kiss-tcp:", com1, 1, 64, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.device + " as " + c.port + " on channel " + std::to_string(c.channel));
    PlatformOptions options;
    options.com1Device = c.device;
    HeadlessPlatform platform(options);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(errorOf([&] { platform.openChannel(c.channel, c.port, 2048); }), c.error);
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(platform.channelOpen(c.channel), c.reopened);
  }
  EXPECT_EQ(folder.read("CFIG501.VLT"), "N0CALL\r\nCOM1:\r\n");
}

TEST(OpenFailure, TheReasonIsToldOnTheTerminalOnceHoweverOftenTheOpenIsRetried) {
  test::TempFolder folder;
  folder.write("traffic.txt", "1\tW1AW>VELT:one\\r\nno tab here\n");
  PlatformOptions options;
  options.com1Device = "replay:" + (folder / "traffic.txt");
  options.com2Device = "/dev/velt-no-such-port";
  HeadlessPlatform platform(options);
  ::testing::internal::CaptureStderr();
  // Both opens throw on every attempt, yet each reason is printed once. The replay message lacks
  // "(reopening it)", because a file that does not parse is not tried again by the station, while
  // the missing device is.
  for (int attempt = 0; attempt < 3; ++attempt) {
    EXPECT_EQ(errorOf([&] { platform.openChannel(1, "COM1:9600,N,8,1", 2048); }), 57);
    EXPECT_EQ(errorOf([&] { platform.openChannel(2, "COM2:4800,N,8,1", 1024); }), 57);
  }
  const std::string told = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(told,
            "velt: COM1: replay file line 2: no tab after the seconds\n"
            "velt: COM2: cannot open /dev/velt-no-such-port: No such file or directory "
            "(reopening it)\n");
}

// A listener on the loopback address that plays the remote end. It accepts nothing by itself: the
// station's connect completes in the listen queue, so a test can open the channel first and call
// accept afterwards on the same thread. As with the pty, a descriptor closed by a test is set to
// -1 so that TearDown leaves it alone.
class TcpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    listener = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 1), 0);
    // The address was bound with port 0, which lets the system pick a free port; asking for the
    // name afterwards is how the test learns which one.
    socklen_t length = sizeof address;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
  }
  void TearDown() override {
    if (peer >= 0) ::close(peer);
    if (listener >= 0) ::close(listener);
  }
  int listener = -1, peer = -1, port = 0;
};

TEST_F(TcpTest, BytesGoBothWaysAndAClosedConnectionIsError57) {
  PlatformOptions options;
  // The device follows the port in the device string, not the channel number: channel 1 is opened
  // on "COM2:" and therefore uses com2Device.
  options.com2Device = "tcp:127.0.0.1:" + std::to_string(port);
  HeadlessPlatform platform(options);
  platform.openChannel(1, "COM2:9600,N,8,1", 2048);
  peer = ::accept(listener, nullptr, nullptr);
  ASSERT_GE(peer, 0);
  writeAll(peer, "N0CALL>VELT:hello\r");
  ASSERT_EQ(waitFor(platform, 1, 18), 18);
  EXPECT_EQ(platform.channel(1).read(18), "N0CALL>VELT:hello\r");
  platform.channel(1).write("conv\r");
  EXPECT_EQ(readFrom(peer, 5), "conv\r");
  // A socket has no modem lines, so the register is simply remembered.
  platform.channel(1).setModemControl(0);
  EXPECT_EQ(platform.channel(1).modemControl(), 0);
  ::close(peer);
  peer = -1;
  int number = 0;
  // The close takes a moment to cross even on loopback, so the first looks may still succeed. The
  // loop stops at the first error, which keeps the number before a later, quiet look could replace
  // it with 0.
  eventually([&] {
    number = errorOf([&] { platform.channel(1).waiting(); });
    if (number != 0) return true;
    platform.idle(0.01f);
    return false;
  });
  EXPECT_EQ(number, 57);
  EXPECT_EQ(platform.channel(1).waiting(), 0);
}

TEST_F(TcpTest, WhatTheBlockCannotTakeWaitsInTheKernelAndNothingIsLost) {
  PlatformOptions options;
  options.com1Device = "tcp:127.0.0.1:" + std::to_string(port);
  HeadlessPlatform platform(options);
  platform.openChannel(1, "COM1:9600,N,8,1", 2048);
  peer = ::accept(listener, nullptr, nullptr);
  ASSERT_GE(peer, 0);
  std::string sent;
  for (int line = 0; line < 1000; ++line) sent += "K1ABC>VELT:line " + std::to_string(line) + "\r";
  writeAll(peer, sent);
  // Ten times the block: it holds 2048 at most, is never overrun, and a full block is not watched
  // by the wait (what the kernel holds would wake it at once).
  SerialChannel& channel = platform.channel(1);
  std::string got;
  eventually([&] {
    const int waiting = channel.waiting();
    EXPECT_LE(waiting, 2048);
    if (waiting == 2048) {
      EXPECT_FALSE(channel.takesInput());
    }
    got += channel.read(waiting);
    if (got.size() >= sent.size()) return true;
    platform.idle(0.01f);
    return false;
  });
  EXPECT_EQ(got, sent);
}

TEST_F(TcpTest, ARefusedConnectionIsToldWithItsReason) {
  ::close(listener);
  listener = -1;
  PlatformOptions options;
  options.com1Device = "tcp:127.0.0.1:" + std::to_string(port);
  HeadlessPlatform platform(options);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(errorOf([&] { platform.openChannel(1, "COM1:9600,N,8,1", 2048); }), 57);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "velt: COM1: cannot connect to 127.0.0.1:" + std::to_string(port) +
                ": Connection refused (reopening it)\n");
}

}  // namespace
}  // namespace velt

namespace velt {
namespace {

// Reopening: a device that has gone away is tried again 1, 2, 4, 8, 16 and then every 30 s.
TEST_F(MemoryPeerTest, AGoneDeviceIsReopenedWithADoublingBackOffAndTheStateIsTold) {
  platform->openChannel(1, "COM1:9600,N,8,1", 2048);
  ::testing::internal::CaptureStderr();
  tnc->hangUp();
  EXPECT_EQ(errorOf([&] { platform->channel(1).waiting(); }), 57);
  EXPECT_EQ(platform->titleText(), "VELT - COM1 lost, reopening");
  std::vector<double> attempts;
  // Taken right after the look that noticed the loss, since the first delay counts from there.
  double last = platform->runSeconds();
  for (int i = 0; i < 8; ++i) {
    platform->idle(1000);  // each wait ends at the next attempt: no spinning in between
    attempts.push_back(platform->runSeconds() - last);
    last = platform->runSeconds();
  }
  // The delay doubles until it would pass 30 s: after 16 comes 30, not 32. The attempts fall 1, 3,
  // 7, 15, 31, 61, 91 and 121 s after the loss.
  EXPECT_EQ(attempts, (std::vector<double>{1, 2, 4, 8, 16, 30, 30, 30}));
  // Plugging in does not reconnect the station by itself; the bytes sent here wait until its next
  // attempt succeeds, and then all five are there.
  tnc->plugIn();
  tnc->send("back\r");
  platform->idle(1000);
  EXPECT_EQ(platform->channel(1).waiting(), 5);
  EXPECT_EQ(platform->channel(1).read(5), "back\r");
  EXPECT_EQ(platform->titleText(), "VELT");
  platform->channel(1).write("again\r");
  EXPECT_EQ(tnc->takeWritten(), "again\r");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "velt: COM1: the memory peer hung up (reopening it)\n"
            "velt: COM1: reopened\n");
  // Gone again: the back-off starts over at one second.
  tnc->hangUp();
  EXPECT_EQ(errorOf([&] { platform->channel(1).waiting(); }), 57);
  last = platform->runSeconds();
  platform->idle(1000);
  EXPECT_DOUBLE_EQ(platform->runSeconds() - last, 1);
}

TEST(Reopening, ADeviceMissingAtStartUpIsOpenedOnceItAppears) {
  test::TempFolder folder;
  // The station is given the path of a link that does not exist yet. The test later points that
  // link at one pty and then at another, so the same device name can vanish and come back.
  const std::string link = folder / "tnc-link";
  PlatformOptions options;
  options.virtualClockStart = "2024-03-09 12:00:00";
  options.com1Device = link;
  HeadlessPlatform platform(options);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(errorOf([&] { platform.openChannel(1, "COM1:9600,N,8,1", 2048); }), 57);
  // The open threw 57, but the channel exists all the same, in the lost state: it reads as empty
  // and is tried again while time passes.
  ASSERT_TRUE(platform.channelOpen(1));
  EXPECT_EQ(platform.channel(1).waiting(), 0);
  EXPECT_EQ(platform.titleText(), "VELT - COM1 lost, reopening");
  platform.idle(1000);
  platform.idle(1000);  // two attempts fail quietly
  int master = -1, slave = -1;
  char name[256];
  ASSERT_EQ(::openpty(&master, &slave, name, nullptr, nullptr), 0);
  ::close(slave);
  ASSERT_EQ(::symlink(name, link.c_str()), 0);
  platform.idle(1000);
  platform.channel(1).waiting();  // the attempt is made at the next look
  EXPECT_EQ(platform.titleText(), "VELT");
  writeAll(master, "hello\r");
  // The six bytes are counted but left in the block; the read further down, after the master has
  // closed, takes them.
  EXPECT_EQ(waitFor(platform, 1, 6), 6);
  platform.channel(1).write("conv\r");
  EXPECT_EQ(readFrom(master, 5), "conv\r");
  // The TNC program restarts: the old pty goes, a new one takes the link's name.
  ::close(master);
  // The leftover "hello\r" is read first, so that the final read finds "again\r" alone. Both calls
  // stand in one action because the error counts from whichever of them notices the loss.
  EXPECT_EQ(errorOf([&] {
              platform.channel(1).read(6);
              platform.channel(1).waiting();
            }),
            57);
  ASSERT_EQ(::openpty(&master, &slave, name, nullptr, nullptr), 0);
  ::close(slave);
  ::unlink(link.c_str());
  // The old link has to be removed before this, since symlink fails on a name that exists.
  ASSERT_EQ(::symlink(name, link.c_str()), 0);
  platform.idle(1000);
  platform.channel(1).waiting();
  writeAll(master, "again\r");
  EXPECT_EQ(waitFor(platform, 1, 6), 6);
  EXPECT_EQ(platform.channel(1).read(6), "again\r");
  ::close(master);
  const std::string told = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(told, "velt: COM1: cannot open " + link +
                      ": No such file or directory (reopening it)\n"
                      "velt: COM1: reopened\n"
                      "velt: COM1: the serial device has gone away (reopening it)\n"
                      "velt: COM1: reopened\n");
}

TEST_F(TcpTest, ADroppedFeedIsConnectedAgain) {
  PlatformOptions options;
  options.virtualClockStart = "2024-03-09 12:00:00";
  options.com1Device = "tcp:127.0.0.1:" + std::to_string(port);
  HeadlessPlatform platform(options);
  platform.openChannel(1, "COM1:9600,N,8,1", 2048);
  peer = ::accept(listener, nullptr, nullptr);
  ASSERT_GE(peer, 0);
  ::close(peer);
  // Waits in real time for the close to arrive while the virtual clock is left alone, so that the
  // idle after it leads to the first reopening attempt.
  ASSERT_EQ(errorOnceTheConnectionHasClosed(platform), 57);
  platform.idle(1000);
  platform.channel(1).waiting();  // the attempt connects (the listener's backlog takes it)
  ASSERT_EQ(platform.titleText(), "VELT");
  // The listener stayed open throughout, and this second accept picks up the new connection, which
  // is a different one from that closed above.
  peer = ::accept(listener, nullptr, nullptr);
  ASSERT_GE(peer, 0);
  writeAll(peer, "feed\r");
  int waiting = 0;
  eventually([&] {
    waiting = platform.channel(1).waiting();
    return waiting >= 5;
  });
  EXPECT_EQ(waiting, 5);
}

TEST_F(PtyTest, ADeviceHeldByAnotherProgramIsRefusedSayingSo) {
  // The station holds its device: another program's lock attempt fails.
  const std::string name = ::ptsname(master);
  // O_NOCTTY keeps the pty from becoming the test's controlling terminal. The open itself may be
  // refused while the station holds the device, and that is accepted too; the lock is tested when
  // it succeeds.
  const int other = ::open(name.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (other >= 0) {
    EXPECT_NE(::flock(other, LOCK_EX | LOCK_NB), 0);
    ::close(other);
  }
  // The station has to let go first, or the lock below could not be taken. A flock belongs to the
  // open file and not to the process, which is why one test can play both programs.
  platform->closeChannel(1);
  // Another program holds it: the station says so.
  const int holder = ::open(name.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(errorOf([&] { platform->openChannel(1, "COM1:9600,N,8,1", 2048); }), 57);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "velt: COM1: " + name + " is in use by another program (reopening it)\n");
  ::close(holder);
}

TEST(PosixDevice, ADeviceThatNeverStopsDeliveringKeepsTheBlockAndMemoryBounded) {
  // A pipe of the test's own that a thread keeps full. (The system's zero device would do the
  // same, but it is one device for every program: a station test running beside this one holds
  // its lock, and the port is refused as in use.)
  test::TempFolder folder;
  const std::string endless = folder / "endless";
  ASSERT_EQ(::mkfifo(endless.c_str(), 0600), 0);
  // Opened for reading and writing so that the open succeeds before the station has opened its
  // end, and so that the pipe keeps a reader when the station leaves. Non-blocking makes a full
  // pipe return an error, which is what ends topUp.
  const int feed = ::open(endless.c_str(), O_RDWR | O_NONBLOCK);
  ASSERT_GE(feed, 0);
  const std::string zeros(4096, '\0');
  const auto topUp = [&] {
    while (::write(feed, zeros.data(), zeros.size()) > 0) {
    }
  };
  topUp();  // full before the station's first look
  std::atomic<bool> done{false};
  std::thread feeder([&] {
    while (!done) {
      // Waits at most 10 ms for room, so the thread sees done soon after it is set and does not
      // spin on a full pipe.
      pollfd room{feed, POLLOUT, 0};
      if (::poll(&room, 1, 10) > 0) topUp();
    }
  });
  {
    // The inner scope destroys the platform while the feeder is still running, so the station has
    // a live device up to its own close.
    PlatformOptions options;
    options.com1Device = endless;
    HeadlessPlatform platform(options);
    platform.openChannel(1, "COM1:9600,N,8,1", 2048);
    int overflows = 0;
    for (int pass = 0; pass < 2000; ++pass) {
      int waiting = 0;
      // When the look throws, waiting keeps its 0 and the bound below holds trivially; the looks
      // that do not throw are the ones that test it.
      if (errorOf([&] { waiting = platform.channel(1).waiting(); }) == 69) ++overflows;
      EXPECT_LE(waiting, 2048);
      // Taking 1000 bytes every second pass makes room again, so the block is filled and overrun
      // repeatedly, not just once at the start.
      if (pass % 2 == 0) platform.channel(1).read(1000);
    }
    EXPECT_GT(overflows, 0);
  }
  // The order matters: the thread is told to stop and joined before the descriptor it polls is
  // closed, and a thread still joinable at its destruction would end the whole program.
  done = true;
  feeder.join();
  ::close(feed);
}

}  // namespace
}  // namespace velt

// The KISS devices: the station speaks TNC-2 text on its port while KISS frames pass on the serial
// line or TCP connection behind it.
namespace velt {
namespace {

// What the station reads once count characters are waiting (or once the patience ran out: the
// TCP peer's bytes arrive in real time even on the virtual clock).
std::string stationReads(Platform& platform, int count) {
  // Takes everything waiting, which may be more than count. Unlike waitFor it does not idle, so
  // the virtual clock is not moved on by the wait.
  int waiting = 0;
  eventually([&] {
    waiting = platform.channel(1).waiting();
    return waiting >= count;
  });
  return platform.channel(1).read(waiting);
}

// Builds the expected bytes in three steps: the text line is parsed, encoded as an AX.25 frame and
// wrapped for KISS. The parse result is used unchecked, so the text must be a well-formed frame
// line.
std::string kissOf(const char* text) {
  return ax25::kissEncode(ax25::encodeFrame(*ax25::parseTextFrame(text, nullptr)).value());
}

// A whole KISS frame: 0xC0 at both ends, command 1 for the transmit delay, and 0x1E, which is 30.
constexpr const char* txDelay30 = "\xC0\x01\x1E\xC0";
// The literal is split after "\x03" because a hex escape takes every hex digit that follows:
// joined, the A of AUTOLF would become part of the number.
constexpr const char* stationSetUp =
    "\x03"
    "AUTOLF off\rEcho off\rMYCALL N0VLT\rUN VELT via RELAY\rconv\r";
// The answers change as the settings take hold. The first command is echoed with CR LF, the next
// line ends in a bare CR because AUTOLF is off, and after Echo off the commands no longer appear.
// UN gives a prompt alone, and conv gives nothing.
constexpr const char* setUpAnswers =
    "AUTOLF off\r\nAUTOLF   was ON\rcmd:Echo off\rECHO     was ON\rcmd:MYCALL   was NOCALL\rcmd:"
    "cmd:";

TEST_F(TcpTest, TheStationSpeaksTnc2TextWhileKissFramesPass) {
  PlatformOptions options;
  options.virtualClockStart = "2024-03-09 12:00:00";
  options.com1Device = "kiss-tcp:127.0.0.1:" + std::to_string(port);
  HeadlessPlatform platform(options);
  platform.openChannel(1, "COM1:9600,N,8,1", 2048);
  peer = ::accept(listener, nullptr, nullptr);
  ASSERT_GE(peer, 0);
  EXPECT_EQ(readFrom(peer, 4), txDelay30);

  platform.channel(1).write(stationSetUp);
  EXPECT_EQ(stationReads(platform, static_cast<int>(std::string(setUpAnswers).size())),
            setUpAnswers);
  platform.channel(1).write("hello\r");
  const std::string sent = kissOf("N0VLT>VELT,RELAY:hello");
  EXPECT_EQ(readFrom(peer, sent.size()), sent);
  writeAll(peer, kissOf("K1ABC-9>VELT,N2GH*,WIDE2-1:!3856.00N/07702.00W-"));
  EXPECT_EQ(stationReads(platform, 44), "K1ABC-9>VELT,N2GH*,WIDE2-1:!3856.00N/07702.00W-\r");

  // The modem's connection drops: error 57 once, then it is made again a second later, told
  // TXDELAY again, and the TNC keeps its settings.
  ::close(peer);
  peer = -1;
  ::testing::internal::CaptureStderr();
  ASSERT_EQ(errorOnceTheConnectionHasClosed(platform), 57);
  EXPECT_EQ(platform.titleText(), "VELT - COM1 lost, reopening");
  platform.idle(1000);
  platform.channel(1).waiting();
  EXPECT_EQ(platform.titleText(), "VELT");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "velt: COM1: the KISS TNC has gone away (reopening it)\nvelt: COM1: reopened\n");
  peer = ::accept(listener, nullptr, nullptr);
  ASSERT_GE(peer, 0);
  EXPECT_EQ(readFrom(peer, 4), txDelay30);
  platform.channel(1).write("again\r");
  const std::string again = kissOf("N0VLT>VELT,RELAY:again");
  EXPECT_EQ(readFrom(peer, again.size()), again);
}

TEST_F(TcpTest, AModemSpeakingSomethingElseIsToldOnce) {
  PlatformOptions options;
  options.com1Device = "kiss-tcp:127.0.0.1:" + std::to_string(port);
  HeadlessPlatform platform(options);
  platform.openChannel(1, "COM1:9600,N,8,1", 2048);
  peer = ::accept(listener, nullptr, nullptr);
  ASSERT_GE(peer, 0);
  ::testing::internal::CaptureStderr();
  // Two proper KISS frames whose contents are plain text and not AX.25 addresses. Both are dropped
  // with a single message, and the valid frame after them still comes through.
  writeAll(peer, ax25::kissEncode("K1ABC>VELT:hello") + ax25::kissEncode("again"));
  writeAll(peer, kissOf("K1ABC>VELT:hi"));
  EXPECT_EQ(stationReads(platform, 14), "K1ABC>VELT:hi\r\n");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "velt: the KISS TNC sent a frame that is not AX.25 (an address field without an end); "
            "such frames are not shown\n");
}

TEST(KissSerial, ASerialKissTncGetsFramesWithTheirEscapes) {
  int master = -1, slave = -1;
  char name[256];
  ASSERT_EQ(::openpty(&master, &slave, name, nullptr, nullptr), 0);
  ::close(slave);
  PlatformOptions options;
  // The device text carries a speed of its own, 19200 after the @, beside the 4800 of the device
  // string; the port has to open with both given.
  options.com1Device = "kiss:"s + name + "@19200";
  HeadlessPlatform platform(options);
  platform.openChannel(1, "COM1:4800,N,8,1", 2048);
  EXPECT_EQ(readFrom(master, 4), txDelay30);
  // The data holds the two bytes that have a meaning in KISS: 0xC0 ends a frame and 0xDB starts an
  // escape. No path was set here, so the frame goes to CQ.
  platform.channel(1).write("E OFF\rAUTOLF OFF\rMY N0VLT\rK\r\xC0\xDB\r");
  const std::string sent = kissOf("N0VLT>CQ:\xC0\xDB");
  EXPECT_EQ(readFrom(master, sent.size()), sent);
  // Checks the expected frame itself: 0xC0 must become DB DC and 0xDB must become DB DD. The
  // comparison above uses the same encoder on both sides and would pass even if neither escaped.
  EXPECT_NE(sent.find("\xDB\xDC\xDB\xDD"), std::string::npos);
  ::close(master);
}

}  // namespace
}  // namespace velt
