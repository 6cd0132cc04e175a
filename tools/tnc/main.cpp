// velt-tnc: a TNC-2 (or AEA) style TNC on a pseudo-terminal, in front of a scripted channel and,
// with --channel, a radio channel shared with other velt-tnc processes on this machine. With
// --kiss or --kiss-tcp it is a KISS modem instead, on the pseudo-terminal or a TCP port.
#include <poll.h>
#include <unistd.h>

#include <cerrno>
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
#include "tnc/kiss_modem.h"
#include "tnc/kiss_server.h"
#include "tnc/pty_port.h"
#include "tnc/scripted_channel.h"
#include "tnc/shared_channel.h"
#include "tnc/stand_in_loop.h"

namespace {

using namespace velttnc;

// main compares the given names with these same strings, so a renamed entry has to be renamed
// there too.
const velt::CommandOption tncOptions[] = {
    {"pty", 0, "LINK",
     "make LINK a symbolic link to the pseudo-terminal (an old link is replaced)"},
    {"script", 0, "FILE", "the traffic script: SECONDS<TAB>WHAT<TAB>ARGUMENT lines"},
    {"channel", 0, "NAME",
     "share a radio channel with the other velt-tnc processes of this user\n"
     "started with the same NAME (on this machine only)"},
    {"aea", 0, "", "behave like an AEA PK-232 style TNC instead"},
    {"kiss", 0, "", "be a KISS modem on the pseudo-terminal instead of a text TNC"},
    {"kiss-tcp", 0, "PORT",
     "be a KISS modem on TCP port PORT of the loopback address (8001 is the\n"
     "usual one; 0 lets the system choose, and the port is printed)"},
    {"transmitted", 0, "FILE", "append every transmitted frame to FILE (seconds, tab, frame)"},
};

const velt::CommandDescription tncCommand{
    "velt-tnc",
    "velt-tnc --pty LINK [--script FILE] [--channel NAME] [--aea] [--transmitted FILE]\n"
    "velt-tnc [--pty LINK --kiss] [--kiss-tcp PORT] [--script FILE] [--channel NAME]\n"
    "         [--transmitted FILE]",
    "Acts as a TNC-2 style TNC on a pseudo-terminal until killed, or as a KISS modem.\n",
    tncOptions, ""};

// An empty string means the option was not given; run and main test for that, not for a separate
// flag.
struct Options {
  std::string link;
  std::string script;
  std::string transmitted;
  std::string channel;
  bool aea = false;
  bool kiss = false;
  int kissTcpPort = -1;  // -1: no TCP port
};

// The local wall-clock time, as seconds whose UTC reading is the local reading.
std::time_t localClockNow() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  // At 12:00 UTC in a zone two hours ahead, the fields read 14:00; timegm takes them as UTC, so
  // the result is 7200 seconds larger than now.
  localtime_r(&now, &local);
  return timegm(&local);
}

// Seconds since the loop started: the script's clock.
class Elapsed {
 public:
  // The steady clock does not jump when the system time is set, so script events keep their
  // distances.
  double operator()() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// An empty value means nothing is planned, not time 0: with one side empty the other wins, and
// with both empty the result is empty too. For 12.0 and 10.5 it gives 10.5.
std::optional<double> earlier(std::optional<double> a, std::optional<double> b) {
  if (!a) return b;
  if (!b) return a;
  return std::min(*a, *b);
}

// The text TNC on the pseudo-terminal, until a stop signal.
void runTextTnc(const Options& options, Channel& channel, SharedChannel* shared, int signalFd) {
  PtyPort port(options.link);
  std::cout << "velt-tnc: " << port.slaveName() << " linked at " << options.link << std::endl;
  // The local time is taken once, here; afterwards the interpreter is given only seconds since the
  // start.
  TncCommandInterpreter tnc(options.aea ? TncStyle::aea : TncStyle::tnc2, channel, localClockNow());
  const Elapsed elapsed;
  while (true) {
    double now = elapsed();
    // Delivery and timers use the same reading of the clock, and the output of both is sent before
    // the loop goes to sleep in poll.
    channel.deliverDue(now, tnc);
    tnc.tick(now);
    port.send(tnc.takeOutput());

    // Asked for after deliverDue and tick, so that the sleep is planned from what those two calls
    // left to do.
    std::optional<double> next = earlier(channel.nextEventSeconds(), tnc.nextTimerSeconds());
    // With the port closed the master only reports its hang-up; the open watch (or, without
    // one, a short timeout) tells when a program opens it again.
    bool present = port.programPresent();
    // The other stations of a shared channel wake the loop with their transmissions.
    pollfd fds[3] = {
        {signalFd, POLLIN, 0},
        {shared ? shared->fd() : -1, POLLIN, 0},
        {present ? port.masterFd() : port.openWatchFd(), static_cast<short>(POLLIN), 0}};
    // Asked for only while output waits; otherwise a writable master would wake the loop without
    // end.
    if (present && port.hasPending()) fds[2].events |= POLLOUT;
    // poll skips entries with a negative descriptor. When no program is present and there is no
    // open watch, nothing would report an opening, so the last argument asks for the short
    // timeout.
    int ready = poll(fds, 3, pollTimeoutMs(next, elapsed(), !present && fds[2].fd < 0));
    if (ready < 0 && errno != EINTR) throw std::runtime_error("poll failed");
    // Returning, rather than exiting, lets the PtyPort destructor remove the link and run close
    // the transmitted file.
    if (ready > 0 && (fds[0].revents & POLLIN) != 0) return;

    // In this state fds[2] held the open watch or -1, not the master, so its revents say nothing
    // about the port and the code below must be skipped. This runs after every wake-up, a timeout
    // included.
    if (!present) {
      port.checkPeer();
      // A program may have opened the port, written to it and closed it again already.
      std::string bytes = port.readAvailable();
      if (!bytes.empty()) tnc.computerBytes(bytes, elapsed());
      port.send(tnc.takeOutput());
      continue;
    }
    // After a timeout or an interrupted poll the revents are not to be used, hence the test of
    // ready in each branch.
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
}

// The KISS modem on the pseudo-terminal (--kiss) and on a TCP port (--kiss-tcp), until a stop
// signal. Every computer gets every frame heard; whatever any of them sends is transmitted.
void runKissModem(const Options& options, Channel& channel, SharedChannel* shared, int signalFd) {
  // A null pointer means that this port is not in use; either one or both can exist.
  std::unique_ptr<PtyPort> port;
  if (options.kiss) {
    port = std::make_unique<PtyPort>(options.link);
    std::cout << "velt-tnc: KISS on " << port->slaveName() << " linked at " << options.link
              << std::endl;
  }
  std::unique_ptr<KissServer> server;
  if (options.kissTcpPort >= 0) {
    server = std::make_unique<KissServer>(options.kissTcpPort);
    std::cout << "velt-tnc: KISS on TCP port " << server->port() << std::endl;
  }
  // One modem collects what is heard for all computers, but each byte stream needs a KissComputer
  // of its own, since a frame may arrive in pieces and the decoder holds the part so far. The TCP
  // computers have theirs inside KissServer.
  KissModem modem;
  KissComputer ptyComputer;
  const Elapsed elapsed;
  auto sendOut = [&] {
    // takeOutput empties the modem, so the bytes are taken once and then given to both ports; a
    // second call would return nothing for the other.
    const std::string bytes = modem.takeOutput();
    if (port) port->send(bytes);
    if (server) server->send(bytes);
  };
  while (true) {
    channel.deliverDue(elapsed(), modem);
    sendOut();

    const bool present = port && port->programPresent();
    std::vector<pollfd> fds = {{signalFd, POLLIN, 0}, {shared ? shared->fd() : -1, POLLIN, 0}};
    int ptyFd = -1;
    if (port) ptyFd = present ? port->masterFd() : port->openWatchFd();
    // Added even when it is -1, which poll ignores, so that index 2 is the pseudo-terminal in
    // every mode and the server's entries start at 3.
    fds.push_back({ptyFd, POLLIN, 0});
    if (present && port->hasPending()) fds.back().events |= POLLOUT;
    const std::size_t serverFirst = fds.size();
    if (server) {
      for (const pollfd& entry : server->pollSet()) fds.push_back(entry);
    }
    // True only with a pseudo-terminal that no program has open and no watch to report an opening;
    // the TCP port alone needs no such timeout.
    const bool lookForProgram = port && !present && ptyFd < 0;
    int ready = poll(fds.data(), fds.size(),
                     pollTimeoutMs(channel.nextEventSeconds(), elapsed(), lookForProgram));
    if (ready < 0 && errno != EINTR) throw std::runtime_error("poll failed");
    if (ready > 0 && (fds[0].revents & POLLIN) != 0) return;

    // As in the text TNC, the master was not polled here, so it is read without looking at
    // revents; a program may have come and gone during the wait.
    if (port && !present) {
      port->checkPeer();
      std::string bytes = port->readAvailable();
      if (!bytes.empty()) ptyComputer.computerBytes(bytes, elapsed(), channel);
    } else if (port && ready > 0) {
      const short events = fds[2].revents;
      if ((events & (POLLIN | POLLHUP)) != 0) {
        std::string bytes = port->readAvailable();
        // Only output toward the program is dropped here. The bytes already read are still
        // transmitted, so a program may send a frame and close the port at once.
        if ((events & POLLHUP) != 0) port->programClosed();
        if (!bytes.empty()) ptyComputer.computerBytes(bytes, elapsed(), channel);
      }
      if ((events & POLLOUT) != 0) port->flush();
    }
    if (server && ready > 0) {
      // The part from serverFirst on is what pollSet returned, in the same order and now with
      // revents, as serve expects.
      server->serve(std::vector<pollfd>(fds.begin() + static_cast<long>(serverFirst), fds.end()),
                    elapsed(), channel);
    }
  }
}

int run(const Options& options) {
  Script script;
  if (!options.script.empty()) {
    std::ifstream scriptFile(options.script, std::ios::binary);
    if (!scriptFile) {
      std::cerr << "velt-tnc: cannot read " << options.script << ": " << std::strerror(errno) << "\n";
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

  ScriptedChannel scripted(std::move(script), transmitted);
  int status = 0;
  try {
    std::unique_ptr<SharedChannel> shared;
    if (!options.channel.empty())
      shared = std::make_unique<SharedChannel>(options.channel, scripted);
    Channel& channel = shared ? static_cast<Channel&>(*shared) : scripted;
    if (options.kiss || options.kissTcpPort >= 0) {
      runKissModem(options, channel, shared.get(), signalFd);
    } else {
      runTextTnc(options, channel, shared.get(), signalFd);
    }
  } catch (const std::exception& error) {
    std::cerr << "velt-tnc: " << error.what() << "\n";
    status = 1;
  }
  if (transmitted != nullptr) std::fclose(transmitted);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  const velt::GivenArguments given = velt::readArguments(tncCommand, argc, argv);
  if (auto status = velt::answerHelpVersionOrFault(tncCommand, given)) return *status;
  Options options;
  // When an option occurs more than once in the list, the later value replaces the earlier.
  for (const velt::GivenOption& option : given.options) {
    if (option.name == "pty") options.link = option.value;
    if (option.name == "script") options.script = option.value;
    if (option.name == "transmitted") options.transmitted = option.value;
    if (option.name == "channel") options.channel = option.value;
    if (option.name == "aea") options.aea = true;
    if (option.name == "kiss") options.kiss = true;
    if (option.name == "kiss-tcp") {
      const std::string& port = option.value;
      // The length and digit tests come first so that stoi cannot throw: five digits are at most
      // 99999. That leaves 70000 to be refused by the range test, while -1, the mark for no TCP
      // port, already fails on its sign.
      if (port.empty() || port.size() > 5 ||
          port.find_first_not_of("0123456789") != std::string::npos || std::stoi(port) > 65535) {
        return velt::refuseCommandLine(
            tncCommand.program, "--kiss-tcp needs a TCP port (0 to 65535), not \"" + port + "\"");
      }
      options.kissTcpPort = std::stoi(port);
    }
  }
  if (!given.operands.empty()) {
    return velt::refuseCommandLine(tncCommand.program,
                                   "unexpected argument \"" + given.operands.front() + "\"");
  }
  // Port 0 is a valid request, so the test is for 0 or more.
  const bool kissMode = options.kiss || options.kissTcpPort >= 0;
  // Without --kiss or --kiss-tcp this is the text TNC, which has only the pseudo-terminal to talk
  // through.
  if (options.link.empty() && !kissMode) {
    return velt::refuseCommandLine(tncCommand.program, "--pty or --kiss-tcp is required");
  }
  if (options.kiss && options.link.empty()) {
    return velt::refuseCommandLine(tncCommand.program, "--kiss needs --pty");
  }
  // --pty alone means the text TNC, so beside a KISS TCP port its meaning would be unclear; the
  // user has to say --kiss.
  if (!options.link.empty() && options.kissTcpPort >= 0 && !options.kiss) {
    return velt::refuseCommandLine(tncCommand.program,
                                   "--pty with --kiss-tcp needs --kiss: both ports speak KISS");
  }
  if (options.aea && kissMode) {
    return velt::refuseCommandLine(tncCommand.program,
                                   "--aea is a text TNC's style; a KISS modem has none");
  }
  // These two are the sources of heard traffic, and at least one has to be named. An empty value
  // counts as not given.
  if (options.script.empty() && options.channel.empty()) {
    return velt::refuseCommandLine(tncCommand.program, "--script or --channel is required");
  }
  return run(options);
}
