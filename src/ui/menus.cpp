// The one-line menus of the keyboard: FILE, OPERATIONS (with its communicate choice), CONTROLS
// and WX.
#include "ui/menus.h"

#include <string>

#include "base/text_helpers.h"
#include "ui/ui_store.h"
#include "decode/station_table.h"
#include "files/list_order.h"
#include "files/track_history.h"
#include "geo/coordinates.h"
#include "instruments/weather.h"
#include "instruments/weather_service.h"
#include "map/cursor_readout.h"
#include "map/plotting.h"
#include "platform/screen_geometry.h"
#include "tnc/serial_ports.h"
#include "decode/tnc_setup.h"
#include "tnc/tnc_terminal.h"
#include "decode/transmit_schedule.h"
#include "ui/beam_heading.h"
#include "ui/file_commands.h"
#include "ui/list_screens.h"
#include "ui/prompts.h"
#include "ui/status_line.h"
#include "ui/tnc_dialogs.h"
#include "ui/track_replay.h"
#include "ui/weather_entry.h"

namespace velt {

namespace {

// Turns the letter answered at a one-line prompt into an action, either by calling another module
// or by changing a field of the shared store. Where a case changes data that a screen shows, the
// change comes first and the drawing call after it. The menus finish in endMenu, except the
// communicate choice: it runs inside OPERATIONS, which does the clearing once it returns.
constexpr const char* weatherQueryText = "?WX?";
constexpr const char* notYetText = "Not yet implemented..";

// What every menu does once its letter has acted.
void endMenu(UiStore& store) {
  store.keys.keyText.clear();
  store.keys.lastCommandKey.clear();
}

void blankRow25(UiStore& store) {
  Screen& screen = store.platform.screen();
  screen.locate(25, 1);
  screen.print(std::string(textColumns, ' '), false);
}

// "D" of the FILE menu: the command interpreter in text mode, then the graphics mode again.
void runDos(UiStore& store) {
  Platform& platform = store.platform;
  const ScreenMode graphicsMode = platform.screen().mode();
  trapStep(store, [&] {
    platform.selectTextMode();
    platform.runCommandInterpreter();
  });
  trapStep(store, [&] { platform.selectGraphicsMode(graphicsMode); });
}

// "H" and "V" of the CONTROLS menu: the band, and the unproto path of the other band.
void setBand(UiStore& store, bool hf) {
  Settings& settings = store.settings;
  settings.hf = hf;
  const char* from = hf ? "RELAY" : "NONE";
  if (beginsWith(settings.unprotoPath, from)) {
    settings.unprotoPath = hf ? "NONE" : "RELAY";
    initTnc(store);
  }
}

bool uplinksAllowed(const UiStore& store) {
  const std::string& mode = store.settings.tncMode;
  return mode == "TNC" || mode == "ModemOff";
}

}  // namespace

void fileMenu(UiStore& store) {
  const std::string answer = menuPrompt(store, fileMenuPrompt);
  if (answer == "A" || answer == "L") {
    reloadBackup(store);
  } else if (answer == "D") {
    runDos(store);
  } else if (answer == "O") {
    orderLists(store);
    showLatestBeacons(store);
  } else if (answer == "R") {
    chooseTrackFile(store);
  } else if (answer == "S") {
    saveBackup(store);
  } else if (answer == "Z") {
    clearLists(store);
    clearTrackMemory(store);
    showLatestBeacons(store);
  }
  endMenu(store);
}

void operationsMenu(UiStore& store) {
  const std::string answer = menuPrompt(store, operationsMenuPrompt);
  if (answer == "B") {
    enterBeamHeading(store);
    showCursorReadout(store);
  } else if (answer == "P") {
    sendPing(store);
  } else if (answer == "Q") {
    store.schedule.startupQueryCount = 2;
  } else if (answer == "R") {
    replayTracks(store, ReplaySource::memory);
  } else if (answer == "C") {
    communicateMenu(store);
  } else if (answer == "U") {
    enterUnprotoPath(store);
  }
  blankRow25(store);
  endMenu(store);
}

void communicateMenu(UiStore& store) {
  const std::string answer = menuPrompt(store, communicateMenuPrompt);
  // An unanswered menu does nothing, like every other menu.
  if (answer.empty()) return;
  if (answer == "G" || answer == "W") {
    instrumentTerminal(store);
  } else {
    openTncTerminal(store, "");
  }
}

void controlsMenu(UiStore& store) {
  StatusSwitches& sw = store.switches;
  showStatusLine(store);
  const std::string answer = menuPrompt(store, controlsMenuPrompt);
  if (answer == "C") {
    sw.cw = !sw.cw;
  } else if (answer == "D") {
    sw.deadReckoning = !sw.deadReckoning;
    plotAllStations(store);
  } else if (answer == "F") {
    sw.filter = !sw.filter;
    showPositions(store);
  } else if (answer == "G") {
    sw.log = !sw.log;
  } else if (answer == "O") {
    sw.otherPackets = !sw.otherPackets;
  } else if (answer == "U") {
    if (uplinksAllowed(store)) sw.uplink = !sw.uplink;
  } else if (answer == "X") {
    sw.transmit = !sw.transmit;
  } else if (answer == "H") {
    setBand(store, true);
  } else if (answer == "V") {
    setBand(store, false);
  }
  if (!answer.empty()) showStatusLine(store);
  endMenu(store);
}

void weatherMenu(UiStore& store) {
  const std::string answer = menuPrompt(store, weatherMenuPrompt);
  if (answer == "G") {
    loadSitePositions(store);
    plotAllStations(store);
  } else if (answer == "L") {
    loadObservations(store, askObservationsFile(store));
    plotAllStations(store);
  } else if (answer == "E") {
    enterWeather(store);
    showWeather(store, 0);
    plotStation(store, 0);
  } else if (answer == "Q") {
    showSending(store);
    sendTncLine(store, weatherQueryText);
  } else if (answer == "S") {
    clearPromptRow(store);
    store.platform.screen().print(notYetText, false);
  }
  endMenu(store);
}

}  // namespace velt
