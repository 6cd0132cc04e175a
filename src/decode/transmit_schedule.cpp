// The transmit schedule: status, position and objects on their decaying periods, the X key's
// forced send, the sending indication and the ping.
#include "decode/transmit_schedule.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

#include "base/text_helpers.h"
#include "decode/air_forms.h"
#include "decode/decode_store.h"
#include "decode/message_retry.h"
#include "platform/alert_tones.h"
#include "platform/ega_colours.h"
#include "platform/screen_geometry.h"
#include "tnc/serial_ports.h"

namespace velt {

namespace {
constexpr float convSettleSeconds = 0.1f;
constexpr float sendingPauseSeconds = 0.2f;
constexpr float objectPauseSeconds = 0.4f;  // times the path factor
constexpr float objectPeriodGrowth = 1.5f;
constexpr float periodStep = 2;
constexpr int gateWarningFirstRow = 10;
constexpr int gateWarningColumn = 17;
constexpr const char* notRespondingText = " *TNC not respondng*";
constexpr const char* sendingText = " Sending to TNC      ";
constexpr const char* unsetLatitude = "0000.00";
constexpr const char* tncOnlySuffix = "/VELT off. TNC only";
constexpr std::size_t beaconPositionLength = 26;
constexpr std::size_t changeTestFrom = 8;  // the report type and time stamp do not count

constexpr const char* gateWarningLines[] = {
    " You have GATE included in your VHF path!  Every ",
    " BCN, POS, OBJ, MSG, ACK, etc, that your station ",
    " sends is being forced out onto HF via the local ",
    " GATEway.  HF is four times slower and a few VHF ",
    " stations with GATE set, will tie up the HF VELT ",
    " net nationwide!  GATE was designed for HF boats ",
    " and mobiles to relay their  movements back home ",
    " onto VHF.  The net will choke if VHFers use it. ",
};

bool forced(const DecodeStore& store) {
  return store.keys.lastCommandKey == "X";
}

float clock(DecodeStore& store) {
  return store.platform.seconds();
}

// The position comes from an instrument that reports it (GPS, single-port GPS, SATNAV receiver).
bool positionFromGps(const DecodeStore& store) {
  return store.settings.gps || store.settings.singlePort;
}

bool gridMode(const DecodeStore& store) {
  return store.parser.gridMode;
}

bool todayOnTheAir(const DecodeStore& store) {
  return store.settings.airForms == AirForms::today;
}

void plot(DecodeStore& store, int index) {
  if (store.decoderOutput.plotStation) store.decoderOutput.plotStation(index);
}

// A report that is not moving gets the time of this transmission.
void restampOwnRecord(DecodeStore& store) {
  TransmitSchedule& schedule = store.schedule;
  StationRecord& own = store.stations.stationRecord[0];
  if (positionFromGps(store) || gridMode(store)) return;
  const std::string trimmed = own.trimmed();
  const bool automatic =
      trimmed.size() >= 6 && trimmed.compare(trimmed.size() - 6, 6, "(auto)") == 0;
  const bool standing = own.at(symbolColumn) != '_' && fieldValue(own.columns(speedColumns)) == 0;
  if (automatic || standing) {
    if (store.decoderOutput.refreshStamp) store.decoderOutput.refreshStamp();
    own.setColumns(heardTimeColumns.first, store.stamp.ddhhmm);
    own.setColumns(reportTypeColumn, store.stamp.marked);
  } else {
    schedule.ownRedrawRequest = store.program.screenName == "MAP";
  }
}

// A line the TNC printed during the command-mode exchange that is a monitored packet (after any
// "cmd:" prompts before it: a source call, ">" and a ":" later on) rather than an answer.
bool isMonitoredLine(std::string_view line) {
  while (line.rfind("cmd:", 0) == 0) line.remove_prefix(4);
  const std::size_t arrow = line.find('>');
  if (arrow == 0 || arrow == std::string_view::npos ||
      line.find(':', arrow) == std::string_view::npos) {
    return false;
  }
  for (char c : line.substr(0, arrow)) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '*') return false;
  }
  return true;
}

// The reads of the command-mode exchange. Packets the TNC hears meanwhile are printed among its
// answers; they are handed back to the received-line parser instead of being lost.
class ExchangeReader {
 public:
  explicit ExchangeReader(DecodeStore& store) : store_(store) {}
  ~ExchangeReader() {
    if (!kept_.empty()) store_.link.tncRxBuffer.insert(0, kept_);
  }
  ExchangeReader(const ExchangeReader&) = delete;
  ExchangeReader& operator=(const ExchangeReader&) = delete;

  std::string read() {
    std::string line = readTncLine(store_);
    if (isMonitoredLine(line)) kept_ += line + '\r';
    return line;
  }

 private:
  DecodeStore& store_;
  std::string kept_;
};

}  // namespace

std::string statusPayload(const DecodeStore& store) {
  return std::string(
      trimRight(store.heard.heardRecord[0].columns(heardPayloadColumn, HeardRecord::width)));
}

std::string positionPayload(const DecodeStore& store) {
  return std::string(
      trimRight(store.stations.stationRecord[0].columns(reportTypeColumn, StationRecord::width)));
}

std::string objectLine(const DecodeStore& store, int index) {
  const StationRecord& record = store.stations.stationRecord[index];
  const char type = record.at(reportTypeColumn) == '+' ? '*' : record.at(reportTypeColumn);
  return record.columns(nameColumns) + type +
         std::string(trimRight(record.columns(reportTimeColumns.first, StationRecord::width)));
}

bool isOwnObject(const DecodeStore& store, int index) {
  const StatusSwitches& sw = store.switches;
  if (!sw.uplink) return false;
  const char type = store.stations.stationRecord[index].at(reportTypeColumn);
  return type == '+' || type == '_' || (type == '*' && sw.netconEnabled);
}

void showSending(DecodeStore& store) {
  Platform& platform = store.platform;
  Screen& screen = platform.screen();
  const float h = store.geometry.h;
  screen.printAt(1, 60, sendingText);
  screen.box(statusBoxLeftPx, 0, screenRightPx, h, colour::yellow);
  alertTone(platform, AlertEvent::sending, store.settings.beepsOff);
  pause(store, sendingPauseSeconds);
  if (store.settings.unprotoPath.find("GATE") == std::string::npos || store.settings.hf) return;
  platform.bell();
  const float left = 8 * (gateWarningColumn - 1) - 4;
  const float right = 8 * (gateWarningColumn - 1 + 49) + 3;
  screen.filledBox(left, (gateWarningFirstRow - 1) * h, right, (gateWarningFirstRow + 7) * h - 1,
                   colour::lightRed);
  int row = gateWarningFirstRow;
  for (const char* line : gateWarningLines) screen.printAt(row++, gateWarningColumn, line);
  platform.bell();
}

void sendStatus(DecodeStore& store) {
  TransmitSchedule& schedule = store.schedule;
  if (!(schedule.nextStatusTime < clock(store) || forced(store))) return;
  // The command-mode exchange: the TNC's own call, no link, the pending command, then converse.
  {
    ExchangeReader reader(store);
    sendTncText(store, "\x03");
    tncWait(store, float{commandWaitSeconds});
    showSending(store);
    std::string answer = reader.read();
    if (answer.empty()) {
      sendTncText(store, "\r");
      tncWait(store, float{commandWaitSeconds});
      answer = reader.read();
    }
    if (answer.rfind("cmd:", 0) != 0) store.platform.screen().print(notRespondingText, false);
    sendTncLine(store, "MYCALL " + store.program.tncCallText);
    reader.read();
    sendTncLine(store, "D");
    tncWait(store, float{commandWaitSeconds});
    reader.read();
    if (!schedule.pendingTncCommand.empty()) {
      sendTncLine(store, schedule.pendingTncCommand);
      schedule.pendingTncCommand.clear();
      reader.read();
    }
  }
  sendTncLine(store, "conv");
  tncWait(store, float{convSettleSeconds});
  sendTncLine(store, todayOnTheAir(store) ? todayStatusPayload(store) : statusPayload(store));
  // A forced transmission leaves the status schedule as it was.
  if (forced(store)) return;
  schedule.statusPeriod = std::min(periodStep + 2 * schedule.statusPeriod, schedule.maxPeriod);
  schedule.nextStatusTime = clock(store) + schedule.statusPeriod;
}

void sendPosition(DecodeStore& store) {
  TransmitSchedule& schedule = store.schedule;
  const Settings& settings = store.settings;
  if (!(schedule.nextPositionTime < clock(store) || forced(store))) return;
  // The own station's symbol is refreshed: its fields (the speed among them) are read again.
  if (store.decoderOutput.refreshStation) store.decoderOutput.refreshStation(0);
  restampOwnRecord(store);
  // The payload: the report of the own record, or its grid group and comment in grid mode.
  const StationRecord& own = store.stations.stationRecord[0];
  std::string payload = positionPayload(store);
  if (gridMode(store))
    payload = own.columns(reportStampColumns) + std::string(trimRight(own.columns(commentColumns)));
  showSending(store);
  // A position that was never set is not sent. The change test and the schedule go by the
  // record's own payload in either forms; a grid report has no form of today's and goes as it is.
  if (own.columns(latitudeValueColumns) != unsetLatitude) {
    const bool today = todayOnTheAir(store) && !gridMode(store);
    sendTncLine(store, today ? todayPositionPayload(store) : payload);
  }
  // A changed position is sent again soon and left for the TNC's beacon; an unchanged one
  // waits longer each time.
  if (midText(payload, changeTestFrom) != midText(schedule.lastPositionPayload, changeTestFrom)) {
    schedule.positionPeriod = positionFromGps(store) || settings.satnav
                                  ? schedule.fixedPositionPeriod
                                  : changedPositionPeriod;
    if (todayOnTheAir(store)) {
      schedule.pendingTncCommand = "BT " + todayTncBeaconText(store);
    } else if (store.tnc.newFormat) {
      schedule.pendingTncCommand = "BT /" + std::string(trimRight(midText(payload, 2)));
    } else {
      schedule.pendingTncCommand = "BT " + payload.substr(0, beaconPositionLength) + tncOnlySuffix;
    }
  } else {
    if (!forced(store)) schedule.positionPeriod = periodStep + 2 * schedule.positionPeriod;
    schedule.positionPeriod = std::min(schedule.positionPeriod, schedule.maxPeriod);
  }
  // A weather station or direction finder reports at the fixed period.
  if (settings.weatherStation || settings.directionFinder != 0) {
    schedule.positionPeriod = schedule.fixedPositionPeriod;
  }
  // The payload sent and the next time due.
  schedule.lastPositionPayload = payload;
  schedule.nextPositionTime = clock(store) + schedule.positionPeriod;
  // The own symbol is drawn again when that was asked for.
  if (schedule.ownRedrawRequest) plot(store, 0);
}

void sendObjects(DecodeStore& store) {
  TransmitSchedule& schedule = store.schedule;
  const float now = clock(store);
  schedule.nextObjectTime = now + objectHorizonSeconds;
  schedule.objectsActive = false;
  for (int i = 1; i <= store.stations.stationCount; ++i) {
    if (!isOwnObject(store, i)) continue;
    schedule.objectsActive = true;
    const float remaining = schedule.nextTransmitTime[i] - clock(store);
    if (remaining > 0 && remaining < schedule.nextObjectTime - clock(store)) {
      schedule.nextObjectTime = clock(store) + remaining;
    }
    const bool due = store.switches.transmit && schedule.nextTransmitTime[i] < clock(store);
    if (!due && !forced(store)) continue;
    if (store.program.screenName == "MAP") plot(store, i);
    showSending(store);
    pause(store, objectPauseSeconds * store.timers.pathFactor);
    sendTncLine(store, todayOnTheAir(store) ? todayObjectLine(store, i) : objectLine(store, i));
    if (forced(store)) continue;
    schedule.transmitPeriod[i] =
        std::min(objectPeriodGrowth * schedule.transmitPeriod[i] + periodStep, schedule.maxPeriod);
    schedule.nextTransmitTime[i] = clock(store) + schedule.transmitPeriod[i];
    schedule.nextObjectTime = schedule.nextTransmitTime[i];
  }
}

void transmitScheduler(DecodeStore& store) {
  TransmitSchedule& schedule = store.schedule;
  const float now = clock(store);
  // Midnight has passed: every due time becomes one period after midnight.
  if (schedule.lastScheduleTime > now) {
    schedule.nextStatusTime = schedule.statusPeriod;
    schedule.nextPositionTime = schedule.positionPeriod;
    MessageTables& messages = store.messages;
    for (int slot = 1; slot <= 10; ++slot)
      messages.messageNextTime[slot] = messages.messageInterval[slot];
    for (int i = 1; i <= store.stations.stationCount; ++i) {
      schedule.nextTransmitTime[i] = schedule.transmitPeriod[i];
    }
  }
  schedule.lastScheduleTime = now;
  // Status, position, objects and messages, when the transmit switch is on or a send is forced.
  if (store.switches.transmit || forced(store)) {
    sendStatus(store);
    sendPosition(store);
    sendObjects(store);
    sendMessagePass(store);
    if (store.decoderOutput.drawStatusRow) store.decoderOutput.drawStatusRow();
  }
  // A forced send (the last command key) holds for this pass only.
  store.keys.lastCommandKey.clear();
}

void sendPing(DecodeStore& store) {
  showSending(store);
  if (store.switches.transmit) {
    sendTncLine(store, "Ping! (test pkt via " + store.settings.unprotoPath + ")");
  }
}

}  // namespace velt
