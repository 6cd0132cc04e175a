// The two serial channels and the TNC line primitives: opening, line reading, flushing, pacing.
#include "tnc/serial_ports.h"

#include <cmath>

#include "base/text_helpers.h"
#include "core/error_trap.h"
#include "tnc/tnc_store.h"

namespace velt {

namespace {

// The smallest wait handed to the platform, so that a wait whose end the single-precision clock
// cannot yet tell apart from now still lets the clock move on.
constexpr float minimumIdleSeconds = 0.001f;
constexpr float shortWaitLimitSeconds = 0.1f;
constexpr float flushWaitSeconds = 0.01f;

TncLink& link(TncStore& store) {
  return store.link;
}

int charsWaiting(TncStore& store, int channel) {
  Platform& platform = store.platform;
  if (!platform.channelOpen(channel)) return 0;
  int count = 0;
  trapStep(store, [&] { count = platform.channel(channel).waiting(); });
  return count;
}

void sendText(TncStore& store, int channel, std::string_view bytes) {
  Platform& platform = store.platform;
  if (!platform.channelOpen(channel) || bytes.empty()) return;
  if (channel == tncChannel) setUpReopenedTnc(store);
  trapStep(store, [&] { platform.channel(channel).write(bytes); });
}

// Waits until the clock has passed start + seconds; a clock that falls back (midnight) restarts
// the count at its new reading.
void waitUntilPassed(TncStore& store, float seconds) {
  Platform& platform = store.platform;
  float start = platform.seconds();
  for (;;) {
    const float now = platform.seconds();
    if (now < start) start = now;
    if (now > start + seconds) return;
    platform.idle(std::fmax(start + seconds - now, minimumIdleSeconds));
  }
}

// Adds received characters to the line buffer: every line end (CR, CR LF, LF or CR NUL) becomes
// one CR there, and a line longer than longestTncLine keeps its beginning only. A TNC that ends
// its lines with LF alone has its lines ended there (an empty one is no line); once the TNC has
// ended a line with CR, a LF within a line is part of it (a DGPS correction is binary).
void gather(TncLink& tnc, std::string_view chunk) {
  std::string& buffer = tnc.tncRxBuffer;
  const std::size_t lastEnd = buffer.rfind('\r');
  std::size_t lineStart = lastEnd == std::string::npos ? 0 : lastEnd + 1;
  for (char c : chunk) {
    if (tnc.afterCarriageReturn && (c == '\n' || c == '\0')) {
      tnc.afterCarriageReturn = false;
      continue;
    }
    tnc.afterCarriageReturn = c == '\r';
    if (c == '\r') tnc.carriageReturnEnds = true;
    const bool lineFeedEnd = c == '\n' && !tnc.carriageReturnEnds;
    if (lineFeedEnd && buffer.size() == lineStart) continue;
    if (c == '\r' || lineFeedEnd) {
      // The end of a long line whose beginning was already returned ends nothing more.
      if (!(tnc.droppingLongLine && buffer.size() == lineStart)) buffer += '\r';
      lineStart = buffer.size();
      tnc.droppingLongLine = false;
      continue;
    }
    if (tnc.droppingLongLine) continue;
    if (buffer.size() - lineStart >= longestTncLine) {
      tnc.droppingLongLine = true;
      continue;
    }
    buffer += c;
  }
}

const std::string& readLineWithin(TncStore& store, float timeoutSeconds) {
  Platform& platform = store.platform;
  TncLink& tnc = link(store);
  std::string& rxLine = store.link.rxLine;
  tnc.lineTimeout = timeoutSeconds;
  const float start = platform.seconds();
  for (;;) {
    const std::size_t end = tnc.tncRxBuffer.find('\r');
    if (end != std::string::npos) {
      rxLine.assign(tnc.tncRxBuffer, 0, end);
      tnc.tncRxBuffer.erase(0, end + 1);
      break;
    }
    // A line that has reached the longest is returned as it stands, without waiting for its end
    // (a peer sending without line ends would otherwise hold the reader to its time-out at every
    // line); the rest of it is still dropped up to its end.
    const float waited = std::fabs(platform.seconds() - start);
    if (waited >= tnc.lineTimeout || (tnc.droppingLongLine && !tnc.tncRxBuffer.empty())) {
      rxLine = tnc.tncRxBuffer;
      tnc.tncRxBuffer.clear();
      break;
    }
    std::string chunk = readAllWaiting(store, tncChannel);
    if (chunk.empty()) {
      platform.idle(std::fmax(tnc.lineTimeout - waited, minimumIdleSeconds));
    } else {
      gather(tnc, chunk);
    }
  }
  std::size_t first = 0;
  while (first < rxLine.size() && static_cast<unsigned char>(rxLine[first]) < 32) ++first;
  rxLine.erase(0, first);
  return rxLine;
}

}  // namespace

void openTncChannel(TncStore& store) {
  const Settings& settings = store.settings;
  if (!settings.tncChannelEnabled) return;
  const std::string device = settings.tncPortName + settings.tncBaudText + channelOptions;
  trapStep(store, [&] { store.platform.openChannel(tncChannel, device, tncBlockBytes); });
  const char portDigit = settings.tncPortName.size() >= 4 ? settings.tncPortName[3] : ' ';
  if (portDigit == '1') link(store).modemControlAddress = com1ModemControlAddress;
  if (portDigit == '2') link(store).modemControlAddress = com2ModemControlAddress;
}

void openInstrumentChannel(TncStore& store) {
  Settings& settings = store.settings;
  if (settings.satnav) settings.instrumentBaudText = "600";
  const bool instrument =
      settings.gps || settings.weatherStation || settings.directionFinder != 0 || settings.satnav;
  if (!instrument) return;
  const std::string device =
      settings.instrumentPortName + settings.instrumentBaudText + channelOptions;
  trapStep(store,
           [&] { store.platform.openChannel(instrumentChannel, device, instrumentBlockBytes); });
}

const std::string& readTncLine(TncStore& store) {
  return readLineWithin(store, normalLineTimeoutSeconds);
}

const std::string& readTncLineLong(TncStore& store) {
  return readLineWithin(store, longLineTimeoutSeconds);
}

void flushTncInput(TncStore& store) {
  if (!store.settings.tncChannelEnabled) return;
  tncWait(store, float{flushWaitSeconds});
  link(store).tncRxBuffer.clear();
  link(store).droppingLongLine = false;
  std::string discarded = readAllWaiting(store, tncChannel);
  if (!discarded.empty()) store.link.rxLine = discarded;
}

float baudFactor(const TncStore& store) {
  const std::string& baud = store.settings.tncBaudText;
  if (baud == "4800") return 2;
  if (baud == "2400") return 4;
  // Compared as text, as the setting is kept: "1200" and "110" sort at or before "1200", "300"
  // and "600" do not.
  if (baud <= "1200") return 8;
  return 1;
}

void tncWait(TncStore& store, float& seconds) {
  if (seconds < shortWaitLimitSeconds) seconds *= baudFactor(store);
  waitUntilPassed(store, seconds);
}

void pause(TncStore& store, float seconds) {
  waitUntilPassed(store, seconds);
}

bool tncLineBuffered(const TncStore& store) {
  return !store.link.tncRxBuffer.empty();
}

bool tncLineWaiting(TncStore& store) {
  TncLink& tnc = link(store);
  const std::string chunk = readAllWaiting(store, tncChannel);
  if (!chunk.empty()) gather(tnc, chunk);
  return !tnc.tncRxBuffer.empty();
}

void setUpReopenedTnc(TncStore& store) {
  TncLink& tnc = link(store);
  Platform& platform = store.platform;
  if (tnc.settingUp || !store.settings.tncChannelEnabled || !platform.channelOpen(tncChannel)) {
    return;
  }
  if (!platform.channel(tncChannel).takeReopened()) return;
  // What the TNC sent before its set-up (its sign-on, the answers to what the station wrote
  // while it was away) is not a line for the parser.
  tnc.settingUp = true;
  try {
    if (tnc.setUpTnc) tnc.setUpTnc();
    flushTncInput(store);
  } catch (...) {
    tnc.settingUp = false;
    throw;
  }
  tnc.settingUp = false;
}

int tncCharsWaiting(TncStore& store) {
  return charsWaiting(store, tncChannel);
}

int instrumentCharsWaiting(TncStore& store) {
  return charsWaiting(store, instrumentChannel);
}

void sendTncText(TncStore& store, std::string_view bytes) {
  sendText(store, tncChannel, bytes);
}

void sendTncLine(TncStore& store, std::string_view text) {
  // A line never carries a control byte: one heard on the air (an object relayed, a text echoed)
  // would reach the TNC as a command. The station's own command bytes go by sendTncText.
  std::string line = withoutControlBytes(text);
  line += '\r';
  sendText(store, tncChannel, line);
}

void sendInstrumentText(TncStore& store, std::string_view bytes) {
  sendText(store, instrumentChannel, bytes);
}

std::string readAllWaiting(TncStore& store, int channel) {
  Platform& platform = store.platform;
  if (!platform.channelOpen(channel)) return {};
  std::string chunk;
  trapStep(store, [&] {
    SerialChannel& port = platform.channel(channel);
    const int count = port.waiting();
    chunk = count > 0 ? port.read(count) : std::string();
  });
  return chunk;
}

void enterCommandMode(TncStore& store) {
  sendTncText(store, "\x03");
  tncWait(store, float{commandWaitSeconds});
  std::string answer = readTncLine(store);
  if (answer.empty()) {
    sendTncText(store, "\r");
    tncWait(store, float{commandWaitSeconds});
    answer = readTncLine(store);
  }
  if (answer.rfind("cmd:", 0) != 0) store.platform.screen().print(" *TNC not respondng*", false);
}

}  // namespace velt
