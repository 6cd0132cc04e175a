// gpsd as the instrument port: the watch command with NMEA output, the sentences passed on.
#include "platform/serial_gpsd.h"

namespace velt {

std::string gpsdHostPort(std::string_view afterName) {
  if (afterName.empty() || afterName == ":") return gpsdDefaultHostPort;
  if (afterName.front() == ':') afterName.remove_prefix(1);
  const std::string text(afterName);
  // "[::1]" and "host" have no port; "[::1]:2947" and "host:2947" have one.
  const std::size_t bracket = text.rfind(']');
  const std::size_t colon = text.rfind(':');
  const bool hasPort = colon != std::string::npos &&
                       (bracket == std::string::npos || colon > bracket) &&
                       (text.front() == '[' || text.find(':') == colon);
  return hasPort ? text : text + ":2947";
}

GpsdChannel::GpsdChannel(const std::string& hostPort, int blockSize, bool openNow)
    : LineServiceChannel(hostPort, blockSize, {}, 0, openNow) {}

bool GpsdChannel::passes(std::string_view line) const {
  return line.front() != '{';
}

}  // namespace velt
