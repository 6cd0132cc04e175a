// The replay of station tracks from the track memory or a track-history file.
#include "ui/track_replay.h"

#include <string>

#include "base/text_helpers.h"
#include "core/screen_names.h"
#include "files/track_history.h"
#include "map/map_files.h"
#include "map/map_keys.h"
#include "map/plotting.h"
#include "platform/ega_colours.h"
#include "platform/keyboard.h"
#include "platform/screen_geometry.h"
#include "ui/prompts.h"
#include "ui/ui_store.h"

namespace velt {

namespace {
constexpr const char* trackPattern = "HSTS\\*.hst";
constexpr const char* trackExtension = ".HST";
constexpr const char* chooseIntroduction[] = {
    "Track history files are automatically saved when ever a system save (ctrl-S)",
    "is performed, or periodically whenever 100 position reports have been logged.",
    "Track history files are named TKddhhmm.HST where ddhhmm is the day, hour and",
    "minute that the file was saved. If several files result from one event, they",
    "can be concatenated together using any editor and renamed for easy recall.",
    "",
    "The following TRACK HISTORY files are in this directory:",
    "",
};
constexpr const char* filterPrompt = "Enter one unit callsign, or RETURN to see all";
constexpr const char* replayBanner = " **** REPLAYING TRACKS *** ";
constexpr const char* replayCommands =
    " *** REPLAY COMMANDS: PgUp/Dn, HOME, Calls, Slow, Fast, Pause(SPACE), Quit *** ";
constexpr const char* pauseText = " PAUSE!  Hit (P) to continue ";
constexpr const char* mapMissingText = "MAP not FOUND!";
constexpr int bannerColumn = 51;
constexpr int replayRowWidth = 79;  // the record as row 25 shows it
constexpr float slowDelay = 0.4f, fastDelay = 0.1f;
constexpr float replayCircleRadius = 3;

// What the steps of one replay share. The index is the memory record last taken, 0 before the
// first; key and record keep their values until the next ones replace them.
struct ReplayState {
  ReplaySource source = ReplaySource::memory;
  std::string filter;
  int index = 0;
  bool running = true;
  bool paused = false;
  float delay = slowDelay;
  std::string key;
  std::string record;
};

void showBanner(UiStore& store) {
  Screen& screen = store.platform.screen();
  const LayoutRows& rows = store.program.rows;
  screen.printAt(1, bannerColumn, replayBanner);
  screen.box(statusBoxLeftPx, 0, screenRightPx, rows.h, colour::promptFrame);
  screen.printAt(24, 1, replayCommands);
  screen.box(0, rows.h23, screenWidthPx - 1, rows.h24less1, colour::statusFrame);
}

// The next record of the replay; false when there is none (the memory or the file is done).
bool nextRecord(UiStore& store, ReplayState& replay) {
  if (replay.source == ReplaySource::memory) {
    ++replay.index;
    if (replay.index > store.track.trackCount || replay.index > lastTrackIndex) return false;
    replay.record = store.track.trackRecords[replay.index].trimmed();
    return true;
  }
  DosFiles& files = store.platform.files();
  if (files.endOfFile(trackReplayChannel)) return false;
  replay.record = files.readLine(trackReplayChannel);
  return true;
}

// The zoom keys of the map, about the station shown; true when the key was one.
bool replayZoomKey(UiStore& store, int scan) {
  return mapZoomKey(store, scan);
}

void replayKey(UiStore& store, ReplayState& replay) {
  MapView& view = store.view;
  view.cursorLatitude = store.plotting.scratch.latitude;
  view.cursorLongitude = store.plotting.scratch.longitude;
  const std::string& key = replay.key;
  if (key.size() == 2 && key[0] == '\0') {
    // A redrawn map starts the paths again; there is no course vector left to erase.
    if (replayZoomKey(store, static_cast<unsigned char>(key[1]))) {
      store.plotting.courseVectorDrawn = false;
    }
  } else if (key == "C") {
    store.toggles.calls = !store.toggles.calls;
  } else if (key == "F") {
    replay.delay = fastDelay;
  } else if (key == "S") {
    replay.delay = slowDelay;
  } else if (key == "P" || key == " ") {
    replay.paused = !replay.paused;
  }
  showBanner(store);
}

// One record on the map: its text on row 25, the previous course vector erased, the station
// plotted as marked with a red ring, then a key and the wait.
void showRecord(UiStore& store, ReplayState& replay) {
  Platform& platform = store.platform;
  Screen& screen = platform.screen();
  std::string text = replay.record;
  text.resize(replayRowWidth, ' ');
  screen.printAt(25, 1, text);
  MapPlotting& plotting = store.plotting;
  if (plotting.plotted && plotting.courseVectorDrawn) {
    screen.line(plotting.plottedX, plotting.plottedY, plotting.courseEndX, plotting.courseEndY,
                colour::black);
  }
  loadStationScratch(store, StationRecord(replay.record), true);
  store.switches.deadReckoning = false;
  plotScratch(store);
  if (plotting.plotted) {
    screen.circle(plotting.plottedX, plotting.plottedY, replayCircleRadius, colour::red);
  }
  replay.key = upperKeyText(platform.readKey());
  if (!replay.key.empty()) replayKey(store, replay);
  platform.wait(replay.delay, true);
}

}  // namespace

void replayTracks(UiStore& store, ReplaySource source) {
  Platform& platform = store.platform;
  Screen& screen = platform.screen();
  MapView& view = store.view;
  // The dead-reckoning switch is kept for afterwards; the filter is asked.
  const bool deadReckoning = store.switches.deadReckoning;
  clearPromptRow(store);
  ReplayState replay;
  replay.source = source;
  replay.filter = upperCase(platform.lineEntry(filterPrompt));
  // The replay draws on the map.
  if (!isMapScreen(store.program.screenName)) {
    fullRedraw(store);
  } else {
    closePromptRow(store);
  }
  // Nothing drawn yet whose course vector could be erased.
  store.plotting.plotted = false;
  store.plotting.courseVectorDrawn = false;
  showBanner(store);
  // Each record whose call begins with the filter, until the end or "Q".
  while (replay.running) {
    if (store.trap.lastErrorNumber != 0) screen.printAt(15, 40, mapMissingText);
    if (replay.paused) {
      screen.printAt(1, bannerColumn, pauseText);
    } else if (!nextRecord(store, replay)) {
      break;
    }
    if (upperCase(replay.record.substr(0, replay.filter.size())) == replay.filter) {
      showRecord(store, replay);
    }
    if (source == ReplaySource::file && !replay.paused &&
        platform.files().endOfFile(trackReplayChannel)) {
      replay.running = false;
    }
    if (replay.key == "Q") replay.running = false;
  }
  // The file closed, the cursor back at the centre, the switch as it was.
  if (source == ReplaySource::file) platform.files().close(trackReplayChannel);
  view.cursorLatitude = view.centreLatitude;
  view.cursorLongitude = view.centreLongitude;
  store.switches.deadReckoning = deadReckoning;
}

void chooseTrackFile(UiStore& store) {
  Platform& platform = store.platform;
  Screen& screen = platform.screen();
  screen.clear();
  for (const char* line : chooseIntroduction) screen.print(line, true);
  store.trap.currentFileText = trackPattern;
  const int listRow = screen.cursorRow();
  if (!trapStep(store, [&] { platform.listFiles(trackPattern); })) {
    // The trap has written its notice on row 1; the list goes on where it was.
    screen.locate(listRow, 1);
    screen.print("No track history files.", true);
  }
  std::string name = platform.lineEntry("Enter Filename desired");
  if (name.find('.', 1) == std::string::npos) name += trackExtension;
  const std::string path = addMapDirectory(name, trackFolder);
  store.program.screenName = screen_name::none;
  store.trap.currentFileText = path;
  try {
    platform.files().open(trackReplayChannel, path, FileMode::input);
  } catch (const PlatformError&) {
    screen.print("FILE ERROR!", false);
    return;
  }
  replayTracks(store, ReplaySource::file);
}

}  // namespace velt
