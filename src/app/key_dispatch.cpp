// The key dispatcher: one key per main-loop pass, the command bound to it, and the steps that
// follow every key.
#include "app/key_dispatch.h"

#include <cmath>
#include <string>

#include "app/configuration.h"
#include "app/data_store.h"
#include "core/number_text.h"
#include "core/screen_names.h"
#include "decode/messages.h"
#include "decode/station_table.h"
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
#include "decode/message_retry.h"
#include "decode/transmit_schedule.h"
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
constexpr int scanAltD = 32, scanAltG = 34, scanAltS = 31, scanF1 = 59, scanF3 = 61, scanF4 = 62;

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

// The one-character keys, in the order of the key table.
void oneCharacterKey(DataStore& store, char key) {
  switch (key) {
    case keyChar::enter:
      enterKey(store);
      break;
    case 'A':
      if (store.settings.tncMode == "TNC") showBeaconLogPages(store);
      break;
    case 'B':
      if (enterBeaconText(store)) logLine(store, store.heard.heardRecord[0].view());
      break;
    case 'C':
      controlsMenu(store);
      break;
    case 'D':
      deleteOrDigipeaters(store);
      break;
    case 'E':
      eraseOutgoing(store);
      break;
    case 'F':
      fileMenu(store);
      break;
    case 'G':
      goToTracked(store);
      break;
    case 'H':
      showHeardLog(store);
      break;
    case '?':
      helpMenu(store);
      break;
    case 'I':
      inputPositionMenu(store);
      break;
    case 'J':
      justOneType(store);
      break;
    case 'K':
      killIncoming(store);
      break;
    case 'L':
      showLatestBeacons(store);
      break;
    case 'M':
      mapCommandMenu(store);
      break;
    case 'N':
      nextWeatherStation(store);
      break;
    case 'O':
      operationsMenu(store);
      break;
    case 'P':
      showPositions(store);
      break;
    case 'Q':
      quitWithRestore(store);
      break;
    case 'R':
      showTraffic(store);
      break;
    case ' ':
      showAllKey(store);
      break;
    case '#':
    case '*':
      showMarkedKey(store);
      break;
    case 'S':
      if (composeMessage(store) != 0) writeBeaconLog(store);
      break;
    case 'T':
      sendMessagePass(store);
      showMessageArea(store);
      break;
    case 'U':
      showDigipeaters(store);
      enterUnprotoPath(store);
      break;
    case 'V':
      showViewMode(store);
      break;
    case 'W':
      weatherMenu(store);
      break;
    case 'X':
      transmitScheduler(store);  // the last command key is "X": everything goes out now
      break;
    case '+':
      stepStation(store, +1);
      break;
    case '-':
      stepStation(store, -1);
      break;
    case '6':
      moveCursorIfOnMap(store, 0, -digitSteps);
      break;
    case '4':
      moveCursorIfOnMap(store, 0, digitSteps);
      break;
    case '8':
      moveCursorIfOnMap(store, digitSteps, 0);
      break;
    case '2':
      moveCursorIfOnMap(store, -digitSteps, 0);
      break;
    case '1':
    case '3':
    case '5':
    case '7':
    case '9':
      savedViewKey(store, key - '0');
      break;
    case ctrlN:
      toggleNetcon(store);
      break;
    case ctrlS:
      // The system save: the backup, the track history and the beacon log.
      saveBackup(store);
      break;
    case keyChar::tab:
      showStatusLine(store);
      showSettingsLine(store);
      break;
    default:
      break;  // any other key does nothing
  }
}

// The keys of the view that only the map screen knows: the zoom keys and Home.
bool mapViewKey(DataStore& store, int scan) {
  return onMap(store) && mapZoomKey(store, scan);
}

// The extended keys: byte 0 and the scan code.
void extendedKey(DataStore& store, int scan) {
  // The list screens page with PgUp and PgDn first.
  if (scan == scanCode::pageUp && pageList(store, -1)) return;
  if (scan == scanCode::pageDown && pageList(store, +1)) return;
  if (mapViewKey(store, scan)) return;
  switch (scan) {
    case scanCode::insert:
      insertKey(store);
      break;
    case scanCode::right:
      moveCursorIfOnMap(store, 0, -arrowSteps);
      break;
    case scanCode::left:
      moveCursorIfOnMap(store, 0, arrowSteps);
      break;
    case scanCode::up:
      verticalArrow(store, -1);
      break;
    case scanCode::down:
      verticalArrow(store, +1);
      break;
    case scanCode::end:
      endKey(store);
      break;
    case scanAltD:
      break;  // nothing
    case scanAltG:
      toggleGridReport(store);
      break;
    case scanAltS:
      setupKey(store);
      break;
    case scanF1:
      helpMenu(store);
      break;
    case scanF3:
      store.view.outlineLimit /= 2;
      drawAllBorders(store);
      break;
    case scanF4:
      store.view.outlineLimit *= 2;
      fullRedraw(store);
      break;
    default:
      break;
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
  return code == scanCode::up || code == scanCode::down || code == scanF1;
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
    oneCharacterKey(store, keys.keyText[0]);
  } else if (keys.keyText[0] == '\0' && keys.keyText.size() == 2) {
    extendedKey(store, static_cast<unsigned char>(keys.keyText[1]));
  }
  // After every key read, also when its command (a menu) has cleared the key text.
  afterKey(store, upper);
}

}  // namespace velt
