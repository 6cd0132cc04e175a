// The command line of velt: "velt [/XXX] [options]", checked before anything starts.
#include "app/command_line.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "base/calendar.h"
#include "base/command_options.h"
#include "platform/key_script.h"
#include "decode/air_forms.h"

namespace velt {

namespace {

// A character DOS allows in a file-name extension. Anything else (a path separator, a dot, a
// drive colon, a wildcard) would make the configuration name point somewhere else.
bool extensionCharacter(char c) {
  // The cast matters because isalnum is undefined for a negative char, which a byte above 127
  // becomes where char is signed.
  if (std::isalnum(static_cast<unsigned char>(c))) return true;
  return std::string_view("!#$%&'()-@^_`{}~").find(c) != std::string_view::npos;
}

// Running past the end of the text counts as "not a digit", so a short text gives false instead of
// reading beyond it.
bool digitsAt(std::string_view text, std::size_t from, std::size_t count) {
  for (std::size_t i = from; i < from + count; ++i) {
    if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) return false;
  }
  return true;
}

// Expects digitsAt to have passed for the same range. atoi reads decimal whatever the leading
// zeros, so "08" gives 8.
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
  if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month)) return false;
  return hour <= 23 && minute <= 59 && second <= 59;
}

// Writes seconds only on success, so after a refusal the caller's value is unchanged.
bool validSeconds(const std::string& text, float& seconds) {
  if (text.empty()) return false;
  char* end = nullptr;
  double value = std::strtod(text.c_str(), &end);
  // The whole text must be one number: "10s" stops at the "s" and is refused, while "1e3" gives
  // 1000. Writing !(value >= 0) rather than value < 0 also refuses NaN, and the upper limit
  // refuses infinity.
  if (end == text.c_str() || *end != '\0' || !(value >= 0) || value > 1e9) return false;
  seconds = static_cast<float>(value);
  return true;
}

const CommandOption veltOptions[] = {
    {"", 0, "/XXX", "the configuration extension: \\CFIG501.XXX (default VLT)"},
    {"home", 0, "DIR",
     "the station directory (default: the current directory when\n"
     "it holds MAPLIST.vlt, else $XDG_DATA_HOME/velt/station,\n"
     "made from the station template on the first run)"},
    {"new-station", 0, "DIR", "make a station directory from the template, then end"},
    {"com1", 0, "DEV",
     "the device behind COM1: (tty or pty path, tcp:HOST:PORT,\n"
     "feed:HOST:PORT, gpsd[:HOST:PORT], replay:FILE or none;\n"
     "default /dev/ttyS0), or a KISS TNC: kiss:DEVICE[@BAUD] or\n"
     "kiss-tcp:HOST:PORT; a feed's passcode is read from\n"
     "PASSCODE.vlt in the station directory (mode 0600)"},
    {"com2", 0, "DEV",
     "the device behind COM2: (default /dev/ttyS1; gpsd for the\n"
     "GPS that gpsd shares, localhost:2947 by default)"},
    {"com1-log", 0, "FILE", "every byte written to COM1:, raw (--com2-log likewise)"},
    {"com2-log", 0, "FILE", ""},
    {"video", 0, "ega|cga|mono",
     "what the display accepts: cga refuses 640x350, mono refuses\n"
     "both 16-colour modes"},
    {"air", 0, "classic|today",
     "the forms of the station's own packets: classic (default) or\n"
     "today's (= and @ positions, ; objects, messages with a\n"
     "leading :); wins over the configuration's SETUP Air setting"},
    {"headless", 0, "", "no window and no audio device"},
    {"scale", 0, "N",
     "open the window at N times 640 x 480 (1 to 8; F11 toggles\n"
     "full screen)"},
    {"virtual-clock", 0, "\"YYYY-MM-DD HH:MM:SS\"",
     "start the program clock there; it moves only while waiting"},
    {"keys", 0, "TEXT", "keystrokes to type ({Enter}, {F1}, {wait N}, {shot NAME}, ...)"},
    {"run-for", 0, "SECONDS", "end cleanly after this much program time"},
    {"screenshot", 0, "FILE", "the screen as PNG when the program ends"},
    {"text-dump", 0, "FILE", "the 25 x 80 text layer when the program ends"},
    {"sound-log", 0, "FILE", "one line per tone or bell: time, hertz (0 bell), ticks"},
    {"sound-wav", 0, "FILE", "the run's tones and silences as a mono WAV (22050 Hz)"},
};

const CommandDescription veltCommand{
    "velt", "velt [/XXX] [options]", "", veltOptions,
    "velt.conf in the station directory keeps the station's com1, com2, com1-log, com2-log,\n"
    "scale, air and keep-days (the days of logs and tracks kept); an option given here wins\n"
    "over it.\n"
    "See man velt.\n"};

// The options that take a value, and where the value goes.
std::string* valueTarget(CommandLine& line, std::string_view option) {
  PlatformOptions& p = line.platform;
  if (option == "home") return &p.homeDirectory;
  if (option == "new-station") return &line.newStation;
  if (option == "com1") return &p.com1Device;
  if (option == "com2") return &p.com2Device;
  if (option == "com1-log") return &p.com1LogPath;
  if (option == "com2-log") return &p.com2LogPath;
  if (option == "video") return &p.video;
  if (option == "virtual-clock") return &p.virtualClockStart;
  if (option == "keys") return &p.keys;
  if (option == "screenshot") return &p.screenshotPath;
  if (option == "text-dump") return &p.textDumpPath;
  if (option == "sound-log") return &p.soundLogPath;
  if (option == "sound-wav") return &p.soundWavPath;
  // "scale" and "run-for" end here: they are kept as numbers, which checkValue has already stored.
  return nullptr;
}

// Checks one option value and keeps what it sets beyond its text; returns the complaint, or ""
// when it is good. The subject is the option as the user wrote it: "--scale" on the command line,
// "scale" in velt.conf.
std::string checkValue(CommandLine& line, std::string_view option, const std::string& value,
                       const std::string& subject) {
  if (option == "video" && value != "ega" && value != "cga" && value != "mono") {
    return subject + " takes ega, cga or mono, not \"" + value + "\"";
  }
  if (option == "virtual-clock" && !validClockStart(value)) {
    return subject + " takes \"YYYY-MM-DD HH:MM:SS\", not \"" + value + "\"";
  }
  if (option == "keys") {
    try {
      parseKeyScript(value);
    } catch (const KeyScriptError& error) {
      return subject + ": " + error.what();
    }
  }
  if (option == "scale") {
    if (value.size() != 1 || value[0] < '1' || value[0] > '8') {
      return subject + " takes a whole number from 1 to 8, not \"" + value + "\"";
    }
    line.platform.windowScale = value[0] - '0';
  }
  if (option == "keep-days") {
    const bool digits = !value.empty() && value.size() <= 5 &&
                        std::all_of(value.begin(), value.end(),
                                    [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
    if (value != "all" && (!digits || std::atoi(value.c_str()) < 1)) {
      return subject + " takes a number of days from 1 to 99999 or \"all\", not \"" + value +
             "\"";
    }
    line.platform.keepDays = value == "all" ? 0 : std::atoi(value.c_str());
  }
  if (option == "air") {
    AirForms forms = AirForms::classic;
    if (!readAirFormsName(value, forms) || value != airFormsName(forms)) {
      return subject + " takes classic or today, not \"" + value + "\"";
    }
    line.air = forms;
  }
  if (option == "run-for" && !validSeconds(value, line.platform.runForSeconds)) {
    return subject + " takes a number of seconds, not \"" + value + "\"";
  }
  if (value.empty() && option != "keys") return subject + " needs a value";
  return "";
}

// A relative file name of velt.conf is one in the station directory.
std::string inStation(const std::string& home, const std::string& name) {
  if (name.empty() || name.front() == '/') return name;
  return (std::filesystem::path(home) / name).string();
}

// A device of velt.conf with its file names taken from the station directory: a path, a replay
// file, the serial line of a KISS TNC. Network devices and "none" stay as written.
std::string deviceInStation(const std::string& home, const std::string& device) {
  for (std::string_view scheme : {"replay:", "kiss:"}) {
    if (device.starts_with(scheme)) {
      return std::string(scheme) + inStation(home, device.substr(scheme.size()));
    }
  }
  if (device == "none" || device == "gpsd" || device.find(':') != std::string::npos) return device;
  return inStation(home, device);
}

// The first argument that begins with "/" names the configuration extension; the later ones do
// not count. Any other argument is a mistake.
std::string checkOperand(CommandLine& line, const std::string& argument) {
  if (argument.empty() || argument[0] != '/') {
    return "unexpected argument \"" + argument + "\" (the configuration extension is /XXX)";
  }
  // A non-empty dosCommandLine marks that an extension was already taken, so later "/" arguments
  // pass without their characters being looked at.
  if (!line.dosCommandLine.empty()) return "";
  // "/CLBX" gives "CLB", and "/" alone gives an empty view, because substr may start exactly at
  // the end of the text.
  std::string_view extension = std::string_view(argument).substr(1, 3);
  if (extension.empty()) {
    return "\"/\" must be followed by the configuration extension, as in /CLB";
  }
  for (char c : extension) {
    if (!extensionCharacter(c)) {
      return "\"" + argument + "\" is not a configuration extension (letters and digits)";
    }
  }
  // The argument is kept whole, slash included, so a reader of dosCommandLine has to cut the
  // extension out itself.
  line.dosCommandLine = argument;
  return "";
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine line;
  const GivenArguments given = readArguments(veltCommand, arguments);
  line.error = given.error;
  line.help = given.help;
  line.version = given.version;
  for (std::size_t i = 0; i < given.options.size() && line.error.empty(); ++i) {
    const GivenOption& option = given.options[i];
    if (option.name == "headless") {
      line.headless = true;
      continue;
    }
    line.error = checkValue(line, option.name, option.value, "--" + std::string(option.name));
    if (std::string* target = valueTarget(line, option.name)) *target = option.value;
    if (option.name == "home") line.homeGiven = true;
    line.givenOptions.emplace_back(option.name);
  }
  for (std::size_t i = 0; i < given.operands.size() && line.error.empty(); ++i) {
    line.error = checkOperand(line, given.operands[i]);
  }
  return line;
}

void applyStationConf(CommandLine& line, const StationConf& conf) {
  const std::string& home = line.platform.homeDirectory;
  for (const StationSetting& setting : conf.settings) {
    const auto& given = line.givenOptions;
    if (std::find(given.begin(), given.end(), setting.key) != given.end()) continue;
    const std::string complaint = checkValue(line, setting.key, setting.value, setting.key);
    if (!complaint.empty()) throw stationConfError(conf, setting.line, complaint);
    std::string* target = valueTarget(line, setting.key);
    if (!target) continue;
    const bool device = setting.key == "com1" || setting.key == "com2";
    *target = device ? deviceInStation(home, setting.value) : inStation(home, setting.value);
  }
}

std::string usageText() {
  return helpText(veltCommand);
}

std::string versionLine() {
  // Passing a name selects a different overload from the one being defined, so this is not a
  // recursive call.
  return velt::versionLine("velt");
}

}  // namespace velt
