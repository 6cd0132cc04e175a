// Position and status report decoding: time-stamped, plain and grid-square reports into station
// records, and the heard-list comment that goes with them.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace velt {

struct DecodeStore;

// The length of a short weather report's payload ("*" or "#" and the readings), heard whatever
// its destination.
constexpr std::size_t shortWeatherLength = 14;

// The station record of a report, composed where it is kept: the call field of senderName and the
// stamp of reception, then the parts, cut or padded to the record's width. No part may view the
// record.
void composeRecord(std::string& record, const DecodeStore& store,
                   std::initializer_list<std::string_view> parts);

// "[" + 4- or 6-character grid square + "]": the square's reference point, stored, and then the
// payload also counts as beacon text (pendingRecord is blank afterwards).
void decodeGridReport(DecodeStore& store);

// Type, "DDHHMM", "/", position, symbol, optional course/speed, comment; or the 14-character
// short weather report of a station already in the position list.
void decodeTimedReport(DecodeStore& store);

// "!" + position + symbol + comment, the "!" at line position bang (from 1), anywhere in the
// payload; when it is not the first payload character the whole payload is the comment.
void decodePlainReport(DecodeStore& store, int bang);

// The status label of a report whose position cannot be (a latitude past 90, minutes of 60,
// letters among the digits, no N/S or E/W, a field cut short): four characters like every label,
// with the received line beside it on the bottom row, as "Hdr?" and "To?:" stand for the lines
// refused for their header.
constexpr std::string_view badPositionLabel = "Pos?";

// Rejects the position of the line being decoded: nothing is stored, no table entry is taken,
// lineStatus is the label, and the payload is not taken for beacon text either.
void rejectPosition(DecodeStore& store);

// Stores pendingRecord for senderName (adding the station; a kill of an unknown object is
// ignored with "Kll:", a position that cannot be is rejected) and keeps the sender's heard-list
// text in step with the comment.
void storeReport(DecodeStore& store);

}  // namespace velt
