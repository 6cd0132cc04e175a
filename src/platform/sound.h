// The speaker: the tone queue's timing rules, the sound-log line, and the square-wave synthesizer
// that the window adapter plays on the audio device.
#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace velt {

constexpr double ticksPerSecond = 18.2;
// A tone of this frequency is timed silence.
constexpr float silenceHertz = 20000;
// The console bell: the PC's beep, 800 Hz for a quarter of a second.
constexpr float bellHertz = 800;
constexpr float bellTicks = 0.25f * 18.2f;

struct ToneRecord;

// One line of the --sound-log file: program time (seconds since the start of the run, three
// decimals), hertz (0 for the bell) and ticks, separated by blanks, ended by a line feed.
std::string soundLogLine(const ToneRecord& tone);

// The rate of the --sound-wav file: 22050 samples a second, mono, 16-bit.
constexpr int soundWavSampleRate = 22050;

// Writes the tones and bells of a run as a mono 16-bit WAV file, as the speaker sounded them: a
// tone starts when it was queued or, when the one before is still sounding, right after it; the
// time between tones is silence, and the file runs to endSeconds of program time (or to the end
// of the last tone, when that is later). The bell is 800 Hz for a quarter of a second. Throws
// PlatformError(76) when the file cannot be written.
void writeSoundWav(const std::vector<ToneRecord>& tones, double endSeconds, const std::string& path,
                   int sampleRate = soundWavSampleRate);

// Tones played in order in the background, as square waves. push is called by the program, fill
// by the audio device's thread.
class SquareWaveQueue {
 public:
  explicit SquareWaveQueue(int sampleRate = 44100, std::int16_t amplitude = 6000)
      : sampleRate_(sampleRate), amplitude_(amplitude) {}
  // Queues a tone (20000 Hz or more, or below 20 Hz, plays as silence); ticks of 1/18.2 second.
  void push(float hertz, float ticks);
  // Fills count mono samples: the queued tones, then silence.
  void fill(std::int16_t* samples, int count);
  // True while tones are queued or playing.
  bool busy() const;

 private:
  struct Tone {
    float hertz;
    long samplesLeft;
  };
  mutable std::mutex mutex_;
  std::deque<Tone> tones_;
  double phase_ = 0;  // in cycles, kept across tones so joins do not click
  int sampleRate_;
  std::int16_t amplitude_;
};

}  // namespace velt
