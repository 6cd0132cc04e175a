// The station reports of today's network: what a payload carries by its first character, and the
// positions, objects, items, weather reports and destination-encoded positions decoded into the
// same 80-column station record that the reports of the station's own era make, so that the map,
// lists, tracks, files and alarms treat them alike.
//
//   !  =      position without time        ;  object (name, "*" or "_", time, position)
//   /  @      time, then position           )  item (name, "!" or "_", position)
//   `  '      position in the destination   :  message (":" + addressee padded to 9 + ":")
//   >         status text                   _  weather without position ("_MMDDHHMM...")
//   }         a relayed packet, decoded as heard from its own source
//
// Times: "DDHHMMz" (UTC), "DDHHMM/" (the sender's local time), "HHMMSSh" (UTC, today). In the
// record a UTC time has the report type "z", a local one keeps the type character; an object's
// time is kept in local time, as this station keeps its own objects'.
#pragma once

#include <string_view>

namespace velt {

struct DecodeStore;

enum class ReportForm : char {
  none,  // no report of today's, or one whose characters are out of range
  // A position report written just as the station's own era writes it ("!" or a local "@" or
  // "/" time, a text position in the primary table without blanked digits, no course and speed of
  // today's form): accepted as today's reports are, and read by the era's decoders.
  eraPosition,
  position,
  object,
  item,
  message,
  status,
  weather,  // weather without position
  destinationPosition,
  thirdParty,
};

// The form the payload carries; destination is the destination call of the packet (its SSID
// may follow), which carries the latitude of a destination-encoded position.
ReportForm reportFormOf(std::string_view payload, std::string_view destination);

// True when the era's reading of the line applies: no form of today's, or a position written as
// the era writes it.
inline bool readAsEra(ReportForm form) {
  return form == ReportForm::none || form == ReportForm::eraPosition;
}

// A destination as an address of the air: 1 to 6 capitals or digits, and an SSID "-0" to "-15".
// A header that gives anything else (a TNC's header read the wrong way) is judged by the era's
// rules alone.
bool isCallsign(std::string_view destination);

// True for the kill of an object or item (its "_" mark).
bool isKillReport(ReportForm form, std::string_view payload);

// A 7-character time of today's forms with a valid day, hour, minute (and second).
bool isReportTime(std::string_view time);

// Decodes the line's report of today's form (parser.reportForm: position, object, item, weather
// or destination-encoded position) into pendingRecord and stores it (storeReport). Returns false
// for any other form, which the era's decoders then read. A weather report without position from
// a station not in the position list stores nothing: its payload is beacon text.
bool decodeStationReport(DecodeStore& store);

}  // namespace velt
