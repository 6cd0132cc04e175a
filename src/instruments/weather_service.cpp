// The weather-service files: observation sites near the cursor into the station table, and their
// observations into the sites' records and heard entries.
#include "instruments/weather_service.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/text_helpers.h"
#include "core/error_trap.h"
#include "core/number_text.h"
#include "decode/station_table.h"
#include "geo/coordinates.h"
#include "instruments/instrument_store.h"
#include "platform/ega_colours.h"
#include "platform/screen_geometry.h"

namespace velt {

namespace {

constexpr float smallestSiteRangeMiles = 32;
constexpr float largestSiteRangeMiles = 256;
constexpr const char* loadingSitesText =
    "Loading P-List with POSITIONS of all NWS stations in range...                  ";
constexpr const char* parsingObservationsText =
    "Parsing NWS data for all stations in P-List...                                 ";
constexpr const char* garbledText = "NWS Wx garbled...                   ";
constexpr std::size_t observationTextWidth = 33;  // columns 45-77

// Row 25 with a text, framed in light blue; or blank.
void showRow25(InstrumentStore& store, const std::string& text, int colour) {
  Screen& screen = store.platform.screen();
  screen.locate(25, 1);
  std::string row = text;
  row.resize(textColumns - 1, ' ');
  screen.print(row, false);
  screen.box(0, store.program.rows.h24, screenRightPx, store.program.rows.h25less1, colour);
}

void clearRow25(InstrumentStore& store) {
  Screen& screen = store.platform.screen();
  screen.locate(25, 1);
  screen.print(std::string(textColumns - 1, ' '), false);
  screen.box(0, store.program.rows.h24, screenRightPx, store.program.rows.h25less1,
             screen.background());
}

// Opens a weather-service file on its channel under the error trap; false when it cannot be read
// (the trap has said so).
bool openServiceFile(InstrumentStore& store, const std::string& name) {
  store.trap.lastErrorNumber = 0;
  store.trap.currentFileText = name;
  trapStep(store,
           [&] { store.platform.files().open(weatherServiceFileChannel, name, FileMode::input); });
  return store.trap.lastErrorNumber == 0;
}

void closeServiceFile(InstrumentStore& store) {
  DosFiles& files = store.platform.files();
  if (files.isOpen(weatherServiceFileChannel)) files.close(weatherServiceFileChannel);
}

// The square around the cursor, in the positions file's DDMM and DDDMM numbers.
struct SiteBounds {
  float latitudeMin = 0, latitudeMax = 0, longitudeMin = 0, longitudeMax = 0;
};

SiteBounds boundsAroundCursor(const InstrumentStore& store) {
  const MapView& view = store.view;
  const float range = view.rangeMiles;
  const float longitudeSpan = range / (view.C * minutesPerDegree);
  SiteBounds bounds;
  bounds.latitudeMax = std::floor((view.cursorLatitude + range / minutesPerDegree) * 100);
  bounds.latitudeMin = std::floor((view.cursorLatitude - range / minutesPerDegree) * 100);
  bounds.longitudeMax = std::floor((view.cursorLongitude + longitudeSpan) * 100);
  bounds.longitudeMin = std::floor((view.cursorLongitude - longitudeSpan) * 100);
  return bounds;
}

// The next slot of a list filled from a file: the count grows up to the list's last entry,
// which is then used again. A site already in the list keeps its entry.
int siteStationSlot(InstrumentStore& store, const std::string& name) {
  const int found = findStation(store, name);
  if (found > 0) return found;
  StationTable& table = store.stations;
  if (table.stationCount < stationCapacity - 1) ++table.stationCount;
  const int slot = table.stationCount;
  table.markFlag[slot] = 0;
  store.schedule.nextTransmitTime[slot] = 0;
  store.schedule.transmitPeriod[slot] = newEntryTransmitPeriod;
  return slot;
}

int siteHeardSlot(InstrumentStore& store, const std::string& name) {
  const int found = findHeard(store, name);
  if (found > 0) return found;
  HeardList& heard = store.heard;
  if (heard.heardCount < heardCapacity - 1) ++heard.heardCount;
  const int slot = heard.heardCount;
  heard.heardHeader[slot] = "";
  for (int hourSlot = 1; hourSlot <= lastHourRow; ++hourSlot) heard.hourlyCount[hourSlot][slot] = 0;
  return slot;
}

// One line of the positions file: "DCA    3851 07702  Washington / Reagan National, DC".
// Returns false for a line whose columns hold no position.
struct SiteLine {
  std::string identifier, latitude, longitude, description;
};

bool readSiteLine(const std::string& line, SiteLine& site) {
  site.identifier = midText(line, 1, 5);
  site.latitude = midText(line, 8, 4);
  site.longitude = midText(line, 13, 5);
  site.description = midText(line, 20);
  return !isBlankText(site.identifier) && site.latitude.size() == 4 && allDigits(site.latitude) &&
         site.longitude.size() == 5 && allDigits(site.longitude);
}

void addSite(InstrumentStore& store, const SiteLine& site) {
  std::string name = site.identifier;
  name.resize(10, ' ');
  const std::string record = name + store.stamp.withBlank + "*" + store.stamp.ddhhmm + "/" +
                             site.latitude + ".  N/" + site.longitude + ".  W" + "_" + "NWS in " +
                             site.description;
  const int station = siteStationSlot(store, name.substr(0, 9));
  store.stations.stationRecord[station] = record;
  const int heard = siteHeardSlot(store, name.substr(0, 9));
  store.heard.heardRecord[heard] = record.substr(0, 25) + site.description;
}

// One observation: "DCA SA 1750 250 SCT 7 132/75/62/2310/012/".
struct Observation {
  std::string time;  // HHMM
  std::string text;  // the record from column 45
  bool readable = false;
};

// The temperature groups: "/T" or "/D" + three characters, a one-digit negative value with a
// blank before its sign (" -5") so that it reads back as the value it is.
std::string temperatureGroup(const std::string& letter, const std::string& value) {
  std::string group = letter + lastCharacters("0" + value, 3);
  if (group.size() > 3 && group[3] == '-') group[2] = ' ';
  return group;
}

bool isWholeNumber(const std::string& text) {
  return allDigits(text) || (text.size() > 1 && text[0] == '-' && allDigits(text.substr(1)));
}

Observation readObservation(const std::string& line) {
  Observation observation;
  const int first = findFrom(line, 1, "/");
  const int second = first ? findFrom(line, first + 1, "/") : 0;
  const int third = second ? findFrom(line, second + 1, "/") : 0;
  // An observation needs its time, three slashes, the wind and the pressure after them.
  if (static_cast<int>(line.size()) < 13 || third == 0 ||
      static_cast<int>(line.size()) < third + 8) {
    return observation;
  }
  observation.readable = true;
  observation.time = midText(line, 8, 4);
  const std::string temperature = midText(line, first + 1, second - first - 1);
  const std::string dewPoint = midText(line, second + 1, third - second - 1);
  const std::string direction = midText(line, third + 1, 2) + "0";
  const std::string speed = "0" + midText(line, third + 3, 2);
  const std::string temperatureText = temperatureGroup("/T", temperature);
  const std::string dewPointText = temperatureGroup("/D", dewPoint);
  const std::string pressure = "/B" + midText(line, third + 6, 3);
  // What cannot be a reading (a group that is no number, a direction past north, a temperature
  // above 130) is marked, never written as a reading.
  const bool garbled = temperatureText > "/T130" || dewPointText > "/D130" || direction > "360" ||
                       !isWholeNumber(temperature) || !isWholeNumber(dewPoint) ||
                       !allDigits(midText(line, third + 1, 4));
  if (garbled) {
    observation.text = garbledText;
  } else {
    observation.text =
        direction + "/" + speed + temperatureText + dewPointText + pressure + "/NWS data";
    if (observation.text.size() > observationTextWidth)
      observation.text.resize(observationTextWidth);
  }
  return observation;
}

// The first station entry with the weather symbol; 0 when there is none (the own station is
// never a weather-service site).
int firstWeatherEntry(const InstrumentStore& store) {
  for (int i = 1; i <= store.stations.stationCount; ++i) {
    if (store.stations.stationRecord[i].at(symbolColumn) == '_') return i;
  }
  return 0;
}

struct ObservationCounts {
  int updated = 0, unknown = 0, unreadable = 0;
};

void applyObservation(InstrumentStore& store, const std::string& line, int firstEntry,
                      ObservationCounts& counts) {
  if (isBlankText(line)) return;
  const Observation observation = readObservation(line);
  if (!observation.readable) {
    ++counts.unreadable;
    return;
  }
  const std::string site = midText(line, 1, 4);
  int match = 0;
  for (int i = firstEntry; firstEntry > 0 && i <= store.stations.stationCount; ++i) {
    if (store.stations.stationRecord[i].columns(1, 4) == site) {
      match = i;
      break;
    }
  }
  if (match == 0) {
    ++counts.unknown;
    return;
  }
  ++counts.updated;
  StationRecord& record = store.stations.stationRecord[match];
  record.setColumns(21, 24, observation.time);
  record.setColumns(commentColumns, observation.text);
  for (int i = 1; i <= store.heard.heardCount; ++i) {
    HeardRecord& heard = store.heard.heardRecord[i];
    if (heard.columns(1, 4) != site) continue;
    heard.setColumns(26, HeardRecord::width, midText(line, 5, 3) + midText(line, 13));
    heard.setColumns(21, 24, record.columns(21, 24));
  }
}

std::string countText(int count, const char* what) {
  return numberText(static_cast<float>(count)) + " " + what;
}

}  // namespace

void loadSitePositions(InstrumentStore& store) {
  int added = 0, unreadable = 0;
  if (openServiceFile(store, sitePositionsFileName)) {
    showRow25(store, loadingSitesText, colour::lightBlue);
    // The range of the view is kept within what the file's sites make sense for.
    MapView& view = store.view;
    view.rangeMiles = std::clamp(view.rangeMiles, smallestSiteRangeMiles, largestSiteRangeMiles);
    // The bounds compare as numbers: the file's longitudes below 100 degrees carry a leading
    // zero, which a comparison of the texts would put below every bound.
    const SiteBounds bounds = boundsAroundCursor(store);
    // Every readable site within the bounds joins the station table.
    DosFiles& files = store.platform.files();
    trapStep(store, [&] {
      while (!files.endOfFile(weatherServiceFileChannel)) {
        const std::string line = files.readLine(weatherServiceFileChannel);
        if (isBlankText(line)) continue;
        SiteLine site;
        if (!readSiteLine(line, site)) {
          ++unreadable;
          continue;
        }
        const float latitude = textValue(site.latitude);
        const float longitude = textValue(site.longitude);
        if (latitude > bounds.latitudeMin && latitude < bounds.latitudeMax &&
            longitude > bounds.longitudeMin && longitude < bounds.longitudeMax) {
          addSite(store, site);
          ++added;
        }
      }
    });
    // Row 25 says how many sites came, and how many lines could not be read.
    clearRow25(store);
    closeServiceFile(store);
    if (added == 0 || unreadable > 0) {
      std::string text = " " + std::string(sitePositionsFileName) + ":" +
                         countText(added, "sites within") + numberText(store.view.rangeMiles) +
                         " miles of the cursor";
      if (unreadable > 0) text += "," + countText(unreadable, "unreadable lines");
      showRow25(store, text, unreadable > 0 ? colour::warningFrame : colour::lightBlue);
    }
  }
}

void loadObservations(InstrumentStore& store, const std::string& name) {
  // The file whose name the weather menu asked for.
  if (openServiceFile(store, name)) {
    showRow25(store, parsingObservationsText, colour::lightBlue);
    // The first entry of the weather sites in the station table.
    const int firstEntry = firstWeatherEntry(store);
    // Every observation of the file goes to its site's entry.
    ObservationCounts counts;
    DosFiles& files = store.platform.files();
    trapStep(store, [&] {
      while (!files.endOfFile(weatherServiceFileChannel)) {
        applyObservation(store, files.readLine(weatherServiceFileChannel), firstEntry, counts);
      }
    });
    // Row 25 says what could not be matched or read.
    clearRow25(store);
    closeServiceFile(store);
    if (firstEntry == 0) {
      showRow25(store, " No NWS sites in the P-List: load them with GetNWSsites first",
                colour::warningFrame);
    } else if (counts.unknown > 0 || counts.unreadable > 0) {
      showRow25(store,
                " " + name + ":" + countText(counts.updated, "sites,") +
                    countText(counts.unknown, "unknown,") +
                    countText(counts.unreadable, "unreadable lines"),
                counts.unreadable > 0 ? colour::warningFrame : colour::lightBlue);
    }
  }
}

}  // namespace velt
