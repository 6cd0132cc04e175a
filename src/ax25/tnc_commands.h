// The TNC-2 (and AEA) command interpreter that velt-tnc and the KISS devices share: settings,
// command and converse mode, answers, monitor output and connections, in front of a channel.
#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ax25/channel.h"
#include "ax25/frame.h"
#include "ax25/monitor_format.h"

namespace velt::ax25 {

enum class TncStyle { tnc2, aea };

// BEACON EVERY n / AFTER n, n in units of 10 seconds (0 is off).
struct BeaconTiming {
  bool every = true;
  int tens = 0;
};

// A destination and the digipeaters to reach it through ("VELT VIA RELAY,WIDE").
struct CallPath {
  Address destination;
  std::vector<Address> via;
};

struct TncSettings {
  Address myCall{"NOCALL"};
  Address myAlias;  // an empty call means no alias
  CallPath unproto{Address{"CQ"}, {}};
  bool monitor = true;   // TNC-2 MONITOR
  int monitorLevel = 4;  // AEA MONITOR 0-6
  bool mcom = false;
  bool mcon = false;
  bool mall = true;
  bool mrpt = true;
  bool mstamp = false;
  bool headerln = false;
  bool echo = true;
  bool flow = true;
  bool autoLf = true;      // AUTOLF, AEA ALFDISP
  bool lfAdd = false;      // LFADD, AEA ALFPACK
  int screenLength = 80;   // SCREENLN, AEA ACRDISP; 0 is no wrapping
  int packetLength = 128;  // PACLEN; 0 stands for 256
  bool digipeat = true;
  BeaconTiming beacon;
  std::string beaconText;
  int maxFrame = 4;
  bool ax25V2 = true;
  int txDelay = 30;
  bool bkondel = true;
  bool cmsg = false;
  int commandChar = 3;  // COMMAND: the byte that leaves converse mode
  std::string connectText;
  bool deleteIsDel = false;  // DELETE ON: the delete key is 127, OFF: backspace (8)
  int dwait = 16;
  int frack = 3;
  int retry = 10;
};

enum class ValueKind {
  onOff,
  number,
  character,  // a byte value, shown as "$03"
  callsign,
  alias,  // a callsign that may be cleared with "%" or "&"
  path,
  text,
  beacon,
  daytime,
  monitorLevel,
  action,
};

enum class CommandAction { none, connect, converse, disconnect, transparent, display };

enum class StyleScope { both, tnc2Only, aeaOnly };

struct CommandEntry {
  const char* name = "";
  ValueKind kind = ValueKind::action;
  StyleScope scope = StyleScope::both;
  bool TncSettings::*flag = nullptr;
  int TncSettings::*number = nullptr;
  Address TncSettings::*address = nullptr;
  std::string TncSettings::*text = nullptr;
  int low = 0;
  int high = 0;
  CommandAction action = CommandAction::none;
};

// The command table in the TNC's order; an abbreviation means the first entry it is a prefix of.
const std::vector<CommandEntry>& commandTable();

// The entry a typed command word means in the given style (case-insensitive prefix match, first
// match wins), or nullptr for an unknown command.
const CommandEntry* findCommand(std::string_view word, TncStyle style);

enum class TncMode { command, converse, transparent };
enum class LinkState { disconnected, connecting, connected };

class TncCommandInterpreter : public ChannelListener {
 public:
  // clockAtStart: the TNC's wall-clock time when the TNC started, as seconds whose UTC broken-down
  // form is the time to show (local time is passed in already shifted). Time stamps count on from
  // there.
  TncCommandInterpreter(TncStyle style, Channel& channel, std::time_t clockAtStart);

  // Bytes the computer sent on the serial line.
  void computerBytes(std::string_view bytes, double nowSeconds);
  // Runs the TNC's own timers (beacons, connect retries) up to nowSeconds.
  void tick(double nowSeconds);
  // When tick next has something to do, or nothing.
  std::optional<double> nextTimerSeconds() const;
  // Everything the TNC has written to the computer since the last call.
  std::string takeOutput();

  const TncSettings& settings() const { return settings_; }
  TncMode mode() const { return mode_; }
  LinkState linkState() const { return link_; }

  void frameHeard(const Frame& frame, double nowSeconds) override;
  void stationConnected(const Address& station, double nowSeconds) override;
  void stationDisconnected(double nowSeconds) override;
  void portBytes(const std::string& bytes, double nowSeconds) override;

 private:
  void typedByte(char c, double nowSeconds);
  void transparentByte(char c, double nowSeconds);
  void deleteTyped();
  void lineEnded(double nowSeconds);
  void sendTypedText(const std::string& text, double nowSeconds);
  // Runs one command line; returns false when no prompt should follow.
  bool runCommand(std::string_view line, double nowSeconds, std::vector<std::string>& answers);
  bool runAction(const CommandEntry& entry, std::string_view argument, double nowSeconds,
                 std::vector<std::string>& answers);
  std::string queryText(const CommandEntry& entry, double nowSeconds) const;
  std::string valueText(const CommandEntry& entry, double nowSeconds) const;
  // Sets a value from its argument; returns the error answer, or an empty text on success.
  std::string setValue(const CommandEntry& entry, std::string_view argument, double nowSeconds);
  std::string unknownCommandAnswer() const;
  std::string linkStateText() const;
  std::string disconnectedNotice() const;
  void linkLost(double nowSeconds);
  bool monitorShows(const Frame& frame) const;
  MonitorStyle monitorStyle(double nowSeconds) const;
  std::tm clockTime(double nowSeconds) const;
  void sendBeacon(double nowSeconds);
  void scheduleBeacon(double nowSeconds);
  std::string lineEnd() const;
  // Output of the command interpreter itself (echo, answers, prompts).
  void emit(std::string_view text);
  // Output that arrives on its own (monitor lines, link notices): held back while FLOW is ON and
  // the computer has begun a line.
  void emitUnasked(std::string_view text);
  void releaseHeld();
  int packetLimit() const;

  TncStyle style_;
  Channel& channel_;
  std::time_t clockAtStart_;
  long long clockOffsetSeconds_ = 0;  // DAYTIME moves the TNC's clock by this much
  TncSettings settings_;
  TncMode mode_ = TncMode::command;
  LinkState link_ = LinkState::disconnected;
  Address peer_;
  std::vector<Address> peerPath_;
  double connectDeadline_ = 0;
  std::string typed_;
  int commandCharRun_ = 0;  // consecutive COMMAND bytes in transparent mode
  std::string output_;
  std::string held_;
  int column_ = 0;
  double nextBeaconAt_ = 0;
  double lastActivityAt_ = 0;
  bool activitySinceBeacon_ = false;
};

}  // namespace velt::ax25
