// The backup file: writing the station's picture as text and reading it back.
#include "files/backup_file.h"

#include <cmath>

#include "base/text_helpers.h"
#include "core/number_text.h"
#include "files/file_output.h"
#include "files/file_store.h"
#include "platform/dos_files.h"

namespace velt {

namespace {

constexpr std::size_t printZone = 14;
// No list holds more than this many entries; a count beyond it is no count at all.
constexpr float largestCount = 1e6f;

const char* const lineEnd = "\r\n";

// A number as the file holds it: the number text and a blank.
std::string numberItem(float value) {
  // The blank keeps neighbouring numbers apart: numberItems needs it to split the hourly counts,
  // which share one line.
  return numberText(value) + " ";
}

// The items written one to a 14-column print zone.
std::string zoned(const std::vector<float>& values) {
  std::string line;
  for (std::size_t i = 0; i < values.size(); ++i) {
    line += numberItem(values[i]);
    // Pads to the next multiple of 14: a 3-character line grows to 14, and one already 14 long
    // grows to 28. The last item gets no padding.
    if (i + 1 < values.size()) line.resize((line.size() / printZone + 1) * printZone, ' ');
  }
  return line;
}

bool separator(char c) {
  return c == ' ' || c == '\t' || c == ',';
}

// The number items of a text, as the file's reader takes them: separated by blanks or commas.
std::vector<std::string> numberItems(std::string_view text) {
  std::vector<std::string> items;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && separator(text[i])) ++i;
    const std::size_t start = i;
    while (i < text.size() && !separator(text[i])) ++i;
    // A run of separators counts as one, so doubled commas or trailing blanks give no empty item.
    if (i > start) items.emplace_back(text.substr(start, i - start));
  }
  return items;
}

// A count of line 1: a whole number from 0 up; -1 when it is not one.
int countOf(const std::string& item) {
  const bool numeric = item.find_first_not_of("0123456789+-.Ee") == std::string::npos &&
                       item.find_first_of("0123456789") != std::string::npos;
  if (!numeric) return -1;
  const float value = textValue(item);
  // The negated test also turns away NaN, and the upper limit comes before the cast because a
  // float too large for int has no defined conversion. 2.5 fails because trunc gives 2.
  if (!(value >= 0) || value > largestCount || value != std::trunc(value)) return -1;
  return static_cast<int>(value);
}

}  // namespace

std::string backupText(const FileStore& store) {
  const HeardList& heard = store.heard;
  const StationTable& stations = store.stations;
  const BeaconLog& log = store.beaconLog;
  const MapView& view = store.view;
  std::string text;
  text += zoned({static_cast<float>(heard.heardCount), static_cast<float>(stations.stationCount),
                 static_cast<float>(log.beaconLogCount), static_cast<float>(heard.hourSlot)});
  text += lineEnd;
  text += numberItem(view.centreLatitude) + numberItem(view.centreLongitude) +
          numberItem(view.rangeMiles) + lineEnd;
  for (int i = 1; i <= heard.heardCount; ++i) text += recordLine(heard.heardRecord[i].view());
  for (int i = 1; i <= stations.stationCount; ++i) {
    text += recordLine(stations.stationRecord[i].view());
  }
  for (int i = 1; i <= log.beaconLogCount; ++i) text += recordLine(log.beaconLogLines[i].view());
  for (int slot = 1; slot <= heard.hourSlot; ++slot) {
    for (int entry = 0; entry <= heard.heardCount; ++entry) {
      text += numberItem(heard.hourlyCount[slot][entry]);
    }
  }
  return text;
}

std::vector<std::string> textLines(std::string_view text) {
  const std::size_t end = text.find(endOfText);
  if (end != std::string_view::npos) text = text.substr(0, end);
  std::vector<std::string> lines;
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t start = i;
    while (i < text.size() && text[i] != '\r' && text[i] != '\n') ++i;
    // Empty lines are kept so that a blank record holds its place and later sections do not shift.
    lines.emplace_back(text.substr(start, i - start));
    // CR LF is passed as one line end; a line end that closes the text adds no empty line after
    // it.
    if (i < text.size() && text[i] == '\r') ++i;
    if (i < text.size() && text[i] == '\n') ++i;
  }
  return lines;
}

BackupFile readBackup(const std::vector<std::string>& lines) {
  BackupFile file;
  if (lines.size() < 2) {
    file.fault = "it has no counts and map view";
    return file;
  }
  // A backup saved by a text editor may begin with a byte-order mark.
  const std::vector<std::string> counts = numberItems(withoutByteOrderMark(lines[0]));
  int values[4] = {-1, -1, -1, -1};
  for (std::size_t i = 0; i < 4 && i < counts.size(); ++i) values[i] = countOf(counts[i]);
  for (int value : values) {
    if (value < 0) {
      file.fault = "its first line holds no four counts";
      return file;
    }
  }
  file.heardCount = values[0];
  file.stationCount = values[1];
  file.logCount = values[2];
  file.hourSlot = values[3];
  const std::vector<std::string> viewItems = numberItems(lines[1]);
  if (viewItems.size() < 3) {
    file.fault = "its second line holds no map view";
    return file;
  }
  file.centreLatitude = textValue(viewItems[0]);
  file.centreLongitude = textValue(viewItems[1]);
  file.rangeMiles = textValue(viewItems[2]);
  file.headerWhole = true;

  std::size_t next = 2;
  const auto section = [&](int count, std::vector<std::string>& into) {
    for (int i = 0; i < count; ++i) {
      if (next >= lines.size()) return false;
      into.push_back(lines[next++]);
    }
    return true;
  };
  const auto shortFile = [&] {
    file.fault = "it ends after " + std::to_string(lines.size()) + " lines";
  };
  if (!section(file.heardCount, file.heardRecords) ||
      !section(file.stationCount, file.stationRecords)) {
    shortFile();
    return file;
  }
  file.listsWhole = true;
  if (!section(file.logCount, file.logLines)) {
    shortFile();
    return file;
  }
  const std::size_t wanted =
      static_cast<std::size_t>(file.hourSlot) * static_cast<std::size_t>(file.heardCount + 1);
  for (; next < lines.size() && file.hourlyCounts.size() < wanted; ++next) {
    for (const std::string& item : numberItems(lines[next])) {
      if (file.hourlyCounts.size() < wanted) file.hourlyCounts.push_back(textValue(item));
    }
  }
  if (file.hourlyCounts.size() < wanted) {
    file.fault = "its hourly counts end early";
    return file;
  }
  file.allWhole = true;
  return file;
}

}  // namespace velt
