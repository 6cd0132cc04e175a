// The key dispatcher: one key per main-loop pass, the command bound to it, and the steps that
// follow every key.
#include "app/key_dispatch.h"

#include <cmath>
#include <span>
#include <string>

#include "app/configuration.h"
#include "app/data_store.h"
#include "core/number_text.h"
#include "core/screen_names.h"
#include "decode/message_retry.h"
#include "decode/messages.h"
#include "decode/station_table.h"
#include "decode/transmit_schedule.h"
#include "files/beacon_log.h"
#include "geo/coordinates.h"
#include "map/cursor_readout.h"
#include "map/map_files.h"
#include "map/map_keys.h"
#include "map/overlays.h"
#include "map/plotting.h"
#include "platform/ega_colours.h"
#include "platform/keyboard.h"
#include "platform/screen_geometry.h"
#include "ui/beacon_log_pages.h"
#include "ui/beacon_text.h"
#include "ui/file_commands.h"
#include "ui/grid_report.h"
#include "ui/help_screens.h"
#include "ui/hook_state.h"
#include "ui/list_screens.h"
#include "ui/map_command_menu.h"
#include "ui/menus.h"
#include "ui/message_entry.h"
#include "ui/objects.h"
#include "ui/prompts.h"
#include "ui/status_line.h"
#include "ui/tnc_dialogs.h"
#include "ui/view_mode.h"

namespace velt {

namespace {

// A deferred cursor readout is done once no key has come for this long.
constexpr float readoutPauseSeconds = 0.1f;
// Cursor steps of the digit keys (the shifted keypad arrows) and of the arrow keys.
constexpr float digitSteps = 20;
constexpr float arrowSteps = 5;
constexpr int onScreenHelpStride = 3;
constexpr char ctrlN = 14;
constexpr char ctrlS = 19;
constexpr int netconBlankLength = 79;
constexpr const char* stillConnectedText = " YOU MAY BE STILL CONNECTED...";
constexpr const char* netconWarningText =
    "***  CAUTION !  NETCON is enabled!  You control ALL POSITS!  (^N to cancel)  ***";
// Scan codes of this dispatcher's own extended keys (the others are in platform/keyboard.h).
constexpr int scanAltG = 34, scanAltS = 31, scanF3 = scanCode::f1 + 2, scanF4 = scanCode::f1 + 3;

// The map keys of the view (zoom, Home, cursor steps) apply only while the map is shown: list
// screens page with PgUp and PgDn and move their own cursor with the arrows.
bool onMap(const DataStore& store) {
  return mapKeysApply(store);
}

bool onListScreen(const DataStore& store) {
  return !mapKeysApply(store);
}

// "D": delete the hooked entry, or show the digipeaters used.
void deleteOrDigipeaters(DataStore& store) {
  const int index = store.work.currentStation;
  if (store.keys.hooked && index != 0) {
    if (index > 0 && index <= store.stations.stationCount) {
      deleteListedStation(store, index);
      fullRedraw(store);
    }
    return;
  }
  showDigipeaters(store);
  showStatusLine(store);
}

// "G": the tracked station (or the own station when none is tracked) becomes the current one.
void goToTracked(DataStore& store) {
  const int tracked = store.work.trackedStation;
  store.work.currentStation = tracked >= 0 ? tracked : 0;
  showStation(store);
}

// Control-N: the network-control switch; switching it off blanks row 24.
void toggleNetcon(DataStore& store) {
  bool& netcon = store.switches.netconEnabled;
  netcon = !netcon;
  if (!netcon) {
    Screen& screen = store.platform.screen();
    screen.locate(24, 1);
    screen.print(std::string(netconBlankLength, ' '), false);
  }
}

// The map cursor moves only while the map itself is shown: on a help screen or in VIEW mode its
// ring and read-out would be drawn over the text.
void moveCursorIfOnMap(DataStore& store, float dLatSteps, float dLonSteps) {
  if (isMapScreen(store.program.screenName)) cursorStep(store, dLatSteps, dLonSteps);
}

// The up and down arrows: the list cursor on a list screen; on the map the on-screen help strip
// while it is shown, else the map cursor.
void verticalArrow(DataStore& store, int step) {
  KeyState& keys = store.keys;
  keys.listStep = step;
  if (onListScreen(store)) {
    moveListCursor(store);
    return;
  }
  if (keys.onScreenHelpLine != 0) {
    keys.onScreenHelpLine += onScreenHelpStride * step;
    stepOnScreenHelp(store);
    return;
  }
  moveCursorIfOnMap(store, -arrowSteps * static_cast<float>(step), 0);
}

// Ins: re-position the hooked entry (or the own station before its position is set) at the
// cursor.
void insertKey(DataStore& store) {
  if (!store.keys.hooked && !store.settings.ownPositionUnset) return;
  showCursorReadout(store);
  store.work.currentStation = store.program.insertTarget;
  if (store.work.currentStation >= 0) {
    store.objects.addMode = "MOVE";
    editObject(store);
  }
}

// Alt-S: the SETUP menu, and the save it may ask for.
void setupKey(DataStore& store) {
  if (setupMenu(store) == "S") saveConfiguration(store);
}

// A zoom key of the map view: it zooms only while the map keys apply.
void zoomOnMap(DataStore& store, int scan) {
  if (onMap(store)) mapZoomKey(store, scan);
}

// PgUp and PgDn page a list screen first; elsewhere they zoom the map.
void pageOrZoom(DataStore& store, int step, int scan) {
  if (!pageList(store, step)) zoomOnMap(store, scan);
}

// The key table: every key the dispatcher binds, and what the help page says of it. The letters
// come first (the strip lists them in this order), then the keys that move the map and the
// cursor, then the switches.
// A command of a lower layer, given the whole store.
template <auto run>
void command(DataStore& store) {
  run(store);
}

constexpr KeyBinding bindings[] = {
    {keyChar::enter, command<enterKey>},
    {'A',
     [](DataStore& s) {
       if (s.settings.tncMode == "TNC") showBeaconLogPages(s);
     },
     " A All Beacons", SummaryColumn::displayScreens, "ALL beacons"},
    {'B',
     [](DataStore& s) {
       if (enterBeaconText(s)) logLine(s, s.heard.heardRecord[0].view());
     },
     " B BEACON txt ", SummaryColumn::otherCommands, "Beacon Text"},
    {'C', command<controlsMenu>, " C CONTROLS   ", SummaryColumn::majorMenus, "CONTROLS"},
    {'D', command<deleteOrDigipeaters>, " D Digi's used", SummaryColumn::displayScreens,
     "DIGI's used"},
    {'E', command<eraseOutgoing>, " E Erase MsgsTO", SummaryColumn::messageTraffic, "Erase TO"},
    {'F', command<fileMenu>, " F FILES Menu ", SummaryColumn::majorMenus, "FILES"},
    {'G', command<goToTracked>, " G Goto Tracked", SummaryColumn::otherCommands, "Goto Track"},
    {'H', command<showHeardLog>, " H Heard log  ", SummaryColumn::displayScreens, "HEARD log"},
    {'?', command<helpMenu>},
    {'I', command<inputPositionMenu>, " I Info       ", SummaryColumn::majorMenus, "INPUT POSNs"},
    {'J', command<justOneType>, " J Just 1 type", SummaryColumn::otherCommands, "Just one Symbol"},
    {'K', command<killIncoming>, " K Kill MsgsFM", SummaryColumn::messageTraffic, "Kill FROM"},
    {'L', command<showLatestBeacons>, " L LATEST list", SummaryColumn::displayScreens,
     "LATEST bcns"},
    {'M', command<mapCommandMenu>, " M MAP Menu", SummaryColumn::majorMenus, "MAP FUNCTIONS"},
    {'N', command<nextWeatherStation>, " N Next WX stn", SummaryColumn::otherCommands,
     "Next WX stn"},
    {'O', command<operationsMenu>, " O OPS Menu   ", SummaryColumn::majorMenus,
     "OPERATIONS (also Xmts tfc)"},
    {'P', command<showPositions>, " P POSITIONS  ", SummaryColumn::displayScreens, "POSITIONS"},
    {'Q', command<quitWithRestore>, " Q Quit   ", SummaryColumn::otherCommands, "Quit"},
    {'R', command<showTraffic>, " R Read Mail  ", SummaryColumn::displayScreens, "READ traffic"},
    {'S',
     [](DataStore& s) {
       if (composeMessage(s) != 0) writeBeaconLog(s);
     },
     " S Send Traffic", SummaryColumn::messageTraffic, "Send"},
    {'T',
     [](DataStore& s) {
       sendMessagePass(s);
       showMessageArea(s);
     },
     " T Traffic list", SummaryColumn::messageTraffic, "Traffic display"},
    {'U',
     [](DataStore& s) {
       showDigipeaters(s);
       enterUnprotoPath(s);
     },
     " U Unproto Via", SummaryColumn::otherCommands, "Unproto via digi"},
    {'V', command<showViewMode>, " V VIEW packets", SummaryColumn::displayScreens, "VIEW all pkts"},
    {'W', command<weatherMenu>, " W WX Menu    ", SummaryColumn::majorMenus,
     "WEATHER CMDS (if already on)"},
    // The last command key is "X": everything goes out now.
    {'X', command<transmitScheduler>, " X XMT now", SummaryColumn::otherCommands, "XMT all pkts"},
    {'Y', nullptr, " Y  "},
    {'Z', nullptr, " Z  "},
    // The map and the cursor.
    {extendedKeyCode(scanCode::home), [](DataStore& s) { zoomOnMap(s, scanCode::home); },
     "HOME map to cur"},
    {extendedKeyCode(scanCode::end), command<endKey>, "END map to cfig"},
    {'+', [](DataStore& s) { stepStation(s, +1); }, "+- selects next"},
    {'-', [](DataStore& s) { stepStation(s, -1); }},
    {' ', command<showAllKey>},
    {'#', command<showMarkedKey>},
    {'*', command<showMarkedKey>},
    {extendedKeyCode(scanCode::pageUp), [](DataStore& s) { pageOrZoom(s, -1, scanCode::pageUp); }},
    {extendedKeyCode(scanCode::pageDown),
     [](DataStore& s) { pageOrZoom(s, +1, scanCode::pageDown); }},
    {extendedKeyCode(scanCode::ctrlPageUp),
     [](DataStore& s) { zoomOnMap(s, scanCode::ctrlPageUp); }},
    {extendedKeyCode(scanCode::ctrlPageDown),
     [](DataStore& s) { zoomOnMap(s, scanCode::ctrlPageDown); }},
    // The upper-cased key text of Ctrl-PgDn: 118 is "v", read as "V".
    {extendedKeyCode(scanCode::ctrlPageDown - 32),
     [](DataStore& s) { zoomOnMap(s, scanCode::ctrlPageDown - 32); }},
    {extendedKeyCode(scanCode::right), [](DataStore& s) { moveCursorIfOnMap(s, 0, -arrowSteps); }},
    {extendedKeyCode(scanCode::left), [](DataStore& s) { moveCursorIfOnMap(s, 0, arrowSteps); }},
    {extendedKeyCode(scanCode::up), [](DataStore& s) { verticalArrow(s, -1); }},
    {extendedKeyCode(scanCode::down), [](DataStore& s) { verticalArrow(s, +1); }},
    {'6', [](DataStore& s) { moveCursorIfOnMap(s, 0, -digitSteps); }},
    {'4', [](DataStore& s) { moveCursorIfOnMap(s, 0, digitSteps); }},
    {'8', [](DataStore& s) { moveCursorIfOnMap(s, digitSteps, 0); }},
    {'2', [](DataStore& s) { moveCursorIfOnMap(s, -digitSteps, 0); }},
    {'1', [](DataStore& s) { savedViewKey(s, 1); }},
    {'3', [](DataStore& s) { savedViewKey(s, 3); }},
    {'5', [](DataStore& s) { savedViewKey(s, 5); }},
    {'7', [](DataStore& s) { savedViewKey(s, 7); }},
    {'9', [](DataStore& s) { savedViewKey(s, 9); }},
    {extendedKeyCode(scanCode::insert), command<insertKey>},
    {extendedKeyCode(scanF3),
     [](DataStore& s) {
       s.view.outlineLimit /= 2;
       drawAllBorders(s);
     }},
    {extendedKeyCode(scanF4),
     [](DataStore& s) {
       s.view.outlineLimit *= 2;
       fullRedraw(s);
     }},
    // The switches, the menus of the Alt keys and the save.
    {keyChar::tab,
     [](DataStore& s) {
       showStatusLine(s);
       showSettingsLine(s);
     }},
    {ctrlN, command<toggleNetcon>},
    // The system save: the backup, the track history and the beacon log.
    {ctrlS, command<saveBackup>},
    {extendedKeyCode(scanAltG), command<toggleGridReport>},
    {extendedKeyCode(scanAltS), command<setupKey>},
    {extendedKeyCode(scanCode::f1), command<helpMenu>},
};

// Runs the command bound to a key code; a key the table does not bind does nothing.
void runKey(DataStore& store, int code) {
  for (const KeyBinding& binding : bindings) {
    if (binding.help.code != code) continue;
    if (binding.command != nullptr) binding.command(store);
    return;
  }
}

// True for the keys after which the on-screen help strip stays: the up and down arrows that
// page it and the two keys of the help menu that starts it (F1 and "?"; a strip started from
// "?" would otherwise end before it could be paged).
bool keepsOnScreenHelp(const KeyState& keys, const std::string& key) {
  if (key == "?") return true;
  const std::string& scan = keys.scanText;
  if (scan.size() != 1) return false;
  const int code = static_cast<unsigned char>(scan[0]);
  return code == scanCode::up || code == scanCode::down || code == scanCode::f1;
}

// What follows every key, whatever its command did.
void afterKey(DataStore& store, const std::string& key) {
  KeyState& keys = store.keys;
  Screen& screen = store.platform.screen();
  keys.lastKeyTime = store.platform.seconds();
  if (keys.stayConnected) {
    screen.locate(1, 17);
    screen.print(stillConnectedText, false);
  }
  if (store.switches.netconEnabled) showNetconWarning(store);
  const std::string& name = store.program.screenName;
  if (!isMapScreen(name)) {
    keys.hooked = false;
    store.toggles.borderDisplay = false;
    store.toggles.showAll = true;
  }
  if (isViewScreen(name)) showViewMode(store);
  if (!keepsOnScreenHelp(keys, key)) keys.onScreenHelpLine = 0;
}

}  // namespace

void showNetconWarning(DataStore& store) {
  Screen& screen = store.platform.screen();
  screen.locate(24, 1);
  screen.print(netconWarningText, false);
  const LayoutRows& rows = store.program.rows;
  screen.box(0, rows.h23, screenRightPx, rows.h24less1, colour::warningFrame);
}

std::span<const KeyBinding> keyTable() {
  return bindings;
}

void dispatchKey(DataStore& store) {
  KeyState& keys = store.keys;
  Platform& platform = store.platform;
  // The key, and the cursor readout put off while keys came fast.
  const std::string key = platform.readKey();
  if (keys.cursorReadoutPending &&
      std::fabs(platform.seconds() - keys.lastKeyTime) > readoutPauseSeconds) {
    showCursorReadout(store);
  }
  // The key text of the last key goes; without a key nothing more is done.
  keys.keyText.clear();
  if (key.empty()) return;
  // The key text in capitals, its scan code and its value.
  const std::string upper = upperKeyText(key);
  keys.keyText = upper;
  keys.lastCommandKey = keys.keyText;
  keys.scanText = keys.keyText.size() >= 2 ? keys.keyText.substr(1, 1) : std::string();
  keys.keyValue = textValue(keys.keyText);
  // A key of one character, or an extended key (NUL and the scan code).
  if (keys.keyText.size() == 1) {
    runKey(store, static_cast<unsigned char>(keys.keyText[0]));
  } else if (keys.keyText[0] == '\0' && keys.keyText.size() == 2) {
    runKey(store, extendedKeyCode(static_cast<unsigned char>(keys.keyText[1])));
  }
  // After every key read, also when its command (a menu) has cleared the key text.
  afterKey(store, upper);
}

}  // namespace velt
