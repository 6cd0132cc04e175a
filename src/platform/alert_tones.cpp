// The table of alert tones and the beeps-off rule.
#include "platform/alert_tones.h"

#include <vector>

#include "platform/platform.h"

namespace velt {

namespace {

constexpr int connectedRounds = 3;
constexpr int alarmTones = 10;
constexpr float alarmPauseSeconds = 0.1f;

struct AlertTones {
  std::vector<AlertToneStep> steps;
  int rounds = 1;
  bool silencedByBeepsOff = true;
  float pauseSeconds = 0;  // after each round
};

AlertTones tonesOf(AlertEvent event) {
  switch (event) {
    case AlertEvent::sending:
      return {{{3000, 1}}};
    case AlertEvent::newBeacon:
      return {{{1200, 3}}};
    case AlertEvent::messageArrived:
    case AlertEvent::messageWindow:
      return {{{1000, 3}}, 1, false};
    case AlertEvent::acknowledgment:
      return {{{500, 2}}};
    case AlertEvent::acksNotRouted:
      return {{{500, 2}}, 1, false};
    case AlertEvent::connected:
      return {{{200, 3}, {700, 3}, {1500, 3}}, connectedRounds, false};
    case AlertEvent::failure:
      return {{{800, 3}, {400, 3}}};
    case AlertEvent::alarm:
      return {{{2000, 1}}, alarmTones, false, alarmPauseSeconds};
  }
  return {};
}

}  // namespace

bool silencedByBeepsOff(AlertEvent event) {
  return tonesOf(event).silencedByBeepsOff;
}

void alertTone(Platform& platform, AlertEvent event, bool beepsOff) {
  const AlertTones tones = tonesOf(event);
  if (beepsOff && tones.silencedByBeepsOff) return;
  for (int round = 0; round < tones.rounds; ++round) {
    for (const AlertToneStep& step : tones.steps) platform.tone(step.hertz, step.ticks);
    if (tones.pauseSeconds > 0) platform.wait(tones.pauseSeconds);
  }
}

}  // namespace velt
