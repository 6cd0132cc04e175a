// Outgoing messages: erasing and deleting entries of the queue.
#include <string>

#include "decode/decode_store.h"
#include "decode/message_retry.h"
#include "decode/messages.h"

namespace velt {

namespace {

bool answered(const std::string& entry) {
  // An answered entry has "* " in columns 14-15, three characters into the text after the colon;
  // the size test comes first because compare throws past the end.
  return entry.size() >= 15 && entry.compare(13, 2, "* ") == 0;
}

}  // namespace

int firstAnsweredOutgoing(const MessageTables& m) {
  for (int i = 1; i <= m.outCount; ++i) {
    if (answered(m.outgoingMessages[i])) return i;
  }
  return 0;
}

void eraseOutgoing(DecodeStore& store) {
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

void deleteOutgoing(DecodeStore& store, int i) {
  MessageTables& m = store.messages;
  if (i < 1 || i > m.outCount) return;
  m.outCount -= 1;
  for (int j = i; j <= m.outCount; ++j) {
    m.outgoingMessages[j] = m.outgoingMessages[j + 1];
    m.messageNextTime[j] = m.messageNextTime[j + 1];
    m.messageInterval[j] = m.messageInterval[j + 1];
  }
  m.outgoingMessages[m.outCount + 1].clear();
  store.platform.screen().printAt(23 - m.inCount - m.outCount, 1, std::string(80, ' '));
}

}  // namespace velt
