// The replay serial device: a file of timed chunks, delivered by program time.
#include "platform/serial_replay.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "base/escaped_text.h"
#include "platform/platform_error.h"

namespace velt {
namespace {

PlatformError badLine(int lineNumber, const std::string& why) {
  return PlatformError(dosError::deviceIoError,
                       "replay file line " + std::to_string(lineNumber) + ": " + why);
}

std::string unescape(std::string_view text, int lineNumber) {
  std::string fault;
  std::optional<std::string> bytes = unescapeText(text, fault);
  if (!bytes) throw badLine(lineNumber, fault);
  return std::move(*bytes);
}

// One line of a replay file as a chunk; false for an empty line or a comment. Throws for a
// malformed line.
bool parseReplayLine(std::string_view line, int lineNumber, ReplayChunk& chunk) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (line.empty() || line.front() == '#') return false;
  const std::size_t tab = line.find('\t');
  if (tab == std::string_view::npos) throw badLine(lineNumber, "no tab after the seconds");
  const std::string secondsText(line.substr(0, tab));
  // Seconds in plain decimal, as recordings have them, are read at once; anything else (blanks,
  // a sign, hexadecimal, "inf") is read the way strtod reads it.
  double seconds = 0;
  const char* const first = secondsText.data();
  const char* const end = first + secondsText.size();
  const std::from_chars_result plain = std::from_chars(first, end, seconds);
  const char* stop = plain.ptr;
  if (secondsText.empty() || !std::isdigit(static_cast<unsigned char>(secondsText[0])) ||
      plain.ec != std::errc() || stop != end) {
    char* strtodStop = nullptr;
    seconds = std::strtod(secondsText.c_str(), &strtodStop);
    stop = strtodStop;
  }
  if (secondsText.empty() || *stop != '\0' || !(seconds >= 0)) {
    throw badLine(lineNumber, "\"" + secondsText + "\" is not a number of seconds");
  }
  chunk = {seconds, unescape(line.substr(tab + 1), lineNumber)};
  return true;
}

void sortByTime(std::vector<ReplayChunk>& chunks) {
  std::stable_sort(chunks.begin(), chunks.end(), [](const ReplayChunk& a, const ReplayChunk& b) {
    return a.runSeconds < b.runSeconds;
  });
}

}  // namespace

std::vector<ReplayChunk> parseReplayText(std::string_view text) {
  std::vector<ReplayChunk> chunks;
  int lineNumber = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ReplayChunk chunk;
    if (parseReplayLine(line, ++lineNumber, chunk)) chunks.push_back(std::move(chunk));
  }
  sortByTime(chunks);
  return chunks;
}

ReplayChannel::ReplayChannel(const std::string& path, int blockSize,
                             std::function<double()> runSeconds)
    : DeviceChannel(blockSize),
      runSeconds_(std::move(runSeconds)),
      path_(path),
      file_(path, std::ios::binary) {
  if (!file_) throw PlatformError(dosError::deviceIoError, "cannot read the replay file " + path);
  // A first pass checks every line, so that a malformed file is refused at once, and finds out
  // whether the chunks are in time order. A file in order (as a recording is) is then read as
  // the run goes, a chunk ahead; only a file out of order is held and sorted whole.
  std::string line;
  int lineNumber = 0;
  double previous = 0;
  bool inOrder = true;
  ReplayChunk chunk;
  while (std::getline(file_, line)) {
    if (!parseReplayLine(line, ++lineNumber, chunk)) continue;
    if (chunk.runSeconds < previous) inOrder = false;
    previous = chunk.runSeconds;
  }
  file_.clear();
  file_.seekg(0);
  lineNumber_ = 0;
  if (inOrder) {
    readAhead();
    return;
  }
  while (std::getline(file_, line)) {
    if (parseReplayLine(line, ++lineNumber_, chunk)) chunks_.push_back(std::move(chunk));
  }
  file_.close();
  sortByTime(chunks_);
  if (!chunks_.empty()) {
    ahead_ = std::move(chunks_.front());
    haveAhead_ = true;
    next_ = 1;
  }
}

void ReplayChannel::readAhead() {
  haveAhead_ = false;
  if (!chunks_.empty() || !file_.is_open()) {
    if (next_ < chunks_.size()) {
      ahead_ = std::move(chunks_[next_++]);
      haveAhead_ = true;
    }
    return;
  }
  while (std::getline(file_, line_)) {
    try {
      if (parseReplayLine(line_, ++lineNumber_, ahead_)) {
        haveAhead_ = true;
        return;
      }
    } catch (const PlatformError&) {
      // The file changed since it was checked: the line is passed over.
    }
  }
  file_.close();
}

double ReplayChannel::nextArrivalRunSeconds() const {
  return haveAhead_ ? ahead_.runSeconds : -1;
}

void ReplayChannel::receive(std::string& arrived) {
  const double now = runSeconds_();
  while (haveAhead_ && ahead_.runSeconds <= now) {
    arrived += ahead_.text;
    ++delivered_;
    lastArrival_ = ahead_.runSeconds;
    readAhead();
  }
  if (!haveAhead_ && !endSaid_) {
    endSaid_ = true;
    std::fprintf(stderr, "velt: the replay %s has ended: %ld chunks, the last at %.1f s\n",
                 path_.c_str(), delivered_, lastArrival_);
  }
}

}  // namespace velt
