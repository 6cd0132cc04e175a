// The message retry pass: the oldest unanswered message to each station goes out when due, and
// its interval grows by half plus 2 seconds up to the longest period.
#include "decode/message_retry.h"

#include <algorithm>
#include <string>
#include <vector>

#include "decode/air_forms.h"
#include "decode/decode_store.h"
#include "decode/messages.h"
#include "decode/transmit_schedule.h"
#include "tnc/serial_ports.h"

namespace velt {

namespace {

constexpr float retryGrowth = 1.5f;
constexpr float retryStep = 2;
constexpr float passHorizonSeconds = 750;

// Columns 14-15 of an entry read "* " once its acknowledgment has come.
bool answered(const std::string& entry) {
  return entry.size() >= 15 && entry.compare(13, 2, "* ") == 0;
}

}  // namespace

void sendMessagePass(DecodeStore& store) {
  const std::string& key = store.keys.lastCommandKey;
  const bool forcedX = key == "X";
  const bool forcedT = key == "T";
  if (!store.switches.transmit && !forcedX && !forcedT) return;
  MessageTables& m = store.messages;
  const float now = store.platform.seconds();
  // The next check is at most one horizon away; nothing is pending until a message is found.
  m.nextMessageCheck = now + passHorizonSeconds;
  m.messagesPending = false;
  std::vector<std::string> served;
  // The first unanswered message to each addressee: sent when due (or forced), its retry put off.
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
      sendTncLine(store, airMessageLine(store, entry));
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

}  // namespace velt
