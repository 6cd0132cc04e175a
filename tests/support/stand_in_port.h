// A stand-in program (velt-tnc, velt-instrument) run on a pseudo-terminal link, and the test's end
// of that port: spawn, wait for the link, open it raw, write, read until a text has come, stop.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace velt::test {

class StandInPort {
 public:
  StandInPort() = default;
  ~StandInPort();
  StandInPort(const StandInPort&) = delete;
  StandInPort& operator=(const StandInPort&) = delete;

  // Starts the program (arguments without the program name) and waits until it has made the
  // link; a test failure when it does not.
  void startProgram(const std::string& binary, const std::vector<std::string>& arguments);
  // SIGTERM, then the exit status as waitpid gives it (-1 when nothing runs).
  int stop();

  void openPort();  // raw, as the station opens it
  void closePort();
  void send(const std::string& bytes);
  // Reads until wanted has arrived (or the patience runs out); everything read.
  std::string readUntil(const std::string& wanted);

  std::filesystem::path link;  // where the program links its pseudo-terminal
  pid_t pid = 0;
  int fd = -1;
};

}  // namespace velt::test
