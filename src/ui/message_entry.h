// Composing a message (key "S").
#pragma once

namespace velt {

struct UiStore;

// Asks for the addressee ("To:", Enter repeats the last one) and the text ("Entr MsgText:") in
// the message area and queues the message with the next number; it goes out at once. Returns 1
// when the beacon log has filled and should be written out, else 0.
int composeMessage(UiStore& store);

}  // namespace velt
