// The transmit schedule: due times and decaying periods of the station's own transmissions, the
// scheduler that sends status, position and objects when they fall due, the sending indication
// and the ping.
#pragma once

#include <array>
#include <string>

namespace velt {

struct DecodeStore;

// The period of a new status text, a changed position and a new object, and how periods grow.
constexpr float startupStatusPeriod = 120;
constexpr float startupPositionPeriod = 30;
constexpr float changedPositionPeriod = 8;
constexpr float defaultMaxPeriod = 750;
constexpr float objectHorizonSeconds = 600;  // the object countdown looks this far ahead at most

struct TransmitSchedule {
  float nextStatusTime = 0, statusPeriod = startupStatusPeriod;
  float nextPositionTime = 0, positionPeriod = startupPositionPeriod;
  std::array<float, 82> nextTransmitTime{};  // per station-table entry (objects)
  std::array<float, 82> transmitPeriod{};
  float maxPeriod = defaultMaxPeriod;
  float fixedPositionPeriod = 600;  // the position period while an instrument supplies it
  float nextObjectTime = 0;         // earliest due time of an own object, for the countdown
  bool objectsActive = false;       // at least one own object is transmitted
  float lastScheduleTime = 0;       // clock at the previous scheduler run (midnight test)
  std::string lastPositionPayload;  // the position payload sent last
  std::string pendingTncCommand;    // sent in command mode with the next status text
  int startupQueryCount = 0;        // "?VELT?" queries still to send
  bool ownRedrawRequest = false;    // the own station is drawn after its position is sent
};

// The scheduler of the five-second task, and of the X key (last command key "X": everything is
// sent at once). Across midnight every due time becomes one period after midnight.
void transmitScheduler(DecodeStore& store);

// The status text (heard entry 0 from its 18th character) when due: the command-mode exchange
// (MYCALL, disconnect, the pending command), "conv", then the text as one packet.
void sendStatus(DecodeStore& store);

// The position report (station entry 0 from column 18) when due, with the restamp rules, the
// change test and the TNC beacon text kept for when the program is not running.
void sendPosition(DecodeStore& store);

// Every entry of the station table that is an own object, when due (conversation mode).
void sendObjects(DecodeStore& store);

// " Sending to TNC" on the top row in a yellow box, a short 3000 Hz beep (unless beeps are off)
// and a 0.2-second pause; the GATE warning when the VHF path goes through a gateway.
void showSending(DecodeStore& store);

// The ping of the OPERATIONS menu: a test packet naming the unproto path.
void sendPing(DecodeStore& store);

// The status payload (heard entry 0 from its 18th character) and the position payload (station
// entry 0 from column 18), trailing blanks removed.
std::string statusPayload(const DecodeStore& store);
std::string positionPayload(const DecodeStore& store);

// The line an own object is sent as: the name in 9 characters, its type ("+" sent as "*"), and
// the record from column 19, trailing blanks removed.
std::string objectLine(const DecodeStore& store, int index);

// True when station entry index (1 or more) is an object this station transmits.
bool isOwnObject(const DecodeStore& store, int index);

}  // namespace velt
