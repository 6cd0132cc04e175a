// The instrument-channel readers: one line ended by carriage return or line feed, one number ended
// by a comma.
#include "platform/serial.h"

#include "platform/platform_error.h"

namespace velt {

std::string SerialChannel::readLine() {
  std::optional<std::string> line = takeLine();
  if (!line) throw PlatformError(dosError::deviceIoError, "no complete line waits on the channel");
  return *line;
}

std::string SerialChannel::readNumberItem() {
  // Line feeds and blanks in front of the number are passed over, as the PC's number input does;
  // the number ends at a comma, a carriage return or a line feed.
  waiting();
  char ender = 0;
  std::optional<std::string> item = takeThrough(",\r\n", ender);
  while (item && item->find_first_not_of(' ') == std::string::npos && ender != ',') {
    item = takeThrough(",\r\n", ender);
  }
  if (!item)
    throw PlatformError(dosError::deviceIoError, "no complete number waits on the channel");
  return *item;
}

}  // namespace velt
