// The sound-log line and the square-wave synthesizer of the tone queue.
#include "platform/sound.h"

#include <cmath>
#include <cstdio>

#include "platform/platform.h"

namespace velt {

std::string soundLogLine(const ToneRecord& tone) {
  char line[96];
  std::snprintf(line, sizeof line, "%.3f %g %g\n", static_cast<double>(tone.atSeconds),
                static_cast<double>(tone.hertz), static_cast<double>(tone.ticks));
  return line;
}

void SquareWaveQueue::push(float hertz, float ticks) {
  const long samples = std::lround(static_cast<double>(ticks) / ticksPerSecond * sampleRate_);
  if (samples <= 0) return;
  std::lock_guard lock(mutex_);
  tones_.push_back({hertz, samples});
}

void SquareWaveQueue::fill(std::int16_t* samples, int count) {
  std::lock_guard lock(mutex_);
  int at = 0;
  while (at < count) {
    if (tones_.empty()) {
      for (; at < count; ++at) samples[at] = 0;
      break;
    }
    Tone& tone = tones_.front();
    const bool audible = tone.hertz >= 20 && tone.hertz < silenceHertz;
    const double step = audible ? tone.hertz / static_cast<double>(sampleRate_) : 0;
    while (at < count && tone.samplesLeft > 0) {
      if (audible) {
        samples[at] = phase_ < 0.5 ? amplitude_ : static_cast<std::int16_t>(-amplitude_);
        phase_ += step;
        phase_ -= std::floor(phase_);
      } else {
        samples[at] = 0;
      }
      ++at;
      --tone.samplesLeft;
    }
    if (tone.samplesLeft <= 0) tones_.pop_front();
  }
}

bool SquareWaveQueue::busy() const {
  std::lock_guard lock(mutex_);
  return !tones_.empty();
}

}  // namespace velt
