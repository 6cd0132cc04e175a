// The two serial channels and the TNC line primitives: opening, line reading, flushing, pacing.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace velt {

struct TncStore;

// The pause after a command to the TNC before the next is sent.
constexpr float commandWaitSeconds = 0.02f;

constexpr int tncChannel = 1;
constexpr int instrumentChannel = 2;
constexpr int tncBlockBytes = 2048;
constexpr int instrumentBlockBytes = 1024;
constexpr const char* channelOptions = ",N,8,1,CS0,DS0,CD0";
constexpr float normalLineTimeoutSeconds = 1;
constexpr float longLineTimeoutSeconds = 4;
// The modem-control register of the UART behind each port name.
constexpr int com1ModemControlAddress = 1020;
constexpr int com2ModemControlAddress = 764;

// The longest line the reader gathers: the rest of a longer one, up to its end, is dropped (the
// parser refuses a line of more than 128 characters anyway), so that a peer sending without line
// ends cannot grow memory.
constexpr std::size_t longestTncLine = 512;

// What the TNC link keeps between calls.
struct TncLink {
  std::string rxLine;  // the line read last (readTncLine), which the parser then handles
  // Read from the TNC channel, not yet returned as a line; every line end in it is one CR.
  std::string tncRxBuffer;
  float lineTimeout = normalLineTimeoutSeconds;
  int modemControlAddress = 0;       // 1020 (COM1) or 764 (COM2), from the port name
  bool afterCarriageReturn = false;  // the last character read was a CR (an LF or NUL may follow)
  bool carriageReturnEnds = false;   // the TNC has ended a line with CR
  bool droppingLongLine = false;     // the line being gathered is past longestTncLine
  bool settingUp = false;            // the set-up of a TNC opened again is being sent
  std::string lostNotice;            // the lost-port notice on the screen now ("" none)
  // Sets up a TNC that was opened again (initTnc of decode/tnc_setup.h, which the program's top
  // connects, app/hooks.cpp); empty: nothing is sent.
  std::function<void()> setUpTnc;
};

// Opens channel 1 from the TNC port name, baud text and the option string with a 2048-byte block
// (start-up, when the TNC channel is enabled) and notes the modem-control register address.
void openTncChannel(TncStore& store);
// Opens channel 2 for the GPS, weather station, direction finder or SATNAV receiver (a SATNAV
// receiver forces 600 baud); does nothing when no instrument is configured.
void openInstrumentChannel(TncStore& store);

// One line from the TNC into rxLine: the text up to the next line end, or whatever arrived when no
// line end comes within 1 second (4 seconds for the long form). A line ends at CR, CR LF, LF or
// CR NUL alike (the LF or NUL after a CR belongs to it, even when it comes in a later read; LF
// alone ends lines only of a TNC that has never ended one with CR); leading control characters
// are removed. Returns rxLine (valid until the next line is read).
const std::string& readTncLine(TncStore& store);
const std::string& readTncLineLong(TncStore& store);

// Discards everything the TNC has sent so far (left in rxLine, unparsed).
void flushTncInput(TncStore& store);

// The multiplier of short TNC waits, from the TNC baud text.
float baudFactor(const TncStore& store);
// Waits for TNC command pacing; a wait below 0.1 second is scaled by baudFactor and the scaled
// value is written back into the caller's variable.
void tncWait(TncStore& store, float& seconds);
inline void tncWait(TncStore& store, float&& seconds) {
  float wait = seconds;
  tncWait(store, wait);
}
// A plain delay, never scaled.
void pause(TncStore& store, float seconds);

// Characters waiting on the TNC channel (0 while the channel is not open).
// True when the line reader holds characters it has not yet returned as a line: a whole line
// whose end came in a later read, or the start of one. Either is work for the parser, which
// returns a line at its carriage return or, when none comes within the time-out, as it stands.
bool tncLineBuffered(const TncStore& store);
// Takes what waits on the TNC channel into the line reader and says whether a line, or the start
// of one, is now held: the LF or NUL that ends a line begun with CR is not a line of its own.
bool tncLineWaiting(TncStore& store);
int tncCharsWaiting(TncStore& store);
// Writes bytes to the TNC channel as they stand. A TNC whose device was opened again since the
// station last wrote to it gets its whole set-up first (initTnc), as at start-up.
void sendTncText(TncStore& store, std::string_view bytes);
// Sends the set-up to a TNC whose device was opened again (after it went away, or when it came
// only after start-up); does nothing otherwise. The main loop calls it every pass, so that a
// station that does not transmit sets its TNC up too.
void setUpReopenedTnc(TncStore& store);
// A command or packet line: the text, its control bytes replaced (withoutControlBytes), and a
// carriage return.
void sendTncLine(TncStore& store, std::string_view text);
// Characters waiting on the instrument channel (0 while it is not open), and the writer.
int instrumentCharsWaiting(TncStore& store);
void sendInstrumentText(TncStore& store, std::string_view bytes);
// Takes every character waiting on a channel ("" when none or not open).
std::string readAllWaiting(TncStore& store, int channel);

// Enters TNC command mode for a run of commands: byte 3, and a lone carriage return when nothing
// answered; writes " *TNC not respondng*" at the cursor when no "cmd:" prompt came back. The
// caller sends its commands and leaves with "conv".
void enterCommandMode(TncStore& store);

}  // namespace velt
