// The TNC-2 (and AEA) command interpreter.
#include "ax25/tnc_commands.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "ax25/digipeater.h"
#include "base/text_helpers.h"

namespace velt::ax25 {

using velt::trimBlanksAndTabs;
using velt::upperCase;

namespace {

// Limits a line typed at the prompt. In converse mode packetLimit bounds the typed text instead.
constexpr std::size_t commandLineCapacity = 256;
constexpr std::size_t textSettingCapacity = 120;
// Counted in units of beaconUnitSeconds, so the longest beacon period is 250 * 10 = 2500 seconds.
constexpr int beaconTensCapacity = 250;
constexpr double beaconUnitSeconds = 10;
constexpr char lineFeed = '\n';
constexpr char carriageReturn = '\r';
constexpr char backspace = 8;
constexpr char rubout = 127;
// Three COMMAND bytes in a row leave transparent mode.
constexpr int transparentEscapeRun = 3;

// Splits on blanks and commas.
std::vector<std::string> words(std::string_view text) {
  // A run of separators yields no empty word: "RELAY, WIDE" gives two words, and a text of blanks
  // alone gives an empty vector, which readPath tests for.
  std::vector<std::string> result;
  std::string word;
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == ',') {
      if (!word.empty()) result.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) result.push_back(word);
  return result;
}

// A number as the TNC reads it: decimal digits, or "$" and hex digits.
std::optional<long> readNumber(std::string_view text) {
  int base = 10;
  if (!text.empty() && text.front() == '$') {
    base = 16;
    text.remove_prefix(1);
  }
  // Six digits at most keep the value small: $FFFFFF is 16777215, which fits even a 32-bit long,
  // so the loop needs no overflow test. Signs are not digits, so a result is never negative. A
  // lone "$" is refused here as empty.
  if (text.empty() || text.size() > 6) return std::nullopt;
  long value = 0;
  for (char c : text) {
    int digit;
    if (std::isdigit(static_cast<unsigned char>(c))) {
      digit = c - '0';
    } else if (base == 16 && std::isxdigit(static_cast<unsigned char>(c))) {
      // "B" gives 1 + 10 = 11, so "$1B" reads as 1 * 16 + 11 = 27.
      digit = std::toupper(static_cast<unsigned char>(c)) - 'A' + 10;
    } else {
      return std::nullopt;
    }
    value = value * base + digit;
  }
  return value;
}

std::optional<bool> readOnOff(std::string_view text) {
  std::string word = upperCase(text);
  if (word == "ON" || word == "YES") return true;
  if (word == "OFF" || word == "NO") return false;
  return std::nullopt;
}

// Nine columns leave at least one blank after an eight-letter name such as DISCONNE. Longer names
// would not be cut, but would run into the value.
std::string paddedName(const char* name) {
  std::string text = name;
  if (text.size() < 9) text.resize(9, ' ');
  return text;
}

std::string callProblemAnswer(CallProblem problem) {
  return problem == CallProblem::badCall ? "?call" : "?bad";
}

std::string pathText(const CallPath& path) {
  std::string text = addressText(path.destination);
  for (std::size_t i = 0; i < path.via.size(); ++i) {
    text += (i == 0 ? " VIA " : ",") + addressText(path.via[i]);
  }
  return text;
}

// "VELT VIA RELAY,WIDE" ("V" stands for "VIA"); returns the error answer on failure.
std::string readPath(std::string_view text, CallPath& path) {
  std::vector<std::string> parts = words(text);
  if (parts.empty()) return "?bad";
  CallReading destination = readCallsign(parts[0]);
  if (!destination.address) return callProblemAnswer(destination.problem);
  // The path is built aside and copied to the caller's at the very end. setValue passes
  // settings_.unproto itself, so a bad third digipeater must not leave half a new path there.
  CallPath result{*destination.address, {}};
  if (parts.size() > 1) {
    std::string keyword = upperCase(parts[1]);
    if (keyword != "VIA" && keyword != "V") return "?VIA";
    if (parts.size() == 2) return "?bad";
    // The first two words are the destination and the keyword, so the rest are digipeaters. The
    // limit is tested before any of them is read.
    if (parts.size() - 2 > digipeaterCapacity) return "?too many";
    for (std::size_t i = 2; i < parts.size(); ++i) {
      CallReading digi = readCallsign(parts[i]);
      if (!digi.address) return callProblemAnswer(digi.problem);
      result.via.push_back(*digi.address);
    }
  }
  path = result;
  return "";
}

// Lets one table serve both styles: findCommand and the DISPLAY action skip entries whose scope
// does not fit.
bool inScope(const CommandEntry& entry, TncStyle style) {
  switch (entry.scope) {
    case StyleScope::both:
      return true;
    case StyleScope::tnc2Only:
      return style == TncStyle::tnc2;
    case StyleScope::aeaOnly:
      return style == TncStyle::aea;
  }
  return false;
}

// The entry keeps a pointer to member, not a value, so the shared table holds no state. valueText
// and setValue apply the pointer to the settings_ of their own interpreter.
CommandEntry onOff(const char* name, bool TncSettings::*flag, StyleScope scope = StyleScope::both) {
  CommandEntry entry;
  entry.name = name;
  entry.kind = ValueKind::onOff;
  entry.scope = scope;
  entry.flag = flag;
  return entry;
}

// Both low and high are allowed values; setValue answers "?range" outside them. The field is an
// int, also for the character and monitorLevel kinds.
CommandEntry number(const char* name, int TncSettings::*field, int low, int high,
                    ValueKind kind = ValueKind::number, StyleScope scope = StyleScope::both) {
  CommandEntry entry;
  entry.name = name;
  entry.kind = kind;
  entry.scope = scope;
  entry.number = field;
  entry.low = low;
  entry.high = high;
  return entry;
}

CommandEntry action(const char* name, CommandAction what) {
  CommandEntry entry;
  entry.name = name;
  entry.kind = ValueKind::action;
  entry.action = what;
  return entry;
}

CommandEntry special(const char* name, ValueKind kind) {
  CommandEntry entry;
  entry.name = name;
  entry.kind = kind;
  return entry;
}

CommandEntry callsign(const char* name, ValueKind kind, Address TncSettings::*field) {
  CommandEntry entry = special(name, kind);
  entry.address = field;
  return entry;
}

CommandEntry text(const char* name, std::string TncSettings::*field) {
  CommandEntry entry = special(name, ValueKind::text);
  entry.text = field;
  return entry;
}

// Two entries may share a name if their scopes differ, as MONITOR does, and two names may share a
// field, as ACRDISP and SCREENLN do. A new entry takes over each abbreviation it shares with
// entries below it, so its place matters as much as its name.
std::vector<CommandEntry> buildCommandTable() {
  using S = TncSettings;
  // The order is the TNC's: the commands used most come first, so that their shortest
  // abbreviations reach them (C is CONNECT, D is DISCONNE, M is MONITOR, T is TRANS).
  return {
      action("CONNECT", CommandAction::connect),
      action("CONVERS", CommandAction::converse),
      action("K", CommandAction::converse),
      action("DISCONNE", CommandAction::disconnect),
      onOff("MONITOR", &S::monitor, StyleScope::tnc2Only),
      number("MONITOR", &S::monitorLevel, 0, 6, ValueKind::monitorLevel, StyleScope::aeaOnly),
      callsign("MYCALL", ValueKind::callsign, &S::myCall),
      callsign("MYALIAS", ValueKind::alias, &S::myAlias),
      onOff("MCON", &S::mcon),
      onOff("MCOM", &S::mcom),
      onOff("MALL", &S::mall),
      number("MAXFRAME", &S::maxFrame, 1, 7),
      onOff("MRPT", &S::mrpt),
      onOff("MSTAMP", &S::mstamp),
      special("UNPROTO", ValueKind::path),
      action("TRANS", CommandAction::transparent),
      number("TXDELAY", &S::txDelay, 0, 120),
      onOff("AX25L2V2", &S::ax25V2),
      number("ACRDISP", &S::screenLength, 0, 255, ValueKind::number, StyleScope::aeaOnly),
      onOff("ALFDISP", &S::autoLf, StyleScope::aeaOnly),
      onOff("ALFPACK", &S::lfAdd, StyleScope::aeaOnly),
      onOff("AUTOLF", &S::autoLf, StyleScope::tnc2Only),
      special("BEACON", ValueKind::beacon),
      onOff("BKONDEL", &S::bkondel),
      text("BTEXT", &S::beaconText),
      onOff("CMSG", &S::cmsg),
      number("COMMAND", &S::commandChar, 0, 127, ValueKind::character),
      text("CTEXT", &S::connectText),
      special("DAYTIME", ValueKind::daytime),
      onOff("DELETE", &S::deleteIsDel),
      onOff("DIGIPEAT", &S::digipeat),
      action("DISPLAY", CommandAction::display),
      number("DWAIT", &S::dwait, 0, 250),
      onOff("ECHO", &S::echo),
      onOff("FLOW", &S::flow),
      number("FRACK", &S::frack, 1, 15),
      onOff("HEADERLN", &S::headerln),
      onOff("LFADD", &S::lfAdd, StyleScope::tnc2Only),
      number("PACLEN", &S::packetLength, 0, 255),
      number("RETRY", &S::retry, 0, 15),
      number("SCREENLN", &S::screenLength, 0, 255, ValueKind::number, StyleScope::tnc2Only),
  };
}

}  // namespace

// Built on the first call and constant from then on, so the entry pointers that findCommand
// returns stay valid.
const std::vector<CommandEntry>& commandTable() {
  static const std::vector<CommandEntry> table = buildCommandTable();
  return table;
}

// The first entry in scope that begins with the typed word wins, without a test for ambiguity:
// "CON" reaches CONNECT, and CONVERS needs "CONV". A word longer than the name does not match it.
const CommandEntry* findCommand(std::string_view word, TncStyle style) {
  if (word.empty()) return nullptr;
  std::string typed = upperCase(word);
  for (const CommandEntry& entry : commandTable()) {
    if (!inScope(entry, style)) continue;
    std::string_view name = entry.name;
    if (typed.size() <= name.size() && name.substr(0, typed.size()) == typed) return &entry;
  }
  return nullptr;
}

TncCommandInterpreter::TncCommandInterpreter(TncStyle style, Channel& channel,
                                             std::time_t clockAtStart)
    : style_(style), channel_(channel), clockAtStart_(clockAtStart) {}

// Hands over the collected output and leaves output_ empty, so no byte is returned twice. column_
// is kept, since the terminal's cursor has not moved.
std::string TncCommandInterpreter::takeOutput() {
  std::string text;
  text.swap(output_);
  return text;
}

std::string TncCommandInterpreter::lineEnd() const {
  return settings_.autoLf ? "\r\n" : "\r";
}

// A PACLEN of 0 stands for 256 bytes, so the limit runs from 1 to 256 and is never 0.
int TncCommandInterpreter::packetLimit() const {
  return settings_.packetLength == 0 ? 256 : settings_.packetLength;
}

// Every byte to the computer passes here, so that SCREENLN can break long lines the way the
// terminal would see them.
void TncCommandInterpreter::emit(std::string_view text) {
  for (char c : text) {
    if (c == carriageReturn) {
      column_ = 0;
    } else if (c == backspace) {
      // Keeps the count right for the rubout "\b \b": back one, forward one for the blank, back
      // one, which is one column less in all.
      if (column_ > 0) --column_;
    } else if (static_cast<unsigned char>(c) >= 32) {
      // The break comes before the character that would not fit: at 80 columns the 81st printable
      // character opens the new line. A screenLength of 0 turns breaking off.
      if (settings_.screenLength > 0 && column_ >= settings_.screenLength) {
        // The line end is added to output_ directly, not through emit, so the column has to be
        // reset by hand below.
        output_ += lineEnd();
        column_ = 0;
      }
      ++column_;
    }
    output_ += c;
  }
}

// For text the user did not ask for. With FLOW on it waits in held_ while a line is partly typed,
// so that it does not land in the middle of that line. Transparent mode does not hold it back.
void TncCommandInterpreter::emitUnasked(std::string_view text) {
  if (settings_.flow && !typed_.empty() && mode_ != TncMode::transparent) {
    held_ += text;
    return;
  }
  // Older held text goes first, which keeps notices and monitor lines in the order they arose.
  releaseHeld();
  emit(text);
}

void TncCommandInterpreter::releaseHeld() {
  if (held_.empty()) return;
  std::string text;
  text.swap(held_);
  emit(text);
}

void TncCommandInterpreter::portBytes(const std::string& bytes, double) {
  // These bytes bypass emit, so they are not broken into lines and do not move column_.
  output_ += bytes;
}

void TncCommandInterpreter::computerBytes(std::string_view bytes, double nowSeconds) {
  for (char c : bytes) {
    if (mode_ == TncMode::transparent) {
      transparentByte(c, nowSeconds);
    } else {
      typedByte(c, nowSeconds);
    }
    // Tested after each byte, not once per call: a carriage return or the last rubout in the
    // middle of bytes empties typed_, and held text then comes out before the next byte is
    // handled.
    if (typed_.empty()) releaseHeld();
  }
}

void TncCommandInterpreter::typedByte(char c, double nowSeconds) {
  // A commandChar of 0 switches the command byte off, so a typed NUL is not mistaken for it. The
  // cast keeps bytes above 127 from comparing as negative numbers.
  if (settings_.commandChar != 0 && static_cast<unsigned char>(c) == settings_.commandChar) {
    // In converse mode the command byte drops the partly typed line and shows the prompt at
    // once, without a line end before it; at the prompt it does nothing.
    if (mode_ == TncMode::converse) {
      typed_.clear();
      mode_ = TncMode::command;
      releaseHeld();
      emit("cmd:");
    }
    return;
  }
  if (c == lineFeed) return;  // the LF of a CR LF pair is not part of any line
  if (c == carriageReturn) {
    lineEnded(nowSeconds);
    return;
  }
  // DELETE chooses which of the two keys erases; the other one is stored in the line like an
  // ordinary character.
  if (c == (settings_.deleteIsDel ? rubout : backspace)) {
    deleteTyped();
    return;
  }
  // Characters beyond 256 are dropped without an echo, so the screen still shows what the line
  // holds. Carriage return and the delete key are handled above and go on working on a full line.
  if (mode_ == TncMode::command && typed_.size() >= commandLineCapacity) return;
  typed_ += c;
  if (settings_.echo) emit(std::string_view(&c, 1));
  if (mode_ == TncMode::converse && static_cast<int>(typed_.size()) >= packetLimit()) {
    // A full packet goes out at once; typing goes on into the next one.
    std::string packet;
    packet.swap(typed_);
    sendTypedText(packet, nowSeconds);
  }
}

// With nothing typed there is no echo either, so deleting cannot eat into the prompt on the
// screen.
void TncCommandInterpreter::deleteTyped() {
  if (typed_.empty()) return;
  typed_.pop_back();
  if (settings_.echo) emit(settings_.bkondel ? "\b \b" : "\\");
}

void TncCommandInterpreter::transparentByte(char c, double nowSeconds) {
  if (settings_.commandChar != 0 && static_cast<unsigned char>(c) == settings_.commandChar) {
    // Command bytes are counted, not stored, until it is clear whether they are the escape. The
    // third in a row drops the unsent data and returns to the prompt.
    if (++commandCharRun_ == transparentEscapeRun) {
      commandCharRun_ = 0;
      typed_.clear();
      mode_ = TncMode::command;
      releaseHeld();
      emit("cmd:");
    }
    return;
  }
  // Command bytes that did not make up the escape are data.
  std::string data(static_cast<std::size_t>(commandCharRun_),
                   static_cast<char>(settings_.commandChar));
  // The run ends with any other byte. After two command bytes and an "A", data holds all three in
  // the order they came and the count starts again from 0.
  commandCharRun_ = 0;
  data += c;
  for (char d : data) {
    if (d == carriageReturn) {
      std::string packet;
      packet.swap(typed_);
      if (!packet.empty()) sendTypedText(packet, nowSeconds);
      continue;
    }
    typed_ += d;
    // Tested for each byte, since the command bytes given back can fill a packet before c is
    // reached.
    if (static_cast<int>(typed_.size()) >= packetLimit()) {
      std::string packet;
      packet.swap(typed_);
      sendTypedText(packet, nowSeconds);
    }
  }
}

void TncCommandInterpreter::lineEnded(double nowSeconds) {
  std::string line;
  // typed_ is emptied before the line is worked on, so the answers, and notices raised meanwhile,
  // do not count as arriving during typing.
  line.swap(typed_);
  if (settings_.echo) emit(lineEnd());
  if (mode_ == TncMode::converse) {
    // An empty line in converse mode sends no frame.
    if (!line.empty()) sendTypedText(line, nowSeconds);
    return;
  }
  std::vector<std::string> answers;
  // runCommand says whether a prompt should follow. It is false after the change to converse or
  // transparent mode, where the next bytes are data.
  bool prompt = runCommand(line, nowSeconds, answers);
  for (const std::string& answer : answers) {
    emit(answer);
    emit(lineEnd());
  }
  if (prompt) emit("cmd:");
}

// Takes its addresses at the moment of sending: on a link the peer and its path, otherwise the
// UNPROTO path. While a connect is still in progress the text therefore goes out unproto.
void TncCommandInterpreter::sendTypedText(const std::string& text, double nowSeconds) {
  Frame frame;
  frame.source = settings_.myCall;
  frame.information = text;
  if (link_ == LinkState::connected) {
    frame.destination = peer_;
    frame.digipeaters = peerPath_;
    frame.control = "I";
  } else {
    frame.destination = settings_.unproto.destination;
    frame.digipeaters = settings_.unproto.via;
  }
  channel_.transmit(frame, nowSeconds);
}

std::string TncCommandInterpreter::unknownCommandAnswer() const {
  return style_ == TncStyle::aea ? "?What?" : "?EH";
}

bool TncCommandInterpreter::runCommand(std::string_view line, double nowSeconds,
                                       std::vector<std::string>& answers) {
  // Trimming first means that a line of blanks gives just a new prompt, and that the first blank
  // found below really ends the command word.
  line = trimBlanksAndTabs(line);
  if (line.empty()) return true;
  auto blank = line.find_first_of(" \t");
  std::string_view word = line.substr(0, blank);
  std::string_view argument =
      blank == std::string_view::npos ? std::string_view() : trimBlanksAndTabs(line.substr(blank));
  const CommandEntry* entry = findCommand(word, style_);
  if (entry == nullptr) {
    answers.push_back(unknownCommandAnswer());
    return true;
  }
  // Actions are taken out before the query test, because a command such as CONVERS without an
  // argument must run and not print a value.
  if (entry->kind == ValueKind::action) return runAction(*entry, argument, nowSeconds, answers);
  if (argument.empty()) {
    answers.push_back(queryText(*entry, nowSeconds));
    return true;
  }
  // The old value must be read before setValue replaces it. After "RETRY 5" the answer is "RETRY
  // was 10" if 10 was set before.
  std::string old = valueText(*entry, nowSeconds);
  std::string error = setValue(*entry, argument, nowSeconds);
  if (!error.empty()) {
    answers.push_back(error);
  } else if (entry->kind != ValueKind::path && entry->kind != ValueKind::daytime) {
    answers.push_back(paddedName(entry->name) + "was " + old);
  }
  return true;
}

bool TncCommandInterpreter::runAction(const CommandEntry& entry, std::string_view argument,
                                      double nowSeconds, std::vector<std::string>& answers) {
  switch (entry.action) {
    case CommandAction::converse:
      mode_ = TncMode::converse;
      return false;
    case CommandAction::transparent:
      mode_ = TncMode::transparent;
      // A run left over from an earlier stay in transparent mode must not count toward the next
      // escape.
      commandCharRun_ = 0;
      return false;
    case CommandAction::disconnect:
      // A connect still in progress is given up here as well, since only the disconnected state is
      // turned away.
      if (link_ == LinkState::disconnected) {
        answers.push_back(linkStateText());
      } else {
        channel_.requestDisconnect(nowSeconds);
        answers.push_back(disconnectedNotice());
        // With the state changed here, a later stationDisconnected returns at once and the notice
        // is not shown twice.
        link_ = LinkState::disconnected;
      }
      return true;
    case CommandAction::connect: {
      // CONNECT without an argument asks for the link state, and so does CONNECT during a link or
      // an attempt, which leaves peer_ and its path untouched.
      if (argument.empty() || link_ != LinkState::disconnected) {
        answers.push_back(linkStateText());
        return true;
      }
      CallPath path;
      std::string error = readPath(argument, path);
      if (!error.empty()) {
        answers.push_back(error);
        return true;
      }
      // peer_, peerPath_ and link_ are set before the request goes out, because stationConnected
      // compares against them to decide whether the path is kept.
      peer_ = path.destination;
      peerPath_ = path.via;
      link_ = LinkState::connecting;
      // One FRACK for the first try and one for each retry: with FRACK 3 and RETRY 10 the attempt
      // ends after 3 * 11 = 33 seconds. Later changes to either setting do not move this deadline.
      connectDeadline_ = nowSeconds + settings_.frack * (settings_.retry + 1);
      channel_.requestConnect(peer_, nowSeconds);
      return true;
    }
    case CommandAction::display:
      for (const CommandEntry& other : commandTable()) {
        // Actions have no value to list, and the scope test keeps names of the other style out.
        if (other.kind != ValueKind::action && inScope(other, style_)) {
          answers.push_back(queryText(other, nowSeconds));
        }
      }
      return true;
    case CommandAction::none:
      break;
  }
  return true;
}

std::string TncCommandInterpreter::queryText(const CommandEntry& entry, double nowSeconds) const {
  return paddedName(entry.name) + valueText(entry, nowSeconds);
}

std::string TncCommandInterpreter::valueText(const CommandEntry& entry, double nowSeconds) const {
  switch (entry.kind) {
    case ValueKind::onOff:
      return settings_.*entry.flag ? "ON" : "OFF";
    case ValueKind::number:
    case ValueKind::monitorLevel:
      return std::to_string(settings_.*entry.number);
    case ValueKind::character: {
      char text[8];
      std::snprintf(text, sizeof text, "$%02X", settings_.*entry.number);
      return text;
    }
    case ValueKind::callsign:
    case ValueKind::alias: {
      const Address& address = settings_.*entry.address;
      // An address without a call is an unset one, as "%" leaves MYALIAS, and shows as blank.
      return address.call.empty() ? "" : addressText(address);
    }
    case ValueKind::path:
      return pathText(settings_.unproto);
    case ValueKind::text:
      return settings_.*entry.text;
    case ValueKind::beacon:
      return std::string(settings_.beacon.every ? "EVERY " : "AFTER ") +
             std::to_string(settings_.beacon.tens);
    case ValueKind::daytime:
      return stampText(clockTime(nowSeconds));
    case ValueKind::action:
      break;
  }
  return "";
}

std::string TncCommandInterpreter::setValue(const CommandEntry& entry, std::string_view argument,
                                            double nowSeconds) {
  switch (entry.kind) {
    case ValueKind::onOff: {
      auto value = readOnOff(argument);
      if (!value) return "?bad";
      settings_.*entry.flag = *value;
      return "";
    }
    case ValueKind::monitorLevel: {
      // The AEA TNC takes ON and OFF for its monitor level as well.
      if (auto onOffValue = readOnOff(argument)) {
        // ON means level 4, although levels up to 6 can be set by number. Other words fall through
        // and are read as a number.
        settings_.*entry.number = *onOffValue ? 4 : 0;
        return "";
      }
      [[fallthrough]];
    }
    case ValueKind::number:
    case ValueKind::character: {
      auto value = readNumber(argument);
      if (!value) return "?bad";
      // The range is tested on the long value, before the cast to int.
      if (*value < entry.low || *value > entry.high) return "?range";
      settings_.*entry.number = static_cast<int>(*value);
      return "";
    }
    case ValueKind::alias:
      // "%" or "&" clears the alias. Anything else falls through and is read like MYCALL, where
      // these two signs have no such meaning.
      if (argument == "%" || argument == "&") {
        settings_.*entry.address = Address{};
        return "";
      }
      [[fallthrough]];
    case ValueKind::callsign: {
      CallReading reading = readCallsign(argument);
      if (!reading.address) return callProblemAnswer(reading.problem);
      settings_.*entry.address = *reading.address;
      return "";
    }
    case ValueKind::path:
      // UNPROTO gets no "was" line, so on success this returns an empty text and just the prompt
      // follows.
      return readPath(argument, settings_.unproto);
    case ValueKind::text:
      if (argument == "%" || argument == "&") {
        settings_.*entry.text = "";
      } else {
        // Longer texts are cut to 120 characters without an error.
        settings_.*entry.text = std::string(argument.substr(0, textSettingCapacity));
      }
      return "";
    case ValueKind::beacon: {
      std::vector<std::string> parts = words(argument);
      if (parts.size() != 2) return "?bad";
      std::string keyword = upperCase(parts[0]);
      // The keyword may be shortened, down to "E 6" or "A 6". An empty keyword would match both
      // words, but words() returns none.
      bool every = std::string_view("EVERY").starts_with(keyword);
      bool after = std::string_view("AFTER").starts_with(keyword);
      if (!every && !after) return "?bad";
      auto tens = readNumber(parts[1]);
      if (!tens) return "?bad";
      // No lower test is needed, as readNumber gives no negative values. 0 is accepted and turns
      // the beacon off in tick.
      if (*tens > beaconTensCapacity) return "?range";
      settings_.beacon = BeaconTiming{every, static_cast<int>(*tens)};
      // The period is counted from the command. Without this, nextBeaconAt_ would still hold the
      // time that belonged to the old setting.
      scheduleBeacon(nowSeconds);
      return "";
    }
    case ValueKind::daytime: {
      // yymmddhhmm or yymmddhhmmss
      if ((argument.size() != 10 && argument.size() != 12) ||
          !std::all_of(argument.begin(), argument.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
        return "?bad";
      }
      // Reads two digits at a position. The checks above guarantee digits, and a length of 10 or
      // 12, so position 10 may be read only in the longer form.
      auto field = [&](std::size_t at) {
        return (argument[at] - '0') * 10 + (argument[at + 1] - '0');
      };
      std::tm time{};
      // Two-digit years all lie in 2000 to 2099: "26" gives tm_year 126.
      time.tm_year = 100 + field(0);
      time.tm_mon = field(2) - 1;
      time.tm_mday = field(4);
      time.tm_hour = field(6);
      time.tm_min = field(8);
      time.tm_sec = argument.size() == 12 ? field(10) : 0;
      if (time.tm_mon < 0 || time.tm_mon > 11 || time.tm_mday < 1 || time.tm_mday > 31 ||
          time.tm_hour > 23 || time.tm_min > 59 || time.tm_sec > 59) {
        return "?range";
      }
      std::time_t wanted = timegm(&time);
      // What is stored is an offset, not a time, so the clock runs on with nowSeconds. With a
      // start of 1000, now 50 and a wanted time of 5000, the offset is 3950, and clockTime at 60
      // gives 1000 + 60 + 3950 = 5010.
      clockOffsetSeconds_ = static_cast<long long>(wanted) - static_cast<long long>(clockAtStart_) -
                            static_cast<long long>(nowSeconds);
      return "";
    }
    case ValueKind::action:
      break;
  }
  return "";
}

std::tm TncCommandInterpreter::clockTime(double nowSeconds) const {
  std::time_t now = clockAtStart_ + static_cast<std::time_t>(nowSeconds) +
                    static_cast<std::time_t>(clockOffsetSeconds_);
  std::tm time{};
  // gmtime_r matches the timegm in setValue: both work in UTC, so the time typed is the time
  // shown, whatever the host's time zone.
  gmtime_r(&now, &time);
  return time;
}

std::string TncCommandInterpreter::linkStateText() const {
  switch (link_) {
    case LinkState::connected:
      return "Link state is: CONNECTED to " + addressText(peer_);
    case LinkState::connecting:
      return "Link state is: CONNECT in progress";
    case LinkState::disconnected:
      break;
  }
  return "Link state is: DISCONNECTED";
}

std::string TncCommandInterpreter::disconnectedNotice() const {
  if (style_ == TncStyle::aea) return "*** DISCONNECTED: " + addressText(peer_);
  return "*** DISCONNECTED";
}

// Ends a link or an attempt the user did not end. The notice carries its own "cmd:" because the
// mode changes here without a command line that would print the prompt.
void TncCommandInterpreter::linkLost(double) {
  std::string notice = disconnectedNotice() + lineEnd() + "cmd:";
  link_ = LinkState::disconnected;
  mode_ = TncMode::command;
  emitUnasked(notice);
}

void TncCommandInterpreter::stationConnected(const Address& station, double nowSeconds) {
  if (link_ == LinkState::connected) return;  // busy: one link at a time
  // The path typed with CONNECT is kept only if the station asked for is the one that answered.
  // For a call from outside, a path left from an earlier link must not be used.
  if (link_ == LinkState::disconnected || !station.sameStation(peer_)) peerPath_.clear();
  link_ = LinkState::connected;
  peer_ = station;
  mode_ = TncMode::converse;
  std::string notice = style_ == TncStyle::aea ? "*** CONNECTED to: " : "*** CONNECTED to ";
  emitUnasked(notice + addressText(station) + lineEnd());
  // The link state and peer_ are set by now, so sendTypedText sends the greeting over the new link
  // and not to the UNPROTO address.
  if (settings_.cmsg && !settings_.connectText.empty()) {
    sendTypedText(settings_.connectText, nowSeconds);
  }
}

void TncCommandInterpreter::stationDisconnected(double nowSeconds) {
  if (link_ == LinkState::disconnected) return;
  linkLost(nowSeconds);
}

// Frames without control text need just monitoring, plus MCON during a link. Frames with control
// text need MALL too, and if they carry no information also MCOM: with MALL on and MCOM off, an
// information frame is shown and a bare "UA" is not.
bool TncCommandInterpreter::monitorShows(const Frame& frame) const {
  bool monitoring = style_ == TncStyle::aea ? settings_.monitorLevel > 0 : settings_.monitor;
  if (!monitoring) return false;
  if (link_ == LinkState::connected && !settings_.mcon) return false;
  if (frame.control.empty()) return true;
  if (!settings_.mall) return false;
  return !frame.information.empty() || settings_.mcom;
}

MonitorStyle TncCommandInterpreter::monitorStyle(double nowSeconds) const {
  MonitorStyle style;
  style.aea = style_ == TncStyle::aea;
  style.showPath = settings_.mrpt;
  style.headerOwnLine = settings_.headerln;
  style.showControl = settings_.mcom;
  style.autoLf = settings_.autoLf;
  style.lfAdd = settings_.lfAdd;
  // An empty stamp is what tells monitorHeader to leave out the brackets.
  if (settings_.mstamp) style.stamp = stampText(clockTime(nowSeconds));
  return style;
}

void TncCommandInterpreter::frameHeard(const Frame& frame, double nowSeconds) {
  lastActivityAt_ = nowSeconds;
  activitySinceBeacon_ = true;
  // A frame counts as link data once it has passed its whole path. A copy from the peer that still
  // waits for a digipeater is treated as a monitored frame, so the text is not shown as data
  // twice.
  bool fromPeer = link_ == LinkState::connected && frame.source.sameStation(peer_) &&
                  frame.destination.sameStation(settings_.myCall) &&
                  firstUnrepeated(frame) == nullptr;
  if (fromPeer) {
    // Data on the link is shown as it stands, not as a monitor line.
    if (!frame.information.empty()) {
      MonitorStyle style = monitorStyle(nowSeconds);
      std::string text;
      for (char c : frame.information) {
        text += c;
        if (c == carriageReturn && (style.autoLf || style.lfAdd)) text += lineFeed;
      }
      emitUnasked(text + lineEnd());
    }
  } else if (monitorShows(frame)) {
    emitUnasked(monitorLines(frame, monitorStyle(nowSeconds)));
  }
  // Done for shown and unshown frames alike: the monitor settings have no influence on what is
  // repeated.
  if (settings_.digipeat) {
    if (auto repeated = repeatedFrame(frame, {settings_.myCall, settings_.myAlias})) {
      channel_.transmit(*repeated, nowSeconds);
    }
  }
}

void TncCommandInterpreter::scheduleBeacon(double nowSeconds) {
  nextBeaconAt_ = nowSeconds + settings_.beacon.tens * beaconUnitSeconds;
}

void TncCommandInterpreter::sendBeacon(double nowSeconds) {
  // Without a BTEXT nothing is sent, though tick still moves the beacon times on.
  if (settings_.beaconText.empty()) return;
  Frame frame;
  frame.source = settings_.myCall;
  frame.destination = settings_.unproto.destination;
  frame.digipeaters = settings_.unproto.via;
  frame.information = settings_.beaconText;
  channel_.transmit(frame, nowSeconds);
}

void TncCommandInterpreter::tick(double nowSeconds) {
  const BeaconTiming& beacon = settings_.beacon;
  double period = beacon.tens * beaconUnitSeconds;
  if (beacon.tens > 0 && beacon.every && nowSeconds >= nextBeaconAt_) {
    sendBeacon(nowSeconds);
    // Adding the period to the due time, not to now, keeps late ticks from shifting the rhythm:
    // due at 60 and ticked at 61, the next is 120.
    nextBeaconAt_ += period;
    // After a long gap the missed beacons are skipped, not sent in a burst. With a period of 60
    // and 120 due, a tick at 200 sends one and sets 260.
    if (nextBeaconAt_ <= nowSeconds) nextBeaconAt_ = nowSeconds + period;
  }
  // An AFTER beacon waits for a full period of silence since the last frame heard, and goes out
  // once per silence: the flag is cleared here and set again by frameHeard.
  if (beacon.tens > 0 && !beacon.every && activitySinceBeacon_ &&
      nowSeconds >= lastActivityAt_ + period) {
    activitySinceBeacon_ = false;
    sendBeacon(nowSeconds);
  }
  // With RETRY 0 the attempt has no time limit. nextTimerSeconds repeats this condition.
  if (link_ == LinkState::connecting && settings_.retry > 0 && nowSeconds >= connectDeadline_) {
    emitUnasked("*** retry count exceeded" + lineEnd());
    linkLost(nowSeconds);
  }
}

// Gives the earliest time at which tick has work, or nothing when no timer runs. Its conditions
// must stay the same as those in tick: a timer missing here could fire late, and one that tick
// does not act on would stay due.
std::optional<double> TncCommandInterpreter::nextTimerSeconds() const {
  std::optional<double> next;
  auto consider = [&next](double at) {
    if (!next || at < *next) next = at;
  };
  const BeaconTiming& beacon = settings_.beacon;
  if (beacon.tens > 0 && beacon.every) consider(nextBeaconAt_);
  if (beacon.tens > 0 && !beacon.every && activitySinceBeacon_) {
    consider(lastActivityAt_ + beacon.tens * beaconUnitSeconds);
  }
  if (link_ == LinkState::connecting && settings_.retry > 0) consider(connectDeadline_);
  return next;
}

}  // namespace velt::ax25
