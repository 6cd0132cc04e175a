// A TCP source, as fast as it comes: a peer on the loopback address sends TNC monitor lines at a
// given rate (or, in the flood, bytes without any line end, as fast as the connection takes them)
// to a station on the headless platform with the real clock, whose COM1 is "tcp:". The station
// runs its main loop as the program does.
//
//   bench_tcp_source [--seconds S] [RATE ...]     lines: sent and processed at each rate
//   bench_tcp_source --flood [--seconds S]        the flood: resident memory every 5 seconds
//
// Defaults: 5 seconds at 500, 2,000 and 10,000 lines a second; a flood of 60 seconds. A line is
// processed when the parser has taken it as its sender's beacon (for the beacon log); none
// may be lost where the station keeps up: what it has not read yet stays with the kernel. The
// flood's memory must stay flat (the end within 10% of the figure after 5 seconds), and a status
// exchange (which reads the TNC's answers with the same reader) falls in it. Exit status 0 when no
// line was lost and the memory stayed flat, 1 otherwise, 2 for a bad option.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/hooks.h"
#include "app/main_loop.h"
#include "app/data_store.h"
#include "platform/platform.h"
#include "tnc/serial_ports.h"

namespace velt {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int sendsPerSecond = 100;
constexpr int callCount = 50;  // the heard list holds 60
constexpr double flatGoal = 0.10;

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

long residentKilobytes() {
  long pages = 0, resident = 0;
  FILE* statm = std::fopen("/proc/self/statm", "r");
  if (statm == nullptr) return 0;
  if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
  std::fclose(statm);
  return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// A listening socket on 127.0.0.1 at a port the system chooses.
int listenOnLoopback(int& port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(fd, 1) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    std::perror("bench_tcp_source: listen");
    std::exit(1);
  }
  port = ntohs(address.sin_port);
  return fd;
}

bool sendAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (put <= 0) return false;
    done += static_cast<std::size_t>(put);
  }
  return true;
}

// The peer: takes the station's connection, then sends lines at the rate for the seconds (or the
// flood), and keeps the connection open until told to stop.
class Peer {
 public:
  Peer(int rate, double seconds, bool flood) : rate_(rate), seconds_(seconds), flood_(flood) {
    listener_ = listenOnLoopback(port_);
    thread_ = std::thread([this] { serve(); });
  }
  ~Peer() {
    stop_ = true;
    thread_.join();
    ::close(listener_);
  }
  int port() const { return port_; }
  long sent() const { return sent_; }
  bool done() const { return done_; }

 private:
  void serve() {
    const int fd = ::accept(listener_, nullptr, nullptr);
    if (fd < 0) return;
    const Clock::time_point start = Clock::now();
    if (flood_) {
      const std::string block(4096, 'x');
      while (!stop_ && secondsSince(start) < seconds_ && sendAll(fd, block)) sent_ += 4096;
    } else {
      const long total = static_cast<long>(rate_ * seconds_);
      for (int tick = 0; !stop_ && sent_ < total; ++tick) {
        std::string chunk;
        const long due = std::min(total, static_cast<long>(rate_) * (tick + 1) / sendsPerSecond);
        for (; sent_ < due; ++sent_) {
          chunk += "K1A" + std::to_string(10 + sent_ % callCount) + ">VELT,RELAY*:>line " +
                   std::to_string(sent_) + "\r";
        }
        if (!sendAll(fd, chunk)) break;
        std::this_thread::sleep_until(start + std::chrono::microseconds(1000000L * (tick + 1) /
                                                                        sendsPerSecond));
      }
    }
    done_ = true;
    while (!stop_) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ::close(fd);
  }

  int rate_;
  double seconds_;
  bool flood_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<long> sent_{0};
  std::atomic<bool> done_{false};
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// A station whose COM1 is the peer.
struct Station {
  explicit Station(int port) {
    home = fs::temp_directory_path() / ("velt-bench-tcp-" + std::to_string(::getpid()));
    fs::create_directories(home);
    PlatformOptions options;
    options.homeDirectory = home.string();
    options.com1Device = "tcp:127.0.0.1:" + std::to_string(port);
    options.com2Device = "none";
    platform = makePlatform(options, true);
    store = std::make_unique<DataStore>(*platform);
    connectHooks(*store);
    // Every status report of a sender is a beacon for the log: counted here, not filed.
    store->decoderOutput.logLine = [this](std::string_view) { ++logged; };
    Settings& settings = store->settings;
    settings.tncChannelEnabled = true;
    settings.tncPortName = "COM1:";
    settings.tncBaudText = "9600";
    settings.tncMode = "TNC";
    openTncChannel(*store);
  }
  ~Station() {
    store.reset();
    platform.reset();
    fs::remove_all(home);
  }
  // Lines the parser took as a sender's beacon.
  long processed() const { return logged; }
  void pass() {
    if (!mainLoopPass(*store)) platform->idle(idleLimitSeconds);
  }

  fs::path home;
  long logged = 0;
  std::unique_ptr<Platform> platform;
  std::unique_ptr<DataStore> store;
};

bool runLines(int rate, double seconds) {
  Peer peer(rate, seconds, false);
  Station station(peer.port());
  // No transmission of its own falls due: the run measures reception alone.
  station.store->schedule.nextStatusTime = 1e9f;
  station.store->schedule.nextPositionTime = 1e9f;
  const Clock::time_point start = Clock::now();
  double caughtUp = -1;
  while (secondsSince(start) < seconds + 10) {
    station.pass();
    if (peer.done() && station.processed() >= peer.sent()) {
      caughtUp = secondsSince(start);
      break;
    }
  }
  const long sent = peer.sent(), processed = station.processed();
  std::printf("%6d lines/s: sent %7ld, processed %7ld, lost %5ld; the last processed %.2f s after "
              "the first was sent (sending took %.2f s)\n",
              rate, sent, processed, sent - processed, caughtUp, seconds);
  return processed == sent;
}

bool runFlood(double seconds) {
  Peer peer(0, seconds, true);
  Station station(peer.port());
  // A status exchange falls in the flood: it reads the TNC's answers with the line reader.
  station.store->schedule.nextStatusTime = station.platform->seconds() + 10;
  station.store->schedule.nextPositionTime = 1e9f;
  const Clock::time_point start = Clock::now();
  long first = 0, last = 0;
  double nextSample = 5;
  while (!peer.done()) {
    station.pass();
    if (secondsSince(start) >= nextSample) {
      last = residentKilobytes();
      if (first == 0) first = last;
      std::printf("flood %5.0f s: %9ld bytes sent, resident %6ld kB, line buffer %zu bytes\n",
                  nextSample, peer.sent(), last, station.store->link.tncRxBuffer.size());
      std::fflush(stdout);
      nextSample += 5;
    }
  }
  const bool flat = first > 0 && last <= first * (1 + flatGoal);
  std::printf("flood: resident %ld kB after 5 s, %ld kB at the end: %s\n", first, last,
              flat ? "flat" : "NOT FLAT");
  return flat;
}

}  // namespace
}  // namespace velt

int main(int argc, char** argv) {
  double seconds = -1;
  bool flood = false;
  std::vector<int> rates;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--flood") {
      flood = true;
    } else if (argument == "--seconds" && i + 1 < argc) {
      seconds = std::atof(argv[++i]);
    } else if (!argument.empty() && std::isdigit(static_cast<unsigned char>(argument[0]))) {
      rates.push_back(std::atoi(argument.c_str()));
    } else {
      std::fprintf(stderr, "usage: bench_tcp_source [--seconds S] [RATE ...] | --flood [--seconds S]\n");
      return 2;
    }
  }
  if (flood) return velt::runFlood(seconds > 0 ? seconds : 60) ? 0 : 1;
  if (rates.empty()) rates = {500, 2000, 10000};
  bool kept = true;
  for (int rate : rates) kept = velt::runLines(rate, seconds > 0 ? seconds : 5) && kept;
  return kept ? 0 : 1;
}
