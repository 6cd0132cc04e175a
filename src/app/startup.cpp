// Start-up: creates the station's state, chooses the screen, shows the title and brings every
// module to its starting values before the main loop runs.
#include "app/startup.h"

#include <cctype>

#include "app/configuration.h"
#include "app/data_store.h"
#include "base/text_helpers.h"
#include "core/error_trap.h"
#include "core/screen_names.h"
#include "decode/tnc_setup.h"
#include "files/file_keeping.h"
#include "map/map_list.h"
#include "map/plotting.h"
#include "map/projection.h"
#include "map/status_row.h"
#include "platform/ega_colours.h"
#include "platform/screen_geometry.h"
#include "tnc/serial_ports.h"
#include "ui/help_screens.h"
#include "ui/status_line.h"

namespace velt {

namespace {

constexpr const char* suspendedBanner =
    " ***|  Packet Processing is SUSPENDED while blue-boxed PROMPTS are visible |***";
constexpr const char* defaultedMapNotice =
    "** MAP is defaulted to Lat/Long/Rng given on 1st 3 lines of MAPLIST.vlt file **";
constexpr const char* nonUsNotice =
    "** Non-US stations should use text editor to center this map on your country **";
constexpr float cgaVerticalFactor = 0.5714286f;  // 200 / 350
constexpr float cgaMapFactor = 0.5f;

// The screen values of the 640 x 350 mode.
void setEgaValues(DataStore& store) {
  store.program.screenName = screen_name::other;
  store.program.mapListName = "MAPLIST.vlt";
  store.program.videoType = "EGA";
  ScreenGeometry& g = store.geometry;
  g.mapHalfHeight = egaCentreYPx;
  g.centreY = egaCentreYPx;
  g.horizontalSymbolFactor = 1;
  g.V = 1;
  g.F = 1;
}

// The screen values of the 640 x 200 modes.
void setCgaValues(DataStore& store) {
  ScreenGeometry& g = store.geometry;
  g.mapHalfHeight = 100;
  g.centreY = 100;
  g.horizontalSymbolFactor = 0.5f;
  g.V = cgaMapFactor;
  g.F = cgaVerticalFactor;
}

// The layout rows from the row height, and the map's lower pixel limit.
void computeLayoutRows(DataStore& store) {
  ScreenGeometry& g = store.geometry;
  g.h = egaRowHeightPx * g.F;
  store.program.rows = layoutRowsFor(g.h);
  g.mapLowerLimit = store.program.rows.h22;
}

// The switches of the status line and the other first defaults.
void setSwitchDefaults(DataStore& store) {
  StatusSwitches& s = store.switches;
  s.transmit = true;
  s.uplink = true;
  s.deadReckoning = true;
  s.otherPackets = true;
  s.log = true;
  s.filter = false;
  store.settings.hf = false;
  s.cw = false;
  for (bool& category : s.displayCategory) category = true;
  store.settings.unprotoPath = "RELAY";
  store.view.layoutValue = 40;
  store.platform.screen().setColours(colour::white, colour::black);
  store.weather.weatherValues[7] = 9;
  store.schedule.maxPeriod = 750;
  store.settings.maxPeriod = 750;
}

// Further defaults of the tables and the transmit schedule.
void setTableDefaults(DataStore& store) {
  store.work.alarmStation = -1;
  store.view.outlineLimit = 256;
  store.view.panDivisor = 1;
  store.keys.listPageLength = 16;
  store.schedule.statusPeriod = 120;
  store.schedule.positionPeriod = 30;
  store.schedule.transmitPeriod[1] = 8;
  store.messages.messageInterval[1] = 8;
  store.work.trackedStation = -1;
  store.stations.stationCount = 0;
  store.heard.heardCount = 0;
}

// The configuration, or the first-time questions when it could not be read whole.
void loadOrAskConfiguration(DataStore& store) {
  store.trap.lastErrorNumber = 0;
  // A save killed in the middle left its temporary file: the saved file itself is whole.
  store.platform.files().removeStaleTemporaries();
  // Logs and tracks past the station's keep-days (velt.conf) go before the first is written.
  removeFilesPastKeeping(store);
  loadConfiguration(store);
  if (store.program.commandLineAir) store.settings.airForms = *store.program.commandLineAir;
  if (store.trap.lastErrorNumber != 0) {
    store.trap.lastErrorNumber = 0;
    firstTimeQuestions(store);
    SavedViews& views = store.savedViews;
    for (int slot : {3, 5, 7, 9}) {
      views.latitude[slot] = store.view.centreLatitude;
      views.longitude[slot] = store.view.centreLongitude;
      views.range[slot] = store.view.rangeMiles;
    }
  }
}

// The own status text, heard-list entry 0, sent by the transmit schedule from its 18th
// character on.
void buildOwnStatusText(DataStore& store) {
  refreshStamp(store);
  std::string call = store.myCall();
  store.heard.heardRecord[0] = call + " " + store.stamp.withBlank + store.stamp.marked + "/VELT " +
                               versionText + " on line.";
}

// What a network feed's login tells: the own call and the circle of the map view, or of the own
// position while no view has been drawn.
FeedStation feedStation(const DataStore& store) {
  FeedStation station;
  station.call = std::string(trimBlanks(store.myCall()));
  if (store.view.drawn) {
    station.latitude = store.view.centreLatitude;
    station.longitude = store.view.centreLongitude;
  } else {
    const LatLon own = parsePosition(store.stations.stationRecord[0].view());
    station.latitude = own.latitude;
    station.longitude = own.longitude;
  }
  station.rangeKm = viewRadiusKm(store);
  return station;
}

// The TNC channel and its set-up.
void openTncPort(DataStore& store) {
  if (!store.settings.tncChannelEnabled) return;
  // Opening the channel also notes the modem-control register address of the port.
  openTncChannel(store);
  initTnc(store);
  store.schedule.startupQueryCount = 2;
}

// The instrument channel, when an instrument is configured.
void openInstrumentPort(DataStore& store) {
  Settings& s = store.settings;
  if (s.satnav) s.instrumentBaudText = "600";
  if (s.gps || s.weatherStation || s.directionFinder != 0 || s.satnav) openInstrumentChannel(store);
}

// The notice of a defaulted map for a new station, or the status line.
void showFirstStatus(DataStore& store) {
  Screen& screen = store.platform.screen();
  if (store.settings.ownPositionUnset) {
    // The second notice does not fit in what is left of row 23, so it starts row 24, as the
    // PC's print does with a text that does not fit the rest of the line.
    screen.locate(23, 1);
    screen.print(defaultedMapNotice, false);
    screen.locate(24, 1);
    screen.print(nonUsNotice, false);
    screen.box(0, store.program.rows.h22, screenRightPx, store.program.rows.h24less1,
               colour::statusFrame);
  } else {
    showStatusLine(store);
  }
}

}  // namespace

std::string configExtensionFromCommandLine(std::string_view commandLine) {
  std::size_t slash = commandLine.find('/');
  if (slash == std::string_view::npos || slash + 1 >= commandLine.size())
    return defaultConfigExtension;
  std::string extension(commandLine.substr(slash + 1, 3));
  for (char& c : extension) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return extension;
}

void chooseScreenMode(DataStore& store) {
  Platform& platform = store.platform;
  store.trap.armed = TrapProbe::probeA;
  trapStep(store, [&] { platform.selectGraphicsMode(ScreenMode::ega); });
  if (store.program.videoType == "CGA") {
    store.trap.armed = TrapProbe::probeB;
    setCgaValues(store);
    trapStep(store, [&] { platform.selectGraphicsMode(ScreenMode::cga); });
    store.trap.armed = TrapProbe::general;
    if (store.program.twoColour) {
      trapStep(store, [&] { platform.selectGraphicsMode(ScreenMode::mono); });
    }
  }
  store.trap.armed = TrapProbe::general;
}

void runStartup(DataStore& store, std::string_view commandLine) {
  Platform& platform = store.platform;
  Screen& screen = platform.screen();
  screen.clear();
  // The screen mode and its layout.
  setEgaValues(store);
  chooseScreenMode(store);
  computeLayoutRows(store);
  setSwitchDefaults(store);
  // A network feed on a port logs in with the station's call and view, whenever it connects.
  platform.setFeedStation([&store] { return feedStation(store); });
  // The time display, the title screen and the banner of row 25.
  showTimeDisplay(store);
  drawTitleScreen(store);
  screen.locate(25, 1);
  screen.print(suspendedBanner, false);
  // The window shows the title screen while the station starts.
  store.platform.present();
  setTableDefaults(store);
  fillHelpLines(store);
  // The map list; a missing list ends the program.
  readMapList(store);
  // The configuration file name, from the extension after "/" on the command line.
  store.program.commandLine = std::string(commandLine);
  store.settings.configExtension = configExtensionFromCommandLine(commandLine);
  store.program.configFileName = configFilePrefix + store.settings.configExtension;
  // The frame of row 25.
  screen.box(0, store.program.rows.h24, screenRightPx, store.program.rows.h25less1,
             colour::promptFrame);
  // The TNC attachment and the instrument periods.
  store.settings.tncMode = "TNC";
  store.settings.instrumentPollSeconds = 30;
  store.settings.fixedPositionPeriod = 600;
  store.schedule.fixedPositionPeriod = 600;
  screen.locate(22, 3);
  loadOrAskConfiguration(store);
  // The map for the current view is chosen and drawn; a missing map ends the program.
  fullRedraw(store);
  store.program.insertTarget = 0;
  // The TNC callsign: the own call without its trailing blanks.
  screen.locate(25, 1);
  if (store.settings.tncMode == "TNC") {
    store.program.tncCallText = store.stations.stationRecord[0].columns(nameColumns);
    while (!store.program.tncCallText.empty() && store.program.tncCallText.back() == ' ') {
      store.program.tncCallText.pop_back();
    }
  }
  buildOwnStatusText(store);
  // The End key's view.
  store.program.endKeyView = {store.view.centreLatitude, store.view.centreLongitude,
                              store.view.rangeMiles};
  // The serial channels.
  openTncPort(store);
  openInstrumentPort(store);
  // The first own status and position are due two seconds from now.
  float now = platform.seconds();
  store.schedule.nextStatusTime = now + 2;
  store.schedule.nextPositionTime = now + 2;
  // Whatever the TNC has sent so far is discarded.
  flushTncInput(store);
  // Text colours of the 640 x 350 mode.
  if (store.program.videoType == "EGA") screen.setColours(colour::white, colour::black);
  showFirstStatus(store);
  // The main loop's file text; the caller enters the main loop.
  store.trap.currentFileText = "COMM";
}

}  // namespace velt
