// The NMEA reader: GGA, GLL, RMC and VTG sentences from a GPS or LORAN receiver (on the instrument
// port, sharing the TNC port, or relayed in another station's packet) become station records.
//
// A fix record: call field 1-10, stamp of reception "DDHHMM" and a blank 11-17, report time 18-24
// ("z" + day + UTC hours and minutes, "*******" when the sentence had no time), "/" + latitude +
// "/" + longitude 25-43, symbol 44, course "/" speed 45-51 ("GGA/NUL" and "GLL/NUL" until a VTG
// comes, "BAD/DAT" when the receiver left them out), then the altitude comment and the label.
#pragma once

#include <string>

namespace velt {

struct InstrumentStore;

constexpr int nmeaReadThreshold = 40;      // the reader needs more than this many characters
constexpr int nmeaFloodThreshold = 500;    // above this many waiting, the oldest are dropped
constexpr int nmeaFloodDiscard = 250;      // ... this many at a time
constexpr float nmeaReadLimitSeconds = 3;  // one read of the own GPS lasts at most this long
constexpr float nmeaSentencePause = 0.2f;  // after each GGA or GLL
constexpr float pendingFixSeconds = 1;     // a GGA or GLL fix waits this long for its VTG
constexpr float courseMergeSeconds = 3;    // a VTG older than this finds no fix to merge into
constexpr int lastScannedColumn = 99;      // fields are not looked for past this column
// With no fix for this many polling periods the own fix is shown as stale.
constexpr float staleFixPeriods = 3;

struct GpsState {
  std::string nmeaLine;     // the sentence being decoded
  int lineOffset = 0;       // the position just before its "$" (0: the "$" is character 1)
  std::string callField;    // the 10-character call field of the station the sentence is for
  int fieldCursor = 0;      // where the search for the next comma starts (from 1)
  bool fieldError = false;  // a field was missing or empty; raised for the rest of the sentence
  // The decoded pieces of one fix.
  std::string reportTime;       // 7 characters
  std::string courseSpeed;      // 7 characters
  std::string altitudeComment;  // "'" + altitude + " Altitude", or empty
  std::string label;            // "/RMC Fix", "/GGA FIX", ...
  // The pending fix: a GGA or GLL record waiting for its VTG (timers.deferredUpdateTime says
  // since when).
  std::string pendingFix;
  int pendingFixStation = -1;
  // When it was built. deferredUpdateTime says the same, but storing another station's position
  // clears that one; the fix must not be lost for it.
  float pendingFixTime = 0;
  // The receiver's last course and speed (of an RMC or VTG), whose station and when: a GGA or
  // GLL, which carries none, takes them while they are no older than courseMergeSeconds.
  std::string lastCourseSpeed;
  std::string lastCourseCall;  // the first nine characters of the call field
  float lastCourseTime = 0;
  // The own-GPS read.
  bool positionObtained = false;
  // The last sentence gave a position that cannot be (out of range, letters among the digits, no
  // hemisphere, cut short); empty position fields (a receiver without a fix) do not count.
  bool positionRejected = false;
  bool readComplete = false;
  float readStartTime = 0;
  bool staleShown = false;  // the stale-fix notice is on row 1 (until the next fix)
  // A notice why a sentence gave no fix (a bad position, a bad checksum) is on row 1, since when.
  bool complaintShown = false;
  float complaintTime = 0;
  bool receiverHeard = false;  // the own receiver has sent a line since the start
};

// The main loop's instrument step with a GPS on the instrument port: reads sentences for at most
// 3 seconds, until a complete fix or until fewer than 41 characters wait, and runs the transmit
// check. Returns true when it took characters from the port.
bool pollOwnGps(InstrumentStore& store);

// Drops the oldest characters of the instrument port, 250 at a time, while more than 500 wait, so
// that the next read finds the receiver's latest sentences rather than those of a polling period
// ago (the receive block would otherwise keep the oldest and lose the newest).
void dropOldSentences(InstrumentStore& store);

// With no fix for staleFixPeriods polling periods (the receiver silent, or sending no valid fix),
// row 1 says that the own fix is stale (once, until a fix comes).
void watchForSilentReceiver(InstrumentStore& store);

// A TNC-port line that is a sentence of the own GPS sharing the port (the parser's rxLine).
void handleTncNmeaLine(InstrumentStore& store);

// A packet whose payload is an NMEA sentence (rxLine, the "$" just after headerEnd), for the
// sender (senderName).
void handleRelayedSentence(InstrumentStore& store);

// A "$GPVTG" line that follows a packet as its second line: the course and speed go into the
// sender's pending fix.
void handleSecondLineCourse(InstrumentStore& store);

// Decodes nmeaLine with lineOffset for callField (GGA, GLL, RMC, VTG; others are passed over).
void dispatchSentence(InstrumentStore& store);

// Stores the pending fix (the main loop, once it is more than a second old; a new GGA or GLL
// first). Does nothing when none is pending.
void commitPendingFix(InstrumentStore& store);

// The main loop's step: the pending fix once it is more than a second old (the plain difference
// of clock readings, so that across midnight it waits for the next sentence).
void commitDuePendingFix(InstrumentStore& store);

// The VTG step: its course and speed go into the pending fix of the same station, which is then
// stored at once.
void mergeCourseSpeed(InstrumentStore& store);

}  // namespace velt
