// The replay of station tracks on the map: from the track memory (OPERATIONS R) or from a saved
// track-history file (FILE R).
#pragma once

namespace velt {

struct UiStore;

// Where a replay takes its records from.
enum class ReplaySource { memory, file };

// The replay loop: asks for one callsign (or all), then plots the records one after the other on
// the current map, building up each station's path. Keys while it runs: PgUp, PgDn, Ctrl-PgUp,
// Ctrl-PgDn and Home zoom or recentre on the station shown (with a full redraw), C the callsign
// labels, F and S fast and slow, P or Space pause, Q ends after the current record. From a file
// the records are the lines of the file open on trackReplayChannel.
void replayTracks(UiStore& store, ReplaySource source);

// FILE R: lists the track-history files in HSTS, asks for one (".HST" is added to a name without
// an extension) and replays it; "FILE ERROR!" when it cannot be opened.
void chooseTrackFile(UiStore& store);

// The file channel a replay reads its track-history file from.
constexpr int trackReplayChannel = 5;

}  // namespace velt
