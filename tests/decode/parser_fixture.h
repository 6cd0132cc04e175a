// A station on the test rig with its TNC channel open, ready to receive monitored lines.
#pragma once

#include <string>
#include <string_view>

#include "decode/received_line_parser.h"
#include "map/status_row.h"
#include "support/rig.h"

namespace velt::test {

class ReceivingStation {
 public:
  ReceivingStation() {
    rig.openTnc();
    DataStore& s = rig.store();
    s.stations.stationRecord[0] = "N0CALL    211530 @211530/3853.00N/07702.00W-Own station";
    setStamp("211530");
  }

  DataStore& store() { return rig.store(); }

  void setStamp(const std::string& ddhhmm) {
    store().stamp.ddhhmm = ddhhmm;
    store().stamp.withBlank = ddhhmm + " ";
    store().stamp.marked = "z" + ddhhmm;
  }

  // The TNC sends the line and its carriage return; the parser takes everything waiting.
  void receive(std::string_view line) {
    rig.feedTnc(line);
    rig.feedTnc("\r");
    processReceivedLines(store());
  }

  std::string status() { return store().parser.lineStatus; }
  std::string station(int index) { return store().stations.stationRecord[index].str(); }
  std::string heardText(int index) { return store().heard.heardRecord[index].trimmed(); }
  int stationIndex(std::string_view name) {
    std::string padded(name);
    padded.resize(9, ' ');
    for (int i = 1; i <= store().stations.stationCount; ++i) {
      if (store().stations.stationRecord[i].columns(1, 9) == padded) return i;
    }
    return -1;
  }
  int heardIndex(std::string_view name) {
    std::string padded(name);
    padded.resize(9, ' ');
    for (int i = 1; i <= store().heard.heardCount; ++i) {
      if (store().heard.heardRecord[i].columns(1, 9) == padded) return i;
    }
    return -1;
  }

  // A field of the countdown display on row 1, switched on and drawn as the five-second task
  // draws it: the two characters after the field's letter (B status, P position, O objects,
  // M messages): seconds to go below 99, else minutes "2m", or ">9" from ten minutes on.
  std::string toGo(char field) {
    store().switches.countdownDisplay = true;
    drawStatusRow(store());
    const std::string times = rig.text(1, 66, 16);
    const std::size_t at = times.find(field);
    return at == std::string::npos ? "no " + std::string(1, field) + " in " + times
                                   : times.substr(at + 1, 2);
  }

  // The label as the bottom line shows it: columns 1-4 of row 25 without trailing blanks, where
  // the parser writes the label of every line it judged (the line itself follows from column 5).
  std::string label() {
    std::string text = rig.text(25, 1, 4);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }

  Rig rig;
};

// A record text padded to 80 columns, as the station table holds it.
inline std::string record80(std::string text) {
  text.resize(80, ' ');
  return text;
}

}  // namespace velt::test
