// The command line of velt: "velt [/XXX] [options]", checked before anything starts.
#include "app/command_line.h"

#include <cctype>
#include <cstdlib>
#include <string_view>

#include "core/program_values.h"
#include "platform/key_script.h"

namespace velt {

namespace {

// A character DOS allows in a file-name extension. Anything else (a path separator, a dot, a
// drive colon, a wildcard) would make the configuration name point somewhere else.
bool extensionCharacter(char c) {
  if (std::isalnum(static_cast<unsigned char>(c))) return true;
  return std::string_view("!#$%&'()-@^_`{}~").find(c) != std::string_view::npos;
}

bool digitsAt(std::string_view text, std::size_t from, std::size_t count) {
  for (std::size_t i = from; i < from + count; ++i) {
    if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) return false;
  }
  return true;
}

int numberAt(std::string_view text, std::size_t from, std::size_t count) {
  return std::atoi(std::string(text.substr(from, count)).c_str());
}

// "YYYY-MM-DD HH:MM:SS" with a real month, day, hour, minute and second.
bool validClockStart(std::string_view text) {
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' ||
      text[16] != ':') {
    return false;
  }
  if (!digitsAt(text, 0, 4) || !digitsAt(text, 5, 2) || !digitsAt(text, 8, 2) ||
      !digitsAt(text, 11, 2) || !digitsAt(text, 14, 2) || !digitsAt(text, 17, 2)) {
    return false;
  }
  int year = numberAt(text, 0, 4), month = numberAt(text, 5, 2), day = numberAt(text, 8, 2);
  int hour = numberAt(text, 11, 2), minute = numberAt(text, 14, 2), second = numberAt(text, 17, 2);
  static constexpr int monthDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12 || day < 1 || day > monthDays[month - 1]) return false;
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  if (month == 2 && day == 29 && !leap) return false;
  return hour <= 23 && minute <= 59 && second <= 59;
}

bool validSeconds(const std::string& text, float& seconds) {
  if (text.empty()) return false;
  char* end = nullptr;
  double value = std::strtod(text.c_str(), &end);
  if (end == text.c_str() || *end != '\0' || !(value >= 0) || value > 1e9) return false;
  seconds = static_cast<float>(value);
  return true;
}

// The options that take a value, and where the value goes.
std::string* valueTarget(CommandLine& line, std::string_view option) {
  PlatformOptions& p = line.platform;
  if (option == "--home") return &p.homeDirectory;
  if (option == "--new-station") return &line.newStation;
  if (option == "--com1") return &p.com1Device;
  if (option == "--com2") return &p.com2Device;
  if (option == "--com1-log") return &p.com1LogPath;
  if (option == "--com2-log") return &p.com2LogPath;
  if (option == "--video") return &p.video;
  if (option == "--virtual-clock") return &p.virtualClockStart;
  if (option == "--keys") return &p.keys;
  if (option == "--screenshot") return &p.screenshotPath;
  if (option == "--text-dump") return &p.textDumpPath;
  if (option == "--sound-log") return &p.soundLogPath;
  if (option == "--sound-wav") return &p.soundWavPath;
  return nullptr;
}

// Checks one option value; returns the complaint, or "" when it is good.
std::string checkValue(CommandLine& line, std::string_view option, const std::string& value,
                       std::string& runFor) {
  if (option == "--video" && value != "ega" && value != "cga" && value != "mono") {
    return "--video takes ega, cga or mono, not \"" + value + "\"";
  }
  if (option == "--virtual-clock" && !validClockStart(value)) {
    return "--virtual-clock takes \"YYYY-MM-DD HH:MM:SS\", not \"" + value + "\"";
  }
  if (option == "--keys") {
    try {
      parseKeyScript(value);
    } catch (const KeyScriptError& error) {
      return std::string("--keys: ") + error.what();
    }
  }
  if (option == "--scale") {
    if (value.size() != 1 || value[0] < '1' || value[0] > '8') {
      return "--scale takes a whole number from 1 to 8, not \"" + value + "\"";
    }
    line.platform.windowScale = value[0] - '0';
  }
  if (option == "--run-for") {
    runFor = value;
    if (!validSeconds(value, line.platform.runForSeconds)) {
      return "--run-for takes a number of seconds, not \"" + value + "\"";
    }
  }
  if (value.empty() && option != "--keys") return std::string(option) + " needs a value";
  return "";
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine line;
  std::string runFor;
  for (std::size_t i = 0; i < arguments.size() && line.error.empty(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "-h") {
      line.help = true;  // as in every program of the station
      continue;
    }
    if (argument.rfind("--", 0) == 0) {
      std::string option = argument;
      std::string value;
      bool inlineValue = false;
      if (std::size_t equals = argument.find('='); equals != std::string::npos) {
        option = argument.substr(0, equals);
        value = argument.substr(equals + 1);
        inlineValue = true;
      }
      if (option == "--headless" || option == "--help" || option == "--version") {
        if (inlineValue) {
          line.error = option + " takes no value";
        } else if (option == "--headless") {
          line.headless = true;
        } else if (option == "--help") {
          line.help = true;
        } else {
          line.version = true;
        }
        continue;
      }
      std::string* target = valueTarget(line, option);
      if (target == nullptr && option != "--run-for" && option != "--scale") {
        line.error = "unknown option " + option;
        continue;
      }
      if (!inlineValue) {
        if (i + 1 >= arguments.size()) {
          line.error = option + " needs a value";
          continue;
        }
        value = arguments[++i];
      }
      line.error = checkValue(line, option, value, runFor);
      if (target != nullptr) *target = value;
      if (option == "--home") line.homeGiven = true;
      continue;
    }
    if (!argument.empty() && argument[0] == '/') {
      if (!line.dosCommandLine.empty()) continue;  // only the first "/" argument counts
      std::string_view extension = std::string_view(argument).substr(1, 3);
      if (extension.empty()) {
        line.error = "\"/\" must be followed by the configuration extension, as in /CLB";
        continue;
      }
      for (char c : extension) {
        if (!extensionCharacter(c)) {
          line.error = "\"" + argument + "\" is not a configuration extension (letters and digits)";
          break;
        }
      }
      line.dosCommandLine = argument;
      continue;
    }
    line.error = "unexpected argument \"" + argument + "\" (the configuration extension is /XXX)";
  }
  return line;
}

std::string usageText() {
  return "usage: velt [/XXX] [options]\n"
         "  /XXX                  the configuration extension: \\CFIG501.XXX (default VLT)\n"
         "  --home DIR            the station directory (default: the current directory when\n"
         "                        it holds MAPLIST.vlt, else $XDG_DATA_HOME/velt/station,\n"
         "                        made from the station template on the first run)\n"
         "  --new-station DIR     make a station directory from the template, then end\n"
         "  --com1 DEV            the device behind COM1: (tty or pty path, tcp:HOST:PORT,\n"
         "                        replay:FILE or none; default /dev/ttyS0)\n"
         "  --com2 DEV            the device behind COM2: (default /dev/ttyS1)\n"
         "  --com1-log FILE       every byte written to COM1:, raw (--com2-log likewise)\n"
         "  --com2-log FILE\n"
         "  --video ega|cga|mono  what the display accepts: cga refuses 640x350, mono refuses\n"
         "                        both 16-colour modes\n"
         "  --headless            no window and no audio device\n"
         "  --scale N             open the window at N times 640 x 480 (1 to 8; F11 toggles\n"
         "                        full screen)\n"
         "  --virtual-clock \"YYYY-MM-DD HH:MM:SS\"\n"
         "                        start the program clock there; it moves only while waiting\n"
         "  --keys TEXT           keystrokes to type ({Enter}, {F1}, {wait N}, {shot NAME}, ...)\n"
         "  --run-for SECONDS     end cleanly after this much program time\n"
         "  --screenshot FILE     the screen as PNG when the program ends\n"
         "  --text-dump FILE      the 25 x 80 text layer when the program ends\n"
         "  --sound-log FILE      one line per tone or bell: time, hertz (0 bell), ticks\n"
         "  --sound-wav FILE      the run's tones and silences as a mono WAV (22050 Hz)\n"
         "  -h, --help, --version\n";
}

std::string versionLine() {
  return std::string("velt ") + versionText + "\n";
}

}  // namespace velt
