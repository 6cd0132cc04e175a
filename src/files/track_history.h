// Track memory: the moves of stations kept for the track history, the track-history files and
// their replay on the map.
//
// Track-history file "TKddhhmm.HST" in the folder HSTS: one station record a line (trailing blanks
// removed), in the order the moves were heard. Files may be joined with an editor; a replay reads
// any such file line by line.
#pragma once

#include <array>
#include <string_view>

#include "core/fixed_text.h"

namespace velt {

struct FileStore;

// The folder of the track history files.
constexpr const char* trackFolder = "HSTS";

constexpr int lastTrackIndex = 199;
// The track memory is written out (and reseeded) before a record would pass this count.
constexpr int trackSaveCount = 198;

struct TrackMemory {
  std::array<FixedText<80>, 200> trackRecords{};  // 1..199 in use; 0 is not used
  int trackCount = 0;
  // Set by a full save to write the track history and the beacon log even while the logging
  // switch is off; cleared by every write of either.
  bool forcedSave = false;
};

// A report moved a station: its updated record goes to the track memory, after a save of the
// memory when it already holds 198 records. A memory that could not be saved keeps its 199
// records and drops the new one.
void addTrackRecord(FileStore& store, std::string_view record);

// Empties the track memory (the memory reset "ZeroMem" of the file commands): a replay after it
// shows nothing heard before it.
void clearTrackMemory(FileStore& store);

// Writes the track memory to "TK" + DDHHMM + ".HST" in HSTS (when the logging switch or the
// forced-save flag is on), then reseeds the memory with the current record of every station.
// A file that could not be written leaves the memory as it was. When that minute's file is already
// there (written within the last day), the memory is added to it, as joining the two files would;
// an older file of the same name is replaced.
void saveTrackHistory(FileStore& store);

}  // namespace velt
