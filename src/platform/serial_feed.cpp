// The network feed: the login, the server's comment lines, the receive-only passcode.
#include "platform/serial_feed.h"

#include <sys/stat.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <utility>

#include "base/text_helpers.h"
#include "base/version.h"
#include "platform/clock.h"
#include "platform/platform_error.h"

namespace velt {
namespace {

// Degrees with two decimals (about a kilometre), never "-0.00".
std::string degreesText(float degrees) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", std::round(degrees * 100.0) / 100.0 + 0.0);
  std::string result = text;
  if (result == "-0.00") result = "0.00";
  return result;
}

std::string loginCall(std::string_view call) {
  std::string result;
  for (char c : trimBlanks(call)) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (std::isalnum(u) || c == '-') result += static_cast<char>(std::toupper(u));
  }
  return result.empty() ? "NOCALL" : result;
}

bool passcodeText(std::string_view text) {
  if (!text.empty() && text.front() == '-') text.remove_prefix(1);
  if (text.empty() || text.size() > 6) return false;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

}  // namespace

std::string feedFilterText(const FeedStation& station) {
  return "r/" + degreesText(station.latitude) + "/" + degreesText(-station.longitude) + "/" +
         std::to_string(std::max(station.rangeKm, 1));
}

std::string feedFilterLine(const FeedStation& station) {
  return "#filter " + feedFilterText(station) + "\r\n";
}

std::string feedLoginLine(const FeedStation& station, std::string_view passcode) {
  return "user " + loginCall(station.call) + " pass " + std::string(passcode) + " vers VELT " +
         veltVersion + " filter " + feedFilterText(station) + "\r\n";
}

std::string readFeedPasscode(const std::string& stationDirectory) {
  const std::string path = stationDirectory + "/" + feedPasscodeFile;
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return receiveOnlyPasscode;
  if ((status.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
    std::fprintf(stderr,
                 "velt: %s may be read by other users (chmod 600 it): the feed only receives\n",
                 feedPasscodeFile);
    return receiveOnlyPasscode;
  }
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string_view text = trimBlanks(line);
    if (text.empty() || text.front() == '#') continue;
    if (passcodeText(text)) return std::string(text);
    break;
  }
  std::fprintf(stderr, "velt: %s holds no passcode (a whole number): the feed only receives\n",
               feedPasscodeFile);
  return receiveOnlyPasscode;
}

std::string feedPacketLine(const ax25::Frame& frame) {
  // The station's own lines are addressed to VELT; an emulated TNC opened again by the station
  // without its set-up still has the TNC's first destination, CQ.
  const std::string destination =
      frame.destination.call == "CQ" ? "VELT" : ax25::addressText(frame.destination);
  return ax25::addressText(frame.source) + ">" + destination + ",TCPIP*:" + frame.information +
         "\r\n";
}

FeedChannel::FeedChannel(const std::string& hostPort, int blockSize,
                         std::function<double()> runSeconds, std::function<FeedStation()> station,
                         std::string passcode, bool openNow)
    : LineServiceChannel(hostPort, blockSize, runSeconds, feedSilenceSeconds, openNow),
      station_(std::move(station)),
      passcode_(std::move(passcode)),
      tnc_(ax25::TncStyle::tnc2, *this,
           localClockNow() - static_cast<std::time_t>(runSeconds ? runSeconds() : 0)) {}

double FeedChannel::nextArrivalRunSeconds() const {
  const auto next = tnc_.nextTimerSeconds();
  return next ? *next : -1;
}

std::string FeedChannel::greeting() {
  const FeedStation station = station_ ? station_() : FeedStation{};
  askedFilter_ = feedFilterText(station);
  return feedLoginLine(station, passcode_);
}

void FeedChannel::mapAreaChanged() {
  // A connection that is gone logs in again with the area then shown.
  if (vanished()) return;
  const FeedStation station = station_ ? station_() : FeedStation{};
  try {
    greetIfDue();
    if (feedFilterText(station) == askedFilter_) return;
    TcpSerialChannel::send(feedFilterLine(station));
    askedFilter_ = feedFilterText(station);
  } catch (const PlatformError&) {
    // The next read finds the connection gone and opens it again.
  }
}

bool FeedChannel::passes(std::string_view line) const {
  return line.front() != '#';
}

void FeedChannel::receive(std::string& arrived) {
  tnc_.tick(now());
  arrived += tnc_.takeOutput();
  LineServiceChannel::receive(arrived);
}

void FeedChannel::send(std::string_view bytes) {
  tnc_.computerBytes(bytes, now());
}

void FeedChannel::transmit(const ax25::Frame& frame, double) {
  // Receive only: nothing the station writes reaches the server. Nor does anything before the
  // station has told its call (the emulated TNC starts as NOCALL).
  if (receiveOnly() || frame.source.call == "NOCALL" || !frame.control.empty()) return;
  greetIfDue();
  TcpSerialChannel::send(feedPacketLine(frame));
}

}  // namespace velt
