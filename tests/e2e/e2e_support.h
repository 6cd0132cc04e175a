// Helpers of the end-to-end tests: run the real velt (and velt-tnc) binaries in a temporary
// station directory and read what they leave behind (text dumps, screenshots, logs). A program
// that runs beside the test is a test::StandIn (support/stand_in.h).
#pragma once

#include <string>
#include <vector>

#include "platform/framebuffer.h"
#include "support/stand_in.h"

namespace velt::e2e {

// What a finished program run left.
struct RunResult {
  int exitCode = -1;   // the exit status, or -1 when the program was killed
  std::string output;  // standard output
  std::string errors;  // standard error
};

// A temporary station directory, removed again at the end of the test.
class StationDirectory {
 public:
  StationDirectory();
  ~StationDirectory();
  StationDirectory(const StationDirectory&) = delete;
  StationDirectory& operator=(const StationDirectory&) = delete;

  const std::string& path() const { return path_; }
  // The host path of a file in the directory.
  std::string file(const std::string& name) const;
  // Copies tests/data/<fixture> into the directory as name (default: its file name).
  void copyFixture(const std::string& fixture, const std::string& name = "") const;
  void write(const std::string& name, const std::string& contents) const;
  std::string read(const std::string& name) const;
  bool exists(const std::string& name) const;

 private:
  std::string path_;
};

// Makes the directory the demo station: the station template (data/station) and the demo files
// (data/demo) copied into it.
void copyDemoStation(const StationDirectory& station);

// Runs a program with the arguments and waits for it; a program still running after
// limitSeconds of real time is killed (the result's exitCode is then -1).
RunResult runProgram(const std::string& program, const std::vector<std::string>& arguments,
                     double limitSeconds = 60);

// Runs velt (VELT_BINARY).
RunResult runVelt(const std::vector<std::string>& arguments, double limitSeconds = 60);

// The velt-tnc binary (VELT_TNC_BINARY), or "" when it is not built.
std::string veltTncBinary();

// The heard frames of a velt-tnc script (SECONDS<TAB>heard<TAB>FRAME lines) as a replay file for
// "--com1 replay:FILE": each frame arrives lateBySeconds after its second, as the TNC prints it
// once the station has set it up (a TNC-2 monitor line with its path, ended by a carriage
// return). The script's other lines (digipeaters, connections, raw bytes) are left out.
std::string replayOfScript(const std::string& script, double lateBySeconds = 0);

// The lines a station typed in converse mode once it had set MYCALL, from what it wrote to its TNC
// (a --com1-log): everything after a "conv" or "K" command up to the next command byte, cut at
// the carriage returns.
std::vector<std::string> converseLines(const std::string& written);

// The frames a TNC-2 sends for what the station wrote to it, in TNC-2 text form: each converse
// line from the MYCALL it set to the destination and path of its UNPROTO command
// ("N0VLT>VELT,RELAY:line").
std::vector<std::string> transmittedFrames(const std::string& written);

// Compares the rows of a text dump with tests/data/golden/e2e/NAME.txt. A missing reference is
// written and the test fails, so that it is looked at; a mismatch writes NAME-ACTUAL.txt beside
// it.
void expectGoldenDump(const std::vector<std::string>& rows, const std::string& name);

// The demo configuration with its first view at another range (the demo opens at 8 miles; the
// tests that measure positions on a wider picture use 32).
std::string demoConfigurationAt(const std::string& demo, int rangeMiles);

// The demo configuration with a GPS on COM2 at 4800 baud, read every 5 seconds, at 32 miles.
std::string gpsConfiguration(const std::string& demo);

// A whole file's bytes ("" when it cannot be read).
std::string readWholeFile(const std::string& path);

// The column (from 1) where text first stands in the rows of a dump, its row (from 1) in row; 0
// when it is nowhere.
int columnOf(const std::vector<std::string>& rows, const std::string& text, int& row);

// The rows of a dump as one text, each row ended by a line feed (for failure messages and finds).
std::string joinedRows(const std::vector<std::string>& rows);

// The 25 rows of a --text-dump file (UTF-8, each row as written, line ends removed).
std::vector<std::string> readTextDump(const std::string& path);

// A --screenshot file as palette indices; false when it cannot be read.
bool readScreenshot(const std::string& path, Framebuffer& picture);

// The palette indices used anywhere in a picture.
std::vector<int> coloursIn(const Framebuffer& picture);

}  // namespace velt::e2e
