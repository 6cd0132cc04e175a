// The message retry pass of the transmit schedule.
#pragma once

namespace velt {

struct DecodeStore;

// One transmit pass over the outgoing messages: the oldest unanswered message to each addressee
// is sent when due (or forced by the last command key "X", or "T" once the messages have been
// seen); a send that was not forced lengthens the entry's interval by half plus 2 seconds, up to
// the longest period. Does nothing unless the transmit switch is on or the last key was "X" or
// "T". Leaves the earliest due time in nextMessageCheck and whether any message waits for its
// acknowledgment in messagesPending.
void sendMessagePass(DecodeStore& store);

}  // namespace velt
