// The received-line parser: every monitored line from the TNC, from header to payload dispatch.
#pragma once

#include <string>
#include <string_view>

#include "decode/station_reports.h"
#include "tnc/serial_ports.h"

namespace velt {

struct DecodeStore;

constexpr int longestReceivedLine = 128;  // longer lines are ignored ("Long")
constexpr int shortestShownLine = 12;     // longer lines are shown on the bottom line

struct ParserState {
  int headerEnd = 0;            // position (from 1) of the colon that ends the header; 0 when none
  std::string senderName;       // the sender padded to 9 characters plus a blank (10 characters)
  std::string lineStatus;       // what became of the last line ("Hrd:", "Pos:", ...)
  int lineLength = 0;           // length of rxLine once a prompt prefix is removed
  int sourceEnd = 0;            // the length of the source field (the ">" is at sourceEnd + 1)
  std::string sourceCall;       // the source callsign without a final "*"
  std::string destPrefix;       // the first two characters of the destination
  std::string destinationCall;  // the destination, up to the path or the colon
  // The report of today's network that the payload carries (set by the header check).
  ReportForm reportForm = ReportForm::none;
  std::string reportType;     // the payload character that selects the decoder ("" when none)
  std::string payloadText;    // the payload, or the comment of a first report (beacon text)
  bool sameBeacon = false;    // the sender's heard record already ends with this payload
  bool acceptLine = false;    // the result of the header check
  std::string connectNotice;  // the TNC's "*** CONN..." line that opened the terminal
  float satfacHeardTime = 0;  // when the satellite facility was last heard
  // The grid-square report mode (Alt-G, toggleGridReport): switching it on also turns
  // beaconsOnly off, and new beacon texts are logged while it is on.
  bool gridMode = false;
  // Working values of the report decoders.
  int commentColumn = 0;          // payload column where a report's comment starts
  std::string reportPrefix;       // type and time + "/" of a time-stamped report, else empty
  std::string commentText;        // reportPrefix + the comment
  int commentLength = 0;          // characters of the line from the comment column on
  bool positionRejected = false;  // the line's position cannot be (rejectPosition)
};

// Reads and handles every line the TNC has sent; returns when nothing is waiting any more. A
// line that begins "*** CONN" last opens the connected-mode terminal.
void processReceivedLines(DecodeStore& store);

// Checks the source, own-packet, colon and destination rules of rxLine; sets acceptLine,
// sourceEnd, sourceCall, headerEnd and destPrefix, and lineStatus when it rejects the line.
void checkHeader(DecodeStore& store);

// Turns an object report (payload: 9-character name, "*" or "-", report) into a line that the
// object itself seems to have sent, with "<" + the sender's last 3 characters + ">" at payload
// columns 59-63.
void rewriteObjectLine(DecodeStore& store);

// A payload that is the body of a GGA sentence without "$GPGGA," gets the prefix back and the
// report type "$".
void fixBareGga(DecodeStore& store);

// True when the line now speaks for the own station: an object line whose name is the own
// callsign.
bool namesOwnStation(const DecodeStore& store);

// Moves the own status, position, objects and messages forward so that a query is answered soon;
// spread 1 spreads the answers over a minute (two on HF), spread 0 answers in 5 (10) seconds.
void answerQuery(DecodeStore& store, int spread);

// Writes text on row 25 from the column (clearing the row first unless the column is 1), unless
// packet viewing, a hooked station or the map borders occupy the bottom rows.
void showBottomLine(DecodeStore& store, int column, std::string_view text);

// With the CW alert on: shows the newest beacon-log row and hands it to the Morse sender.
void announceNewBeacon(DecodeStore& store);

// True when the sender's heard record, trailing blanks removed, already ends with payloadText (as
// the record keeps it: cut at the record's end, trailing blanks removed).
bool sameBeacon(const DecodeStore& store);

}  // namespace velt
