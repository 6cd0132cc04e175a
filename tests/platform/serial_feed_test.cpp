// The network feed and gpsd as ports: what the stand-in server receives on each connection, and
// which of its lines reach the station.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "base/version.h"
#include "platform/platform_error.h"
#include "platform/serial_feed.h"
#include "platform/serial_gpsd.h"
#include "platform/temp_folder.h"
#include "support/stand_in_server.h"

namespace velt {
namespace {

using test::StandInServer;

const std::string login =
    std::string("user N0VLT pass -1 vers VELT ") + veltVersion + " filter r/38.90/-77.04/104\r\n";

FeedStation station() {
  return {"n0vlt ", 38.9f, 77.04f, 104};
}

// Pumps the channel (real time, at most 60 seconds) until its receive block holds text; returns
// what it holds then (all of it is taken).
std::string readUntil(SerialChannel& channel, const std::string& text) {
  std::string got;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (got.find(text) == std::string::npos && std::chrono::steady_clock::now() < end) {
    const int count = channel.waiting();
    if (count > 0) {
      got += channel.read(count);
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  return got;
}

// Pumps until the channel finds its connection gone (error 57).
bool pumpUntilLost(SerialChannel& channel) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < end) {
    try {
      channel.waiting();
    } catch (const PlatformError& error) {
      return error.number() == 57;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

TEST(FeedLogin, TheLineNamesCallVersionAndTheCircleEastPositive) {
  EXPECT_EQ(feedLoginLine(station(), "-1"), login);
  // Southern and eastern halves, a centre on the meridian, and a call with blanks or worse.
  EXPECT_EQ(feedLoginLine({"vk2ab-9", -33.868f, -151.209f, 12}, "12345"),
            std::string("user VK2AB-9 pass 12345 vers VELT ") + veltVersion +
                " filter r/-33.87/151.21/12\r\n");
  EXPECT_EQ(
      feedLoginLine({"G4X Y\r\nZ", 51.4779f, 0.0f, 0}, "-1"),
      std::string("user G4XYZ pass -1 vers VELT ") + veltVersion + " filter r/51.48/0.00/1\r\n");
}

// A feed of the stand-in server on a clock the test moves, logged in on its first connection.
class FeedChannelTest : public testing::Test {
 protected:
  void logIn(std::function<FeedStation()> view = station, const std::string& passcode = "-1") {
    feed_ = std::make_unique<FeedChannel>(
        server_.hostPort(), 2048, [this] { return now_; }, std::move(view), passcode);
    feed_->waiting();
    ASSERT_TRUE(server_.waitForReceived(1, "\r\n"));
  }

  StandInServer server_;
  double now_ = 0;
  std::unique_ptr<FeedChannel> feed_;
};

TEST_F(FeedChannelTest, LogsInAndPassesOnlyWholeMonitorLinesEndedByCr) {
  logIn();
  StandInServer& server = server_;
  FeedChannel& feed = *feed_;
  EXPECT_EQ(server.received(1), login);

  // Comments and keep-alives are no packets; a line longer than any the feed passes is dropped
  // whole; a line that arrives in two pieces is passed once whole; LF, CR LF and CR all end one.
  server.send("# feed stand-in 1.0\r\nW3DCA>VELT,TCPIP*:!3854.20N/07702.05W-DC\r\n");
  server.send("#keepalive\n" + std::string(600, 'x') + "\r\nK3LMB>VELT,TCPIP*:>Arl");
  EXPECT_EQ(readUntil(feed, "DC\r"), "W3DCA>VELT,TCPIP*:!3854.20N/07702.05W-DC\r");
  server.send("ington\nN3FDX>VELT:>end\r");
  EXPECT_EQ(readUntil(feed, "end\r"), "K3LMB>VELT,TCPIP*:>Arlington\rN3FDX>VELT:>end\r");

  // Receive only: what the station writes never reaches the server, though the emulated TNC
  // answers it.
  feed.write("\x03MYCALL N0VLT\rUNPROTO VELT VIA RELAY\rconv\r>on line\r");
  EXPECT_NE(readUntil(feed, "cmd:").find("cmd:"), std::string::npos);
  server.dropConnection();
  EXPECT_EQ(server.received(1), login);
}

TEST_F(FeedChannelTest, TheEmulatedTncAnswersAndWithAPasscodeTheStationsLinesGoOut) {
  logIn(station, "23456");
  StandInServer& server = server_;
  FeedChannel& feed = *feed_;
  // The station's command-mode exchange gets the prompt a TNC-2 gives.
  feed.write("\x03\r");
  EXPECT_NE(readUntil(feed, "cmd:").find("cmd:"), std::string::npos);
  // Nothing goes out before the station has told its call; then its converse lines do, as
  // packets that came in over the network.
  feed.write("conv\r>too early\r\x03");
  feed.write("ECHO OFF\rMYCALL n0vlt\rUN VELT via RELAY,WIDE\rconv\r>VELT 5 on line\r");
  ASSERT_TRUE(server.waitForReceived(1, "on line\r\n"));
  EXPECT_EQ(server.received(1),
            std::string("user N0VLT pass 23456 vers VELT ") + veltVersion +
                " filter r/38.90/-77.04/104\r\nN0VLT>VELT,TCPIP*:>VELT 5 on line\r\n");
}

TEST_F(FeedChannelTest, ADroppedConnectionIsMadeAgainWithAFreshLogin) {
  FeedStation view = station();
  logIn([&] { return view; });
  StandInServer& server = server_;
  FeedChannel& feed = *feed_;
  double& now = now_;
  server.dropConnection();
  ASSERT_TRUE(pumpUntilLost(feed));
  EXPECT_TRUE(feed.linkLost());
  EXPECT_EQ(feed.nextRetryRunSeconds(), now + DeviceChannel::firstRetrySeconds);

  // The view has moved meanwhile: the login asks for the new circle.
  view = {"N0VLT", 38.91f, 77.44f, 52};
  now = 1;
  feed.waiting();
  EXPECT_FALSE(feed.linkLost());
  ASSERT_TRUE(server.waitForReceived(2, "\r\n"));
  EXPECT_EQ(server.received(2), std::string("user N0VLT pass -1 vers VELT ") + veltVersion +
                                    " filter r/38.91/-77.44/52\r\n");
  server.send("W3DCA>VELT:>back\r\n");
  EXPECT_EQ(readUntil(feed, "back\r"), "W3DCA>VELT:>back\r");
}

TEST_F(FeedChannelTest, AnotherAreaOfTheMapAsksTheServerForItsFilter) {
  FeedStation view = station();
  logIn([&] { return view; });
  StandInServer& server = server_;
  FeedChannel& feed = *feed_;
  // The same area (a redraw, a view that rounds to the same circle) asks nothing.
  feed.mapAreaChanged();
  view.latitude = 38.9012f;
  feed.mapAreaChanged();
  // A smaller range, then another centre in the south-east: one filter line each.
  view.rangeKm = 52;
  feed.mapAreaChanged();
  view = {"N0VLT", -33.868f, -151.209f, 12};
  feed.mapAreaChanged();
  feed.mapAreaChanged();
  ASSERT_TRUE(server.waitForReceived(1, "/12\r\n"));
  EXPECT_EQ(server.received(1),
            login + "#filter r/38.90/-77.04/52\r\n#filter r/-33.87/151.21/12\r\n");
  // A connection made again logs in with the area then shown and asks no filter after it.
  server.dropConnection();
  ASSERT_TRUE(pumpUntilLost(feed));
  feed.mapAreaChanged();
  now_ = 1;
  feed.waiting();
  feed.mapAreaChanged();
  ASSERT_TRUE(server.waitForReceived(2, "\r\n"));
  server.dropConnection();  // after taking whatever else the connection brought
  EXPECT_EQ(server.received(2), std::string("user N0VLT pass -1 vers VELT ") + veltVersion +
                                    " filter r/-33.87/151.21/12\r\n");
}

TEST_F(FeedChannelTest, FiftySilentSecondsCloseTheFeedAndKeepAlivesKeepItOpen) {
  logIn();
  StandInServer& server = server_;
  FeedChannel& feed = *feed_;
  double& now = now_;
  // The wait of the station wakes when the silence runs out.
  EXPECT_EQ(feed.nextRetryRunSeconds(), feedSilenceSeconds);

  // A keep-alive at 30 seconds: silence is counted from it.
  now = 30;
  server.send("# keepalive\r\n");
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (feed.nextRetryRunSeconds() != 30 + feedSilenceSeconds &&
         std::chrono::steady_clock::now() < end) {
    feed.waiting();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(feed.nextRetryRunSeconds(), 30 + feedSilenceSeconds);
  EXPECT_EQ(feed.waiting(), 0);

  now = 30 + feedSilenceSeconds - 0.5;
  feed.waiting();
  EXPECT_FALSE(feed.linkLost());
  now = 30 + feedSilenceSeconds;
  try {
    feed.waiting();
    ADD_FAILURE() << "the silent feed was not closed";
  } catch (const PlatformError& error) {
    EXPECT_EQ(error.number(), 57);
  }
  EXPECT_TRUE(server.waitForClosed(1));
  // Made again a second later, with the back-off of every port.
  now = 31 + feedSilenceSeconds;
  feed.waiting();
  ASSERT_TRUE(server.waitForReceived(2, "\r\n"));
  EXPECT_EQ(server.received(2), login);
}

TEST(FeedPasscode, ReadFromAPrivateFileOnlyAndNeverTold) {
  test::TempFolder home;
  const std::string file = home / feedPasscodeFile;
  EXPECT_EQ(readFeedPasscode(home.path()), "-1");  // no file: receive only, silently

  struct Case {
    const char* contents;
    mode_t mode;
    const char* passcode;
    const char* told;  // what the standard error says ("" nothing)
  };
  const Case cases[] = {
      {"# the feed's passcode\n23456\n", 0600, "23456", ""},
      {" 23456 \r\n", 0400, "23456", ""},
      {"23456\n", 0644, "-1", "may be read by other users"},
      {"23456\n", 0640, "-1", "may be read by other users"},
      {"pass 23456\n", 0600, "-1", "holds no passcode"},
      {"", 0600, "-1", "holds no passcode"},
  };
  for (const Case& c : cases) {
    home.write(feedPasscodeFile, c.contents);
    ::chmod(file.c_str(), c.mode);
    testing::internal::CaptureStderr();
    EXPECT_EQ(readFeedPasscode(home.path()), c.passcode) << c.contents;
    const std::string told = testing::internal::GetCapturedStderr();
    if (*c.told == '\0') {
      EXPECT_EQ(told, "") << c.contents;
    } else {
      EXPECT_NE(told.find(c.told), std::string::npos) << told;
    }
    EXPECT_EQ(told.find("23456"), std::string::npos) << told;
  }
}

TEST(GpsdChannel, WatchesWithNmeaAndPassesTheSentencesAsAReceiverSendsThem) {
  StandInServer server;
  GpsdChannel gpsd(server.hostPort(), 1024);
  gpsd.waiting();
  ASSERT_TRUE(server.waitForReceived(1, "\n"));
  EXPECT_EQ(server.received(1), "?WATCH={\"enable\":true,\"nmea\":true}\n");
  server.send(
      "{\"class\":\"VERSION\",\"release\":\"3.22\"}\r\n"
      "{\"class\":\"DEVICES\",\"devices\":[]}\r\n"
      "$GPRMC,125106,A,3854.5087,N,07726.4523,W,0.0,0.0,241011,10.5,W,A*3C\r\n"
      "{\"class\":\"TPV\",\"mode\":3}\r\n"
      "$GPGGA,125106,3854.5087,N,07726.4523,W,1,10,2.0,268.8,M,-33.9,M,,*77\r\n");
  EXPECT_EQ(readUntil(gpsd, "*77\r\n"),
            "$GPRMC,125106,A,3854.5087,N,07726.4523,W,0.0,0.0,241011,10.5,W,A*3C\r\n"
            "$GPGGA,125106,3854.5087,N,07726.4523,W,1,10,2.0,268.8,M,-33.9,M,,*77\r\n");
  // Corrections or anything else the station writes are not gpsd's to take, and the port's log
  // does not say they were sent.
  auto log = std::make_shared<std::ostringstream>();
  gpsd.setWriteLog(log);
  gpsd.write("RTCM1 +4A3F\r\n");
  server.dropConnection();
  EXPECT_EQ(server.received(1), "?WATCH={\"enable\":true,\"nmea\":true}\n");
  EXPECT_EQ(log->str(), "");
}

TEST(GpsdChannel, HostAndPortDefaultToGpsdsOwn) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "localhost:2947"},           {":", "localhost:2947"},
      {":gps.local", "gps.local:2947"}, {":gps.local:3000", "gps.local:3000"},
      {":[::1]", "[::1]:2947"},         {":[::1]:3000", "[::1]:3000"},
  };
  for (const auto& [text, hostPort] : cases) EXPECT_EQ(gpsdHostPort(text), hostPort) << text;
}

}  // namespace
}  // namespace velt
