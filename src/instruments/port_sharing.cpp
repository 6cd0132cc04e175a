// The hand-back of a shared TNC port and the satellite-navigation receiver.
#include "instruments/port_sharing.h"

#include <cctype>

#include "base/text_helpers.h"
#include "core/number_text.h"
#include "instruments/instrument_store.h"
#include "platform/serial.h"
#include "tnc/serial_ports.h"

namespace velt {

namespace {
constexpr int ownRecordPositionEnd = 43;

// "DDMM.MM" (degreeDigits 2) or "DDDMM.MM" (3) with the degrees and minutes in range.
bool isPositionText(const std::string& text, int degreeDigits) {
  const std::size_t dot = static_cast<std::size_t>(degreeDigits) + 2;
  if (text.size() != dot + 3 || text[dot] != '.') return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (i != dot && !std::isdigit(static_cast<unsigned char>(text[i]))) return false;
  }
  const float degrees = textValue(text.substr(0, degreeDigits));
  const float minutes = textValue(text.substr(degreeDigits));
  return minutes < 60 && degrees + minutes / 60 <= (degreeDigits == 2 ? 90 : 180);
}

void showBadSatnavLine(InstrumentStore& store, const std::string& line) {
  Screen& screen = store.platform.screen();
  screen.locate(25, 1);
  std::string text = "SATNAV BAD LINE: " + line;
  text.resize(79, ' ');
  screen.print(text, false);
}

}  // namespace

bool readInstrumentLine(InstrumentStore& store, std::string& line) {
  Platform& platform = store.platform;
  if (!platform.channelOpen(instrumentChannel)) return false;
  bool whole = false;
  // A line still in transit is no device fault; a port that has gone away goes to the trap.
  trapStep(store, [&] { whole = platform.channel(instrumentChannel).lineWaiting(); });
  if (!whole) return false;
  return trapStep(store, [&] { line = platform.channel(instrumentChannel).readLine(); });
}

void handBack(InstrumentStore& store) {
  Platform& platform = store.platform;
  if (!platform.channelOpen(tncChannel)) return;
  trapStep(store, [&] {
    SerialChannel& port = platform.channel(tncChannel);
    port.setModemControl(port.modemControl() | dtrRtsOn);
  });
  float wait = handBackSeconds;
  tncWait(store, wait);
  // Only a port that was switched over to the GPS has switch-over noise to drain: with the GPS's
  // sentences mixed into the TNC's lines, or the GPS on its own port, what waits on the TNC port
  // are packets, and they must not be lost.
  if (store.settings.tncChannelEnabled && store.settings.sharedPort) {
    pause(store, wait);
    flushTncInput(store);
  }
}

// "LAT  N 38 53.1234" style lines: keyword at 5-7, degrees at 12-13 (longitude: a hundreds digit
// at 11), minutes at 15-19; "  SPEED 12.5   HDG 123": speed at 8-12, "HDG" at 16-18, heading
// 20-22.
void readSatnav(InstrumentStore& store, const std::string& line) {
  SatnavState& satnav = store.satnav;
  std::string text = line;
  while (!text.empty() && text.front() == '\n') text.erase(0, 1);
  const std::string keyword = midText(text, 5, 3);
  if (keyword == "LAT" || keyword == "LON") {
    const bool latitude = keyword == "LAT";
    std::string hundreds = latitude ? "" : midText(text, 11, 1);
    if (hundreds == " ") hundreds = "0";
    const std::string position = hundreds + midText(text, 12, 2) + midText(text, 15, 5);
    // A line garbled on the way keeps the last good text.
    if (!isPositionText(position, latitude ? 2 : 3)) {
      showBadSatnavLine(store, text);
      return;
    }
    (latitude ? satnav.latitudeText : satnav.longitudeText) =
        "/" + position + (latitude ? "N" : "W");
    return;
  }
  if (midText(text, 3, 5) != "SPEED") return;
  // Until both halves of the position have come there is no position to report.
  if (satnav.latitudeText.empty() || satnav.longitudeText.empty()) return;
  std::string speed = midText(text, 8, 5);
  speed.resize(5, ' ');
  std::string heading = midText(text, 16, 3) == "HDG" ? midText(text, 20, 3) : "000";
  heading.resize(3, ' ');
  if (textValue(speed) > 9.9f) speed = speed.substr(0, 3);
  if (textValue(speed) < 10) speed = speed.substr(speed.size() - 3);
  StationRecord& own = store.stations.stationRecord[0];
  std::string record = own.columns(nameAndBlankColumns) + store.stamp.withBlank +
                       store.stamp.marked + satnav.latitudeText + satnav.longitudeText;
  record = midText(record, 1, ownRecordPositionEnd) + "/" + heading + "/" + speed + "/SATNAV Fix";
  own = record;
  std::string shown = own.trimmed();
  Screen& screen = store.platform.screen();
  screen.locate(25, 1);
  screen.print(midText("SATNAV POSIT: " + shown, 1, 79), false);
}

}  // namespace velt
