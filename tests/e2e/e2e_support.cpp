// Helpers of the end-to-end tests: program runs with captured output, station directories, dumps.
#include "e2e/e2e_support.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

#include "ax25/monitor_format.h"
#include "base/escaped_text.h"
#include "platform/png_image.h"

namespace velt::e2e {

namespace fs = std::filesystem;

namespace {

// Binary mode keeps carriage returns, so files can be compared byte for byte. A file that cannot
// be opened gives an empty string, the same as an empty file.
std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream contents;
  contents << in.rdbuf();
  return contents.str();
}

std::string makeTemporaryDirectory(const char* prefix) {
  std::string pattern = (fs::temp_directory_path() / (std::string(prefix) + "XXXXXX")).string();
  // mkdtemp creates the directory and replaces the six X characters in place, so pattern then
  // holds the real name.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make " + pattern);
  return pattern;
}

}  // namespace

StationDirectory::StationDirectory() : path_(makeTemporaryDirectory("velt-e2e-")) {}

StationDirectory::~StationDirectory() {
  // The error_code form keeps remove_all from throwing file system errors out of a destructor; a
  // directory that cannot be removed is left behind.
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

std::string StationDirectory::file(const std::string& name) const {
  // The name has to be relative: joining an absolute path would replace the station directory
  // instead of extending it.
  return (fs::path(path_) / name).string();
}

void StationDirectory::copyFixture(const std::string& fixture, const std::string& name) const {
  // The default keeps only the last part of the fixture path, so "maps/AREA.MAP" lands as
  // "AREA.MAP" at the top of the directory.
  fs::path target = fs::path(path_) / (name.empty() ? fs::path(fixture).filename().string() : name);
  fs::create_directories(target.parent_path());
  fs::copy_file(fs::path(VELT_TEST_DATA) / fixture, target, fs::copy_options::overwrite_existing);
}

void copyDemoStation(const StationDirectory& station) {
  // The order matters: demo comes second and overwrites files of the same name from the station
  // template.
  for (const char* folder : {"station", "demo"}) {
    fs::copy(fs::path(VELT_SOURCE_DIR) / "data" / folder, station.path(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }
}

void StationDirectory::write(const std::string& name, const std::string& contents) const {
  fs::path target = fs::path(path_) / name;
  fs::create_directories(target.parent_path());
  // The temporary stream is closed at the end of this statement, so a program started next reads
  // the complete file.
  std::ofstream(target, std::ios::binary) << contents;
}

std::string StationDirectory::read(const std::string& name) const {
  return slurp(file(name));
}

bool StationDirectory::exists(const std::string& name) const {
  return fs::exists(file(name));
}

RunResult runProgram(const std::string& program, const std::vector<std::string>& arguments,
                     double limitSeconds) {
  const std::string captureDirectory = makeTemporaryDirectory("velt-run-");
  // Output goes to files and not to pipes, because the parent only polls while it waits and a
  // child filling a pipe would block.
  const std::string outPath = captureDirectory + "/out", errPath = captureDirectory + "/err";
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  // The pointers refer to the callers' strings, which outlive the fork, and execv needs the
  // closing null pointer.
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  RunResult result;
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int in = open("/dev/null", O_RDONLY);
    // _exit skips the exit handlers and buffered output that the child inherited from the test
    // process. Status 127 marks a program that could not be started, so the caller sees it as an
    // exit code and not as an exception.
    if (out < 0 || err < 0 || in < 0) _exit(127);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
  int status = 0;
  for (;;) {
    const pid_t done = waitpid(child, &status, WNOHANG);
    if (done == child) break;
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      // The killed child still has to be waited for, or it would remain as a zombie. The -1 set
      // afterwards replaces its status, so exitCode keeps its default of -1.
      waitpid(child, &status, 0);
      status = -1;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (status != -1 && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  // The files are read only once the child is gone, so they are complete; after a timeout they
  // hold what was written until then.
  result.output = slurp(outPath);
  result.errors = slurp(errPath);
  std::error_code ignored;
  fs::remove_all(captureDirectory, ignored);
  return result;
}

RunResult runVelt(const std::vector<std::string>& arguments, double limitSeconds) {
  return runProgram(VELT_BINARY, arguments, limitSeconds);
}

std::string veltTncBinary() {
#ifdef VELT_TNC_BINARY
  return VELT_TNC_BINARY;
#else
  return "";
#endif
}

std::string demoConfigurationAt(const std::string& demo, int rangeMiles) {
  std::istringstream in(demo);
  std::string line, out;
  for (int number = 1; std::getline(in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (number == 10) line = " " + std::to_string(rangeMiles) + " ";
    out += line + "\r\n";
  }
  return out;
}

std::string gpsConfiguration(const std::string& demo) {
  std::istringstream in(demoConfigurationAt(demo, 32));
  std::string line, out;
  for (int number = 1; std::getline(in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (number == 15) line = "-1 ";
    if (number == 16) line = "COM2:";
    if (number == 19) line = "4800";
    if (number == 23) line = " 5 ";
    out += line + "\r\n";
  }
  return out;
}

std::string replayOfScript(const std::string& script, double lateBySeconds) {
  ax25::MonitorStyle style;
  style.autoLf = false;  // the station's set-up turns AUTOLF off
  std::istringstream in(script);
  std::string line, replay;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const std::size_t first = line.find('\t');
    const std::size_t second = line.find('\t', first + 1);
    if (second == std::string::npos || line.substr(first + 1, second - first - 1) != "heard") {
      continue;
    }
    std::string error;
    const std::optional<ax25::Frame> frame = ax25::parseTextFrame(line.substr(second + 1), &error);
    if (!frame) throw std::runtime_error("script line \"" + line + "\": " + error);
    char at[32];
    std::snprintf(at, sizeof at, "%.2f", std::stod(line.substr(0, first)) + lateBySeconds);
    replay += std::string(at) + "\t" + escapeText(ax25::monitorLines(*frame, style)) + "\n";
  }
  return replay;
}

std::vector<std::string> converseLines(const std::string& written) {
  std::vector<std::string> lines;
  bool converse = false, mycall = false;
  std::string line;
  for (char c : written) {
    if (c == '\x03') {
      converse = false;
      line.clear();
    } else if (c == '\n') {
      continue;
    } else if (c == '\r') {
      if (converse && mycall && !line.empty()) lines.push_back(line);
      if (!converse && line.rfind("MYCALL ", 0) == 0) mycall = true;
      if (!converse && (line == "conv" || line == "CONV" || line == "K")) converse = true;
      line.clear();
    } else {
      line += c;
    }
  }
  return lines;
}

std::vector<std::string> transmittedFrames(const std::string& written) {
  // The last MYCALL and UNPROTO commands before the converse lines name the sender and the path.
  std::string mycall, unproto;
  std::istringstream commands(written);
  for (std::string command; std::getline(commands, command, '\r');) {
    const std::size_t start = command.find_first_not_of("\x03\n");
    if (start == std::string::npos) continue;
    command.erase(0, start);
    if (command.rfind("MYCALL ", 0) == 0) mycall = command.substr(7);
    if (command.rfind("UN ", 0) == 0) unproto = command.substr(3);
  }
  // "VELT via RELAY,WIDE" -> "VELT,RELAY,WIDE".
  std::string upper = unproto;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const std::size_t via = upper.find(" VIA ");
  const std::string path =
      via == std::string::npos ? unproto : unproto.substr(0, via) + "," + unproto.substr(via + 5);
  std::vector<std::string> frames;
  for (const std::string& line : converseLines(written)) {
    frames.push_back(mycall + ">" + path + ":" + line);
  }
  return frames;
}

void expectGoldenDump(const std::vector<std::string>& rows, const std::string& name) {
  const fs::path dir = fs::path(VELT_TEST_DATA) / "golden" / "e2e";
  const fs::path reference = dir / (name + ".txt");
  const std::string actual = joinedRows(rows);
  if (!fs::exists(reference)) {
    fs::create_directories(dir);
    std::ofstream(reference, std::ios::binary) << actual;
    FAIL() << "no reference dump; wrote " << reference.string();
  }
  const std::string expected = slurp(reference.string());
  if (actual != expected) {
    const fs::path written = dir / (name + "-ACTUAL.txt");
    std::ofstream(written, std::ios::binary) << actual;
    FAIL() << "the screen differs from " << reference.string() << " (see " << written.string()
           << "):\n"
           << actual << "\nexpected:\n"
           << expected;
  }
}

std::string readWholeFile(const std::string& path) {
  return slurp(path);
}

int columnOf(const std::vector<std::string>& rows, const std::string& text, int& row) {
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const std::size_t at = rows[r].find(text);
    if (at != std::string::npos) {
      // Both results count from 1, which leaves 0 free for not found; row is then left unchanged.
      // The topmost row wins, and the column counts bytes.
      row = static_cast<int>(r) + 1;
      return static_cast<int>(at) + 1;
    }
  }
  return 0;
}

std::string joinedRows(const std::vector<std::string>& rows) {
  std::string all;
  for (const std::string& row : rows) all += row + "\n";
  return all;
}

std::vector<std::string> readTextDump(const std::string& path) {
  std::vector<std::string> rows;
  std::istringstream lines(slurp(path));
  // Blank rows are kept, so indices match screen rows, and a final line end adds no extra row. A
  // missing file gives an empty list.
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    rows.push_back(line);
  }
  return rows;
}

bool readScreenshot(const std::string& path, Framebuffer& picture) {
  return readPng(path, picture);
}

std::vector<int> coloursIn(const Framebuffer& picture) {
  // The set removes repeats and sorts, so pixels 12, 0, 12 give {0, 12} and tests can compare with
  // a fixed list.
  std::set<int> used(picture.data().begin(), picture.data().end());
  return {used.begin(), used.end()};
}

}  // namespace velt::e2e
