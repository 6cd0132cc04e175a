// velt-tnc: a TNC-2 (or AEA) style TNC on a pseudo-terminal, in front of a scripted channel and,
// with --channel, a radio channel shared with other velt-tnc processes on this machine.
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "ax25/tnc_commands.h"
#include "base/command_options.h"
#include "tnc/pty_port.h"
#include "tnc/scripted_channel.h"
#include "tnc/shared_channel.h"
#include "tnc/stand_in_loop.h"

namespace {

using namespace velttnc;

const velt::CommandOption tncOptions[] = {
    {"pty", 0, "LINK",
     "make LINK a symbolic link to the pseudo-terminal (an old link is replaced)"},
    {"script", 0, "FILE", "the traffic script: SECONDS<TAB>WHAT<TAB>ARGUMENT lines"},
    {"channel", 0, "NAME",
     "share a radio channel with the other velt-tnc processes of this user\n"
     "started with the same NAME (on this machine only)"},
    {"aea", 0, "", "behave like an AEA PK-232 style TNC instead"},
    {"transmitted", 0, "FILE", "append every transmitted frame to FILE (seconds, tab, frame)"},
};

const velt::CommandDescription tncCommand{
    "velt-tnc", "velt-tnc --pty LINK [--script FILE] [--channel NAME] [--aea] [--transmitted FILE]",
    "Acts as a TNC-2 style TNC on a pseudo-terminal until killed.\n", tncOptions, ""};

struct Options {
  std::string link;
  std::string script;
  std::string transmitted;
  std::string channel;
  bool aea = false;
};

// The local wall-clock time, as seconds whose UTC reading is the local reading.
std::time_t localClockNow() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return timegm(&local);
}

int run(const Options& options) {
  Script script;
  if (!options.script.empty()) {
    std::ifstream scriptFile(options.script, std::ios::binary);
    if (!scriptFile) {
      std::cerr << "velt-tnc: cannot read " << options.script << "\n";
      return 2;
    }
    std::stringstream scriptText;
    scriptText << scriptFile.rdbuf();
    try {
      script = parseScript(scriptText.str());
    } catch (const ScriptError& error) {
      std::cerr << "velt-tnc: " << options.script << ": " << error.what() << "\n";
      return 2;
    }
  }
  if (!options.channel.empty() && !validChannelName(options.channel)) {
    std::cerr << "velt-tnc: the channel name " << options.channel
              << " is not 1 to 64 letters, digits, -, _ or . (not first)\n";
    return 2;
  }

  std::FILE* transmitted = nullptr;
  if (!options.transmitted.empty()) {
    transmitted = std::fopen(options.transmitted.c_str(), "a");
    if (transmitted == nullptr) {
      std::cerr << "velt-tnc: cannot write " << options.transmitted << ": " << std::strerror(errno)
                << "\n";
      return 2;
    }
  }

  int signalFd = stopSignalDescriptor();
  if (signalFd < 0) {
    std::cerr << "velt-tnc: signalfd: " << std::strerror(errno) << "\n";
    return 2;
  }

  try {
    PtyPort port(options.link);
    std::cout << "velt-tnc: " << port.slaveName() << " linked at " << options.link << std::endl;

    ScriptedChannel scripted(std::move(script), transmitted);
    std::unique_ptr<SharedChannel> shared;
    if (!options.channel.empty())
      shared = std::make_unique<SharedChannel>(options.channel, scripted);
    Channel& channel = shared ? static_cast<Channel&>(*shared) : scripted;
    TncCommandInterpreter tnc(options.aea ? TncStyle::aea : TncStyle::tnc2, channel,
                              localClockNow());
    const auto start = std::chrono::steady_clock::now();
    auto elapsed = [&start] {
      return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };

    while (true) {
      double now = elapsed();
      channel.deliverDue(now, tnc);
      tnc.tick(now);
      port.send(tnc.takeOutput());

      std::optional<double> next = channel.nextEventSeconds();
      if (auto timer = tnc.nextTimerSeconds(); timer && (!next || *timer < *next)) next = timer;
      // With the port closed the master only reports its hang-up; the open watch (or, without
      // one, a short timeout) tells when a program opens it again.
      bool present = port.programPresent();
      // The other stations of a shared channel wake the loop with their transmissions.
      pollfd fds[3] = {
          {signalFd, POLLIN, 0},
          {shared ? shared->fd() : -1, POLLIN, 0},
          {present ? port.masterFd() : port.openWatchFd(), static_cast<short>(POLLIN), 0}};
      if (present && port.hasPending()) fds[2].events |= POLLOUT;
      int ready = poll(fds, 3, pollTimeoutMs(next, elapsed(), !present && fds[2].fd < 0));
      if (ready < 0 && errno != EINTR) throw std::runtime_error("poll failed");
      if (ready > 0 && (fds[0].revents & POLLIN) != 0) break;

      if (!present) {
        port.checkPeer();
        // A program may have opened the port, written to it and closed it again already.
        std::string bytes = port.readAvailable();
        if (!bytes.empty()) tnc.computerBytes(bytes, elapsed());
        port.send(tnc.takeOutput());
        continue;
      }
      if (ready > 0 && (fds[2].revents & (POLLIN | POLLHUP)) != 0) {
        std::string bytes = port.readAvailable();
        // What was queued for a program that has closed the port is dropped before the bytes
        // just read are answered: they may come from the next program, already at the port.
        if ((fds[2].revents & POLLHUP) != 0) port.programClosed();
        if (!bytes.empty()) tnc.computerBytes(bytes, elapsed());
        port.send(tnc.takeOutput());
      }
      if (ready > 0 && (fds[2].revents & POLLOUT) != 0) port.flush();
    }
  } catch (const std::exception& error) {
    std::cerr << "velt-tnc: " << error.what() << "\n";
    if (transmitted != nullptr) std::fclose(transmitted);
    return 1;
  }
  if (transmitted != nullptr) std::fclose(transmitted);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const velt::GivenArguments given = velt::readArguments(tncCommand, argc, argv);
  if (auto status = velt::answerHelpVersionOrFault(tncCommand, given)) return *status;
  Options options;
  for (const velt::GivenOption& option : given.options) {
    if (option.name == "pty") options.link = option.value;
    if (option.name == "script") options.script = option.value;
    if (option.name == "transmitted") options.transmitted = option.value;
    if (option.name == "channel") options.channel = option.value;
    if (option.name == "aea") options.aea = true;
  }
  if (!given.operands.empty()) {
    return velt::refuseCommandLine(tncCommand.program,
                                   "unexpected argument \"" + given.operands.front() + "\"");
  }
  if (options.link.empty()) return velt::refuseCommandLine(tncCommand.program, "--pty is required");
  if (options.script.empty() && options.channel.empty()) {
    return velt::refuseCommandLine(tncCommand.program, "--script or --channel is required");
  }
  return run(options);
}
