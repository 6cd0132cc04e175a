// velt-instrument: a GPS receiver, weather station or direction finder on a pseudo-terminal. It
// plays an input file on the port at the pace its mode gives and records what the station writes.
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include "base/command_options.h"
#include "instrument/modes.h"
#include "instrument/player.h"
#include "tnc/pty_port.h"
#include "tnc/stand_in_loop.h"

namespace {

using namespace veltinst;

// Reads a file into a playlist with the chosen mode, then plays it on a pseudo-terminal. main
// fills Options and refuses bad values; run builds the playlist and either prints it or hands it
// to a Player, whose due bytes go to the port. One poll loop does the waiting: for the stop
// signal, for a program opening the port, for bytes from it and for the time of the next chunk.
// The loop goes on after the playlist ends, so what the station writes is still recorded, until a
// stop signal or an error.
constexpr double nmeaDefaultBaud = 4800;

struct Options {
  std::string link;
  std::string mode = "nmea";
  std::string input;
  std::string record;
  PaceOptions pace;
  // Tells --baud 0, which asks for bursts at once, from no --baud at all, where the nmea mode
  // takes its default.
  bool baudGiven = false;
  bool loop = false;
  bool fromOpen = false;
  bool printReplay = false;
};

// The help of --mode: the modes and what each plays.
std::string modeHelp() {
  std::string text = "how FILE is read and paced (default nmea):";
  for (const Mode& mode : modeTable()) {
    std::string name(mode.name);
    // Pads the name so that the summaries line up; a name of more than 18 characters would be cut.
    name.resize(18, ' ');
    text += "\n  " + name + std::string(mode.summary);
  }
  return text;
}

// Must stay above the options table: objects of one file are initialised in the order they are
// defined, and the table takes this string.
const std::string modeHelpText = modeHelp();

const velt::CommandOption instrumentOptions[] = {
    {"pty", 0, "LINK",
     "make LINK a symbolic link to the pseudo-terminal (an old link is replaced)"},
    {"input", 0, "FILE", "what the instrument sends (its form depends on the mode)"},
    {"mode", 0, "MODE", modeHelpText},
    {"interval", 0, "SECONDS", "one line (or chunk) every SECONDS instead of the file's own pace"},
    {"speed", 0, "FACTOR", "play FACTOR times faster than the file's pace"},
    {"start", 0, "SECONDS", "the first line is due SECONDS after playing begins"},
    {"baud", 0, "BAUD",
     "the serial line's speed: an NMEA sentence arrives as fast as the\n"
     "line carries it (default 4800 in the nmea mode; 0: bursts at once)"},
    {"loop", 0, "", "start again after the end of the file"},
    {"from-open", 0, "", "playing begins when a program first opens the port (default: at start)"},
    {"record", 0, "FILE", "append every byte the station writes to the port to FILE, raw"},
    {"print-replay", 0, "",
     "write the playlist as a replay file (SECONDS<TAB>TEXT) on standard\n"
     "output and end, without a port"},
};

const velt::CommandDescription instrumentCommand{
    "velt-instrument",
    "velt-instrument --pty LINK --input FILE [--mode MODE] [options]\n"
    "velt-instrument --input FILE [--mode MODE] [pace options] --print-replay",
    "Plays FILE on a pseudo-terminal as an instrument would send it, until killed.\n",
    instrumentOptions, ""};

std::optional<std::string> readWholeFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

int run(const Options& options) {
  const Mode* mode = findMode(options.mode);
  if (mode == nullptr) {
    return velt::refuseCommandLine(instrumentCommand.program, "no mode " + options.mode);
  }
  std::optional<std::string> input = readWholeFile(options.input);
  if (!input) {
    std::cerr << "velt-instrument: cannot read " << options.input << ": " << std::strerror(errno)
              << "\n";
    return 2;
  }
  Playlist playlist;
  try {
    playlist = mode->build(*input, options.pace);
  } catch (const InputError& error) {
    std::cerr << "velt-instrument: " << options.input << ": " << error.what() << "\n";
    return 2;
  }
  if (options.printReplay) {
    std::cout << replayText(playlist);
    return 0;
  }
  const double loopGap = options.pace.intervalSeconds > 0 ? options.pace.intervalSeconds : 1;
  Player player(std::move(playlist), options.loop, loopGap);

  std::FILE* record = nullptr;
  if (!options.record.empty()) {
    record = std::fopen(options.record.c_str(), "ab");
    if (record == nullptr) {
      std::cerr << "velt-instrument: cannot write " << options.record << ": "
                << std::strerror(errno) << "\n";
      return 2;
    }
  }

  const int signalFd = velttnc::stopSignalDescriptor();
  if (signalFd < 0) {
    std::cerr << "velt-instrument: signalfd: " << std::strerror(errno) << "\n";
    if (record != nullptr) std::fclose(record);
    return 2;
  }

  int status = 0;
  try {
    velttnc::PtyPort port(options.link);
    std::cout << "velt-instrument: " << port.slaveName() << " linked at " << options.link
              << std::endl;
    using Clock = std::chrono::steady_clock;
    std::optional<Clock::time_point> start;
    if (!options.fromOpen) start = Clock::now();
    auto elapsed = [&start] {
      return start ? std::chrono::duration<double>(Clock::now() - *start).count() : 0.0;
    };
    bool reportedEnd = false;

    // What the station wrote goes to the record as it came.
    auto keep = [record](const std::string& bytes) {
      if (record == nullptr || bytes.empty()) return;
      std::fwrite(bytes.data(), 1, bytes.size(), record);
      std::fflush(record);
    };

    while (true) {
      if (!start && port.programPresent()) start = Clock::now();
      if (start) port.send(player.takeDue(elapsed()));
      if (player.finished() && !reportedEnd) {
        std::cout << "velt-instrument: end of " << options.input << std::endl;
        reportedEnd = true;
      }

      const bool present = port.programPresent();
      pollfd fds[2] = {
          {signalFd, POLLIN, 0},
          {present ? port.masterFd() : port.openWatchFd(), static_cast<short>(POLLIN), 0}};
      if (present && port.hasPending()) fds[1].events |= POLLOUT;
      const nfds_t count = fds[1].fd >= 0 ? 2 : 1;
      const std::optional<double> next = start ? player.nextSeconds() : std::nullopt;
      const int ready =
          poll(fds, count, velttnc::pollTimeoutMs(next, elapsed(), !present && fds[1].fd < 0));
      if (ready < 0 && errno != EINTR) throw std::runtime_error("poll failed");
      if (ready > 0 && (fds[0].revents & POLLIN) != 0) break;

      if (!present) {
        port.checkPeer();
        // A program may have opened the port, written to it and closed it again already.
        keep(port.readAvailable());
        continue;
      }
      if (ready > 0 && (fds[1].revents & (POLLIN | POLLHUP)) != 0) {
        keep(port.readAvailable());
        // Like an unplugged receiver's cable: what was queued for a program that closed the port
        // is lost.
        if ((fds[1].revents & POLLHUP) != 0) port.programClosed();
      }
      if (ready > 0 && (fds[1].revents & POLLOUT) != 0) port.flush();
    }
  } catch (const std::exception& error) {
    std::cerr << "velt-instrument: " << error.what() << "\n";
    status = 1;
  }
  if (record != nullptr) std::fclose(record);
  return status;
}

// The value of a pace option: a number of 0 or more.
std::optional<double> paceNumber(const std::string& text) {
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // Written as !(value >= 0) because NaN fails that comparison but would slip past value < 0. The
  // end test refuses "2s", and isfinite refuses "inf" and overflow such as 1e999.
  if (text.empty() || end != text.c_str() + text.size() || !(value >= 0) ||
      !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

int main(int argc, char** argv) {
  const velt::GivenArguments given = velt::readArguments(instrumentCommand, argc, argv);
  if (auto status = velt::answerHelpVersionOrFault(instrumentCommand, given)) return *status;
  Options options;
  for (const velt::GivenOption& option : given.options) {
    const std::string_view name = option.name;
    if (name == "pty") options.link = option.value;
    if (name == "mode") options.mode = option.value;
    if (name == "input") options.input = option.value;
    if (name == "record") options.record = option.value;
    if (name == "loop") options.loop = true;
    if (name == "from-open") options.fromOpen = true;
    if (name == "print-replay") options.printReplay = true;
    if (name != "interval" && name != "speed" && name != "baud" && name != "start") continue;
    const std::optional<double> number = paceNumber(option.value);
    if (!number) {
      return velt::refuseCommandLine(
          instrumentCommand.program,
          "--" + std::string(name) + " needs a number of 0 or more, not " + option.value);
    }
    if (name == "interval") options.pace.intervalSeconds = *number;
    if (name == "speed") options.pace.speed = *number;
    if (name == "baud") {
      options.pace.baud = *number;
      options.baudGiven = true;
    }
    if (name == "start") options.pace.startSeconds = *number;
    // paceNumber lets 0 through, which has a meaning for the interval, the baud rate and the start
    // but not for a factor.
    if (name == "speed" && *number <= 0) {
      return velt::refuseCommandLine(instrumentCommand.program, "--speed needs a number above 0");
    }
  }
  if (!given.operands.empty()) {
    return velt::refuseCommandLine(instrumentCommand.program,
                                   "unexpected argument \"" + given.operands.front() + "\"");
  }
  // A receiver on a serial port speaks at 4800 baud unless told otherwise.
  if (!options.baudGiven && options.mode == "nmea") options.pace.baud = nmeaDefaultBaud;
  if (options.input.empty()) {
    return velt::refuseCommandLine(instrumentCommand.program, "--input is required");
  }
  if (options.link.empty() && !options.printReplay) {
    return velt::refuseCommandLine(instrumentCommand.program,
                                   "--pty is required (or --print-replay)");
  }
  return run(options);
}
