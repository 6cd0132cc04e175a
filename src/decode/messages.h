// Messages: the received messages with their repeat counts, the outgoing queue with its retry
// times, the acknowledgments sent and matched, the traffic between other stations ("MAIL") and
// the message area at the bottom of the screen.
//
// A message payload: the addressee in columns 1-9 (blank-padded), ":" in column 10, the text, and
// "{" + one digit 1-9 as its number at the end. The acknowledgment of message n from a station is a
// message to that station whose text is "ack" + n (a refusal "rej" + n).
//
// Today's stations write a ":" in front (":" + addressee padded to 9 + ":" + text), and give a
// message an id of 1 to 5 letters or digits after the "{", or "{MM}AA": their own id MM and AA
// the id of one of ours that they acknowledge along with it. A message without an id is not
// acknowledged; a message to "BLN0".."BLN9" or "BLN" + a letter is a bulletin to everyone.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/fixed_text.h"

namespace velt {

struct DecodeStore;

// The addressee field of a message: nine characters, blank-padded.
constexpr int addresseeWidth = 9;

constexpr int messageAreaRows = 22;    // received and outgoing entries together
constexpr int outgoingFullCount = 9;   // at this many a new message must make room
constexpr int outgoingCapacity = 10;   // entries 1..10
constexpr int messageTextLimit = 67;   // characters of a composed text
constexpr int trafficLineCount = 23;   // lines 1..23 of the traffic ring
constexpr int repeatWarningCount = 4;  // more repeats than this raise the routing warning
constexpr float firstMessageInterval = 8;

struct MessageTables {
  std::array<std::string, 23> inboundMessageIds{};  // 1..inCount: padded sender + ":" + text
  std::array<float, 23> inboundMessageCounts{};     // repeats received of each entry
  std::array<bool, 23> inboundTodayForm{};          // the entry came in today's form (its id)
  std::array<std::string, 11> outgoingMessages{};   // 1..outCount: whole payloads
  std::array<float, 11> messageNextTime{};          // when each entry is next due
  std::array<float, 11> messageInterval{};          // its current retry interval
  std::array<FixedText<80>, 25> trafficLines{};     // 1..23 used as a ring
  int outCount = 0;
  int inCount = 0;
  int messageNumber = 0;  // the number given to the last composed message (1..9)
  int trafficIndex = 0;   // ring position of the newest traffic line
  // The operator has seen the received messages; a new message, a composed one and the
  // all-beacons list clear it.
  bool messagesShown = false;
  float nextMessageCheck = 0;    // the earliest due time of an outgoing message (countdown "M")
  bool messagesPending = false;  // the last pass found an unanswered message
  float messageAreaTop = 0;      // pixel row above the message area as last drawn
};

// A message addressed by the parser (rxLine, headerEnd, senderName and sourceCall set, lineStatus
// "Msg:"): traffic between others is recorded, an acknowledgment is matched, any other message to
// this station is stored (or counted as a repeat) and acknowledged at once.
void handleMessage(DecodeStore& store);

// An acknowledgment (kind "ACK" or "REJ") of message number n from the padded sender: marks the
// oldest unanswered entry to that sender with that number as answered; the next message queued
// to the same station then goes at once.
void matchAck(DecodeStore& store, const std::string& sender, const std::string& n,
              const std::string& kind);

// A message of today's form (the payload begins ":" and has ":" at column 11): traffic between
// others and bulletins are recorded, acknowledgments and refusals are matched by id, and any other
// message to this station is stored and, when it has an id, acknowledged in today's form
// (":" + sender padded to 9 + ":ack" + id), the only form that sender reads.
void handleTodayMessage(DecodeStore& store);

// An acknowledgment of today's form (kind "ACK" or "REJ") of the message with the id from the
// padded sender: as matchAck, the id compared whole with the text after an entry's "{".
void matchAckById(DecodeStore& store, const std::string& sender, std::string_view id,
                  const std::string& kind);

// Keeps a message between two other stations once in the traffic ring (acknowledgments are not
// kept); addressee is the upper-cased addressee of the payload, and text the payload from the
// colon after the addressee field.
void recordTraffic(DecodeStore& store, const std::string& addressee, std::string_view text);

// The message area: outgoing entries ("To ...") above the received ones ("Fm ..."), rows
// 24 - inCount - outCount to 23.
void showMessageArea(DecodeStore& store);

// "R": the traffic ring on a cleared screen, oldest first, with the "READING THE MAIL" banner.
void showTraffic(DecodeStore& store);

// "K": drops the oldest received message (only once the operator has seen them).
void killIncoming(DecodeStore& store);

// "E": deletes the first answered outgoing entry, or else the oldest one (the next then goes at
// once); only once the operator has seen the messages.
void eraseOutgoing(DecodeStore& store);

// The first outgoing entry that has been answered, or 0.
int firstAnsweredOutgoing(const MessageTables& m);

// Removes outgoing entry i; the later entries move down with their times.
void deleteOutgoing(DecodeStore& store, int i);

// The TNC terminal (tnc/tnc_terminal.h), opened by a connect notice or from the menu; the received
// messages count as not yet seen.
void openTncTerminal(DecodeStore& store, std::string firstLine);

}  // namespace velt
