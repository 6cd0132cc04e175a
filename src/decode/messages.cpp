// Messages received: the addressee rule, acknowledgments matched and sent, repeats, the traffic
// ring of other stations, and the message area.
#include "decode/messages.h"
#include "decode/message_retry.h"

#include <string>
#include <utility>

#include "base/text_helpers.h"
#include "decode/decode_store.h"
#include "core/number_text.h"
#include "core/screen_names.h"
#include "decode/received_line_parser.h"
#include "platform/alert_tones.h"
#include "platform/ega_colours.h"
#include "platform/screen_geometry.h"
#include "decode/air_forms.h"
#include "tnc/serial_ports.h"
#include "tnc/tnc_terminal.h"

namespace velt {

namespace {

constexpr int dupeLineShown = 70;
constexpr int keyTextLength = 67;      // characters of the payload kept in a received key
constexpr int trafficTextLength = 71;  // characters of the payload kept in a traffic line
constexpr int areaLineWidth = 77;
constexpr const char* mailBanner =
    "          READING THE MAIL ...    (VELT processing continues)                   ";
constexpr const char* queryText = "?VELT?";

std::string withoutTrailingBlanks(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

bool printable(char c) {
  return static_cast<unsigned char>(c) >= 32 && static_cast<unsigned char>(c) < 127;
}

bool allPrintable(const std::string& text) {
  for (char c : text) {
    if (!printable(c)) return false;
  }
  return true;
}

// An entry or key without its final "{" and number.
std::string withoutNumber(const std::string& text) {
  if (text.size() >= 2 && text[text.size() - 2] == '{') return text.substr(0, text.size() - 2);
  return text;
}

constexpr std::size_t longestId = 5;

bool isIdCharacter(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// A message id of today's form: 1 to 5 letters or digits.
bool isMessageId(std::string_view id) {
  if (id.empty() || id.size() > longestId) return false;
  for (char c : id) {
    if (!isIdCharacter(c)) return false;
  }
  return true;
}

// The text of a message of today's form split at its id: "text{MM}AA" gives the text, the
// sender's id MM and AA, the id of one of ours acknowledged with it; "text{MM}" and "text{MM"
// give no AA; a text without a valid id gives the whole text and no ids.
struct MessageText {
  std::string_view body;
  std::string_view id;
  std::string_view ackedId;
};

MessageText splitMessageText(std::string_view text) {
  MessageText parts{text, {}, {}};
  const std::size_t brace = text.rfind('{');
  if (brace == std::string_view::npos) return parts;
  std::string_view id = trimRight(text.substr(brace + 1));
  std::string_view acked;
  const std::size_t close = id.find('}');
  if (close != std::string_view::npos) {
    acked = id.substr(close + 1);
    id = id.substr(0, close);
    if (!acked.empty() && !isMessageId(acked)) return parts;
  }
  if (!isMessageId(id)) return parts;
  parts.body = text.substr(0, brace);
  parts.id = id;
  parts.ackedId = acked;
  return parts;
}

// A received key of today's form without its "{" and id.
std::string withoutId(const std::string& key) {
  const MessageText parts = splitMessageText(key);
  return parts.id.empty() ? key : std::string(parts.body);
}

// Received entry i as the message area and the log show it: without its number or id.
std::string shownInbound(const MessageTables& m, int i) {
  const std::string& key = m.inboundMessageIds[i];
  return m.inboundTodayForm[i] ? withoutId(key) : withoutNumber(key);
}

// A rectangle outline around text rows first..last (from 1), as the prompt row is framed.
void frameRows(DecodeStore& store, int first, int last, int colour) {
  const float h = store.program.rows.h;
  store.platform.screen().box(0, (first - 1) * h - 1, screenRightPx, last * h, colour);
}

// The frame of one bottom row (24 or 25) that stays inside the screen.
void frameBottomRow(DecodeStore& store, int row, int colour) {
  const float h = store.program.rows.h;
  store.platform.screen().box(0, (row - 1) * h, screenRightPx, row * h - 1, colour);
}

// Payload column k of the line being handled (from 1).
std::string payloadColumns(const DecodeStore& store, int first, int count = -1) {
  return midText(store.link.rxLine, store.parser.headerEnd + first, count);
}

// The addressee field up to its first blank at or after column 3. A field
// with no such blank (a 9-character callsign) is taken whole, so a station whose callsign fills
// all 9 characters still receives its messages.
std::string addresseeOf(const DecodeStore& store) {
  const std::string field = payloadColumns(store, 1, 9);
  std::size_t end = field.find(' ', 2);
  if (end == std::string::npos) end = field.size();
  return upperCase(field.substr(0, end));
}

std::string ownCallsign(const DecodeStore& store) {
  return withoutTrailingBlanks(store.myCall());
}

// Writes the traffic ring oldest first on rows 1-23 and the mail banner on row 24.
void writeTrafficRows(DecodeStore& store) {
  const MessageTables& m = store.messages;
  int slot = m.trafficIndex;
  for (int row = 1; row <= trafficLineCount; ++row) {
    slot = slot >= trafficLineCount ? 1 : slot + 1;
    store.platform.screen().printAt(row, 1, m.trafficLines[slot].str());
  }
  store.platform.screen().printAt(24, 1, mailBanner);
  frameBottomRow(store, 24, colour::lightMagenta);
}

// A message received again.
void countRepeat(DecodeStore& store, int dupe, const std::string& sender9) {
  MessageTables& m = store.messages;
  m.inboundMessageCounts[dupe] += 1;
  const float count = m.inboundMessageCounts[dupe];
  store.parser.lineStatus =
      "DUPE[" + numberDigits(count) + "] " + midText(store.link.rxLine, 1, dupeLineShown);
  if (count <= repeatWarningCount) return;
  Platform& platform = store.platform;
  alertTone(platform, AlertEvent::acksNotRouted, store.settings.beepsOff);
  store.platform.screen().printAt(
      24, 1,
      "Your ACKS to " + sender9 + "may not be routed correctly.  Check your outgoing VIA path");
  frameBottomRow(store, 24, colour::warningFrame);
  alertTone(platform, AlertEvent::acksNotRouted, store.settings.beepsOff);
}

// A new message is stored when the area has room; returns false when it is refused.
bool storeNewMessage(DecodeStore& store, const std::string& key, bool todayForm) {
  MessageTables& m = store.messages;
  m.inCount += 1;
  bool stored = false;
  if (m.inCount <= messageAreaRows - m.outCount) {
    m.inboundMessageIds[m.inCount] = key;
    m.inboundMessageCounts[m.inCount] = 0;
    m.inboundTodayForm[m.inCount] = todayForm;
    m.messagesShown = false;
    showMessageArea(store);
    // The log line drops the "{" and number; a message without one keeps its whole text.
    if (store.decoderOutput.logLine) {
      const std::string shown = shownInbound(m, m.inCount);
      store.decoderOutput.logLine(shown.substr(0, 9) + " " + shown.substr(9));
    }
    announceNewBeacon(store);
    stored = true;
  } else {
    m.inCount -= 1;
  }
  alertTone(store.platform, AlertEvent::messageArrived, store.settings.beepsOff);
  return stored;
}

// Marks the oldest unanswered outgoing entry to the padded sender that `matches` as answered
// ("*" + kind + "* " over columns 10-15); the next entry queued to the same station then goes at
// once. An acknowledgment that matches nothing changes nothing.
template <typename Match>
void markAnswered(DecodeStore& store, const std::string& sender, const std::string& kind,
                  Match matches) {
  MessageTables& m = store.messages;
  for (int i = 1; i <= m.outCount; ++i) {
    std::string& entry = m.outgoingMessages[i];
    if (entry.size() < 10 || entry.substr(0, 9) != sender || !matches(entry) ||
        midText(entry, 14, 2) == "* ") {
      continue;
    }
    // A text of fewer than 3 characters is padded first, so that the mark fits and the entry
    // reads as answered.
    if (entry.size() < 15) entry.resize(15, ' ');
    entry.replace(9, 6, "*" + kind + "* ");
    showMessageArea(store);
    alertTone(store.platform, AlertEvent::acknowledgment, store.settings.beepsOff);
    for (int j = i + 1; j <= m.outCount; ++j) {
      if (m.outgoingMessages[j].substr(0, 9) != sender) continue;
      m.messageNextTime[j] = store.platform.seconds() - 1;
      m.messageInterval[j] = firstMessageInterval;
      sendMessagePass(store);
      return;
    }
  }
}

}  // namespace

void handleMessage(DecodeStore& store) {
  ParserState& parser = store.parser;
  // A message to another station is only traffic.
  const std::string addressee = addresseeOf(store);
  if (addressee != ownCallsign(store)) {
    recordTraffic(store, addressee, midView(store.link.rxLine, parser.headerEnd + 10));
    return;
  }
  // The sender, padded to 9 characters, the kind of message and its number.
  const std::string sender9 = padded(parser.senderName.substr(0, 9), 9);
  const std::string kind = upperCase(payloadColumns(store, 11, 3));
  std::string n = payloadColumns(store, 14, 1);
  // An acknowledgment or a rejection answers one of the own messages.
  if (kind == "ACK" || kind == "REJ") {
    matchAck(store, sender9, n, kind);
    return;
  }
  // A message that begins with the station query is answered as the query.
  if (kind == std::string(queryText).substr(0, 3)) answerQuery(store, 0);
  // The message's key (sender and text) and whether it has been received before.
  const std::string key = sender9 + lastCharacters(payloadColumns(store, 10), keyTextLength);
  MessageTables& m = store.messages;
  int dupe = 0;
  for (int i = 1; i <= m.inCount; ++i) {
    if (m.inboundMessageIds[i] == key) dupe = i;
  }
  // A number that is a control character is not echoed: it would reach the TNC as a command.
  const std::string& line = store.link.rxLine;
  n.clear();
  if (line.size() >= 2 && line[line.size() - 2] == '{' && printable(line.back())) {
    n = line.substr(line.size() - 1);
  }
  std::string reply = ":ack" + n;
  // A message received again is counted; a new one is stored, or rejected when the area is full.
  if (dupe > 0) {
    countRepeat(store, dupe, sender9);
  } else if (!storeNewMessage(store, key, false)) {
    reply = ":rej" + n;
  }
  // A sender with control characters cannot be a station that could read the answer.
  if (allPrintable(sender9)) sendTncLine(store, airMessageLine(store, sender9 + reply));
}

void matchAck(DecodeStore& store, const std::string& sender, const std::string& n,
              const std::string& kind) {
  if (n.empty()) return;
  markAnswered(store, sender, kind,
               [&](const std::string& entry) { return entry.back() == n[0]; });
}

void matchAckById(DecodeStore& store, const std::string& sender, std::string_view id,
                  const std::string& kind) {
  if (id.empty()) return;
  markAnswered(store, sender, kind, [&](const std::string& entry) {
    const std::size_t brace = entry.rfind('{');
    return brace != std::string::npos && std::string_view(entry).substr(brace + 1) == id;
  });
}

void handleTodayMessage(DecodeStore& store) {
  ParserState& parser = store.parser;
  // The payload's second to tenth columns hold the addressee, its eleventh the colon.
  const std::string_view payload = midView(store.link.rxLine, parser.headerEnd + 1);
  const std::string addressee = upperCase(trimRight(payload.substr(1, 9)));
  const std::string_view fromColon = payload.substr(10);
  if (addressee != ownCallsign(store)) {
    // Traffic between others, and bulletins to everyone, are listed in the mail; a bulletin is
    // never acknowledged.
    recordTraffic(store, addressee, fromColon);
    return;
  }
  const std::string sender9 = padded(parser.senderName.substr(0, 9), 9);
  const MessageText text = splitMessageText(fromColon.substr(1));
  const std::string_view body = trimRight(text.body);
  const std::string kind = upperCase(body.substr(0, 3));
  if ((kind == "ACK" || kind == "REJ") && text.id.empty() && isMessageId(body.substr(3))) {
    matchAckById(store, sender9, body.substr(3), kind);
    return;
  }
  // An acknowledgment of one of ours carried along with the message.
  matchAckById(store, sender9, text.ackedId, "ACK");
  if (kind == std::string(queryText).substr(0, 3)) answerQuery(store, 0);
  const std::string key = sender9 + lastCharacters(fromColon, keyTextLength);
  MessageTables& m = store.messages;
  int dupe = 0;
  for (int i = 1; i <= m.inCount; ++i) {
    if (m.inboundMessageIds[i] == key) dupe = i;
  }
  std::string reply = ":ack";
  if (dupe > 0) {
    countRepeat(store, dupe, sender9);
  } else if (!storeNewMessage(store, key, true)) {
    reply = ":rej";
  }
  // Only a message with an id is answered; a sender with control characters could not read it.
  if (!text.id.empty() && allPrintable(sender9)) {
    sendTncLine(store, ":" + sender9 + reply + std::string(text.id));
  }
}

void recordTraffic(DecodeStore& store, const std::string& addressee, std::string_view fromTen) {
  MessageTables& m = store.messages;
  // An acknowledgment between other stations is not traffic worth showing.
  if (upperCase(fromTen.substr(0, 4)) == ":ACK") return;
  // A text the traffic ring already holds is not kept twice.
  const std::string_view kept = trimRight(fromTen.substr(0, trafficTextLength));
  for (int i = 1; i <= trafficLineCount; ++i) {
    if (midView(trimRight(m.trafficLines[i].view()), 10) == kept) return;
  }
  // The next slot of the ring: the last four characters of sender and addressee, then the text.
  m.trafficIndex = m.trafficIndex >= trafficLineCount ? 1 : m.trafficIndex + 1;
  const std::string route =
      lastCharacters(store.parser.sourceCall, 4) + ">" + lastCharacters(addressee, 4) + "    ";
  m.trafficLines[m.trafficIndex] =
      route.substr(0, 9) + std::string(fromTen.substr(0, trafficTextLength));
  // The open traffic list moves up one row: the new line comes in above the banner.
  const std::string& screenName = store.program.screenName;
  if (screenName == screen_name::mail) writeTrafficRows(store);
  // On a view screen the bottom row's frame tells of new traffic.
  if (isViewScreen(screenName)) frameBottomRow(store, 24, colour::lightMagenta);
}

void showMessageArea(DecodeStore& store) {
  MessageTables& m = store.messages;
  ProgramValues& program = store.program;
  // A traffic list on the screen is cleared first.
  if (program.screenName == screen_name::mail) {
    store.platform.screen().clear();
    program.screenName = screen_name::mailCleared;
  }
  // The own messages, above the received ones, from row 24 - inCount - outCount.
  const int top = 24 - m.inCount - m.outCount;
  for (int i = 1; i <= m.outCount; ++i) {
    const std::string text = "To " + withoutNumber(m.outgoingMessages[i]);
    store.platform.screen().printAt(top + i - 1, 1, padded(text, areaLineWidth));
  }
  // The area's top in pixels.
  m.messageAreaTop = static_cast<float>(top - 1) * program.rows.h;
  // The received messages, when they are not shown yet or a view screen is up.
  if (isViewScreen(program.screenName) || !m.messagesShown) {
    for (int i = 1; i <= m.inCount; ++i) {
      const std::string text = "Fm " + shownInbound(m, i);
      store.platform.screen().printAt(24 - m.inCount + i - 1, 1, padded(text, areaLineWidth));
    }
    frameRows(store, top, 23, colour::lightMagenta);
    m.messagesShown = true;
    store.keys.hooked = false;
    store.program.insertTarget = -1;
  }
  // The frame of the own messages, and the tone of the message window.
  frameRows(store, top, 23 - m.inCount, colour::lightMagenta);
  alertTone(store.platform, AlertEvent::messageWindow, store.settings.beepsOff);
}

void showTraffic(DecodeStore& store) {
  store.platform.screen().clear();
  store.program.screenName = screen_name::mail;
  writeTrafficRows(store);
}

void killIncoming(DecodeStore& store) {
  MessageTables& m = store.messages;
  if (!m.messagesShown) return;
  if (m.inCount > 0) {
    m.inCount -= 1;
    for (int i = 1; i <= m.inCount; ++i) {
      m.inboundMessageIds[i] = m.inboundMessageIds[i + 1];
      m.inboundMessageCounts[i] = m.inboundMessageCounts[i + 1];
      m.inboundTodayForm[i] = m.inboundTodayForm[i + 1];
    }
    m.inboundMessageIds[m.inCount + 1].clear();
    m.inboundMessageCounts[m.inCount + 1] = 0;
    m.inboundTodayForm[m.inCount + 1] = false;
  }
  store.platform.screen().printAt(23 - m.inCount - m.outCount, 1, std::string(80, ' '));
  showMessageArea(store);
}

void openTncTerminal(DecodeStore& store, std::string firstLine) {
  store.messages.messagesShown = false;
  tncTerminal(store, std::move(firstLine));
}

}  // namespace velt
