// The main loop: one thread, one pass after another, each doing at most a small bounded piece of
// work for the clock, the TNC channel, the keyboard and the instrument channel.
#include "app/main_loop.h"

#include <cmath>

#include "app/data_store.h"
#include "app/key_dispatch.h"
#include "core/error_trap.h"
#include "core/screen_names.h"
#include "decode/received_line_parser.h"
#include "decode/station_table.h"
#include "decode/transmit_schedule.h"
#include "files/file_keeping.h"
#include "files/file_output.h"
#include "instruments/direction_finding.h"
#include "instruments/nmea_gps.h"
#include "instruments/port_sharing.h"
#include "instruments/weather.h"
#include "map/plotting.h"
#include "map/status_row.h"
#include "platform/alert_tones.h"
#include "platform/ega_colours.h"
#include "platform/screen_geometry.h"
#include "platform/serial.h"
#include "tnc/link_notice.h"
#include "tnc/serial_ports.h"
#include "ui/hook_state.h"
#include "ui/prompts.h"

namespace velt {

namespace {

constexpr int parserThreshold = 9;   // the parser runs when more than this many characters wait
constexpr int satnavThreshold = 32;  // a SATNAV line is read when more than this many wait
constexpr int nmeaThreshold = 40;    // the NMEA reader runs when more than this many wait
constexpr int weatherThreshold = 1;  // a weather station is read when more than this many wait
constexpr int finderThreshold = 0;   // one letter of the direction finder is a whole reading
constexpr float toggleBackSeconds = 2;
constexpr int dtrSetMask = 1;
constexpr int dtrOffMask = 254;  // FE hex

float sinceMark(DataStore& store, float mark) {
  return std::fabs(store.platform.seconds() - mark);
}

// The received-line parser, when a whole line may be waiting.
bool pollTnc(DataStore& store) {
  if (!store.settings.tncChannelEnabled) return false;
  // Characters the line reader already holds are work too: the end of a line may have come in
  // a read of its own, and the start of a line is returned after the reader's time-out.
  if (tncCharsWaiting(store) <= parserThreshold && !tncLineBuffered(store)) return false;
  if (store.settings.tncMode != "TNC") return false;
  processReceivedLines(store);
  return true;
}

// At most one key. Returns true when a key was waiting for it. A save notice on the map
// takes the first key.
bool pollKeyboard(DataStore& store) {
  const bool keyWaiting = store.platform.keyWaiting();
  if (keyWaiting && saveNoticeUp(store) && isMapScreen(store.program.screenName)) {
    store.platform.readKey();
    store.keys.lastKeyTime = store.platform.seconds();
    dismissSaveNotice(store);
    closePromptRow(store);
    return true;
  }
  dispatchKey(store);
  return keyWaiting;
}

// SATNAV: one line from the satellite-navigation receiver.
bool pollSatnav(DataStore& store) {
  if (instrumentCharsWaiting(store) <= satnavThreshold) return false;
  // A line still in transit waits for a later pass; it is not a device fault.
  if (!readInstrumentLine(store, store.timers.instrumentLine)) return false;
  readSatnav(store, store.timers.instrumentLine);
  store.work.currentStation = 0;
  // Only the map is drawn on; a help or list screen keeps its text.
  if (isMapScreen(store.program.screenName)) plotStation(store, 0);
  return true;
}

// GPS: the NMEA reader, at most once per polling period. Between reads the oldest
// sentences make room for the newest, so that a read finds a recent fix.
bool pollGps(DataStore& store) {
  dropOldSentences(store);
  watchForSilentReceiver(store);
  if (instrumentCharsWaiting(store) <= nmeaThreshold) return false;
  if (sinceMark(store, store.timers.nmeaMark) <= store.settings.instrumentPollSeconds) return false;
  // The pass reports work only when the reader took characters, so that sentences that cannot be
  // read yet (a line still without its end) never keep the loop from idling.
  return pollOwnGps(store);
}

// Weather station or direction finder: one reading, then the own record is stored.
bool pollWeatherOrFinder(DataStore& store) {
  const int threshold = store.settings.weatherStation ? weatherThreshold : finderThreshold;
  if (instrumentCharsWaiting(store) <= threshold) return false;
  if (sinceMark(store, store.timers.instrumentMark) <= store.settings.instrumentPollSeconds) {
    return false;
  }
  store.timers.instrumentMark = store.platform.seconds();
  if (store.settings.weatherStation) {
    readWeatherStation(store);
  } else {
    readDopplerFinder(store);
  }
  store.work.currentStation = 0;
  store.work.pendingRecord = store.stations.stationRecord[0].trimmed();
  storePendingRecord(store);
  return true;
}

// The instrument of the pass: the first matching instrument case only.
bool pollInstrument(DataStore& store) {
  const Settings& s = store.settings;
  // A GPS sharing the TNC port has no read of its own here; its fix can go stale all the same.
  if (s.singlePort && !s.gps && !s.satnav) watchForSilentReceiver(store);
  if (s.satnav) return pollSatnav(store);
  if (s.gps) return pollGps(store);
  if (s.sharedPort) return toggleSharedPort(store);
  if (s.weatherStation || s.directionFinder != 0) return pollWeatherOrFinder(store);
  return false;
}

// The alarm tones of the five-second task, then the alarm station is shown and, on the map,
// hooked, so that one Enter (which releases the hook) ends the alarm.
void soundAlarm(DataStore& store) {
  alertTone(store.platform, AlertEvent::alarm, store.settings.beepsOff);
  bool shown = false;
  if (store.work.currentStation != store.work.alarmStation) {
    store.work.currentStation = store.work.alarmStation;
    showStation(store);
    shown = true;
  }
  if (isMapScreen(store.program.screenName) && (shown || !store.keys.hooked)) hookStation(store);
}

// The start-up queries of the five-second task, one per task while the transmit switch is on.
void sendStartupQuery(DataStore& store) {
  if (store.schedule.startupQueryCount <= 0 || !store.switches.transmit) return;
  showSending(store);
  sendTncLine(store, startupQueryText);
  store.schedule.startupQueryCount -= 1;
}

}  // namespace

void fiveSecondTask(DataStore& store) {
  Platform& platform = store.platform;
  // The task's own mark: the next one is due five seconds from now.
  store.timers.fiveSecondMark = platform.seconds();
  // The time texts and display; this also yields the current hour.
  showTimeDisplay(store);
  // The hourly tick when the hour differs from the one the current hour slot counts.
  const int hour = store.stamp.hour;
  if (hour != store.heard.hourlyCount[store.heard.hourSlot][0]) {
    advanceHourSlot(store, hour);
    cancelTemporaryHeading(store);
    // Logs and tracks past the station's keep-days go once an hour.
    removeFilesPastKeeping(store);
  }
  if (store.work.alarmPending) soundAlarm(store);
  // The screen saver.
  if (store.settings.screenSaver && sinceMark(store, store.keys.lastKeyTime) > screenSaverSeconds) {
    Screen& screen = platform.screen();
    screen.clear();
    screen.print("ScrnSaved...", false);
  }
  // The countdown display, then the transmit scheduler.
  drawStatusRow(store);
  transmitScheduler(store);
  sendStartupQuery(store);
  // The path factor: waits and time-outs of the link are doubled on HF.
  store.timers.pathFactor = store.settings.hf ? 2 : 1;
}

bool toggleSharedPort(DataStore& store) {
  Platform& platform = store.platform;
  if (!platform.channelOpen(tncChannel)) return false;
  LoopTimers& timers = store.timers;
  bool switched = false;
  trapStep(store, [&] {
    SerialChannel& port = platform.channel(tncChannel);
    int r = port.modemControl();
    if ((r & dtrSetMask) != 0 &&
        sinceMark(store, timers.nmeaMark) > store.settings.instrumentPollSeconds) {
      Screen& screen = platform.screen();
      screen.locate(1, 60);
      screen.print(" Toggling for NMEA...", false);
      screen.box(statusBoxLeftPx, 0, screenRightPx, store.geometry.h, colour::sharedPortFrame);
      port.setModemControl(r & dtrOffMask);
      timers.toggleMark = platform.seconds();
      switched = true;
    }
    if ((r & dtrSetMask) == 0 && sinceMark(store, timers.toggleMark) > toggleBackSeconds) {
      port.setModemControl(r | dtrRtsOn);
      timers.nmeaMark = platform.seconds();
      switched = true;
    }
  });
  return switched;
}

bool mainLoopPass(DataStore& store) {
  bool worked = false;
  // A pass starts with no error noted.
  store.trap.lastErrorNumber = 0;
  // The five-second task when it is due.
  if (sinceMark(store, store.timers.fiveSecondMark) > 5) {
    fiveSecondTask(store);
    worked = true;
  }
  // Not an absolute difference: across midnight the pending fix waits for the next sentence.
  // The pending fix keeps its own time as well: storing another station's position clears
  // deferredUpdateTime, and the own fix must not be lost for it.
  commitDuePendingFix(store);
  // A TNC whose device came back is set up again before anything else reaches it.
  setUpReopenedTnc(store);
  // The TNC's lines, one key and one instrument reading.
  if (pollTnc(store)) worked = true;
  if (pollKeyboard(store)) worked = true;
  if (pollInstrument(store)) worked = true;
  // A save that failed stays said until a key: a redraw of the map does not take it away.
  keepSaveNoticeShown(store);
  // So does a lost port, until it is back.
  showLostPorts(store);
  return worked;
}

void runMainLoop(DataStore& store) {
  for (;;) {
    if (!mainLoopPass(store)) store.platform.idle(idleLimitSeconds);
  }
}

}  // namespace velt
