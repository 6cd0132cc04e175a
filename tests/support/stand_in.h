// A program run beside a test: a stand-in on its pseudo-terminal (velt-tnc, velt-instrument),
// gpsfake, Xvfb, or velt itself. It is started with its standard input and output on /dev/null and
// stopped when it goes out of scope unless it has ended by itself; the test's end of the port a
// stand-in links can be opened raw, as the station opens it, written and read.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace velt::test {

class StandIn {
 public:
  StandIn() = default;
  // Starts the program (arguments without the program name).
  StandIn(const std::string& program, const std::vector<std::string>& arguments);
  ~StandIn();
  StandIn(const StandIn&) = delete;
  StandIn& operator=(const StandIn&) = delete;

  void startProgram(const std::string& program, const std::vector<std::string>& arguments);
  // Waits (real time, at most limitSeconds) until the path exists, as a --pty link does once the
  // stand-in runs: a loaded machine may take a while to start it.
  bool waitForPath(const std::filesystem::path& path, double limitSeconds = 60) const;
  // Ends the program (the signal, SIGTERM by default, then SIGKILL after five seconds) and returns
  // its exit status: -1 when a signal ended it, or when nothing runs.
  int stop(int signal = 15);

  // The port at the link, raw.
  void openPort(const std::filesystem::path& link);
  void closePort();
  void send(const std::string& bytes);
  // Reads until wanted has arrived (or twenty seconds of patience run out); everything read.
  std::string readUntil(const std::string& wanted);
  int portDescriptor() const { return fd_; }

 private:
  int pid_ = -1;
  int exitCode_ = -1;
  int fd_ = -1;
};

}  // namespace velt::test
