// The shared channel of velt-tnc: several TNCs of this machine hear each other and digipeat for
// each other; other channels and the TNC itself do not hear its frames.
#include "tnc/shared_channel.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "ax25/monitor_format.h"
#include "ax25/tnc_commands.h"
#include "ax25/recording_channel.h"

namespace velttnc {
namespace {

using velt::ax25::testing::RecordingChannel;
using velt::ax25::testing::RecordingListener;

// A channel name of this test program only, so that tests running at the same time keep apart.
std::string testChannel(const std::string& what) {
  return "test-" + std::to_string(getpid()) + "-" + what;
}

Frame frame(const char* text) {
  auto parsed = parseTextFrame(text, nullptr);
  EXPECT_TRUE(parsed) << text;
  return parsed.value_or(Frame{});
}

TEST(SharedChannel, EveryOtherStationOfTheChannelHearsATransmission) {
  RecordingChannel localA, localB, localC, localOther;
  const std::string name = testChannel("hear");
  SharedChannel a(name, localA), b(name, localB), c(name, localC);
  SharedChannel other(testChannel("elsewhere"), localOther);
  a.transmit(frame("K1ABC>VELT,RELAY:!4903.50N/07201.75W-"), 3);
  // The local channel still logs it (and lets its scripted digipeaters repeat it).
  EXPECT_EQ(localA.transmitted, std::vector<std::string>{"K1ABC>VELT,RELAY:!4903.50N/07201.75W-"});
  RecordingListener heardA, heardB, heardC, heardOther;
  a.deliverDue(4, heardA);
  b.deliverDue(4, heardB);
  c.deliverDue(4, heardC);
  other.deliverDue(4, heardOther);
  EXPECT_TRUE(heardA.events.empty()) << "a TNC does not hear itself";
  EXPECT_EQ(heardB.events,
            std::vector<std::string>{"4 heard K1ABC>VELT,RELAY:!4903.50N/07201.75W-"});
  EXPECT_EQ(heardC.events, heardB.events);
  EXPECT_TRUE(heardOther.events.empty());
}

TEST(SharedChannel, TwoTncsTalkAndDigipeatForEachOther) {
  RecordingChannel localA, localB;
  const std::string name = testChannel("digi");
  SharedChannel channelA(name, localA), channelB(name, localB);
  TncCommandInterpreter a(TncStyle::tnc2, channelA, 0), b(TncStyle::aea, channelB, 0);
  a.computerBytes("ECHO OFF\rMYCALL K1ABC\rUN VELT VIA RELAY\rCONV\r", 0);
  b.computerBytes("ECHO OFF\rMYCALL K2DEF\rMYALIAS RELAY\r", 0);
  a.takeOutput();
  b.takeOutput();
  a.computerBytes("hello\r", 1);
  // B hears A direct and shows it in its own (AEA) form, then repeats it as RELAY.
  channelB.deliverDue(1, b);
  EXPECT_EQ(b.takeOutput(), "K1ABC*>RELAY>VELT:hello\r\n");
  EXPECT_EQ(localB.transmitted, std::vector<std::string>{"K1ABC>VELT,RELAY*:hello"});
  // A hears its frame back through the digipeater; nobody repeats it again.
  channelA.deliverDue(2, a);
  EXPECT_EQ(a.takeOutput(), "K1ABC>VELT,RELAY*:hello\r\n");
  channelB.deliverDue(2, b);
  EXPECT_EQ(b.takeOutput(), "");
  EXPECT_EQ(localA.transmitted.size(), 1u);
}

TEST(SharedChannel, ASocketLeftBehindIsClearedAndNoiseIsIgnored) {
  RecordingChannel localA, localB;
  const std::string name = testChannel("stale");
  SharedChannel a(name, localA), b(name, localB);
  // A station that ended without leaving: its socket file stays, nobody reads it.
  const std::string stale = channelFolder(name) + "/999999-0.sock";
  int dead = socket(AF_UNIX, SOCK_DGRAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, stale.c_str());
  ASSERT_EQ(bind(dead, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  close(dead);
  ASSERT_TRUE(std::filesystem::exists(stale));
  // Something that is not a frame reaches B first.
  int noise = socket(AF_UNIX, SOCK_DGRAM, 0);
  sockaddr_un toB{};
  toB.sun_family = AF_UNIX;
  for (const auto& entry : std::filesystem::directory_iterator(channelFolder(name))) {
    const std::string path = entry.path().string();
    if (path != stale) {
      std::strcpy(toB.sun_path, path.c_str());
      sendto(noise, "garbage", 7, 0, reinterpret_cast<sockaddr*>(&toB), sizeof toB);
    }
  }
  close(noise);
  a.transmit(frame("K1ABC>VELT:x"), 1);
  EXPECT_FALSE(std::filesystem::exists(stale));
  RecordingListener heard;
  b.deliverDue(1, heard);
  EXPECT_EQ(heard.events, std::vector<std::string>{"1 heard K1ABC>VELT:x"});
}

TEST(SharedChannel, ANameThatIsNotASimpleWordIsRefused) {
  for (const char* name : {"", "../etc", "a/b", ".hidden", "with space"}) {
    EXPECT_FALSE(validChannelName(name)) << name;
    RecordingChannel local;
    EXPECT_THROW(SharedChannel(name, local), std::runtime_error) << name;
  }
  EXPECT_TRUE(validChannelName("2m-net_1.a"));
}

}  // namespace
}  // namespace velttnc
