// The track memory and the track-history files.
#include "files/track_history.h"

#include <string>

#include "files/file_output.h"
#include "files/file_store.h"

namespace velt {

namespace {

std::string trackFileName(const FileStore& store) {
  return "TK" + store.stamp.ddhhmm + ".HST";
}

// The memory restarts with the current position of every station.
void reseedTrackMemory(FileStore& store) {
  TrackMemory& track = store.track;
  const StationTable& stations = store.stations;
  const int count = std::min(stations.stationCount, lastTrackIndex);
  for (int i = 1; i <= count; ++i) track.trackRecords[i] = stations.stationRecord[i].view();
  track.trackCount = count;
  store.platform.bell();
}

}  // namespace

void addTrackRecord(FileStore& store, std::string_view record) {
  TrackMemory& track = store.track;
  if (track.trackCount >= trackSaveCount) saveTrackHistory(store);
  if (track.trackCount >= lastTrackIndex) return;
  ++track.trackCount;
  track.trackRecords[track.trackCount] = record;
}

void clearTrackMemory(FileStore& store) {
  TrackMemory& track = store.track;
  for (int i = 1; i <= track.trackCount && i <= lastTrackIndex; ++i) track.trackRecords[i] = "";
  track.trackCount = 0;
}

void saveTrackHistory(FileStore& store) {
  TrackMemory& track = store.track;
  const std::string name = trackFileName(store);
  if (track.trackCount < 1) return;
  if (store.switches.log || track.forcedSave) {
    showFileNotice(store, " | TRACK-HISTORY=" + name);
    const std::string path = inStationFolder(name, trackFolder);
    track.forcedSave = false;
    // A second save in the same minute adds this memory to that minute's file, as joining the two
    // files would.
    std::string contents;
    for (int i = 1; i <= track.trackCount && i <= lastTrackIndex; ++i) {
      contents += recordLine(track.trackRecords[i].view());
    }
    const MinuteFile added =
        addToFileOfMinute(store, path, 1, [&](const FileTail&) { return contents; });
    if (added == MinuteFile::failed) return;
    if (added == MinuteFile::absent && !writeStationFile(store, path, contents, FileSync::system)) {
      return;
    }
  }
  reseedTrackMemory(store);
}

}  // namespace velt
