// The replay serial device: a file of timed chunks, delivered by program time.
#include "platform/serial_replay.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/platform_error.h"

namespace velt {
namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

PlatformError badLine(int lineNumber, const std::string& why) {
  return PlatformError(57, "replay file line " + std::to_string(lineNumber) + ": " + why);
}

std::string unescape(std::string_view text, int lineNumber) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    if (i + 1 >= text.size()) throw badLine(lineNumber, "a \"\\\" ends the line");
    const char c = text[++i];
    switch (c) {
      case 'r':
        out += '\r';
        break;
      case 'n':
        out += '\n';
        break;
      case 't':
        out += '\t';
        break;
      case '\\':
        out += '\\';
        break;
      case 'x': {
        const int high = i + 1 < text.size() ? hexDigit(text[i + 1]) : -1;
        const int low = i + 2 < text.size() ? hexDigit(text[i + 2]) : -1;
        if (high < 0 || low < 0) throw badLine(lineNumber, "\"\\x\" needs two hexadecimal digits");
        out += static_cast<char>(high * 16 + low);
        i += 2;
        break;
      }
      default:
        throw badLine(lineNumber, std::string("unknown escape \"\\") + c + "\"");
    }
  }
  return out;
}

}  // namespace

std::vector<ReplayChunk> parseReplayText(std::string_view text) {
  std::vector<ReplayChunk> chunks;
  int lineNumber = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    const std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos) throw badLine(lineNumber, "no tab after the seconds");
    const std::string secondsText(line.substr(0, tab));
    char* stop = nullptr;
    const double seconds = std::strtod(secondsText.c_str(), &stop);
    if (secondsText.empty() || *stop != '\0' || !(seconds >= 0)) {
      throw badLine(lineNumber, "\"" + secondsText + "\" is not a number of seconds");
    }
    chunks.push_back({seconds, unescape(line.substr(tab + 1), lineNumber)});
  }
  std::stable_sort(chunks.begin(), chunks.end(), [](const ReplayChunk& a, const ReplayChunk& b) {
    return a.runSeconds < b.runSeconds;
  });
  return chunks;
}

ReplayChannel::ReplayChannel(const std::string& path, int blockSize,
                             std::function<double()> runSeconds)
    : DeviceChannel(blockSize), runSeconds_(std::move(runSeconds)) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw PlatformError(57, "cannot read the replay file " + path);
  std::ostringstream contents;
  contents << in.rdbuf();
  chunks_ = parseReplayText(contents.str());
}

double ReplayChannel::nextArrivalRunSeconds() const {
  return next_ < chunks_.size() ? chunks_[next_].runSeconds : -1;
}

void ReplayChannel::receive(std::string& arrived) {
  const double now = runSeconds_();
  while (next_ < chunks_.size() && chunks_[next_].runSeconds <= now) {
    arrived += chunks_[next_].text;
    ++next_;
  }
}

}  // namespace velt
