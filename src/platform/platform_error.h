// PlatformError: how every platform service reports a failure, by its DOS error number.
#pragma once

#include <stdexcept>
#include <string>

namespace velt {

// The error numbers the error trap acts on.
namespace dosError {
constexpr int syntaxError = 2;
constexpr int illegalFunctionCall = 5;
constexpr int badFileNumber = 52;
constexpr int fileNotFound = 53;
constexpr int deviceIoError = 57;
constexpr int inputPastEnd = 62;
constexpr int badFileName = 64;
constexpr int commBufferOverflow = 69;
constexpr int pathNotFound = 76;
}  // namespace dosError

class PlatformError : public std::runtime_error {
 public:
  // systemError: the operating system's errno behind the failure, 0 when there is none.
  PlatformError(int number, const std::string& what, int systemError = 0)
      : std::runtime_error(what), number_(number), systemError_(systemError) {}
  explicit PlatformError(int number) : PlatformError(number, "error " + std::to_string(number)) {}
  int number() const { return number_; }
  int systemError() const { return systemError_; }

 private:
  int number_;
  int systemError_;
};

// Thrown by the platform when the run is over (--run-for time reached, the window closed, a stop
// signal): the program unwinds to main, which writes the end-of-run files and exits cleanly.
struct RunEnd {
  int exitCode = 0;
  // The operator stopped the station (closed the window, sent a stop signal), rather than the
  // run reaching the end of its --run-for time.
  bool stopped = false;
};

}  // namespace velt
