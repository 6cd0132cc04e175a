// The table of alert tones and the beeps-off rule.
#include "platform/alert_tones.h"

#include <vector>

#include "platform/platform.h"

namespace velt {

namespace {

// Turns an alert event into a run of tones on the platform's speaker. tonesOf holds the one table,
// and both silencedByBeepsOff and alertTone read it, so the answer about the beeps-off switch
// agrees with what is sounded.
constexpr int connectedRounds = 3;
constexpr int alarmTones = 10;
constexpr float alarmPauseSeconds = 0.1f;

// The table entries fill these fields by position, so their order matters; an entry that stops
// early keeps the defaults of one round, silenced by beeps-off, no pause.
struct AlertTones {
  std::vector<AlertToneStep> steps;
  int rounds = 1;
  bool silencedByBeepsOff = true;
  float pauseSeconds = 0;  // after each round
};

const AlertTones& tonesOf(AlertEvent event) {
  // Made once: a beep on every new beacon costs no allocation.
  static const AlertTones sending{{{3000, 1}}};
  static const AlertTones newBeacon{{{1200, 3}}};
  static const AlertTones messageArrived{{{1000, 3}}, 1, false};
  static const AlertTones acknowledgment{{{500, 2}}};
  static const AlertTones acksNotRouted{{{500, 2}}, 1, false};
  static const AlertTones connected{{{200, 3}, {700, 3}, {1500, 3}}, connectedRounds, false};
  static const AlertTones failure{{{800, 3}, {400, 3}}};
  static const AlertTones alarm{{{2000, 1}}, alarmTones, false, alarmPauseSeconds};
  static const AlertTones none{};
  switch (event) {
    case AlertEvent::sending:
      return sending;
    case AlertEvent::newBeacon:
      return newBeacon;
    case AlertEvent::messageArrived:
    case AlertEvent::messageWindow:
      return messageArrived;
    case AlertEvent::acknowledgment:
      return acknowledgment;
    case AlertEvent::acksNotRouted:
      return acksNotRouted;
    case AlertEvent::connected:
      return connected;
    case AlertEvent::failure:
      return failure;
    case AlertEvent::alarm:
      return alarm;
  }
  // A value outside the enumeration gets an empty step list, so alertTone sounds nothing.
  return none;
}

}  // namespace

bool silencedByBeepsOff(AlertEvent event) {
  return tonesOf(event).silencedByBeepsOff;
}

void alertTone(Platform& platform, AlertEvent event, bool beepsOff) {
  const AlertTones& tones = tonesOf(event);
  if (beepsOff && tones.silencedByBeepsOff) return;
  // A round plays all steps in order: connected gives 3 x 3 = 9 tones, while alarm gives 10 single
  // tones and holds the caller for about 1 second in waits.
  for (int round = 0; round < tones.rounds; ++round) {
    for (const AlertToneStep& step : tones.steps) platform.tone(step.hertz, step.ticks);
    if (tones.pauseSeconds > 0) platform.wait(tones.pauseSeconds);
  }
}

}  // namespace velt
