// The network feed ("feed:HOST:PORT"): a server that streams monitor lines in the TNC's text form
// after a one-line login, "user CALL pass CODE vers VELT VERSION filter r/LAT/LON/KM".
//
// Lines beginning with "#" are the server's comments and keep-alives, not packets; the others
// reach the station ended by CR, as a TNC ends them. A feed silent for 50 seconds is closed and
// connected again. A TNC-2 is emulated in front of the feed, so that the station's set-up and
// command-mode exchanges are answered as a TNC answers them; what it would put on the air (the
// station's converse-mode lines) goes to the server as "CALL>DEST,TCPIP*:text" when the station
// has a passcode. The passcode is read from the station directory's PASSCODE.vlt; without it (or
// with -1) the feed only receives, and nothing the station writes goes to the server.
#pragma once

#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "ax25/tnc_commands.h"
#include "platform/serial_line_service.h"

namespace velt {

// What the login tells the server of the station: its call and the circle of the map view.
struct FeedStation {
  std::string call;
  float latitude = 0;   // north positive
  float longitude = 0;  // WEST positive, as everywhere in the station
  int rangeKm = 0;
};

// The station directory's file that holds the passcode, on a line of its own.
constexpr const char* feedPasscodeFile = "PASSCODE.vlt";
constexpr const char* receiveOnlyPasscode = "-1";
constexpr double feedSilenceSeconds = 50;

// The range filter of the station's circle, "r/LAT/LON/KM", as the login and the filter command
// send it: degrees with two decimals, the longitude east positive, at least 1 km.
std::string feedFilterText(const FeedStation& station);

// The line that asks a connected server for another filter: "#filter " + the filter, CR LF.
std::string feedFilterLine(const FeedStation& station);

// The login line with its CR LF. A call is sent in capitals, with only letters, digits and "-";
// the longitude is east positive, as the filter wants it.
std::string feedLoginLine(const FeedStation& station, std::string_view passcode);

// The passcode of PASSCODE.vlt in the directory, or "-1": when the file is missing, when it holds
// no whole number, or when other users may read it (its mode must be 0600 or stricter). A file
// that is not used is told on the standard error, once, without its contents.
std::string readFeedPasscode(const std::string& stationDirectory);

// The line a packet of the station's is sent to the server as: source, destination, the path
// "TCPIP*" (a packet that came in over the network, not over the air) and the information, ended
// by CR LF. The destination CQ (the TNC's own, never set) is sent as VELT.
std::string feedPacketLine(const ax25::Frame& frame);

class FeedChannel : public LineServiceChannel, private ax25::Channel {
 public:
  FeedChannel(const std::string& hostPort, int blockSize, std::function<double()> runSeconds,
              std::function<FeedStation()> station, std::string passcode, bool openNow = true);

  bool receiveOnly() const { return passcode_ == receiveOnlyPasscode; }
  // Sends the server the filter of the circle the map now shows, when it differs from the one
  // asked for last on this connection (at the login or since).
  void mapAreaChanged() override;
  // The emulated TNC's next beacon, so that a wait wakes for it.
  double nextArrivalRunSeconds() const override;

 protected:
  std::string greeting() override;
  bool passes(std::string_view line) const override;
  std::string_view lineEnd() const override { return "\r"; }
  const char* silenceText() const override { return "the feed has been silent for 50 seconds"; }
  void receive(std::string& arrived) override;
  void send(std::string_view bytes) override;

 private:
  // The emulated TNC's radio channel: what it transmits goes to the server (with a passcode);
  // nothing is heard through it (the feed's lines reach the station directly), and there is no
  // connected mode.
  void deliverDue(double, ax25::ChannelListener&) override {}
  std::optional<double> nextEventSeconds() const override { return std::nullopt; }
  void transmit(const ax25::Frame& frame, double nowSeconds) override;
  void requestConnect(const ax25::Address&, double) override {}
  void requestDisconnect(double) override {}

  std::function<FeedStation()> station_;
  std::string passcode_;
  std::string askedFilter_;  // the filter asked for last on this connection
  ax25::TncCommandInterpreter tnc_;
};

}  // namespace velt
