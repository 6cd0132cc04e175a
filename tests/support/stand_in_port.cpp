// The stand-ins on their pseudo-terminals, as the binary tests drive them.
#include "support/stand_in_port.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

extern char** environ;

namespace velt::test {

namespace {

using namespace std::chrono_literals;

// Generous limits for a loaded machine; a test only waits this long when something is wrong.
constexpr auto patience = 20s;

}  // namespace

StandInPort::~StandInPort() {
  if (fd >= 0) close(fd);
  stop();
}

void StandInPort::startProgram(const std::string& binary,
                               const std::vector<std::string>& arguments) {
  std::vector<std::string> all = {binary};
  all.insert(all.end(), arguments.begin(), arguments.end());
  // These pointers lead into the strings of all, which must stay unchanged until the spawn; the
  // null pointer ends the list.
  std::vector<char*> argv;
  for (std::string& argument : all) argv.push_back(argument.data());
  argv.push_back(nullptr);
  ASSERT_EQ(posix_spawn(&pid, binary.c_str(), nullptr, nullptr, argv.data(), environ), 0);
  const auto deadline = std::chrono::steady_clock::now() + patience;
  while (!std::filesystem::is_symlink(link) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(10ms);
  }
  ASSERT_TRUE(std::filesystem::is_symlink(link)) << binary << " made no link";
}

int StandInPort::stop() {
  // kill with a pid of 0 would signal the test's own process group. Since pid is zeroed below, the
  // destructor can call stop again after a test has.
  if (pid <= 0) return -1;
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
  pid = 0;
  return status;
}

void StandInPort::openPort() {
  // O_NOCTTY keeps the pseudo-terminal from becoming the test's controlling terminal.
  fd = open(link.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(fd, 0);
  termios settings{};
  ASSERT_EQ(tcgetattr(fd, &settings), 0);
  cfmakeraw(&settings);
  ASSERT_EQ(tcsetattr(fd, TCSANOW, &settings), 0);
}

void StandInPort::closePort() {
  close(fd);
  fd = -1;
}

void StandInPort::send(const std::string& bytes) {
  ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

std::string StandInPort::readUntil(const std::string& wanted) {
  std::string text;
  const auto deadline = std::chrono::steady_clock::now() + patience;
  while (text.find(wanted) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    pollfd entry{fd, POLLIN, 0};
    // Waits in slices of 50 ms so that the deadline is checked even when nothing arrives. On a
    // timeout the caller gets whatever came, without the wanted text.
    if (poll(&entry, 1, 50) > 0) {
      char buffer[512];
      const ssize_t count = read(fd, buffer, sizeof buffer);
      if (count > 0) text.append(buffer, static_cast<std::size_t>(count));
    }
  }
  return text;
}

}  // namespace velt::test
