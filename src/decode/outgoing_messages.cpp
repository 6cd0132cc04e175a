// Messages sent: the retry passes with their growing intervals, and erasing.
#include <algorithm>
#include <string>
#include <vector>

#include "core/data_store.h"
#include "decode/messages.h"
#include "tnc/serial_ports.h"
#include "tnc/transmit_schedule.h"

namespace velt {

namespace {

constexpr float retryGrowth = 1.5f;
constexpr float retryStep = 2;
constexpr float passHorizonSeconds = 750;
constexpr int addresseeWidth = 9;

bool answered(const std::string& entry) {
  return entry.size() >= 15 && entry.compare(13, 2, "* ") == 0;
}

void writeAt(DataStore& store, int row, int column, const std::string& text) {
  Screen& screen = store.platform.screen();
  screen.locate(row, column);
  screen.print(text, false);
}

}  // namespace

int firstAnsweredOutgoing(const MessageTables& m) {
  for (int i = 1; i <= m.outCount; ++i) {
    if (answered(m.outgoingMessages[i])) return i;
  }
  return 0;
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
      showSending(store);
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
    const int done = firstAnsweredOutgoing(m);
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
