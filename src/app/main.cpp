// velt: the station program's entry point: the command line, start-up, the main loop, and the
// end-of-run screenshot and text dump.
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/hooks.h"
#include "app/main_loop.h"
#include "app/startup.h"
#include "base/command_options.h"
#include "app/data_store.h"
#include "core/error_trap.h"
#include "files/backups.h"
#include "platform/station_conf.h"
#include "platform/station_home.h"
#include "platform/station_lock.h"

namespace {

// The screenshot and text dump that the command line asked for, written whatever ended the run.
void writeEndOfRunFiles(const velt::Platform& platform) {
  try {
    platform.writeEndOfRunFiles();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "velt: could not write the end-of-run files: %s\n", error.what());
  }
}

// The quit backup (BAKS\BACKUP.BK) as the terminal names it: its path on this machine.
std::string quitBackupPath(velt::DataStore& store) {
  return store.platform.files().terminalPath(std::string("BAKS\\") + velt::quitBackupName);
}

// A stop (a closed window, a stop signal) ends a running station as the quit command does: the
// situation is saved in BACKUP.BK (reloaded with F, Load, B) before the program ends. False when it
// could not be saved (the failure has been said on the terminal).
bool saveBackupOnStop(velt::DataStore& store) {
  const std::string shown = quitBackupPath(store);
  try {
    return velt::writeBackup(store, velt::quitBackupName);
  } catch (const velt::PlatformError& error) {
    std::fprintf(stderr, "velt: %s not saved: %s\n", shown.c_str(), error.what());
  } catch (const velt::RunEnd&) {
    std::fprintf(stderr, "velt: %s not saved: the run ended while it was written\n",
                 shown.c_str());
  }
  return false;
}

// --new-station DIR: a station directory from the template, and the run ends.
int makeNewStation(const std::string& directory) {
  const std::string from = velt::findStationTemplate();
  try {
    velt::makeStation(directory, from);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "velt: %s\n", error.what());
    return 1;
  }
  std::printf("velt: made a new station in %s from %s\n", directory.c_str(), from.c_str());
  return 0;
}

// Without --home the station is the current directory when it holds one, else the default
// station directory, made from the template the first time. False when it cannot be made.
bool chooseStation(velt::CommandLine& line) {
  if (line.homeGiven) {
    // A station directory that is not there is said as such, not as a missing map list.
    const std::string& home = line.platform.homeDirectory;
    std::error_code error;
    if (std::filesystem::is_directory(home, error)) return true;
    const char* problem =
        std::filesystem::exists(home, error) ? "is not a directory" : "does not exist";
    std::fprintf(stderr,
                 "velt: the station directory %s %s (--home); make one with --new-station %s\n",
                 home.c_str(), problem, home.c_str());
    return false;
  }
  if (velt::holdsStation(".")) return true;
  const std::string station = velt::defaultStationDirectory();
  if (!velt::holdsStation(station)) {
    const std::string from = velt::findStationTemplate();
    try {
      velt::makeStation(station, from);
    } catch (const std::exception& error) {
      std::fprintf(stderr, "velt: no station in the current directory, and %s\n", error.what());
      return false;
    }
    std::printf("velt: made a new station in %s from %s\n", station.c_str(), from.c_str());
    std::fflush(stdout);
  }
  line.platform.homeDirectory = station;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  velt::CommandLine line = velt::parseCommandLine(arguments);
  if (!line.error.empty()) return velt::refuseCommandLine("velt", line.error);
  if (line.help) {
    std::fputs(velt::usageText().c_str(), stdout);
    return 0;
  }
  if (line.version) {
    std::fputs(velt::versionLine().c_str(), stdout);
    return 0;
  }
  if (!line.newStation.empty()) return makeNewStation(line.newStation);
  if (!chooseStation(line)) return 1;
  // The station's own devices, where the command line names none.
  try {
    velt::applyStationConf(line, velt::readStationConf(line.platform.homeDirectory));
  } catch (const velt::StationConfError& error) {
    std::fprintf(stderr, "velt: %s\n", error.what());
    return 2;
  }
  // One velt at a time in a station directory, for the whole run.
  std::unique_ptr<velt::StationLock> stationLock;
  try {
    stationLock = std::make_unique<velt::StationLock>(line.platform.homeDirectory);
  } catch (const std::runtime_error& error) {
    std::fprintf(stderr, "velt: %s\n", error.what());
    return 1;
  }

  // Watched before the window opens: a stop signal ends the run cleanly in both modes, however
  // early it comes.
  velt::Platform::watchStopSignals();
  std::unique_ptr<velt::Platform> platform;
  try {
    platform = velt::makePlatform(line.platform, line.headless);
  } catch (const std::invalid_argument& error) {
    // An option the platform cannot use (a log file that cannot be made, ...).
    return velt::refuseCommandLine("velt", error.what());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "velt: %s\n", error.what());
    return 1;
  }
  auto store = std::make_unique<velt::DataStore>(*platform);
  velt::connectHooks(*store);
  store->program.commandLineAir = line.air;
  int exitCode = 0;
  bool stationRunning = false;  // start-up is over and the main loop runs
  bool stopped = false;         // the operator closed the window or sent a stop signal
  try {
    velt::runStartup(*store, line.dosCommandLine);
    stationRunning = true;
    velt::runMainLoop(*store);
  } catch (const velt::ProgramExit& exit) {
    exitCode = exit.exitCode;
  } catch (const velt::RunEnd& end) {
    exitCode = end.exitCode;
    stopped = end.stopped;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "velt: %s\n", error.what());
    exitCode = 1;
  }
  // A running station that is stopped keeps its situation as the quit command does. One stopped
  // during its start-up has none to keep yet (the backup of its last run stays), nor has one
  // that was ending anyway (the quit, a fatal error) or reached the end of its --run-for.
  const bool saving = stationRunning && stopped;
  const bool saved = saving && saveBackupOnStop(*store);
  if (saving && !saved) exitCode = 1;
  const std::string savedText =
      saved ? "; the situation is saved in " + quitBackupPath(*store) : "";
  if (const int number = velt::Platform::stopSignal(); number != 0) {
    std::fprintf(stderr, "velt: ended by SIG%s%s\n", sigabbrev_np(number), savedText.c_str());
  } else if (saved) {
    std::fprintf(stderr, "velt: the window was closed%s\n", savedText.c_str());
  }
  writeEndOfRunFiles(*platform);
  return exitCode;
}
