// Position and status report decoding: time-stamped, plain and grid-square reports into station
// records, and the heard-list comment that goes with them.
#pragma once

namespace velt {

struct DataStore;

// "[" + 4- or 6-character grid square + "]": the square's reference point, stored, and then the
// payload also counts as beacon text (pendingRecord is blank afterwards).
void decodeGridReport(DataStore& store);

// Type, "DDHHMM", "/", position, symbol, optional course/speed, comment; or the 14-character
// short weather report of a station already in the position list.
void decodeTimedReport(DataStore& store);

// "!" + position + symbol + comment, the "!" at line position bang (from 1), anywhere in the
// payload; when it is not the first payload character the whole payload is the comment.
void decodePlainReport(DataStore& store, int bang);

// Stores pendingRecord for senderName (adding the station; a kill of an unknown object is
// ignored with "Kll:") and keeps the sender's heard-list text in step with the comment.
void storeReport(DataStore& store);

}  // namespace velt
