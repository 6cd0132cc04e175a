// A mobile station on the test rig with a GPS: its TNC and instrument ports open, the own record
// and the stamp set, and sentences made with their checksums.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "app/main_loop.h"
#include "decode/received_line_parser.h"
#include "instruments/nmea_gps.h"
#include "support/rig.h"

namespace velt::test {

// "$" + body + "*" + the checksum of body.
inline std::string sentence(std::string_view body) {
  int sum = 0;
  for (char c : body) sum ^= static_cast<unsigned char>(c);
  char checksum[4];
  std::snprintf(checksum, sizeof checksum, "*%02X", sum);
  return "$" + std::string(body) + checksum;
}

constexpr const char* ownRecordText = "N0CALL-9  211530 @211530/3853.00N/07702.00W>Own station";

class GpsStation {
 public:
  explicit GpsStation(RigOptions options = {}) : rig(options) {
    rig.openTnc();
    rig.openInstrument();
    DataStore& s = rig.store();
    s.settings.gps = true;
    s.settings.instrumentPollSeconds = 5;
    s.settings.utcOffsetHours = 0;
    s.stations.stationRecord[0] = ownRecordText;
    setStamp("211530");
  }

  DataStore& store() { return rig.store(); }

  void setStamp(const std::string& ddhhmm) {
    store().stamp.ddhhmm = ddhhmm;
    store().stamp.withBlank = ddhhmm + " ";
    store().stamp.marked = (store().settings.utcOffsetHours != 0 ? "@" : "z") + ddhhmm;
  }

  void setOwnCall(const std::string& call) {
    std::string name = call;
    name.resize(10, ' ');
    store().stations.stationRecord[0] = name + std::string(ownRecordText).substr(10);
  }

  // One sentence as the receiver on the instrument port delivers it (the line feed of the one
  // before in front), decoded at once; a pending fix is committed.
  void decodeOwn(const std::string& text) {
    dispatchOwn("\n" + text, 1);
    commitPendingFix(store());
  }

  // One sentence from its offset in the line, decoded at once; a fix it makes waits for the
  // sentences of its second.
  void dispatchOwn(const std::string& line, int offset = 0) {
    GpsState& gps = store().gps;
    gps.nmeaLine = line;
    gps.lineOffset = offset;
    gps.callField = store().stations.stationRecord[0].columns(1, 10);
    dispatchSentence(store());
  }

  // The receiver sends lines ended by CR LF.
  void receiverSends(const std::string& text) { rig.feedInstrument(text + "\r\n"); }

  // The TNC sends the line and its carriage return; the parser takes everything waiting.
  void tncSends(std::string_view line) {
    rig.feedTnc(line);
    rig.feedTnc("\r");
    processReceivedLines(store());
  }

  std::string own() { return store().stations.stationRecord[0].trimmed(); }
  // The own record from its report time on, trailing blanks removed.
  std::string ownFix() {
    const std::string text = own();
    return text.size() > 17 ? text.substr(17) : "";
  }

  Rig rig;
};

}  // namespace velt::test
