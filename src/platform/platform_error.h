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
  PlatformError(int number, const std::string& what) : std::runtime_error(what), number_(number) {}
  explicit PlatformError(int number) : PlatformError(number, "error " + std::to_string(number)) {}
  int number() const { return number_; }

 private:
  int number_;
};

// Thrown by the platform when the run is over (--run-for time reached, the window closed): the
// program unwinds to main, which writes the end-of-run files and exits cleanly.
struct RunEnd {
  int exitCode = 0;
};

}  // namespace velt
