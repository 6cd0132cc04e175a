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

std::string feedLoginLine(const FeedStation& station, std::string_view passcode) {
  return "user " + loginCall(station.call) + " pass " + std::string(passcode) + " vers VELT " +
         veltVersion + " filter r/" + degreesText(station.latitude) + "/" +
         degreesText(-station.longitude) + "/" + std::to_string(std::max(station.rangeKm, 1)) +
         "\r\n";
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

FeedChannel::FeedChannel(const std::string& hostPort, int blockSize,
                         std::function<double()> runSeconds, std::function<FeedStation()> station,
                         std::string passcode, bool openNow)
    : LineServiceChannel(hostPort, blockSize, std::move(runSeconds), feedSilenceSeconds, openNow),
      station_(std::move(station)),
      passcode_(std::move(passcode)) {}

std::string FeedChannel::greeting() {
  return feedLoginLine(station_ ? station_() : FeedStation{}, passcode_);
}

bool FeedChannel::passes(std::string_view line) const {
  return line.front() != '#';
}

void FeedChannel::send(std::string_view bytes) {
  // Receive only: nothing the station writes reaches the server.
  if (receiveOnly()) return;
  // A station with a passcode: its converse-mode lines go to the server as packets through the
  // in-process TNC emulation (the TNC command interpreter); until then nothing is sent either.
  (void)bytes;
}

}  // namespace velt
