// A program beside the test, and the test's end of its port.
#include "support/stand_in.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <thread>

namespace velt::test {

namespace {

using namespace std::chrono_literals;

// Generous for a loaded machine; a test only waits this long when something is wrong.
constexpr auto patience = 20s;

}  // namespace

StandIn::StandIn(const std::string& program, const std::vector<std::string>& arguments) {
  startProgram(program, arguments);
}

StandIn::~StandIn() {
  if (fd_ >= 0) closePort();
  stop();
}

void StandIn::startProgram(const std::string& program, const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    const int in = open("/dev/null", O_RDWR);
    if (in >= 0) {
      dup2(in, 0);
      dup2(in, 1);
    }
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  pid_ = child;
  exitCode_ = -1;
}

bool StandIn::waitForPath(const std::filesystem::path& path, double limitSeconds) const {
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
  while (std::chrono::steady_clock::now() < deadline) {
    if (std::filesystem::exists(path)) return true;
    std::this_thread::sleep_for(20ms);
  }
  return std::filesystem::exists(path);
}

int StandIn::stop(int signal) {
  if (pid_ < 0) return exitCode_;
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) != pid_) {
    kill(pid_, signal);
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (waitpid(pid_, &status, WNOHANG) != pid_) {
      if (std::chrono::steady_clock::now() > deadline) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
        break;
      }
      std::this_thread::sleep_for(10ms);
    }
  }
  exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  pid_ = -1;
  return exitCode_;
}

void StandIn::openPort(const std::filesystem::path& link) {
  fd_ = open(link.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(fd_, 0) << link;
  termios settings{};
  ASSERT_EQ(tcgetattr(fd_, &settings), 0);
  cfmakeraw(&settings);
  ASSERT_EQ(tcsetattr(fd_, TCSANOW, &settings), 0);
}

void StandIn::closePort() {
  close(fd_);
  fd_ = -1;
}

void StandIn::send(const std::string& bytes) {
  ASSERT_EQ(write(fd_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

std::string StandIn::readUntil(const std::string& wanted) {
  std::string text;
  const auto deadline = std::chrono::steady_clock::now() + patience;
  while (text.find(wanted) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    pollfd entry{fd_, POLLIN, 0};
    if (poll(&entry, 1, 50) > 0) {
      char buffer[512];
      const ssize_t count = read(fd_, buffer, sizeof buffer);
      if (count > 0) text.append(buffer, static_cast<std::size_t>(count));
    }
  }
  return text;
}

}  // namespace velt::test
