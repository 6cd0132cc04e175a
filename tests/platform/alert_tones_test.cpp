// Tests of the alert tones: each event's tones, and what the beeps-off switch silences.
#include "platform/alert_tones.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/headless_platform.h"

namespace velt {
namespace {

// A fixed virtual start and no serial devices give each platform the same state, so elapsed times
// can be compared with exact figures.
PlatformOptions virtualOptions() {
  PlatformOptions options;
  options.virtualClockStart = "2024-03-09 12:00:00";
  options.com1Device = "none";
  options.com2Device = "none";
  return options;
}

// "HERTZ/TICKS" of each tone, joined by blanks.
std::string heard(const std::vector<ToneRecord>& tones) {
  // Hertz and ticks lose any fraction here, so the expected texts hold whole numbers. An empty log
  // gives an empty text, which is how silence is recognised below.
  std::string text;
  for (const ToneRecord& tone : tones) {
    if (!text.empty()) text += ' ';
    text += std::to_string(static_cast<int>(tone.hertz)) + "/" +
            std::to_string(static_cast<int>(tone.ticks));
  }
  return text;
}

// The blank goes between the copies only, as in heard(), so the two texts can be compared
// directly: "2000/1" three times gives "2000/1 2000/1 2000/1".
std::string repeated(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += (out.empty() ? "" : " ") + text;
  return out;
}

TEST(AlertTone, EachEventSoundsItsTonesAndBeepsOffSilencesOnlyThoseMarkedForIt) {
  // legend: event, its tones, whether it sounds with beeps off
  const struct {
    AlertEvent event;
    std::string tones;
    bool soundsWithBeepsOff;
  } cases[] = {
      {AlertEvent::sending, "3000/1", false},
      {AlertEvent::newBeacon, "1200/3", false},
      {AlertEvent::messageArrived, "1000/3", true},
      {AlertEvent::messageWindow, "1000/3", true},
      {AlertEvent::acknowledgment, "500/2", false},
      {AlertEvent::acksNotRouted, "500/2", true},
      {AlertEvent::connected, repeated("200/3 700/3 1500/3", 3), true},
      {AlertEvent::failure, "800/3 400/3", false},
      {AlertEvent::alarm, repeated("2000/1", 10), true},
  };
  for (const auto& c : cases) {
    // The two runs use separate platforms because the tone log belongs to the platform. With a
    // shared one the second run would also show the tones of the first.
    HeadlessPlatform on(virtualOptions());
    alertTone(on, c.event, false);
    EXPECT_EQ(heard(on.toneLog()), c.tones) << static_cast<int>(c.event);
    HeadlessPlatform off(virtualOptions());
    alertTone(off, c.event, true);
    EXPECT_EQ(heard(off.toneLog()), c.soundsWithBeepsOff ? c.tones : "")
        << static_cast<int>(c.event);
    // silencedByBeepsOff must agree with what alertTone really does for the same event, so a
    // change to one needs the same change to the other.
    EXPECT_EQ(silencedByBeepsOff(c.event), !c.soundsWithBeepsOff);
  }
}

TEST(AlertTone, TheAlarmPausesATenthOfASecondAfterEachTone) {
  HeadlessPlatform platform(virtualOptions());
  alertTone(platform, AlertEvent::alarm, true);
  const std::vector<ToneRecord>& tones = platform.toneLog();
  // A wrong count has to end the test here, since tones[9] is read next.
  ASSERT_EQ(tones.size(), 10u);
  // Ten tones have nine pauses between their starts, 9 x 0.1 = 0.9 seconds. The pause after the
  // last tone brings the run time to 1.0, so the tones' own lengths add nothing to the virtual
  // clock.
  EXPECT_NEAR(tones[9].atSeconds - tones[0].atSeconds, 0.9, 0.01);
  EXPECT_NEAR(platform.runSeconds(), 1.0, 0.01);
}

}  // namespace
}  // namespace velt
