// The status line on row 24 and the settings line on row 23.
#include "ui/status_line.h"

#include <string>

#include "ui/ui_store.h"
#include "core/number_text.h"
#include "platform/ega_colours.h"
#include "platform/screen_geometry.h"

namespace velt {

namespace {

// Turns the current settings and switches into two rows of fixed text pieces, each row printed in
// one go and then framed. Drawing the settings row also draws the status row below it, so both are
// up to date after that one call. The status row can be refreshed alone, and doing so may change
// the shared transmit switch.
constexpr std::size_t pathFieldWidth = 20;

// The instrument label: the last flag set in this order wins, written in capitals.
std::string instrumentLabel(const Settings& settings) {
  // Each label is six characters wide, so the pieces after it keep their columns. With both the
  // weather station and GPS set, the row shows GPS.
  std::string label = "| TNC ";
  if (settings.weatherStation) label = "| WX  ";
  if (settings.directionFinder != 0) label = "| DF  ";
  if (settings.singlePort) label = "| SPM ";
  if (settings.sharedPort) label = "| HSP ";
  if (settings.gps) label = "| GPS ";
  return label;
}

// The first text is the one for a true flag, whatever its case: beepsOff gives "beeps-off". Both
// texts of a pair have the same width, so switching a flag shifts nothing.
std::string onOff(bool on, const char* upper, const char* lower) {
  return on ? upper : lower;
}

}  // namespace

void showStatusLine(UiStore& store) {
  Screen& screen = store.platform.screen();
  StatusSwitches& sw = store.switches;
  // Without a TNC channel nothing can be sent.
  if (!store.settings.tncChannelEnabled) sw.transmit = false;
  std::string path = store.settings.unprotoPath.substr(0, pathFieldWidth);
  path.resize(pathFieldWidth, ' ');
  std::string line = instrumentLabel(store.settings) + onOff(sw.transmit, "| XMT ", "| xmt ") +
                     onOff(sw.uplink, "| UP ", "| up ") +
                     onOff(sw.deadReckoning, "| DR ", "| dr ") + onOff(sw.log, "| LOG ", "| log ") +
                     onOff(sw.filter, "|filter", "| FLTR ") +
                     onOff(sw.otherPackets, "| BCNS ", "| othr ") + onOff(sw.cw, "| CW ", "| cw ") +
                     onOff(store.settings.hf, "| HF  ", "| VHF ") + "| " + path;
  screen.locate(24, 1);
  screen.print(line, false);
  const LayoutRows& rows = store.program.rows;
  screen.box(0, rows.h23, screenRightPx, rows.h24less1, colour::statusFrame);
}

void showSettingsLine(UiStore& store) {
  Screen& screen = store.platform.screen();
  const Settings& settings = store.settings;
  std::string line = onOff(settings.beepsOff, "beeps-off ", "BEEPS-ON  ") +
                     onOff(settings.dgps, "| DGPS-ON  ", "| dgps-off ") +
                     onOff(settings.screenSaver, "| SCREENSAVER-ON  ", "| ScreenSaver-off ") +
                     "| POSrate =" + numberText(settings.instrumentPollSeconds) + " /" +
                     numberText(settings.fixedPositionPeriod) +
                     "   | MYAlias=" + store.tnc.tncAlias + " ";
  screen.locate(23, 2);
  screen.print(line, false);
  showStatusLine(store);
  const LayoutRows& rows = store.program.rows;
  screen.box(0, rows.h22 - 1, screenRightPx, rows.h23, colour::statusFrame);
}

}  // namespace velt
