// The configuration file: loading at start-up, saving on request, the first-time questions, the
// SETUP menu and the "POSrate" questions.
#include "app/configuration.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <vector>

#include "app/data_store.h"
#include "base/text_helpers.h"
#include "core/error_trap.h"
#include "core/number_text.h"
#include "core/screen_names.h"
#include "decode/air_forms.h"
#include "decode/station_table.h"
#include "decode/tnc_setup.h"
#include "files/file_output.h"
#include "geo/coordinates.h"
#include "map/cursor_readout.h"
#include "map/plotting.h"
#include "map/status_row.h"
#include "platform/alert_tones.h"
#include "platform/ega_colours.h"
#include "platform/screen_geometry.h"
#include "ui/prompts.h"
#include "ui/status_line.h"
#include "ui/tnc_dialogs.h"

namespace velt {

namespace {

constexpr float conflictNoticeSeconds = 3;

constexpr int configChannel = 3;
constexpr const char* newUserPosition = "/0000.00N/00000.00W/NewUser";
constexpr float defaultUtcOffset = -5;
constexpr const char* setupMenuPrompt =
    "SETUP: Air, Beeps, GPSoptns, InitTNC, POSrate, SAVEconf, scrnsaVr, setWIDE";
constexpr const char* airTodayNotice = " On the air in today's forms (SAVEconf keeps it)";
constexpr const char* airClassicNotice = " On the air in the classic forms (SAVEconf keeps it)";

// --- text items ---------------------------------------------------------------------------------

// The first text item of a line: a quoted text, or everything up to a comma or the end of the
// line, with the blanks around it removed.
std::string firstItem(std::string_view line) {
  std::size_t start = 0;
  while (start < line.size() && line[start] == ' ') ++start;
  if (start < line.size() && line[start] == '"') {
    std::size_t close = line.find('"', start + 1);
    if (close == std::string_view::npos) close = line.size();
    return std::string(line.substr(start + 1, close - start - 1));
  }
  return std::string(trimBlanks(line.substr(start, line.find(',', start) - start)));
}

// The comma-separated items of a line.
std::vector<std::string> items(std::string_view line) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (;;) {
    std::size_t comma = line.find(',', start);
    out.push_back(std::string(trimBlanks(line.substr(start, comma - start))));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return out;
}

float numberItem(std::string_view line) {
  return textValue(firstItem(line));
}
bool switchItem(std::string_view line) {
  return numberItem(line) != 0;
}

char firstUpper(const std::string& text) {
  return text.empty() ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
}

bool hasDigit(const std::string& text) {
  for (char c : text) {
    if (c >= '0' && c <= '9') return true;
  }
  return false;
}

// --- the file's lines
// -----------------------------------------------------------------------------

// A number on lines 4 to 27: its number text and one blank.
std::string numberLine(float value) {
  return numberText(value) + " ";
}
std::string switchLine(bool on) {
  return numberLine(on ? -1.0f : 0.0f);
}

// The display toggles on line 32, in the order of the feature menu: map vectors, boundaries,
// calls, heading/DF, labels, roads, water, dim; switches as -1 and 0, separated by commas.
std::array<bool*, 8> savedToggles(DisplayToggles& t) {
  return {&t.mapVectors, &t.boundaries, &t.calls, &t.headingDf,
          &t.labels,     &t.roads,      &t.water, &t.dim};
}

std::string togglesLine(DisplayToggles toggles) {
  std::string line;
  for (bool* toggle : savedToggles(toggles)) {
    if (!line.empty()) line += ",";
    line += *toggle ? "-1" : "0";
  }
  return line;
}

void applyTogglesLine(DataStore& store, const std::string& line) {
  const std::vector<std::string> values = items(line);
  const std::array<bool*, 8> toggles = savedToggles(store.toggles);
  for (std::size_t i = 0; i < toggles.size() && i < values.size(); ++i) {
    if (!values[i].empty()) *toggles[i] = textValue(values[i]) != 0;
  }
}

// The settings whose copies the transmit schedule keeps.
void mirrorPeriods(DataStore& store) {
  store.schedule.maxPeriod = store.settings.maxPeriod;
  store.schedule.fixedPositionPeriod = store.settings.fixedPositionPeriod;
}

// One line of the file: how it is written from the store and how it is read back into it.
struct ConfigLine {
  std::string (*write)(const DataStore&);
  void (*read)(DataStore&, const std::string&);
};

// A setting of Settings held as a text item, a switch or a number.
template <std::string Settings::*field>
constexpr ConfigLine textItemSetting() {
  return {
      [](const DataStore& store) { return store.settings.*field; },
      [](DataStore& store, const std::string& line) { store.settings.*field = firstItem(line); }};
}
template <bool Settings::*field>
constexpr ConfigLine switchSetting() {
  return {
      [](const DataStore& store) { return switchLine(store.settings.*field); },
      [](DataStore& store, const std::string& line) { store.settings.*field = switchItem(line); }};
}
template <float Settings::*field>
constexpr ConfigLine numberSetting() {
  return {
      [](const DataStore& store) { return numberLine(store.settings.*field); },
      [](DataStore& store, const std::string& line) { store.settings.*field = numberItem(line); }};
}
template <float MapView::*field>
constexpr ConfigLine viewNumber() {
  return {[](const DataStore& store) { return numberLine(store.view.*field); },
          [](DataStore& store, const std::string& line) { store.view.*field = numberItem(line); }};
}

// A saved view on lines 28 to 31: "lat,lon,range" without the leading blanks.
template <int slot>
constexpr ConfigLine savedView() {
  return {[](const DataStore& store) {
            const SavedViews& views = store.savedViews;
            return numberDigits(views.latitude[slot]) + "," + numberDigits(views.longitude[slot]) +
                   "," + numberDigits(views.range[slot]);
          },
          [](DataStore& store, const std::string& line) {
            std::vector<std::string> values = items(line);
            values.resize(3);
            store.savedViews.latitude[slot] = textValue(values[0]);
            store.savedViews.longitude[slot] = textValue(values[1]);
            store.savedViews.range[slot] = textValue(values[2]);
          }};
}

// The file, line by line. The first 31 lines are the file as it always was; the lines after them
// were added later and may be missing (a file written before them still loads whole, and their
// settings keep their start-up values).
constexpr ConfigLine configLines[] = {
    // 1: the own record, trailing blanks removed; its columns 11-16 take the current stamp.
    {[](const DataStore& store) { return store.stations.stationRecord[0].trimmed(); },
     [](DataStore& store, const std::string& line) {
       StationRecord& own = store.stations.stationRecord[0];
       own = line;
       own.setColumns(heardTimeColumns, store.stamp.ddhhmm);
     }},
    textItemSetting<&Settings::tncPortName>(),
    textItemSetting<&Settings::tncMode>(),
    switchSetting<&Settings::aeaTnc>(),
    switchSetting<&Settings::tncChannelEnabled>(),
    textItemSetting<&Settings::tncBaudText>(),
    switchSetting<&Settings::satnav>(),
    viewNumber<&MapView::centreLatitude>(),
    viewNumber<&MapView::centreLongitude>(),
    viewNumber<&MapView::rangeMiles>(),
    // 11: the longest period, then a text that is dropped when read.
    {[](const DataStore& store) {
       return numberLine(store.settings.maxPeriod) + maxPeriodLineText;
     },
     [](DataStore& store, const std::string& line) {
       store.settings.maxPeriod = numberItem(line);
     }},
    // 12: the whole line: a path may hold commas.
    {[](const DataStore& store) { return store.settings.unprotoPath; },
     [](DataStore& store, const std::string& line) { store.settings.unprotoPath = line; }},
    // 13: reserved; written empty, read and not used.
    {[](const DataStore&) { return std::string(); },
     [](DataStore& store, const std::string& line) {
       store.settings.reservedText = firstItem(line);
     }},
    switchSetting<&Settings::hf>(),
    switchSetting<&Settings::gps>(),
    textItemSetting<&Settings::instrumentPortName>(),
    switchSetting<&Settings::singlePort>(),
    switchSetting<&Settings::sharedPort>(),
    textItemSetting<&Settings::instrumentBaudText>(),
    switchSetting<&Settings::weatherStation>(),
    numberSetting<&Settings::directionFinder>(),
    numberSetting<&Settings::rainGauge>(),
    numberSetting<&Settings::instrumentPollSeconds>(),
    numberSetting<&Settings::fixedPositionPeriod>(),
    // 25: reserved; written as 0, read and not used.
    {[](const DataStore&) { return numberLine(0); },
     [](DataStore& store, const std::string& line) {
       store.settings.reservedNumber = numberItem(line);
     }},
    numberSetting<&Settings::utcOffsetHours>(),
    switchSetting<&Settings::beepsOff>(),
    savedView<3>(),
    savedView<5>(),
    savedView<7>(),
    savedView<9>(),
    // 32: the display toggles of the feature menu.
    {[](const DataStore& store) { return togglesLine(store.toggles); },
     [](DataStore& store, const std::string& line) { applyTogglesLine(store, line); }},
    // 33: the forms on the air, "classic" or "today"; any other text reads as classic.
    {[](const DataStore& store) { return std::string(airFormsName(store.settings.airForms)); },
     [](DataStore& store, const std::string& line) {
       if (!readAirFormsName(firstItem(line), store.settings.airForms)) {
         store.settings.airForms = AirForms::classic;
       }
     }},
};

// --- questions
// ------------------------------------------------------------------------------------

// A question on the cleared prompt row, answered with a whole line.
std::string askLine(DataStore& store, std::string_view prompt) {
  clearPromptRow(store);
  return store.platform.lineEntry(prompt);
}

// A question answered with one text item.
std::string askItem(DataStore& store, std::string_view prompt) {
  return firstItem(askLine(store, prompt));
}

// A "POSrate" question: the prompt on the cleared prompt row, the answer read at column.
std::string askRate(DataStore& store, const std::string& prompt, int column) {
  clearPromptRow(store);
  Screen& screen = store.platform.screen();
  screen.print(prompt, false);
  screen.locate(23, column);
  return firstItem(store.platform.lineEntry(""));
}

void askTncQuestions(DataStore& store) {
  Settings& s = store.settings;
  std::string port = askItem(store, "COM(1), COM(2), or (N)one for TNC (1)");
  if (port == "N" || port == "n") {
    s.tncChannelEnabled = false;
    s.tncPortName = "NONE";
    store.switches.transmit = false;
    return;
  }
  s.tncChannelEnabled = true;
  if (port == "2") s.tncPortName = "COM2:";
  std::string baud = askItem(store, "TNC baud rate (9600)");
  if (!baud.empty()) s.tncBaudText = baud;
  if (firstUpper(askItem(store, "Band HF or VHF (VHF)")) == 'H') {
    s.hf = true;
    s.unprotoPath = "NONE";
  }
  if (firstUpper(askItem(store, "Type of TNC (AEA or TAPR)")) == 'A') s.aeaTnc = true;
}

void askUtcOffset(DataStore& store) {
  Settings& s = store.settings;
  s.utcOffsetHours = defaultUtcOffset;
  std::string answer = askItem(store, "Enter UTC offset (0 if UTC, -5 if EST, -8 if PST etc)");
  // Only a number is taken: an empty or wordy answer keeps the default rather than reading as 0.
  if (!hasDigit(answer)) return;
  float offset = textValue(answer);
  if (offset > -12 && offset < 12) s.utcOffsetHours = offset;
}

void askInstrumentQuestions(DataStore& store) {
  Settings& s = store.settings;
  std::string port = askItem(store, "COM(1), COM(2), or (N)one for GPS/LORAN/WX/DF (N)");
  if (port != "1" && port != "2") {
    s.instrumentPortName = "NONE";
    return;
  }
  s.instrumentPortName = "COM" + port + ":";
  if (s.instrumentPortName == s.tncPortName) {
    Screen& screen = store.platform.screen();
    screen.locate(24, 1);
    screen.print("*** COMM PORT CONFLICT.  GPS/LORAN/WX/DF IGNORED!", false);
    // The map is drawn straight after the questions; the notice stays long enough to be read.
    store.platform.wait(conflictNoticeSeconds);
    return;
  }
  char kind = firstUpper(askItem(
      store, "(W)eather station, (D)opplerDF or (G)PS/LORAN connected to " + s.instrumentPortName));
  if (kind == 'W') {
    s.weatherStation = true;
    s.instrumentBaudText = "2400";
    s.instrumentPollSeconds = 20;
    std::string gauge = askItem(store, "RainGuage in 100ths, 10ths or none (100,10, or 0)");
    s.rainGauge = gauge == "100" ? 100.0f : gauge == "10" ? 10.0f : 0.0f;
  } else if (kind == 'D') {
    s.directionFinder = -1;
    s.instrumentBaudText = "2400";
    s.instrumentPollSeconds = 10;
    if (firstUpper(askItem(store, "(D)oppler Systems DF unit or (O)ther design (O)")) == 'D') {
      s.instrumentBaudText = "300";
      s.directionFinder = 99;
    }
  } else {
    s.gps = true;
    s.fixedPositionPeriod = 300;
    mirrorPeriods(store);
    std::string baud = askItem(store, " NMEA-0183 baudrate (4800)");
    s.instrumentBaudText = baud.empty() ? "4800" : baud;
  }
  enterRates(store);
}

// After SETUP "Air": the forms now on the air, said on row 25 in a yellow frame.
void showAirForms(DataStore& store) {
  std::string notice =
      store.settings.airForms == AirForms::today ? airTodayNotice : airClassicNotice;
  notice.resize(textColumns, ' ');
  store.platform.screen().printAt(25, 1, notice);
  const LayoutRows& rows = store.program.rows;
  store.platform.screen().box(0, rows.h24, screenRightPx, rows.h25less1, colour::statusFrame);
}

void closeConfigFile(DataStore& store) {
  DosFiles& files = store.platform.files();
  if (files.isOpen(configChannel)) files.close(configChannel);
}

}  // namespace

std::string configurationText(const DataStore& store) {
  std::string text;
  for (const ConfigLine& line : configLines) text += line.write(store) + "\r\n";
  return text;
}

// The lines every file holds; the later lines of the table may be missing.
constexpr std::size_t configLineCount = 31;
constexpr std::size_t configTableLines = std::size(configLines);

namespace {

// What makes the lines read unusable as a configuration, or "" when they are one.
std::string configurationProblem(const std::vector<std::string>& lines) {
  if (lines.empty()) return "it is empty";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    for (char c : lines[i]) {
      const auto byte = static_cast<unsigned char>(c);
      if ((byte < 32 && c != '\t') || byte == 127) {
        return "it is not text (byte " + std::to_string(byte) + " on line " +
               std::to_string(i + 1) + ")";
      }
    }
  }
  if (lines.size() < configLineCount) {
    return "it has only " + std::to_string(lines.size()) + " of its " +
           std::to_string(configLineCount) + " lines";
  }
  return "";
}

// Says what is wrong with the configuration file on the screen (rows 18 and 19, which the title
// and the first-time questions leave free) and on the terminal, and keeps the file under a second
// name, so that the save after the questions never replaces it.
void setAsideUnreadableFile(DataStore& store, const std::string& problem) {
  const std::string& name = store.program.configFileName;
  DosFiles& files = store.platform.files();
  const std::string host = files.hostPath(name);
  std::string kept;
  std::string keptHost;
  try {
    kept = files.keepAside(name);
    keptHost = files.hostPath(kept);
  } catch (const PlatformError& error) {
    kept.clear();
    keptHost = error.what();
    // The questions still follow, but their save must not replace the file.
    store.program.unreplacedConfigFile = name;
  }
  Screen& screen = store.platform.screen();
  std::string first = "*** " + name + " cannot be read: " + problem + ".";
  std::string second =
      kept.empty() ? "*** It could not be kept aside (" + keptHost + "); no save replaces it."
                   : "*** It is kept as " + kept + "; a new one follows the questions.";
  first.resize(textColumns - 1, ' ');
  second.resize(textColumns - 1, ' ');
  screen.locate(18, 1);
  screen.print(first, false);
  screen.locate(19, 1);
  screen.print(second, false);
  const LayoutRows& rows = store.program.rows;
  screen.box(0, rows.h18 - rows.h - 1, screenRightPx - 1, rows.h19, colour::warningFrame);
  alertTone(store.platform, AlertEvent::failure, store.settings.beepsOff);
  store.platform.reportOnTerminal(
      host + " cannot be read: " + problem +
      (kept.empty() ? "; it could not be kept aside (" + keptHost + "), no save replaces it"
                    : "; kept as " + keptHost + ", the first-time questions follow"));
}

}  // namespace

void loadConfiguration(DataStore& store) {
  store.trap.currentFileText = store.program.configFileName;
  DosFiles& files = store.platform.files();
  // A file that is there but cannot be opened or read at all (no permission, a disk error, a
  // folder of its name) is not a missing one: it is said and kept aside as an unreadable one.
  std::string unopened;
  if (!trapStep(store, [&] {
        try {
          files.open(configChannel, store.program.configFileName, FileMode::input);
        } catch (const PlatformError& error) {
          if (error.systemError() == 0) throw;
          unopened = error.what();
        }
      })) {
    return;  // the trap has written the name and "-NotFound"; start-up asks the questions
  }
  if (!unopened.empty()) {
    setAsideUnreadableFile(store, unopened);
    store.trap.lastErrorNumber = dosError::inputPastEnd;
    return;
  }
  // The lines are read first and looked at as a whole: a file that is empty, cut short or not
  // text at all is said and kept aside before the first-time questions run.
  std::vector<std::string> lines;
  trapStep(store, [&] {
    while (lines.size() < configTableLines && !files.endOfFile(configChannel)) {
      lines.push_back(files.readLine(configChannel));
    }
  });
  closeConfigFile(store);
  // A file saved by a text editor may begin with a UTF-8 byte-order mark: it is no part of the
  // own record.
  if (!lines.empty()) lines[0] = std::string(withoutByteOrderMark(lines[0]));
  const std::string problem = configurationProblem(lines);
  if (!problem.empty()) {
    setAsideUnreadableFile(store, problem);
    // The error number makes start-up ask the first-time questions.
    store.trap.lastErrorNumber = dosError::inputPastEnd;
    if (problem.rfind("it is not text", 0) == 0) lines.clear();
  }
  // A short file keeps what it has; the lines it lacks keep their defaults.
  for (std::size_t i = 0; i < lines.size(); ++i) configLines[i].read(store, lines[i]);
  mirrorPeriods(store);
}

void saveConfiguration(DataStore& store) {
  store.work.currentStation = 0;
  const StationRecord& own = store.stations.stationRecord[0];
  plotStation(store, 0);
  LatLon position = parsePosition(own.view(), store.view.cursorLatitude);
  store.view.cursorLatitude = position.latitude;
  store.view.cursorLongitude = position.longitude;
  store.program.screenName = screen_name::map;

  const std::string asked = askConfigExtension(store);
  if (!asked.empty()) {
    // An extension that would put the file into another folder or under another name is refused
    // as a bad file name; the configuration keeps its old name and file.
    reportSaveFailure(store, configFilePrefix + asked,
                      PlatformError(dosError::badFileName,
                                    "bad file name (an extension has no \\ / : or .)"));
    showStatusLine(store);
    showSaveNotice(store);
    return;
  }

  const std::string& name = store.program.configFileName;
  store.trap.currentFileText = name;
  Screen& screen = store.platform.screen();
  screen.locate(23, 1);
  screen.print(" Saving Config to " + name + "...", false);
  // Written whole to a temporary file and renamed over the old one, so a failure part-way leaves
  // the previous configuration intact; a failure is said on row 23 in place of the line above.
  bool saved = false;
  if (name == store.program.unreplacedConfigFile && store.platform.files().exists(name)) {
    reportSaveFailure(store, name,
                      PlatformError(dosError::deviceIoError, "the file there could not be read"));
  } else {
    saved = writeStationFile(store, name, configurationText(store));
  }

  showStatusLine(store);
  if (!saved) showSaveNotice(store);
  store.program.endKeyView = {store.view.centreLatitude, store.view.centreLongitude,
                              store.view.rangeMiles};
}

std::string askConfigExtension(DataStore& store) {
  Screen& screen = store.platform.screen();
  const LayoutRows& rows = store.program.rows;
  screen.locate(24, 1);
  screen.print(" You may specify a 3 char extension to your CFIG filename so that when you", false);
  screen.locate(25, 1);
  screen.print(" invoke VELT from DOS, you can use a /XXX switch to choose your CFIG file.", false);
  screen.box(0, rows.h23, screenWidthPx - 1, rows.h25less1, colour::statusFrame);

  std::string answer =
      askItem(store, "Enter an alternate CFIGfile extension (ie, GPS,WX,HF,MOB, etc) (VLT)");
  if (answer.empty()) answer = defaultConfigExtension;
  if (answer[0] == '/') answer.erase(0, 1);
  // The extension is padded to three characters as DOS pads it; DOS ignores the padding blanks in
  // a file name, so they are left out here and "/A" on the command line finds the file saved as A.
  std::string extension = answer.substr(0, 3);
  closePromptRow(store);
  if (extension.find_first_of("\\/:.") != std::string::npos) return extension;
  store.settings.configExtension = extension;
  store.program.configFileName = configFilePrefix + extension;
  return {};
}

void firstTimeQuestions(DataStore& store) {
  Screen& screen = store.platform.screen();
  Settings& s = store.settings;
  screen.locate(1, 60);
  screen.print(std::string(21, ' '), false);
  screen.box(0, 0, screenRightPx - 1, store.program.rows.h21, colour::statusFrame);

  std::string call = askLine(store, "Enter your  CALLSIGN or USERID ?  ");
  if (call.size() < 3) call = "NOCALL";
  call = upperCase(call);
  call.resize(9, ' ');
  store.stations.stationRecord[0].setColumns(nameColumns, call);

  s.tncBaudText = "9600";
  s.tncMode = "TNC";
  s.tncPortName = "COM1:";
  s.instrumentPortName = "COM2:";
  s.unprotoPath = "RELAY";

  askTncQuestions(store);
  askUtcOffset(store);
  askInstrumentQuestions(store);

  store.program.screenName = screen_name::map;
  showCursorReadout(store);
  // The time mark of the stamp follows the offset just answered.
  refreshStamp(store);
  store.stations.stationRecord[0] =
      call + " " + store.stamp.withBlank + store.stamp.marked + newUserPosition;
  s.ownPositionUnset = true;
  screen.locate(25, 1);
}

std::string setupMenu(DataStore& store) {
  Settings& s = store.settings;
  std::string answer = menuPrompt(store, setupMenuPrompt);
  if (answer == "A") {
    s.airForms = s.airForms == AirForms::today ? AirForms::classic : AirForms::today;
  } else if (answer == "B") {
    s.beepsOff = !s.beepsOff;
  } else if (answer == "I") {
    initTnc(store);
  } else if (answer == "P") {
    enterRates(store);
  } else if (answer == "V") {
    s.screenSaver = !s.screenSaver;
  } else if (answer == "W") {
    setWideAlias(store);
  } else if (answer == "G") {
    answer = menuPrompt(store, "GPS OPTIONS:  DGPS, GetGPStime, HSP, SPM");
    if (answer == "D") {
      s.dgps = !s.dgps;
    } else if (answer == "G") {
      // The request is taken up by the next GPS time field (the NMEA decoder sets the clock).
      s.gpsTimeRequest = true;
    } else if (answer == "H") {
      s.sharedPort = true;
      s.singlePort = true;
    } else if (answer == "S") {
      s.singlePort = true;
      answer.clear();  // not the SAVE answer of the first menu
    }
  }
  Screen& screen = store.platform.screen();
  screen.locate(25, 1);
  screen.print(std::string(80, ' '), false);
  showSettingsLine(store);
  if (answer == "A") showAirForms(store);
  return answer;
}

void enterRates(DataStore& store) {
  Settings& s = store.settings;
  if (!(s.singlePort && !s.sharedPort)) {
    std::string poll = askRate(store,
                               "Enter desired GPS/LORAN/WX/DF screen refresh period in secs (" +
                                   numberText(s.instrumentPollSeconds) + ") ",
                               68);
    if (!poll.empty()) s.instrumentPollSeconds = textValue(poll);
    if (s.directionFinder != 0) s.instrumentPollSeconds = std::max(s.instrumentPollSeconds, 1.0f);
    if (s.weatherStation) s.instrumentPollSeconds = std::max(s.instrumentPollSeconds, 5.0f);
    if (s.gps) s.instrumentPollSeconds = std::max(s.instrumentPollSeconds, 5.0f);
  }
  std::string period = askRate(store,
                               "Enter transmit period for your GPS/WX/DF packet in secs (" +
                                   numberText(s.fixedPositionPeriod) + ") ",
                               65);
  if (!period.empty()) {
    s.fixedPositionPeriod = textValue(period);
    store.schedule.nextPositionTime = store.platform.seconds();
    store.schedule.positionPeriod = std::trunc(s.fixedPositionPeriod / 2);
  }
  s.fixedPositionPeriod = std::max(s.fixedPositionPeriod, 10.0f);
  mirrorPeriods(store);
  closePromptRow(store);
}

}  // namespace velt
