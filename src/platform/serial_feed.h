// The network feed ("feed:HOST:PORT"): a server that streams monitor lines in the TNC's text form
// after a one-line login, "user CALL pass CODE vers VELT VERSION filter r/LAT/LON/KM".
//
// Lines beginning with "#" are the server's comments and keep-alives, not packets; the others
// reach the station ended by CR, as a TNC ends them. A feed silent for two minutes is closed and
// connected again. The passcode is read from the station directory's PASSCODE.vlt; without it
// (or with -1) the feed only receives, and nothing the station writes goes to the server.
#pragma once

#include <functional>
#include <string>
#include <string_view>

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
constexpr double feedSilenceSeconds = 120;

// The login line with its CR LF. A call is sent in capitals, with only letters, digits and "-";
// the longitude is east positive, as the filter wants it.
std::string feedLoginLine(const FeedStation& station, std::string_view passcode);

// The passcode of PASSCODE.vlt in the directory, or "-1": when the file is missing, when it holds
// no whole number, or when other users may read it (its mode must be 0600 or stricter). A file
// that is not used is told on the standard error, once, without its contents.
std::string readFeedPasscode(const std::string& stationDirectory);

class FeedChannel : public LineServiceChannel {
 public:
  FeedChannel(const std::string& hostPort, int blockSize, std::function<double()> runSeconds,
              std::function<FeedStation()> station, std::string passcode, bool openNow = true);

  bool receiveOnly() const { return passcode_ == receiveOnlyPasscode; }

 protected:
  std::string greeting() override;
  bool passes(std::string_view line) const override;
  std::string_view lineEnd() const override { return "\r"; }
  const char* silenceText() const override { return "the feed has been silent for two minutes"; }
  void send(std::string_view bytes) override;

 private:
  std::function<FeedStation()> station_;
  std::string passcode_;
};

}  // namespace velt
