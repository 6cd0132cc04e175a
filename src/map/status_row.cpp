// The top status row, the scale bar, the track-memory line and the day-hour-minute stamp.
#include "map/status_row.h"

#include <cmath>
#include <string>

#include "core/number_text.h"
#include "map/map_store.h"
#include "platform/ega_colours.h"
#include "platform/screen_geometry.h"

namespace velt {

namespace {

// Writes the text on rows 1 and 25 around the map and keeps the day-hour-minute stamp.
// showTimeDisplay runs refreshStamp first, so the time on screen always comes from a fresh stamp;
// the other drawing functions leave the stamp alone and read schedule, view and track records as
// they stand. Nothing is kept here: state lives in DataStore, and output goes to the platform's
// Screen at fixed columns, so the width of a text matters to its neighbours.
constexpr int trackMemoryRecords = 200;
constexpr float satfacSilenceSeconds = 800;

}  // namespace

void refreshStamp(MapStore& store) {
  Platform& platform = store.platform;
  const std::string date = platform.dateText();  // MM-DD-YYYY
  const std::string time = platform.timeText();  // HH:MM:SS
  CurrentStamp& stamp = store.stamp;
  const std::string day = date.substr(3, 2);
  const std::string hour = time.substr(0, 2);
  const std::string minute = time.substr(3, 2);
  stamp.ddhhmm = day + hour + minute;
  stamp.withBlank = stamp.ddhhmm + " ";
  stamp.marked = (store.settings.utcOffsetHours != 0 ? "@" : "z") + stamp.ddhhmm;
  stamp.day = static_cast<int>(textValue(day));
  stamp.hour = static_cast<int>(textValue(hour));
  stamp.minute = static_cast<int>(textValue(minute));
}

void showTimeDisplay(MapStore& store) {
  refreshStamp(store);
  const std::string mark = store.settings.utcOffsetHours != 0 ? " " : "z";
  store.platform.screen().printAt(1, 52, "At " + store.stamp.ddhhmm.substr(2, 4) + mark);
}

std::string countdownText(float seconds) {
  // The fraction goes before the limits are tested: 98.9 shows "98", 99 already shows "1m", and
  // 599.9 shows "9m".
  const float whole = std::trunc(seconds);
  std::string text;
  if (whole < 99) {
    text = numberDigits(whole).substr(0, 2);
  } else if (whole >= 600) {
    text = ">9";
  } else {
    text = numberDigits(std::floor(whole / 60)) + "m";
  }
  // Always two characters, so the fields after it keep their columns.
  text.resize(2, ' ');
  return text;
}

void drawStatusRow(MapStore& store) {
  Screen& screen = store.platform.screen();
  const float h = store.geometry.h;
  const float now = store.platform.seconds();
  if (store.switches.countdownDisplay) {
    const TransmitSchedule& schedule = store.schedule;
    const bool transmitting = store.switches.transmit;
    screen.printAt(1, 60, std::string(transmitting ? " ToGo:" : " OFF! ") + std::string(15, ' '));
    screen.box(statusBoxLeftPx, 0, screenRightPx, h,
               transmitting ? colour::lightRed : colour::lightMagenta);
    // A time already past (transmitting off, or due at the next task) shows as 0 to go.
    auto toGo = [now](float due) { return countdownText(std::fmax(due - now, 0.0f)); };
    std::string times =
        "B" + toGo(schedule.nextStatusTime) + " P" + toGo(schedule.nextPositionTime);
    times += schedule.objectsActive ? " O" + toGo(schedule.nextObjectTime) : std::string(4, ' ');
    const MessageTables& messages = store.messages;
    times +=
        messages.messagesPending ? " M" + toGo(messages.nextMessageCheck) : std::string(4, ' ');
    screen.printAt(1, 66, times);
  }
  // In satellite mode (a switch of the received-line parser, not kept yet) the satellite notice
  // (showSatelliteNotice) is drawn here.
  if (store.work.trackedStation >= 0) screen.printAt(1, 23, " AUTO-TRACK MODE IS ON ");
  if (store.settings.gpsTimeRequest) screen.printAt(1, 17, " WAITING FOR NEXT GPS TIME... ");
}

void showSatelliteNotice(MapStore& store) {
  Screen& screen = store.platform.screen();
  const float silent = std::fabs(store.platform.seconds() - store.parser.satfacHeardTime);
  const bool heard = silent <= satfacSilenceSeconds;
  screen.printAt(1, 18, heard ? "SATFAC HEARD. CONDX GOOD" : "SATFAC not heard recently");
  screen.box(128, 0, 338, store.geometry.h, heard ? colour::lightGreen : colour::lightRed);
}

void drawScaleBar(MapStore& store) {
  Screen& screen = store.platform.screen();
  const float F = store.geometry.F;
  screen.printAt(25, 16, "|<--" + numberText(store.view.rangeMiles) + "Statute Mi -->");
  screen.tab(40);
  screen.print("|", false);
  screen.box(120, (egaBottomPx - 1) * F, 320, egaBottomPx * F, colour::yellow);
}

void showTrackMemory(MapStore& store) {
  const float percent = std::trunc(static_cast<float>(store.track.trackCount) * 100 /
                                   static_cast<float>(trackMemoryRecords));
  store.platform.screen().printAt(25, 54, "Track Memory is" + numberText(percent) + "% full.");
}

}  // namespace velt
