// The received-line parser: every monitored line from the TNC, from header to payload dispatch.
#pragma once

#include <string>

namespace velt {

struct DataStore;

struct ParserState {
  std::string rxLine;
  int headerEnd = 0;
  std::string senderName;
  std::string lineStatus;
};

}  // namespace velt
