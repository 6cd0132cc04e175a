// The own reports as the TNC receives them over virtual time: the transmit schedule looks every
// tenth of a second, and every line the station writes to the TNC is noted with the run second
// that look began at and the run second the line was written at.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "decode/transmit_schedule.h"
#include "support/rig.h"

namespace velt::test {

struct SentLine {
  double look;  // when the schedule's look that sent it began
  double at;    // when it was written
  std::string line;
};

class ScheduleWatch {
 public:
  // Opens the TNC channel of the rig and notes what is written to it from now on.
  explicit ScheduleWatch(Rig& rig) : rig_(rig) {
    rig.openTnc();
    rig.tnc().onWrite([this](std::string_view bytes) {
      for (char c : bytes) {
        if (c != '\r') {
          typed_ += c;
          continue;
        }
        sent_.push_back({look_, rig_.runSeconds(), typed_});
        typed_.clear();
      }
    });
  }
  // What the station writes once the watch has ended is no longer noted.
  ~ScheduleWatch() { rig_.tnc().onWrite({}); }
  ScheduleWatch(const ScheduleWatch&) = delete;
  ScheduleWatch& operator=(const ScheduleWatch&) = delete;

  // Lets seconds pass, the schedule looking every tenth of a second.
  void lookFor(double seconds) {
    const double end = rig_.runSeconds() + seconds;
    while (rig_.runSeconds() < end) {
      rig_.advance(0.1);
      look_ = rig_.runSeconds();
      transmitScheduler(rig_.store());
    }
  }
  // The lines sent so far that begin with prefix, in the order sent.
  std::vector<SentLine> linesBeginning(std::string_view prefix) const {
    std::vector<SentLine> lines;
    for (const SentLine& sent : sent_) {
      if (sent.line.rfind(prefix, 0) == 0) lines.push_back(sent);
    }
    return lines;
  }

 private:
  Rig& rig_;
  double look_ = 0;
  std::string typed_;
  std::vector<SentLine> sent_;
};

}  // namespace velt::test
