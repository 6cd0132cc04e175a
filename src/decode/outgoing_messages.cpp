// Messages sent: composing one, the retry passes with their growing intervals, and erasing.
#include <algorithm>
#include <string>
#include <vector>

#include "core/data_store.h"
#include "decode/messages.h"
#include "platform/ega_colours.h"
#include "tnc/serial_ports.h"

namespace velt {

namespace {

constexpr float promptToneHertz = 1000, promptToneTicks = 3;
constexpr float retryGrowth = 1.5f;
constexpr float retryStep = 2;
constexpr float passHorizonSeconds = 750;
constexpr int lastMessageNumber = 9;
constexpr int addresseeWidth = 9;
constexpr int roomRows = 21;  // outgoing and received entries before a new message
constexpr int lastBeaconLogRow = 49;
constexpr const char* bufferFullText = "*** Outgoing MSG buffer full!   ";
constexpr const char* ragChewText =
    " ***  VELT msgs are NOT efficient for RAG CHEWS on a busy freq!  Pse CNCT  *** ";
constexpr const char* textPrompt = "Entr MsgText:           ";

bool answered(const std::string& entry) {
  return entry.size() >= 15 && entry.compare(13, 2, "* ") == 0;
}

std::string upperPadded(std::string text, std::size_t width) {
  text.resize(width, ' ');
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

void writeAt(DataStore& store, int row, int column, const std::string& text) {
  Screen& screen = store.platform.screen();
  screen.locate(row, column);
  screen.print(text, false);
}

void frameBottomRow(DataStore& store, int row, int colour) {
  const float h = store.program.rows.h;
  store.platform.screen().box(0, (row - 1) * h, 639, row * h - 1, colour);
}

// The outgoing part of the message area (rows 24 - inCount - outCount to 23 - inCount), framed in
// light cyan while an answer is typed, with the prompt tone.
void promptFrame(DataStore& store) {
  const MessageTables& m = store.messages;
  const float h = store.program.rows.h;
  const int top = 24 - m.inCount - m.outCount;
  store.platform.screen().box(0, (top - 1) * h - 1, 639, (23 - m.inCount) * h, colour::lightCyan);
  store.platform.tone(promptToneHertz, promptToneTicks);
}

// Reads a line typed at a column of a row.
std::string readAt(DataStore& store, int row, int column) {
  store.platform.screen().locate(row, column);
  return store.platform.lineEntry("");
}

int firstAnswered(const MessageTables& m) {
  for (int i = 1; i <= m.outCount; ++i) {
    if (answered(m.outgoingMessages[i])) return i;
  }
  return 0;
}

// The new entry is given up: the area shrinks again and the row it left is blanked.
void dropNewEntry(DataStore& store) {
  MessageTables& m = store.messages;
  m.outgoingMessages[m.outCount].clear();
  m.outCount -= 1;
  writeAt(store, 23 - m.inCount - m.outCount, 1, std::string(80, ' '));
  showMessageArea(store);
}

// Step 10 of composing: the beacon log keeps the message while it has rows left.
int logComposed(DataStore& store, const std::string& entry) {
  BeaconLog& log = store.beaconLog;
  if (log.beaconLogCount < lastBeaconLogRow) {
    log.beaconLogCount += 1;
    log.beaconLogLines[log.beaconLogCount] = ">" + entry;
  }
  return log.beaconLogCount >= lastBeaconLogRow ? 1 : 0;
}

}  // namespace

int composeMessage(DataStore& store) {
  MessageTables& m = store.messages;
  Platform& platform = store.platform;
  // 1.
  store.program.screenName = "MSGS";
  bool room = true;
  // 2.
  if (m.outCount >= outgoingFullCount && m.messagesShown) {
    const int done = firstAnswered(m);
    if (done > 0) {
      deleteOutgoing(store, done);
    } else {
      room = false;
    }
  }
  // 3.
  if (!room || m.outCount + m.inCount > roomRows || m.outCount >= outgoingCapacity) {
    writeAt(store, 24, 1, bufferFullText);
    frameBottomRow(store, 24, colour::warningFrame);
    return 0;
  }
  // 4.
  m.outCount += 1;
  m.outgoingMessages[m.outCount].clear();
  writeAt(store, 25, 1, ragChewText);
  frameBottomRow(store, 25, colour::warningFrame);
  showMessageArea(store);
  // 5.
  const int row = 23 - m.inCount;
  const std::string previous = m.outgoingMessages[m.outCount - 1].substr(0, addresseeWidth);
  writeAt(store, row, 1, "To:" + upperPadded(previous, addresseeWidth) + std::string(68, ' '));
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
  // 6.
  writeAt(store, row, 1, textPrompt);
  m.messagesShown = false;
  promptFrame(store);
  const std::string text = readAt(store, row, 14);
  // 7.
  if (text.empty()) {
    dropNewEntry(store);
    return 0;
  }
  // 8.
  m.messageNumber = m.messageNumber >= lastMessageNumber ? 1 : m.messageNumber + 1;
  const std::string entry =
      addressee + ":" + text.substr(0, messageTextLimit) + "{" + std::to_string(m.messageNumber);
  m.outgoingMessages[m.outCount] = entry;
  m.messageNextTime[m.outCount] = platform.seconds() - 1;
  m.messageInterval[m.outCount] = firstMessageInterval;
  // 9.
  sendMessagePass(store);
  showMessageArea(store);
  // 10.
  return logComposed(store, entry);
}

void sendMessagePass(DataStore& store) {
  const std::string& key = store.keys.lastCommandKey;
  const bool forcedX = key == "X";
  const bool forcedT = key == "T";
  if (!store.switches.transmit && !forcedX && !forcedT) return;
  MessageTables& m = store.messages;
  const float now = store.platform.seconds();
  // 1.
  m.nextMessageCheck = now + passHorizonSeconds;
  m.messagesPending = false;
  std::vector<std::string> served;
  // 2.
  for (int i = 1; i <= m.outCount; ++i) {
    const std::string& entry = m.outgoingMessages[i];
    if (answered(entry)) continue;
    const std::string addressee = entry.substr(0, addresseeWidth);
    if (std::find(served.begin(), served.end(), addressee) != served.end()) continue;
    m.messagesPending = true;
    const float dueIn = m.messageNextTime[i] - now;
    if (dueIn > 0 && m.messageNextTime[i] < m.nextMessageCheck) {
      m.nextMessageCheck = m.messageNextTime[i];
    }
    if (m.messageNextTime[i] < now || forcedX || (forcedT && m.messagesShown)) {
      // The sending indication is shown here (showSending of the transmit schedule).
      sendTncLine(store, entry);
      if (!forcedX && !forcedT) {
        m.messageInterval[i] =
            std::min(m.messageInterval[i] * retryGrowth + retryStep, store.schedule.maxPeriod);
        m.messageNextTime[i] = now + m.messageInterval[i];
        m.nextMessageCheck = m.messageNextTime[i];
      }
    }
    served.push_back(addressee);
  }
}

void eraseOutgoing(DataStore& store) {
  MessageTables& m = store.messages;
  if (m.messagesShown) {
    const int done = firstAnswered(m);
    if (done > 0) {
      deleteOutgoing(store, done);
    } else if (m.outCount > 0) {
      deleteOutgoing(store, 1);
      if (m.outCount > 0) {
        m.messageNextTime[1] = store.platform.seconds();
        m.messageInterval[1] = firstMessageInterval;
      }
      sendMessagePass(store);
    }
  }
  showMessageArea(store);
}

void deleteOutgoing(DataStore& store, int i) {
  MessageTables& m = store.messages;
  if (i < 1 || i > m.outCount) return;
  m.outCount -= 1;
  for (int j = i; j <= m.outCount; ++j) {
    m.outgoingMessages[j] = m.outgoingMessages[j + 1];
    m.messageNextTime[j] = m.messageNextTime[j + 1];
    m.messageInterval[j] = m.messageInterval[j + 1];
  }
  m.outgoingMessages[m.outCount + 1].clear();
  writeAt(store, 23 - m.inCount - m.outCount, 1, std::string(80, ' '));
}

}  // namespace velt
