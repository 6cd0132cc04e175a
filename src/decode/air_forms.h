// The forms the station's own packets take on the air: the classic ones of the station's records,
// or today's forms, which the stations of today's networks decode.
//
// In today's forms the position goes out as "=" + position + symbol + "ccc/sss" (when moving) +
// comment, or "@" + "DDHHMMz" + the same when the report carries a time; an object as ";" + name
// padded to 9 + "*" (live) or "_" (killed) + "DDHHMMz" + position + symbol + comment; a message or
// an acknowledgment with a leading ":" before its 9-character addressee; the status text as ">" +
// the text; a weather report in today's fields, a bearing report with its "ccc/sss/BBB/NRQ". A time
// of the local clock is turned into UTC with the configured offset. The classic forms are the
// records' own texts, unchanged.
#pragma once

#include <string>
#include <string_view>

#include "core/settings.h"

namespace velt {

struct DecodeStore;

// "classic" or "today" as the command line and the configuration write them.
std::string_view airFormsName(AirForms forms);
// The forms named by text ("classic" or "today", in any case), or false when it names neither.
bool readAirFormsName(std::string_view text, AirForms& forms);

// The 18-character position text of a record (latitude, separator, longitude) as valid text of
// today: the separator becomes the symbol table ("/" unless it is "\", a digit or a capital), a
// blank or other character in a digit's place becomes "0", except that blanks ending the
// decimals of both coordinates alike are kept as the sender's ambiguity (one or two digits).
std::string todayPositionText(std::string_view eraPosition);

// The day-hour-minute "DDHHMM" as today's "DDHHMMz" in UTC: a time of the local clock has the
// configured UTC offset taken away (across a day and a month end of the program clock's month).
// A text that is no day-hour-minute (day 1-31, hour 0-23, minute 0-59) gives the current UTC time.
std::string utcTimeText(DecodeStore& store, std::string_view ddhhmm, bool localTime);

// The own position payload in today's forms (from station entry 0), trailing blanks removed.
std::string todayPositionPayload(DecodeStore& store);

// The object line of station entry index in today's forms.
std::string todayObjectLine(DecodeStore& store, int index);

// The status payload in today's forms: ">" + the beacon text.
std::string todayStatusPayload(const DecodeStore& store);

// A message or acknowledgment payload of the classic form (addressee padded to 9, ":", text) as
// it goes on the air in the chosen forms: with the leading ":" in today's forms.
std::string airMessageLine(const DecodeStore& store, const std::string& classicPayload);

// The TNC's own beacon text, for when the program is not running, in today's forms: "=" + the
// position + symbol and the note that the program is off (no time: the beacon repeats).
std::string todayTncBeaconText(DecodeStore& store);

}  // namespace velt
