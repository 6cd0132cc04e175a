// The terminal modes: the operator talking to the TNC (also when another station connects) or
// to the instrument port directly, while packet processing is suspended.
#pragma once

#include <string>

namespace velt {

struct TncStore;

// The inactivity limit of a terminal mode: 240 seconds on VHF, 360 on HF.
float terminalTimeout(const TncStore& store);

// The TNC terminal: firstLine is the connect notice that opened it, or empty from the menu. Left
// with Esc (or after terminalTimeout without a key), which also disconnects and returns the TNC to
// the station's settings; Alt-X leaves without sending anything (stayConnected).
void tncTerminal(TncStore& store, std::string firstLine);

// The instrument terminal: typed lines go to the instrument port (CR LF), its output is shown.
// Returns at once when no GPS, weather station or direction finder is configured.
void instrumentTerminal(TncStore& store);

}  // namespace velt
