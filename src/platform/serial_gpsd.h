// gpsd as the instrument port ("gpsd" or "gpsd:HOST:PORT", by default localhost:2947): the NMEA
// sentences of the GPS that gpsd shares, asked for with its watch command, reach the station as
// the receiver sends them, ended by CR LF. gpsd's own reports (JSON, lines beginning "{") are
// passed over, and what the station writes to the port goes nowhere (nor into the port's log):
// gpsd takes no sentences for its receiver on this connection.
#pragma once

#include <string>
#include <string_view>

#include "platform/serial_line_service.h"

namespace velt {

constexpr const char* gpsdDefaultHostPort = "localhost:2947";
constexpr const char* gpsdWatchCommand = "?WATCH={\"enable\":true,\"nmea\":true}\n";

// HOST:PORT of the text after "gpsd" ("", ":HOST", ":HOST:PORT"); a host without a port gets
// gpsd's port 2947.
std::string gpsdHostPort(std::string_view afterName);

class GpsdChannel : public LineServiceChannel {
 public:
  GpsdChannel(const std::string& hostPort, int blockSize, bool openNow = true);

 protected:
  std::string greeting() override { return gpsdWatchCommand; }
  bool passes(std::string_view line) const override;
  std::string_view lineEnd() const override { return "\r\n"; }
  void send(std::string_view bytes) override { (void)bytes; }
  bool takesWrites() const override { return false; }
};

}  // namespace velt
