// Composing a message (key "S"): the addressee and the text typed into the message area.
#include "ui/message_entry.h"

#include <string>

#include "base/text_helpers.h"
#include "core/screen_names.h"
#include "decode/beacon_log_lines.h"
#include "decode/message_retry.h"
#include "decode/messages.h"
#include "platform/alert_tones.h"
#include "platform/ega_colours.h"
#include "platform/screen_geometry.h"
#include "ui/prompts.h"
#include "ui/ui_store.h"

namespace velt {

namespace {

constexpr int lastMessageNumber = 9;
constexpr int roomRows = 21;  // outgoing and received entries before a new message
constexpr const char* bufferFullText = "*** Outgoing MSG buffer full!   ";
constexpr const char* ragChewText =
    " ***  VELT msgs are NOT efficient for RAG CHEWS on a busy freq!  Pse CNCT  *** ";
constexpr const char* textPrompt = "Entr MsgText:           ";

std::string upperPadded(std::string_view text, std::size_t width) {
  return upperCase(padded(text, width));
}

void frameBottomRow(UiStore& store, int row, int colour) {
  const float h = store.program.rows.h;
  store.platform.screen().box(0, (row - 1) * h, screenRightPx, row * h - 1, colour);
}

// The outgoing part of the message area (rows 24 - inCount - outCount to 23 - inCount), framed in
// light cyan while an answer is typed, with the prompt tone.
void promptFrame(UiStore& store) {
  const MessageTables& m = store.messages;
  const float h = store.program.rows.h;
  const int top = 24 - m.inCount - m.outCount;
  store.platform.screen().box(0, (top - 1) * h - 1, screenRightPx, (23 - m.inCount) * h,
                              colour::lightCyan);
  alertTone(store.platform, AlertEvent::messageWindow, store.settings.beepsOff);
}

// Reads a line typed at a column of a row.
std::string readAt(UiStore& store, int row, int column) {
  store.platform.screen().locate(row, column);
  return store.platform.lineEntry("");
}

// The new entry is given up: the area shrinks again and the row it left is blanked.
void dropNewEntry(UiStore& store) {
  MessageTables& m = store.messages;
  m.outgoingMessages[m.outCount].clear();
  m.outCount -= 1;
  store.platform.screen().printAt(23 - m.inCount - m.outCount, 1, std::string(80, ' '));
  showMessageArea(store);
}

// The beacon log keeps the message while it has rows left.
int logComposed(UiStore& store, const std::string& entry) {
  BeaconLog& log = store.beaconLog;
  if (log.beaconLogCount < lastBeaconLogRow) {
    log.beaconLogCount += 1;
    log.beaconLogLines[log.beaconLogCount] = ">" + entry;
  }
  return log.beaconLogCount >= lastBeaconLogRow ? 1 : 0;
}

}  // namespace

int composeMessage(UiStore& store) {
  MessageTables& m = store.messages;
  Platform& platform = store.platform;
  store.program.screenName = screen_name::messages;
  bool room = true;
  // A full area makes room by dropping the first answered message.
  if (m.outCount >= outgoingFullCount && m.messagesShown) {
    const int done = firstAnsweredOutgoing(m);
    if (done > 0) {
      deleteOutgoing(store, done);
    } else {
      room = false;
    }
  }
  // Without room, row 24 says the buffer is full.
  if (!room || m.outCount + m.inCount > roomRows || m.outCount >= outgoingCapacity) {
    store.platform.screen().printAt(24, 1, bufferFullText);
    frameBottomRow(store, 24, colour::warningFrame);
    dropTypedAhead(store);
    return 0;
  }
  // A new entry, with the advice on row 25.
  m.outCount += 1;
  m.outgoingMessages[m.outCount].clear();
  store.platform.screen().printAt(25, 1, ragChewText);
  frameBottomRow(store, 25, colour::warningFrame);
  showMessageArea(store);
  // The addressee, by default the one of the previous message.
  const int row = 23 - m.inCount;
  const std::string previous = m.outgoingMessages[m.outCount - 1].substr(0, addresseeWidth);
  store.platform.screen().printAt(
      row, 1, "To:" + upperPadded(previous, addresseeWidth) + std::string(68, ' '));
  promptFrame(store);
  std::string answer = readAt(store, row, 4);
  if (!answer.empty() && answer[0] == ' ') answer.erase(0, 1);
  if (answer.empty()) answer = previous;
  const std::string addressee = upperPadded(answer, addresseeWidth);
  // With no addressee typed and none before there is nobody to send to.
  if (addressee == std::string(addresseeWidth, ' ')) {
    dropNewEntry(store);
    return 0;
  }
  // The text of the message.
  store.platform.screen().printAt(row, 1, textPrompt);
  m.messagesShown = false;
  promptFrame(store);
  const std::string text = readAt(store, row, 14);
  // Without a text the entry is given up.
  if (text.empty()) {
    dropNewEntry(store);
    return 0;
  }
  // The message with its number, due at once.
  m.messageNumber = m.messageNumber >= lastMessageNumber ? 1 : m.messageNumber + 1;
  const std::string entry =
      addressee + ":" + text.substr(0, messageTextLimit) + "{" + std::to_string(m.messageNumber);
  m.outgoingMessages[m.outCount] = entry;
  m.messageNextTime[m.outCount] = platform.seconds() - 1;
  m.messageInterval[m.outCount] = firstMessageInterval;
  sendMessagePass(store);
  showMessageArea(store);
  // Returns 1 when the beacon log has become full.
  return logComposed(store, entry);
}

}  // namespace velt
